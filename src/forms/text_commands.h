// The commands a window offers on the text it shows, made once for every
// window with a text: "Guardar como minha mensagem" (where the window keeps
// catalogue entries), "Enviar por e-mail", "Enviar pelo WhatsApp" and
// "Criar cartão…", with their keys, greyed while there is no text, and the
// text's own menu (a right click, the menu key, and Shift+F10 where the
// window asks for it). The window says only where its text and its
// category come from.
#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QAbstractScrollArea;
class QAction;
class QMenu;

namespace framework {
class TForm;
}

class TTextCommands : public QObject {
    Q_OBJECT
public:
    struct Source {
        // The text the commands act on; empty while there is none.
        std::function<QString()> text;
        // The category that chooses the card's design (a catalogue path, or
        // whatever names the occasion).
        std::function<QString()> category;
        // "Guardar como minha mensagem": offered only where given.
        std::function<void()> keep;
    };
    struct Options {
        // Ends the actions' object names, which tests and screen readers
        // know: "EnviarEmail1" in the main window, "EnviarEmail" elsewhere.
        QString nameSuffix;
        // Shift+F10 opens the text's menu from anywhere in the window (the
        // text area takes no Tab there).
        bool menuKey = false;
        // A menu opened by a key shows its first item active at once.
        bool firstItemByKey = false;
    };
    // `standardMenu` makes the text area's own menu (Qt's, in the
    // program's language) for a point of its viewport.
    TTextCommands(framework::TForm* window, QAbstractScrollArea* textArea,
                  std::function<QMenu*(const QPoint&)> standardMenu, Source source, const Options& options);

    // Greys the commands, keys and all, while there is no text.
    void Update();
    // The text's own menu at a point of the text area's viewport.
    void ShowMenu(const QPoint& at);

    QAction* Keep() const { return keep_; }
    QAction* Mail() const { return mail_; }
    QAction* WhatsApp() const { return whatsApp_; }
    QAction* Card() const { return card_; }

private:
    QAction* MakeAction(const QString& text, const QString& name, QKeyCombination key);
    void Connect();

    framework::TForm* window_;
    QAbstractScrollArea* textArea_;
    std::function<QMenu*(const QPoint&)> standardMenu_;
    Source source_;
    Options options_;
    QAction* keep_ = nullptr;
    QAction* mail_ = nullptr;
    QAction* whatsApp_ = nullptr;
    QAction* card_ = nullptr;
    QAction* menuKey_ = nullptr;
};
