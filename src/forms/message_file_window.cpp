#include "forms/message_file_window.h"

#include "ui_message_file_window.h"

#include "controls/outline.h"
#include "desktop/announcer.h"
#include "desktop/fonts.h"
#include "forms/message_file_errors.h"
#include "forms/message_file_texts.h"
#include "forms/text_commands.h"
#include "forms/text.h"
#include "framework/message_box.h"
#include "pictures/pictures.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTimer>

#include <cstdint>
#include <utility>

TFormArq* FormArq = nullptr;

using velumar::core::MessageSession;
using velumar::core::SubjectMax;
using velumar::core::TextMax;
using namespace message_file_texts;

namespace {

constexpr unsigned kQuestionFlags = framework::MB_TASKMODAL | framework::MB_ICONQUESTION | framework::MB_YESNO;
constexpr unsigned kEndQuestionFlags = framework::MB_TASKMODAL | framework::MB_ICONQUESTION | framework::MB_YESNOCANCEL;
constexpr unsigned kErrorFlags = framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK;
constexpr unsigned kNoticeFlags = framework::MB_TASKMODAL | framework::MB_OK;

}  // namespace

// ---- the window ----------------------------------------------------------

// The window exists from start-up on, and its creation handler compacts
// the data file then; its controls are made the first time it is shown
// (most runs never show it), and the record it shows is read then.
TFormArq::TFormArq() {
    setObjectName(QStringLiteral("FormArq"));
    setWindowTitle(QStringLiteral("Arquivo de Mensagens - Velumar 2.5"));
    SetDialogFrame(504, 248);
    SetScreenCenter(true);
    // A window with a status line of its own, which a screen reader looks
    // for in a frame only.
    SetFrameRole(true);
    setFont(desktop::SansSerif(13));
}

TFormArq::~TFormArq() = default;

void TFormArq::BeforeShow() {
    BuildControls();
    // Coming up, the window is said by its title and the field with the
    // keyboard; only a return to it says the record too.
    if (!isVisible())
        settled_->Opening();
    if (recordPending_) {
        recordPending_ = false;
        ShowRecord(session_.RecordIndex());
    }
}

void TFormArq::BuildControls() {
    // The window's name, frame and font stand as its constructor set them.
    if (!framework::MakeLayoutOnce(ui, this))
        return;
    setWindowIcon(pictures::ArqIcon());

    MakeFaces();
    MakeSubject();
    MakeText();
    ConnectButtons();
    settled_ = new desktop::TSettledLine(
        this, [this] { return RecordSummary(); }, [this](const QString& line) { Announce(line); });

    const QWidget* order[] = {ui->ComboBox1, ui->memoLembrete, ui->buttonAdd,  ui->buttonDel,
                              ui->buttonRec, ui->buttonPrev,   ui->buttonNext, ui->buttonSair};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
    ui->ComboBox1->setFocus();
    KeysToWindow(this);
}

// Fonts, bevels and the status line, with where the messages are.
void TFormArq::MakeFaces() {
    const QFont bold = desktop::SansSerif(13, true);
    const QFont regular = desktop::SansSerif(13);
    for (QWidget* w : {static_cast<QWidget*>(ui->Label1), static_cast<QWidget*>(ui->Label2)})
        w->setFont(bold);
    for (QPushButton* b :
         {ui->buttonAdd, ui->buttonDel, ui->buttonRec, ui->buttonPrev, ui->buttonNext, ui->buttonSair}) {
        b->setFont(bold);
        framework::PressOnEnter(b);
    }
    ui->ComboBox1->setFont(regular);
    ui->memoLembrete->setFont(regular);
    ui->Label1->setBuddy(ui->ComboBox1);
    ui->Label2->setBuddy(ui->memoLembrete);

    ui->panelTools->SetBevels(controls::Bevel::Raised, controls::Bevel::Lowered);
    ui->panelStatus->SetBevels(controls::Bevel::Raised, controls::Bevel::Lowered);
    ui->panelStatus->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->panelStatus->SetStatusLine(true);
    ui->panelStatus->setFont(desktop::Arial(13));
    // Where the messages are, as a folder the user can find (and take to
    // another computer): the program keeps them in the folder it started in.
    whereKept_ = message_file_texts::WhereKept(
        QDir::toNativeSeparators(QDir::current().absoluteFilePath(QString::fromLatin1(velumar::core::DataFileName))));
    ui->panelStatus->setToolTip(whereKept_);
}

