#include "forms/main_window.h"

#include "forms/text.h"
#include "ui_main_window.h"

#include "catalogue/catalogue.h"
#include "controls/menu_style.h"
#include "core/own_message.h"
#include "desktop/fonts.h"
#include "desktop/topmost.h"
#include "forms/dates_window.h"
#include "forms/about_box.h"
#include "forms/message_file_window.h"
#include "forms/text_commands.h"
#include "framework/application.h"
#include "framework/message_box.h"
#include "pictures/pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>
#include <QTextOption>

TFormPrincipal* FormPrincipal = nullptr;
QColor CopyPanelColor;
QColor CopyPanelFontColor;

using controls::Bevel;
using framework::Guard;

// The tree's texts all come from our own layout, so they always fit.
static std::string ToBytes(const QString& text) { return text::ToCp1252(text).value_or(std::string()); }

TFormPrincipal::TFormPrincipal() : ui(std::make_unique<Ui::TFormPrincipal>()) {
    // Every control uses the window's font: set it before the controls
    // exist, so that they are made with it rather than changed afterwards.
    setFont(desktop::SansSerif(13, true));
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormPrincipal"));
    SetDialogFrame(586, 298, /*mainWindow=*/true);
    SetScreenCenter(true);
    // The window's icon is set by start-up once the window is on the screen.

    MakeFaces();
    MakeTextArea();
    MakeTree();
    MakeOptionsMenu();
    ConnectControls();
    // People's days: the "Datas" button, its keys and the day's line.
    InstallDaysHooks();

    // Only the tree and the spin button take the focus with Tab.
    setTabOrder(ui->Outline1, ui->SpinButton1);
    ui->Outline1->setFocus();
    KeysToWindow(this);
}

// The banner, the bottom bar's pictures and every panel's bevels.
void TFormPrincipal::MakeFaces() {
    ui->Image1->setPixmap(pictures::Banner());
    ui->SBMenu->setIcon(pictures::MenuIcon());
    ui->SBMenu->setIconSize(QSize(16, 16));
    ui->SBArq->setIcon(pictures::FileIcon());
    ui->SBArq->setIconSize(QSize(20, 20));

    ui->Panel1->SetBevels(Bevel::Lowered, Bevel::Raised);
    ui->Panel3->SetBevels(Bevel::None, Bevel::Raised, 1);
    ui->StatusLine->SetBevels(Bevel::Raised, Bevel::Lowered, 1);
    ui->StatusLine->SetStatusLine(true);
    for (controls::TPanel* p : {ui->PanelCopia, ui->PanelLoc, ui->Panel2})
        p->SetBevels(Bevel::Raised, Bevel::Lowered);

    ui->SpinButton1->SetUpGlyph(pictures::ArrowLeft());
    ui->SpinButton1->SetDownGlyph(pictures::ArrowRight());
    ui->SpinButton1->setAccessibleDescription(
        QStringLiteral("Seta para cima ou para a esquerda: mensagem anterior; "
                       "seta para baixo ou para a direita: próxima mensagem"));
}

// The text area: read-only, every line centred, wrapping at the edge, on
// the window's face colour; with the text's commands and their menu.
void TFormPrincipal::MakeTextArea() {
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ui->Memo1->document()->setDefaultTextOption(centred);
    ui->Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    ui->Memo1->viewport()->setAutoFillBackground(false);
    ui->Memo1->setAutoFillBackground(false);
    // A click on the text puts the keyboard there (it takes no Tab), so
    // that the menu key opens the text area's menu too.
    ui->Memo1->setFocusPolicy(Qt::ClickFocus);

    // The commands act on a catalogue entry only, and from anywhere in the
    // window; Shift+F10 opens their menu from the tree and the arrows too,
    // while the menu key there keeps opening the options menu.
    TTextCommands::Source source;
    source.text = [this] {
        return shownEntry_ != 0 ? text::FromCp1252(velumar::catalogue::EntryText(shownEntry_)) : QString();
    };
    source.category = [this] {
        const auto path = velumar::catalogue::CategoryPathOf(shownEntry_);
        return path ? text::FromCp1252(*path) : QString();
    };
    source.keep = [this] {
        if (const auto own = velumar::core::OwnMessageOf(shownEntry_))
            FormArq->Include(*own);
    };
    textCommands_ = new TTextCommands(
        this, ui->Memo1, [this](const QPoint& at) { return ui->Memo1->createStandardContextMenu(at); },
        std::move(source), {QStringLiteral("1"), /*menuKey=*/true, /*firstItemByKey=*/true});
    ui->Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    framework::ConnectGuarded(ui->Memo1, &QWidget::customContextMenuRequested, this,
                              [this](const QPoint& at) { textCommands_->ShowMenu(at); });
}

