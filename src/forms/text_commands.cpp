#include "forms/text_commands.h"

#include "controls/menu_style.h"
#include "forms/card_window.h"
#include "forms/send_mail.h"
#include "forms/send_whatsapp.h"
#include "framework/form.h"
#include "framework/guard.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QKeySequence>
#include <QMenu>

TTextCommands::TTextCommands(framework::TForm* window, QAbstractScrollArea* textArea,
                             std::function<QMenu*(const QPoint&)> standardMenu, Source source,
                             const Options& options)
    : QObject(window),
      window_(window),
      textArea_(textArea),
      standardMenu_(std::move(standardMenu)),
      source_(std::move(source)),
      options_(options) {
    if (source_.keep)
        keep_ = MakeAction(QStringLiteral("&Guardar como minha mensagem"), QStringLiteral("GuardarMensagem"),
                           Qt::CTRL | Qt::Key_G);
    mail_ = MakeAction(QStringLiteral("Enviar por &e-mail"), QStringLiteral("EnviarEmail"),
                       Qt::CTRL | Qt::SHIFT | Qt::Key_E);
    whatsApp_ = MakeAction(QStringLiteral("Enviar pelo &WhatsApp"), QStringLiteral("EnviarWhatsApp"),
                           Qt::CTRL | Qt::SHIFT | Qt::Key_W);
    // "a", not "c": "&Copiar" in Qt's part of the menu takes "c".
    card_ = MakeAction(QStringLiteral("Criar c&artão…"), QStringLiteral("CriarCartao"),
                       Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    if (options_.menuKey)
        menuKey_ = MakeAction(QStringLiteral("Menu do texto"), QStringLiteral("MenuTexto"), Qt::SHIFT | Qt::Key_F10);
    Connect();
    Update();
}

// The keys act from anywhere in the window, as the options menu's do: the
// actions are the window's too, not only the menu's (a line of a popup
// menu alone has a dead key).
QAction* TTextCommands::MakeAction(const QString& text, const QString& name, QKeyCombination key) {
    auto* action = new QAction(text, window_);
    action->setObjectName(name + options_.nameSuffix);
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(action);
    return action;
}

void TTextCommands::Connect() {
    auto on = [this](QAction* action, std::function<void(const QString&)> act) {
        if (!action)
            return;
        framework::ConnectGuarded(action, &QAction::triggered, window_, [this, act](bool) {
            const QString text = source_.text();
            if (!text.isEmpty())
                act(text);
        });
    };
    on(keep_, [this](const QString&) { source_.keep(); });
    on(mail_, [this](const QString& text) { send_mail::Send(window_, text); });
    on(whatsApp_, [this](const QString& text) { send_whatsapp::Send(window_, text); });
    on(card_, [this](const QString& text) { TFormCartao::Instance()->ShowFor(text, source_.category()); });
    if (menuKey_)
        framework::ConnectGuarded(menuKey_, &QAction::triggered, window_,
                                  [this](bool) { ShowMenu(textArea_->viewport()->rect().topLeft()); });
}

void TTextCommands::Update() {
    const bool any = !source_.text().isEmpty();
    for (QAction* action : {keep_, mail_, whatsApp_, card_})
        if (action)
            action->setEnabled(any);
}

void TTextCommands::ShowMenu(const QPoint& at) {
    QMenu* menu = standardMenu_(at);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The window takes its own keys before the text area sees them (Ctrl+C
    // for the whole text, Ctrl+A for the search in the main window): a line
    // of Qt's part of the menu must not name a key that does something else.
    for (QAction* item : menu->actions()) {
        const QString text = item->text();
        const qsizetype tab = text.indexOf(u'\t');
        if (tab < 0)
            continue;
        const QKeySequence key(text.mid(tab + 1), QKeySequence::NativeText);
        for (QAction* own : window_->actions())
            if (!own->shortcut().isEmpty() && own->shortcut() == key)
                item->setText(text.left(tab));
    }
    menu->addSeparator();
    // Greyed, and their keys with them, while there is nothing to act on.
    for (QAction* action : {keep_, mail_, whatsApp_, card_})
        if (action)
            menu->addAction(action);
    menu->popup(textArea_->viewport()->mapToGlobal(at));
    if (options_.firstItemByKey && window_->LastInputByKey())
        controls::ActivateFirstItem(menu);
}