// The subject: free text or an item of the list, as text only; no
// completion that would change what the user types, and Enter does not add
// what was typed to the list.
void TFormArq::MakeSubject() {
    ui->ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ui->ComboBox1->setMaxVisibleItems(5);
    controls::FixRowHeight(ui->ComboBox1->view(), 16);
    ui->ComboBox1->setCompleter(nullptr);
    ui->ComboBox1->setCurrentIndex(-1);
    ui->ComboBox1->setEditText(QString());
    QLineEdit* subject = ui->ComboBox1->lineEdit();
    auto* rule = new controls::TLineRule(subject, text::Storable, int(SubjectMax),
                                         [this](const QStringList& unstorable, int overLimit) {
                                             NoticeLeftOut(unstorable, kSubjectLimit, overLimit);
                                         });
    subject->setValidator(rule);
    connect(subject, &QLineEdit::textChanged, rule, &controls::TLineRule::Remember);
    connect(subject, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    ui->ComboBox1->installEventFilter(this);
    subject->installEventFilter(this);
    // Typed or picked from the list, even the item already there: an edit.
    new controls::TComboEdits(ui->ComboBox1, [this] {
        framework::Guard(ui->ComboBox1, [this] {
            if (!filling_)
                DataChange();
        });
    });
}

// The text box, with the text's commands (mail, WhatsApp, card) in its own
// menu and by their keys anywhere in the window; Shift+F10 opens that menu
// from the subject too, as in the main window.
void TFormArq::MakeText() {
    ui->memoLembrete->SetRule(text::Storable, int(TextMax));
    framework::ConnectGuarded(ui->memoLembrete, &controls::TMessageMemo::Changed, this, [this] {
        if (!filling_)
            DataChange();
    });
    connect(ui->memoLembrete, &controls::TMessageMemo::LeftOut, this,
            [this](const QStringList& unstorable, int overLimit) { NoticeLeftOut(unstorable, kTextLimit, overLimit); });

    TTextCommands::Source source;
    source.text = [this] { return ui->memoLembrete->Text(); };
    // A catalogue entry kept as it was chooses the card's design by its
    // category; anything else by the subject, where it names an occasion.
    source.category = [this] {
        const QString subject = ui->ComboBox1->currentText();
        const std::optional<std::string> kept =
            velumar::core::KeptFromCategory(text::ToCp1252(subject).value_or(std::string()),
                                            text::ToCp1252(ui->memoLembrete->Text()).value_or(std::string()));
        return kept ? text::FromCp1252(*kept) : subject;
    };
    textCommands_ = new TTextCommands(
        this, ui->memoLembrete, [this](const QPoint& at) { return ui->memoLembrete->createStandardContextMenu(at); },
        std::move(source), {QString(), /*menuKey=*/true, /*firstItemByKey=*/true});
    connect(ui->memoLembrete, &controls::TMessageMemo::Changed, textCommands_, &TTextCommands::Update);
    ui->memoLembrete->setContextMenuPolicy(Qt::CustomContextMenu);
    framework::ConnectGuarded(ui->memoLembrete, &QWidget::customContextMenuRequested, this,
                              [this](const QPoint& at) { textCommands_->ShowMenu(at); });
}

void TFormArq::ConnectButtons() {
    for (const auto& [button, handler] :
         {std::pair{ui->buttonAdd, &TFormArq::buttonAddClick}, {ui->buttonDel, &TFormArq::buttonDelClick},
          {ui->buttonRec, &TFormArq::buttonRecClick}, {ui->buttonPrev, &TFormArq::buttonPrevClick},
          {ui->buttonNext, &TFormArq::buttonNextClick}, {ui->buttonSair, &TFormArq::buttonSairClick}})
        framework::ConnectHandler(button, &QPushButton::clicked, this, handler);
    // Esc presses "Sair".
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, ui->buttonSair, &QPushButton::click);
}