void TFormPrincipal::MakeTree() {
    ui->Outline1->SetPictures(pictures::FolderOpen(), pictures::FolderClosed(), pictures::Leaf());
    ui->Outline1->setIconSize(QSize(14, 14));
    ui->Outline1->setIndentation(16);
    // Every group starts collapsed, as its item is made: laying the rows out
    // for a collapse here would only do again what the first paint does.
    ui->Outline1->viewport()->setAutoFillBackground(false);
    ui->Outline1->setAutoFillBackground(false);
    TextOnFace();
    // A screen reader hears of a category opened or closed (the toolkit
    // passes the new state of a row on to none).
    connect(ui->Outline1, &QTreeWidget::itemExpanded, this, [this] { Announce(QStringLiteral("expandido")); });
    connect(ui->Outline1, &QTreeWidget::itemCollapsed, this, [this] { Announce(QStringLiteral("recolhido")); });
}

// The options menu; its items' shortcuts act anywhere in the window.
void TFormPrincipal::MakeOptionsMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setAccessibleName(QStringLiteral("Menu de opções"));
    controls::UseCheckMarks(PopupMenu1);
    for (QAction* a : {ui->Expandir1, ui->Comprimir1, ui->Copiar1, ui->Minimizar1, ui->Localizar1, ui->Arquivo1,
                       ui->SempreVisivel1, ui->Fechar1, ui->Ajuda1, ui->Sobre1}) {
        a->setShortcutContext(Qt::WindowShortcut);
        PopupMenu1->addAction(a);
        addAction(a);
    }
    ui->SempreVisivel1->setChecked(false);
    desktop::OfferTopmost(ui->SempreVisivel1, PopupMenu1);
    // While the menu is open it has the keyboard, and a window shortcut
    // would find no window of its own; the items' keys must still act.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { SetShortcutContext(Qt::ApplicationShortcut); });
    connect(PopupMenu1, &QMenu::aboutToHide, this, [this] { SetShortcutContext(Qt::WindowShortcut); });
    // "Sempre Visivel" tells its state when a reader's user comes to it,
    // and the new state when it is switched.
    connect(PopupMenu1, &QMenu::hovered, this, [this](QAction* a) {
        if (a == ui->SempreVisivel1)
            Announce(a->isChecked() ? QStringLiteral("ligado") : QStringLiteral("desligado"));
    });

    for (const auto& [action, handler] :
         {std::pair{ui->Expandir1, &TFormPrincipal::Expandir1Click}, {ui->Comprimir1, &TFormPrincipal::Comprimir1Click},
          {ui->Copiar1, &TFormPrincipal::Copiar1Click}, {ui->Minimizar1, &TFormPrincipal::Minimizar1Click},
          {ui->Localizar1, &TFormPrincipal::PanelLocClick}, {ui->Arquivo1, &TFormPrincipal::SBArqClick},
          {ui->SempreVisivel1, &TFormPrincipal::SempreVisivel1Click}, {ui->Fechar1, &TFormPrincipal::Fechar1Click},
          {ui->Ajuda1, &TFormPrincipal::Ajuda1Click}, {ui->Sobre1, &TFormPrincipal::Sobre1Click}})
        framework::ConnectHandler(action, &QAction::triggered, this, handler);
}

// The tree, the arrows and the panels of the bottom bar.
void TFormPrincipal::ConnectControls() {
    framework::ConnectGuarded(ui->Outline1, &controls::TOutline::Click, this, [this] { Outline1Click(); });
    framework::ConnectGuarded(ui->SpinButton1, &controls::TSpinButton::DownClick, this,
                              [this] { SpinButton1DownClick(); });
    framework::ConnectGuarded(ui->SpinButton1, &controls::TSpinButton::UpClick, this, [this] { SpinButton1UpClick(); });
    framework::ConnectGuarded(ui->SBMenu, &QToolButton::clicked, this, [this](bool) { SBMenuClick(); });
    framework::ConnectGuarded(ui->SBArq, &QToolButton::clicked, this, [this](bool) { SBArqClick(); });
    framework::ConnectGuarded(ui->PanelCopia, &controls::TPanel::Click, this, [this] { PanelCopiaClick(); });
    framework::ConnectGuarded(ui->PanelCopia, &controls::TPanel::MouseDown, this,
                              [this](Qt::MouseButton) { PanelCopiaMouseDown(); });
    framework::ConnectGuarded(ui->PanelCopia, &controls::TPanel::MouseUp, this,
                              [this](Qt::MouseButton) { PanelCopiaMouseUp(); });
    framework::ConnectGuarded(ui->PanelLoc, &controls::TPanel::Click, this, [this] { PanelLocClick(); });
    framework::ConnectGuarded(ui->Panel2, &controls::TPanel::Click, this, [this] { Panel2Click(); });
}

