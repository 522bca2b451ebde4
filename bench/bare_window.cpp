// The lower bound for any Qt Widgets program here: one empty window of the
// main window's size, with the same "painted" probe as the program. With
// --text it also shows one line of text, the floor for any program that
// shows words (it pays for the font system as the program does).
#include "paint_probe.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::PaintProbe probe([] { QCoreApplication::quit(); });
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
