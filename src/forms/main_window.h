// The main window: banner, the category tree, the text on show, the spin
// button, the status line and the bottom bar, the options menu.
#pragma once

#include "core/browse.h"
#include "framework/form.h"

#include <QColor>

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

class QAction;
class QMenu;
class TTextCommands;

namespace Ui {
class TFormPrincipal;
}

class TFormPrincipal : public framework::TForm {
    Q_OBJECT
public:
    TFormPrincipal();
    ~TFormPrincipal() override;

    // Creation handler: installs the error handler, keeps the copy panel's colours.
    void FormCreate() override;

    // The program may end: the message file window settles its pending
    // changes first.
    bool CloseQuery() override;
    bool PendingWork() const override;

    // Write Memo1 / StatusLine from cp1252 text (the catalogue's bytes).
    // Text that is not an entry of the catalogue: nothing to keep or send.
    void SetMemoText(std::string_view cp1252);
    void SetStatusText(std::string_view cp1252);

    const velumar::core::BrowseState& Browse() const { return browse_; }

public slots:
    // A match of the search: the entry's text, then its category on the
    // status line, both said; what the tree and the arrows browse stays.
    void ShowFound(std::int32_t id, std::string_view path);

    // ---- people's days (main_window_days.cpp) ----
    // Today's line on the status line, where "F1 = Ajuda" stands, said
    // once a reader has taken in the window; a click on it or
    // Ctrl+Shift+D asks to write to them. An empty line takes it away.
    void ShowDayLine(const QString& line);
    QString DayLine() const { return dayLine_; }
    // The day's line back on the status line (after its category was
    // chosen, which put the category there).
    void ShowDayLineAgain();
    // The category `path` ("Aniversário \\ Geral") chosen in the tree as a
    // click chooses it; false when the tree has no such row.
    bool ChooseCategory(const QString& path);
    // "Criar cartão…" for the message on show, with "Para" filled.
    void CreateCardTo(const QString& to);

signals:
    // "Localizar" (the panel, the menu, Ctrl+A): the search window is wanted.
    void SearchAsked();
    // "Datas" (the button, Ctrl+D): the Datas window is wanted.
    void DatesAsked();
    // The day's line was clicked, or Ctrl+Shift+D: write to them.
    void DayWriteAsked();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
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

    // The constructor's parts, by what each makes.
    void MakeFaces();
    void MakeTextArea();
    void MakeTree();
    void MakeOptionsMenu();
    void ConnectControls();

    // Show the catalogue's entry `id` in Memo1 (browsing and the search).
    void ShowEntry(std::int32_t id);
    // Say what a step the user asked for put on show: the message, then
    // the status line (category and position, or the match's category).
    void SayShownMessage(const QString& status = QString());
    // Say that a step went past the last (or before the first) message.
    void SayEnd(bool last);
    // The text area's commands act only with a catalogue entry on show.
    void UpdateMemoActions();
    void ShowBrowseStatus();
    // The text area and the tree lie on the window's face colour, not on a
    // field's: their text takes the face's text colour.
    void TextOnFace();
    void SetShortcutContext(Qt::ShortcutContext context);

    // People's days: the "Datas" button and the two keys.
    void InstallDaysHooks();
    QString dayLine_;

    std::unique_ptr<Ui::TFormPrincipal> ui;
    QMenu* PopupMenu1 = nullptr;
    // Keep, mail, WhatsApp and card, on the catalogue entry on show, with
    // the text area's own menu (not the options menu).
    TTextCommands* textCommands_ = nullptr;
    velumar::core::BrowseState browse_;
    // The catalogue's entry on show, 0 for none.
    std::int32_t shownEntry_ = 0;
};

extern TFormPrincipal* FormPrincipal;
extern QColor CopyPanelColor;
extern QColor CopyPanelFontColor;