TFormPrincipal::~TFormPrincipal() = default;

void TFormPrincipal::TextOnFace() {
    for (QWidget* w : {static_cast<QWidget*>(ui->Memo1), static_cast<QWidget*>(ui->Outline1)}) {
        QPalette p = w->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(g, QPalette::Text, palette().color(g, QPalette::WindowText));
            p.setBrush(g, QPalette::Base, Qt::transparent);
        }
        w->setPalette(p);
    }
}

void TFormPrincipal::changeEvent(QEvent* event) {
    framework::TForm::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        TextOnFace();
}

void TFormPrincipal::FormCreate() {
    Application->OnException = [this](QObject* sender, std::exception_ptr error) {
        tratar_erro(sender, error);
    };
    CopyPanelColor = ui->PanelCopia->Color();
    CopyPanelFontColor = ui->PanelCopia->FontColor();
}

void TFormPrincipal::tratar_erro(QObject*, std::exception_ptr) {
    framework::ShowMessage(QStringLiteral("Erro no aplicativo"));
}

void TFormPrincipal::SetMemoText(std::string_view cp1252) {
    shownEntry_ = 0;
    ui->Memo1->setPlainText(text::FromCp1252(cp1252));
    ui->Memo1->verticalScrollBar()->setValue(0);
    UpdateMemoActions();
}

void TFormPrincipal::ShowEntry(std::int32_t id) {
    SetMemoText(velumar::catalogue::EntryText(id));
    if (!velumar::catalogue::EntryText(id).empty())
        shownEntry_ = id;
    UpdateMemoActions();
}

void TFormPrincipal::UpdateMemoActions() {
    if (textCommands_)
        textCommands_->Update();
}

void TFormPrincipal::SetStatusText(std::string_view cp1252) { ui->StatusLine->SetCaption(text::FromCp1252(cp1252)); }

void TFormPrincipal::SayShownMessage(const QString& status) {
    // A category without messages of its own shows only the status.
    QStringList parts;
    for (const QString& part :
         {ui->Memo1->toPlainText().trimmed(), (status.isEmpty() ? ui->StatusLine->Caption() : status).trimmed()})
        if (!part.isEmpty())
            parts << part;
    Announce(parts.join(u'\n'));
}

// A step past either end of the category changes nothing on the screen;
// only the reader hears of it.
void TFormPrincipal::SayEnd(bool last) {
    if (browse_.CurrentId == 0)
        return;
    const QString path = ui->Outline1->SelectedPath();
    Announce((last ? QStringLiteral("Última mensagem de ") : QStringLiteral("Primeira mensagem de ")) + path);
}

void TFormPrincipal::ShowFound(std::int32_t id, std::string_view path) {
    ShowEntry(id);
    SetStatusText(path);
    SayShownMessage();
}

void TFormPrincipal::ShowBrowseStatus() {
    SetStatusText(velumar::core::BrowseStatusText(ToBytes(ui->Outline1->SelectedPath()), browse_.Position));
}

// ---- browsing ---------------------------------------------------------

void TFormPrincipal::Outline1Click() {
    browse_.Choose(ToBytes(ui->Outline1->SelectedPath()));
    ShowBrowseStatus();
    ShowEntry(browse_.CurrentId);
    // What is spoken of a new category says how many messages it holds;
    // the status line keeps its own text.
    const QString path = ui->Outline1->SelectedPath();
    const QTreeWidgetItem* row = ui->Outline1->currentItem();
    if (browse_.CurrentId != 0)
        SayShownMessage(
            QStringLiteral("%1: %2 de %3").arg(path).arg(browse_.Position).arg(browse_.LastId - browse_.FirstId + 1));
    else if (row && row->childCount() > 0)
        // A group holds categories, not messages: its place "0" on the
        // status line means nothing to a listener.
        SayShownMessage(row->childCount() == 1 ? QStringLiteral("%1: grupo de 1 categoria").arg(path)
                                               : QStringLiteral("%1: grupo de %2 categorias").arg(path).arg(row->childCount()));
    else
        SayShownMessage();
}