// Watches the subject only, which exists with the controls.
bool TFormArq::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == ui->ComboBox1 || watched == ui->ComboBox1->lineEdit()) &&
        controls::TMessageMemo::IsMissedAccessKey(static_cast<QKeyEvent*>(event))) {
        QApplication::beep();
        return true;
    }
    return framework::TForm::eventFilter(watched, event);
}

// One notice for all that an insertion left out, in the status panel,
// where it stays until the next edit (or the next record shown): a tip
// that vanishes by itself could go unread.
void TFormArq::NoticeLeftOut(const QStringList& unstorable, const QString& limit, int overLimit) {
    const QString notice = message_file_texts::LeftOut(unstorable, limit, overLimit);
    if (notice.isEmpty())
        return;
    // The panel holds one line: what does not fit on it is in its tip.
    const QString line = u' ' + notice;
    const int room = ui->panelStatus->width() - 2 * ui->panelStatus->frameWidth() - 6;
    ui->panelStatus->SetCaption(ui->panelStatus->fontMetrics().elidedText(line, Qt::ElideRight, room));
    ui->panelStatus->setToolTip(notice + u'\n' + whereKept_);
    noticeShown_ = true;
    // The edit that brought the insertion in is reported after this notice,
    // in the same event; the next one takes the notice away.
    noticeFresh_ = true;
    QTimer::singleShot(0, this, [this] { noticeFresh_ = false; });
}

// ---- the data file ---------------------------------------------------------

// Every step on the data file goes through here, so that a failure is
// reported in one place whatever step met it.
template <class Step>
auto TFormArq::OnFile(FileStep kind, Step step) -> decltype(step()) {
    try {
        return step();
    } catch (...) {
        FileStepFailed(kind, std::current_exception());
        throw;
    }
}

void TFormArq::FileStepFailed(FileStep kind, const std::exception_ptr& error) {
    TellFileStepFailed(this, kind, error);
    if (kind != FileStep::Compaction)
        return;
    // The compaction changed nothing, but the window must not stay as it
    // was: its index and fields would then belong to no record, and a save
    // would put them over record 0. Record 0 as the file holds it, then,
    // when it can be read at all.
    session_.Select(0);
    try {
        ShowRecord(0);
    } catch (...) {
        // The file cannot be read either; the first error says enough.
    }
}

// The wait cursor shows where the wait can be seen (a big file, another
// copy holding the folder); for a small file the compaction is over long
// before the cursor theme it would load.
void TFormArq::Compaction() {
    bool waitCursor = false;
    const auto restore = qScopeGuard([&waitCursor] {
        if (waitCursor)
            QApplication::restoreOverrideCursor();
    });
    OnFile(FileStep::Compaction, [&] {
        session_.Compact([&waitCursor] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            waitCursor = true;
        });
    });
    ShowRecord(0);
}

// ---- showing and saving ------------------------------------------------------

void TFormArq::ShowStatus() {
    noticeShown_ = false;
    ui->panelStatus->setToolTip(whereKept_);
    ui->panelStatus->SetCaption(
        QStringLiteral(" Mensagem: %1 / %2").arg(int(session_.RecordIndex()) + 1).arg(session_.Count()));
}

