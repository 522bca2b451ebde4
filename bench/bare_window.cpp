// The lower bound for any Qt Widgets program here: one empty window of the
// main window's size, with the same "painted" probe as the program. With
// --text it also shows one line of text, the floor for any program that
// shows words (it pays for the font system as the program does).
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>

class Probe : public QObject {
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
                    QCoreApplication::quit();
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
    QApplication app(argc, argv);
    Probe probe;
    app.installEventFilter(&probe);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(586, 298);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* label = new QLabel(QStringLiteral("Mensagens e Pensamentos"), &window);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(13);
        font.setBold(true);
        label->setFont(font);
        label->move(10, 10);
    }
    window.show();
    return app.exec();
}