void TFormPrincipal::SpinButton1DownClick() {
    if (!browse_.Next()) {
        SayEnd(true);
        return;
    }
    ShowEntry(browse_.CurrentId);
    ShowBrowseStatus();
    SayShownMessage();
}

void TFormPrincipal::SpinButton1UpClick() {
    if (!browse_.Prev()) {
        SayEnd(false);
        return;
    }
    ShowEntry(browse_.CurrentId);
    ShowBrowseStatus();
    SayShownMessage();
}

// ---- commands ---------------------------------------------------------

void TFormPrincipal::PanelCopiaClick() {
    // With nothing on show there is nothing to copy: whatever the user
    // copied before stays on the clipboard, as with any edit control.
    if (ui->Memo1->document()->isEmpty())
        return;
    ui->Memo1->selectAll();
    QApplication::clipboard()->setText(ui->Memo1->toPlainText());
    Announce(QStringLiteral("Mensagem copiada"));
}

void TFormPrincipal::Copiar1Click() { PanelCopiaClick(); }

void TFormPrincipal::PanelCopiaMouseDown() {
    ui->PanelCopia->SetColor(palette().color(QPalette::Highlight));
    ui->PanelCopia->SetFontColor(palette().color(QPalette::HighlightedText));
}

void TFormPrincipal::PanelCopiaMouseUp() {
    ui->PanelCopia->SetColor(CopyPanelColor);
    ui->PanelCopia->SetFontColor(CopyPanelFontColor);
}

void TFormPrincipal::SBMenuClick() {
    const QPoint corner(ui->SBMenu->x(), ui->SBMenu->y() + ui->SBMenu->height());
    PopupMenu1->popup(mapToGlobal(corner));
    // Opened by its key (Alt+O), the menu shows its first item active, so
    // that a reader reads it at once.
    if (LastInputByKey())
        controls::ActivateFirstItem(PopupMenu1);
}

void TFormPrincipal::Expandir1Click() { ui->Outline1->FullExpand(); }
void TFormPrincipal::Comprimir1Click() { ui->Outline1->FullCollapse(); }
void TFormPrincipal::Minimizar1Click() { Application->Minimize(); }

void TFormPrincipal::SempreVisivel1Click() {
    // The menu item toggles its own check on trigger; the check mark is the
    // setting, so make the window follow it, and its own windows with it.
    desktop::SetTopmostWithOwnWindows(this, ui->SempreVisivel1->isChecked());
    Announce(ui->SempreVisivel1->isChecked() ? QStringLiteral("Sempre visível ligado")
                                             : QStringLiteral("Sempre visível desligado"));
}

void TFormPrincipal::Ajuda1Click() { Application->HelpContext(1); }
void TFormPrincipal::SBArqClick() { FormArq->Show(); }
void TFormPrincipal::PanelLocClick() { emit SearchAsked(); }
void TFormPrincipal::Sobre1Click() { CaixaSobre->Show(); }
bool TFormPrincipal::CloseQuery() {
    return (!FormArq || FormArq->EndQuery()) && (!FormDatas || FormDatas->EndQuery());  // days: a save waiting
}

bool TFormPrincipal::PendingWork() const {
    return (FormArq && FormArq->WorkToLose()) || (FormDatas && FormDatas->Unsaved());  // days: a save waiting
}

void TFormPrincipal::Panel2Click() { Close(); }
void TFormPrincipal::Fechar1Click() { Close(); }

void TFormPrincipal::contextMenuEvent(QContextMenuEvent* event) {
    Guard(this, [&] {
        // A right press on "Copiar" opens the menu, which then takes the
        // mouse: the panel never sees that button go up.
        PanelCopiaMouseUp();
        PopupMenu1->popup(event->globalPos());
        if (event->reason() == QContextMenuEvent::Keyboard)
            controls::ActivateFirstItem(PopupMenu1);
    });
    event->accept();
}

void TFormPrincipal::SetShortcutContext(Qt::ShortcutContext context) {
    for (QAction* a : PopupMenu1->actions())
        a->setShortcutContext(context);
}
