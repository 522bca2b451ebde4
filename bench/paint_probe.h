// For the start-up benchmark: watches every paint event of the application
// until the first paint pass is over, prints the wall-clock time of that
// pass ("painted <ns since the epoch>") on standard output, and then calls
// `done`. The benchmark compares that time with the moment it launched the
// process; the program's start-up (startup_probe) and the bare window it is
// measured against both use this same probe. The shipped program has none.
//
// Under callgrind, the probe also ends a first part of the profile at that
// moment ("first paint"): the instructions up to the first paint, apart
// from what the program does after it on its way out.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(reason)
#endif

namespace bench {

class PaintProbe : public QObject {
public:
    explicit PaintProbe(std::function<void()> done, QObject* parent = nullptr)
        : QObject(parent), done_(std::move(done)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !fired_) {
            // Every widget of the window paints in the same pass; the time
            // of the last paint event before the loop turns is "painted".
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            lastPaintNs_ = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
            if (!scheduled_) {
                scheduled_ = true;
                QTimer::singleShot(0, this, [this] {
                    CALLGRIND_DUMP_STATS_AT("first paint");
                    fired_ = true;
                    std::printf("painted %lld\n", lastPaintNs_);
                    std::fflush(stdout);
                    done_();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> done_;
    bool fired_ = false;
    bool scheduled_ = false;
    long long lastPaintNs_ = 0;
};

}  // namespace bench