void TFormArq::SayStatus(bool withRecord) {
    // The field a reader reads anew as the window comes back from a box of
    // the step is not said again.
    QStringList parts;
    if (withRecord)
        for (const auto& [text, field] : {std::pair<QString, QWidget*>{ui->ComboBox1->currentText(), ui->ComboBox1},
                                          std::pair<QString, QWidget*>{ui->memoLembrete->Text(), ui->memoLembrete}})
            if (!settled_->ReadAnew(field) && !text.trimmed().isEmpty())
                parts << text.trimmed();
    parts << ui->panelStatus->Caption().trimmed();
    Announce(parts.join(u'\n'));
}

void TFormArq::UpdateButtons() {
    ui->buttonNext->setEnabled(session_.CanGoNext());
    ui->buttonPrev->setEnabled(session_.CanGoPrevious());
    ui->buttonDel->setEnabled(session_.CanDelete());
}

void TFormArq::ClearFields() {
    const QScopedValueRollback filling(filling_, true);
    ui->memoLembrete->clear();
    ui->ComboBox1->setEditText(QString());
}

void TFormArq::RecordToFields() {
    {
        const QScopedValueRollback filling(filling_, true);
        ui->ComboBox1->setEditText(text::FromCp1252(session_.Subject()));
        try {
            ui->memoLembrete->setPlainText(text::FromCp1252(session_.Text()));
        } catch (...) {
            ui->memoLembrete->clear();
        }
    }
    ui->buttonRec->setEnabled(false);
}

// A character without a cp1252 byte cannot get here (the fields refuse it);
// should one slip past them, the record keeps its text.
MessageSession::Fields TFormArq::FieldsToRecord() const {
    return {text::ToCp1252(ui->ComboBox1->currentText()), text::ToCp1252(ui->memoLembrete->Text())};
}

void TFormArq::ShowRecord(std::uint16_t i) {
    if (!ui) {
        // No controls yet: the record is read when the window is first shown.
        session_.Select(i);
        recordPending_ = true;
        return;
    }
    OnFile(FileStep::Other, [this, i] { session_.Show(i); });
    RecordShown();
}

void TFormArq::RecordShown() {
    if (session_.IsNew()) {
        ClearFields();
        ui->buttonAdd->setEnabled(false);
    } else {
        RecordToFields();
    }
    ui->buttonRec->setEnabled(false);
    ShowStatus();
    UpdateButtons();
}

void TFormArq::SaveRecord() {
    using Saved = MessageSession::Saved;
    const Saved saved = OnFile(FileStep::Save, [this] { return session_.Save(FieldsToRecord()); });
    if (saved == Saved::FileFull) {
        framework::MessageBoxA(this, kFileFull, kFileFullCaption, kErrorFlags);
        return;  // nothing written: the changes stay pending
    }
    ShowStatus();
    UpdateButtons();
    // Only a save that reached the file clears the pending changes; after a
    // failed one (a full disk, say) "&Salvar" stays enabled and the save
    // question still guards the text.
    ui->buttonRec->setEnabled(false);
    if (saved == Saved::InPlace)
        return;
    framework::MessageBoxA(this, message_file_texts::SavedElsewhere(saved, int(session_.RecordIndex()) + 1, session_.Count()),
                           kFileProblemCaption, kNoticeFlags);
}

// ---- the user's actions ----------------------------------------------------------

void TFormArq::DataChange() {
    ui->buttonRec->setEnabled(true);
    if (noticeShown_ && !noticeFresh_)
        ShowStatus();
}

void TFormArq::SaveQuestion() {
    if (!ui->buttonRec->isEnabled())
        return;
    if (framework::MessageBoxA(this, kSaveQuestion, kSaveCaption, kQuestionFlags) == framework::IDYES)
        SaveRecord();
    ui->buttonAdd->setEnabled(true);
}

bool TFormArq::PendingChanges() const { return ui && ui->buttonRec->isEnabled(); }

// Typed text is never dropped by the end of the program unasked. The
// question is the save question, with a third way: stay.
bool TFormArq::WorkToLose() const {
    if (!PendingChanges())
        return false;
    return !(session_.IsNew() && ui->ComboBox1->currentText().isEmpty() && ui->memoLembrete->Text().isEmpty());
}

