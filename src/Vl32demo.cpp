// Velumar: start-up. Reads no command line and no settings.
#include "forms/startup.h"
#include "platform/application.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

static const char kNoDisplay[] =
    "velumar: no display could be opened; start it from a desktop session.\n";

// While the application object connects to the display, a failure there is
// a fatal message from Qt followed by an abort; turn it into one clear line.
static void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtFatalMsg) {
        if (std::getenv("VELUMAR_DEBUG"))
            std::fprintf(stderr, "%s\n", qPrintable(msg));
        std::fputs(kNoDisplay, stderr);
        _exit(1);
    }
    // Anything else said while connecting (such as which display failed)
    // would only precede the line above; keep it to the one line.
    (void)msg;
}

static bool DisplayAvailable() {
#if defined(Q_OS_LINUX)
    // Without a display Qt would abort with a long complaint; say it plainly.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
#else
    return true;
#endif
}

// For the start-up benchmark only (VELUMAR_STARTUP_PROBE set): once the main
// window has painted for the first time, print the wall-clock time and end.
class StartupProbe : public QObject {
public:
    using QObject::QObject;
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
                    fired_ = true;
                    std::printf("painted %lld\n", lastPaintNs_);
                    std::fflush(stdout);
                    Application->Terminate();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool fired_ = false;
    bool scheduled_ = false;
    long long lastPaintNs_ = 0;
};

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
    platform::TApplication app(argc, argv);
    qInstallMessageHandler(previous);
    startup::ConfigureApplication();
    StartupProbe* probe = nullptr;
    if (std::getenv("VELUMAR_STARTUP_PROBE")) {
        probe = new StartupProbe(&app);
        // Installed before the windows exist, so the first paint is seen.
        app.installEventFilter(probe);
    }
    startup::CreateForms();
    return app.Run();
}
