// The main window: banner, the category tree, the text on show, the spin
// button, the status line and the bottom bar, the options menu.
#pragma once

#include "core/browse.h"
#include "framework/form.h"
#include "ui_Mensage1.h"

#include <QColor>
#include <QMenu>

#include <cstdint>
#include <exception>
#include <string_view>

class TFormPrincipal : public framework::TForm, public Ui::TFormPrincipal {
    Q_OBJECT
public:
    TFormPrincipal();

    QMenu* PopupMenu1 = nullptr;
    // Lines of the text area's own menu (not of the options menu).
    QAction* GuardarMensagem1 = nullptr;
    QAction* EnviarEmail1 = nullptr;

    // Creation handler: installs the error handler, keeps the copy panel's colours.
    void FormCreate() override;
    // The application-wide exception event.
    void tratar_erro(QObject* Sender, std::exception_ptr E);

    void Outline1Click();
    void SpinButton1DownClick();
    void SpinButton1UpClick();
    void Panel2Click();
    void Expandir1Click();
    void Comprimir1Click();
    void PanelCopiaClick();
    void PanelCopiaMouseDown();
    void PanelCopiaMouseUp();
    void Minimizar1Click();
    void Copiar1Click();
    void Fechar1Click();
    void SempreVisivel1Click();
    void Ajuda1Click();
    void SBArqClick();
    void SBMenuClick();
    void PanelLocClick();
    void Sobre1Click();
    // The text area's own menu: keep the entry on show as a message of the
    // user's own, or send it by mail.
    void GuardarMensagem1Click();
    void EnviarEmail1Click();

    // The program may end: the message file window settles its pending
    // changes first.
    bool CloseQuery() override;
    bool PendingWork() const override;

    // Write Memo1 / StatusLine from cp1252 text (the catalogue's bytes).
    // Text that is not an entry of the catalogue: nothing to keep or send.
    void SetMemoText(std::string_view cp1252);
    void SetStatusText(std::string_view cp1252);
    // Show the catalogue's entry `id` in Memo1 (browsing and the search).
    void ShowEntry(std::int32_t id);
    // Say what a step the user asked for put on show: the message, then
    // the status line (category and position, or the match's category).
    void SayShownMessage();

    const velumar::core::BrowseState& Browse() const { return browse_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowBrowseStatus();
    // The text area and the tree lie on the window's face colour, not on a
    // field's: their text takes the face's text colour.
    void TextOnFace();
    void SetShortcutContext(Qt::ShortcutContext context);
    void MemoMenu(const QPoint& at);
    velumar::core::BrowseState browse_;
    // The catalogue's entry on show, 0 for none.
    std::int32_t shownEntry_ = 0;
};

extern TFormPrincipal* FormPrincipal;
extern QColor CopyPanelColor;
extern QColor CopyPanelFontColor;