bool TFormArq::EndQuery() {
    if (!WorkToLose())
        return true;
    Show();
    switch (framework::MessageBoxA(this, kSaveQuestion, kSaveCaption, kEndQuestionFlags)) {
    case framework::IDYES:
        // The normal save; a failure leaves it and keeps the program
        // running, the text still in the window.
        buttonRecClick();
        return !ui->buttonRec->isEnabled();
    case framework::IDNO:
        return true;
    default:
        return false;
    }
}

void TFormArq::FormCreate() { Compaction(); }

void TFormArq::buttonAddClick() { StartNewRecord(); }

bool TFormArq::StartNewRecord() {
    SaveQuestion();
    if (!OnFile(FileStep::Other, [this] { return session_.StartNew(); })) {
        framework::MessageBoxA(this, kFileFull, kFileFullCaption, kErrorFlags);
        return false;
    }
    ClearFields();
    ShowStatus();
    UpdateButtons();
    ui->buttonAdd->setEnabled(false);
    ui->buttonDel->setEnabled(false);
    {
        const QScopedValueRollback filling(filling_, true);
        ui->ComboBox1->setCurrentIndex(0);
        ui->ComboBox1->setEditText(QString());
    }
    ui->ComboBox1->setFocus();
    SayStatus(false);
    return true;
}

// The window comes to the front first: the save question, when there is
// one, is about the message it shows.
void TFormArq::Include(const velumar::core::OwnMessage& own) {
    Show();
    if (!StartNewRecord())
        return;
    {
        const QScopedValueRollback filling(filling_, true);
        ui->ComboBox1->setEditText(text::FromCp1252(own.subject));
        ui->memoLembrete->setPlainText(text::FromCp1252(own.text));
    }
    // Nothing is written yet: the message becomes the user's through the
    // usual save, and until then the save question guards it.
    DataChange();
    ui->memoLembrete->setFocus();
    ui->memoLembrete->moveCursor(QTextCursor::End);
    NoticeLeftOut({}, kTextLimit, int(own.leftOut));
    settled_->SayWhenSettled();
}

QString TFormArq::RecordSummary() const {
    QStringList parts;
    const QString subject = ui->ComboBox1->currentText().trimmed();
    parts << QStringLiteral("Assunto: %1").arg(subject.isEmpty() ? QStringLiteral("vazio") : subject);
    parts << ui->panelStatus->Caption().trimmed();
    if (ui->buttonRec->isEnabled())
        parts << QStringLiteral("não salva");
    return parts.join(u'\n');
}

void TFormArq::buttonRecClick() {
    SaveRecord();
    ui->buttonAdd->setEnabled(true);
    if (!ui->buttonRec->isEnabled())  // saved
        SayStatus(false);
}

void TFormArq::buttonDelClick() {
    if (framework::MessageBoxA(this, kDeleteQuestion, kDeleteCaption, kQuestionFlags) != framework::IDYES)
        return;
    using Deleted = MessageSession::Deleted;
    const Deleted deleted = OnFile(FileStep::Other, [this] { return session_.MarkDeleted(FieldsToRecord()); });
    Compaction();
    SayStatus(true);
    if (deleted != Deleted::InPlace)
        framework::MessageBoxA(this, message_file_texts::DeletedElsewhere(deleted), kFileProblemCaption, kNoticeFlags);
}

void TFormArq::buttonNextClick() { Page(true); }
void TFormArq::buttonPrevClick() { Page(false); }

void TFormArq::Page(bool forward) {
    SaveQuestion();
    OnFile(FileStep::Other, [this, forward] { forward ? session_.ShowNext() : session_.ShowPrevious(); });
    RecordShown();
    ui->buttonAdd->setEnabled(true);
    SayStatus(true);
}

void TFormArq::buttonSairClick() { Close(); }
