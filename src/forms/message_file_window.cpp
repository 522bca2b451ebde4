#include "forms/message_file_window.h"

#include "ui_message_file_window.h"

#include "controls/outline.h"
#include "core/message_session.h"
#include "core/own_message.h"
#include "desktop/fonts.h"
#include "forms/card_window.h"
#include "forms/message_file_texts.h"
#include "forms/send_mail.h"
#include "forms/send_whatsapp.h"
#include "forms/text.h"
#include "framework/application.h"
#include "framework/message_box.h"
#include "pictures/pictures.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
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
// How long a reader is given to take in a window coming up, in ms.
constexpr int kSettleMs = 600;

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
        justOpened_ = true;
    if (recordPending_) {
        recordPending_ = false;
        ShowRecord(session_.RecordIndex());
    }
}

void TFormArq::BuildControls() {
    if (ui)
        return;
    ui = std::make_unique<Ui::TFormArq>();
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormArq"));
    SetDialogFrame(504, 248);
    setWindowIcon(pictures::ArqIcon());
    setFont(desktop::SansSerif(13));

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
    ui->memoLembrete->SetRule(text::Storable, int(TextMax));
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

    // The subject: free text or an item of the list, as text only; no
    // completion that would change what the user types, and Enter does not
    // add what was typed to the list.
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

    // Typing and picking an item both change the edit text. Picking the
    // item that already stands in the field changes nothing, yet it is a
    // pick from the list and counts as an edit. (The combo box also reports
    // "activated" when the focus leaves a subject that equals an item; that
    // is no edit, so only an "activated" right after the list closed counts.)
    framework::ConnectGuarded(ui->ComboBox1, &QComboBox::editTextChanged, this, [this](const QString&) {
        if (!filling_)
            DataChange();
    });
    ui->ComboBox1->view()->window()->installEventFilter(this);
    framework::ConnectGuarded(ui->ComboBox1, &QComboBox::activated, this, [this](int) {
        if (listJustClosed_ && !filling_)
            DataChange();
        listJustClosed_ = false;
    });
    framework::ConnectGuarded(ui->memoLembrete, &controls::TMessageMemo::Changed, this, [this] {
        if (!filling_)
            DataChange();
    });
    // The text box's own menu, and a new mail with its text.
    ui->memoLembrete->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->memoLembrete->installEventFilter(this);
    framework::ConnectGuarded(ui->memoLembrete, &QWidget::customContextMenuRequested, this,
                              [this](const QPoint& at) { MemoMenu(at); });
    // The text as a WhatsApp message or as a card, from the text box's
    // menu or by their keys anywhere in the window.
    EnviarWhatsApp = new QAction(QStringLiteral("Enviar pelo &WhatsApp"), this);
    EnviarWhatsApp->setObjectName(QStringLiteral("EnviarWhatsApp"));
    EnviarWhatsApp->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    CriarCartao = new QAction(QStringLiteral("Criar c&artão…"), this);
    CriarCartao->setObjectName(QStringLiteral("CriarCartao"));
    CriarCartao->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    for (QAction* a : {EnviarWhatsApp, CriarCartao}) {
        a->setShortcutContext(Qt::WindowShortcut);
        a->setEnabled(false);
        addAction(a);
    }
    framework::ConnectGuarded(EnviarWhatsApp, &QAction::triggered, this, [this](bool) {
        if (!ui->memoLembrete->Text().isEmpty())
            send_whatsapp::Send(this, ui->memoLembrete->Text());
    });
    framework::ConnectGuarded(CriarCartao, &QAction::triggered, this, [this](bool) {
        // A catalogue entry kept as it was chooses the design by its
        // category; anything else by the subject, where it names an occasion.
        const QString body = ui->memoLembrete->Text();
        if (body.isEmpty())
            return;
        const QString subject = ui->ComboBox1->currentText();
        const std::optional<std::string> kept =
            velumar::core::KeptFromCategory(text::ToCp1252(subject).value_or(std::string()),
                                            text::ToCp1252(body).value_or(std::string()));
        TFormCartao::Instance()->ShowFor(body, kept ? text::FromCp1252(*kept) : subject);
    });
    connect(ui->memoLembrete, &controls::TMessageMemo::Changed, this, [this] {
        for (QAction* a : {EnviarEmail, EnviarWhatsApp, CriarCartao})
            if (a)
                a->setEnabled(!ui->memoLembrete->Text().isEmpty());
    });
    connect(ui->memoLembrete, &controls::TMessageMemo::LeftOut, this,
            [this](const QStringList& unstorable, int overLimit) { NoticeLeftOut(unstorable, kTextLimit, overLimit); });

    auto on = [this](QPushButton* b, void (TFormArq::*handler)()) {
        framework::ConnectGuarded(b, &QPushButton::clicked, this, [this, handler](bool) { (this->*handler)(); });
    };
    on(ui->buttonAdd, &TFormArq::buttonAddClick);
    on(ui->buttonDel, &TFormArq::buttonDelClick);
    on(ui->buttonRec, &TFormArq::buttonRecClick);
    on(ui->buttonPrev, &TFormArq::buttonPrevClick);
    on(ui->buttonNext, &TFormArq::buttonNextClick);
    on(ui->buttonSair, &TFormArq::buttonSairClick);

    // "Enviar por e-mail", in the text box's menu, by its key from anywhere
    // in the window.
    EnviarEmail = new QAction(QStringLiteral("Enviar por &e-mail"), this);
    EnviarEmail->setObjectName(QStringLiteral("EnviarEmail"));
    EnviarEmail->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    EnviarEmail->setShortcutContext(Qt::WindowShortcut);
    EnviarEmail->setEnabled(!ui->memoLembrete->Text().isEmpty());
    addAction(EnviarEmail);
    framework::ConnectGuarded(EnviarEmail, &QAction::triggered, this, [this](bool) { EnviarEmailClick(); });

    // Esc presses "Sair".
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, ui->buttonSair, &QPushButton::click);

    setTabOrder(ui->ComboBox1, ui->memoLembrete);
    setTabOrder(ui->memoLembrete, ui->buttonAdd);
    setTabOrder(ui->buttonAdd, ui->buttonDel);
    setTabOrder(ui->buttonDel, ui->buttonRec);
    setTabOrder(ui->buttonRec, ui->buttonPrev);
    setTabOrder(ui->buttonPrev, ui->buttonNext);
    setTabOrder(ui->buttonNext, ui->buttonSair);
    ui->ComboBox1->setFocus();
}

bool TFormArq::eventFilter(QObject* watched, QEvent* event) {
    if (!ui)
        return framework::TForm::eventFilter(watched, event);
    if (event->type() == QEvent::Hide && watched == ui->ComboBox1->view()->window() && !listJustClosed_) {
        // A pick is reported straight after the list closes; anything later
        // is not one.
        listJustClosed_ = true;
        QTimer::singleShot(0, this, [this] { listJustClosed_ = false; });
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The text box and the subject keep their own keys, but not the
        // keys of the window's actions.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* a : actions())
            if (!a->shortcut().isEmpty() && a->shortcut() == pressed) {
                event->ignore();
                return true;
            }
    }
    if (event->type() == QEvent::KeyPress && (watched == ui->ComboBox1 || watched == ui->ComboBox1->lineEdit()) &&
        controls::TMessageMemo::IsMissedAccessKey(static_cast<QKeyEvent*>(event))) {
        QApplication::beep();
        return true;
    }
    return framework::TForm::eventFilter(watched, event);
}

void TFormArq::MemoMenu(const QPoint& at) {
    QMenu* menu = ui->memoLembrete->createStandardContextMenu(at);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    // Greyed, and their keys with them, while there is nothing to send.
    menu->addAction(EnviarEmail);
    menu->addAction(EnviarWhatsApp);
    menu->addAction(CriarCartao);
    menu->popup(ui->memoLembrete->viewport()->mapToGlobal(at));
}

void TFormArq::EnviarEmailClick() {
    const QString body = ui->memoLembrete->Text();
    if (!body.isEmpty())
        send_mail::Send(this, body);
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
    try {
        std::rethrow_exception(error);
    } catch (const velumar::core::DataFileUnavailable&) {
        // Without a data file there is nothing this window can do: say so
        // once, and the program ends.
        framework::MessageBoxA(this, kCreateFailed, kCreateFailedCaption, kErrorFlags);
        if (Application)
            Application->Terminate();
        return;
    } catch (const velumar::core::IoError& failed) {
        // Before the error handler's fixed notice, say what happened to the
        // file and that nothing in it was lost.
        if (kind == FileStep::Compaction)
            framework::MessageBoxA(this, message_file_texts::CompactionFailed(failed), kFileProblemCaption, kErrorFlags);
        else if (kind == FileStep::Save)
            framework::MessageBoxA(this, message_file_texts::SaveFailed(failed), kFileProblemCaption, kErrorFlags);
    } catch (...) {
    }
    // The compaction changed nothing, but the window must not stay as it
    // was: its index and fields would then belong to no record, and a save
    // would put them over record 0.
    if (kind == FileStep::Compaction)
        ShowAfterFailedCompaction();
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

// Record 0 as the file holds it, when it can be read at all.
void TFormArq::ShowAfterFailedCompaction() {
    session_.Select(0);
    try {
        ShowRecord(0);
    } catch (...) {
        // The file cannot be read either; the first error says enough.
    }
}

// ---- showing and saving ------------------------------------------------------

void TFormArq::ShowStatus() {
    noticeShown_ = false;
    ui->panelStatus->setToolTip(whereKept_);
    ui->panelStatus->SetCaption(
        QStringLiteral(" Mensagem: %1 / %2").arg(int(session_.RecordIndex()) + 1).arg(session_.Count()));
}

void TFormArq::SayStatus(bool withRecord) {
    // Coming back from a box of the step (a question, a notice), the window
    // has a reader read the field with the keyboard, new text and all:
    // that field is not said again.
    const bool afterBox = leftForBox_ || backFromBox_;
    QWidget* focused = focusWidget();
    const bool subjectFocused = focused && (focused == ui->ComboBox1 || ui->ComboBox1->isAncestorOf(focused));
    const bool textFocused = focused && (focused == ui->memoLembrete || ui->memoLembrete->isAncestorOf(focused));
    QStringList parts;
    if (withRecord)
        for (const auto& [field, skip] : {std::pair{ui->ComboBox1->currentText(), afterBox && subjectFocused},
                                          std::pair{ui->memoLembrete->Text(), afterBox && textFocused}})
            if (!skip && !field.trimmed().isEmpty())
                parts << field.trimmed();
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
    SayRecordSoon();
}

// Said once a reader has taken in the burst of changes that comes before (a
// window coming up, every field filled): a line that comes in the middle of
// them is one that a busy reader drops. One line for all that asks.
void TFormArq::SayRecordSoon() {
    if (!summaryTimer_) {
        summaryTimer_ = new QTimer(this);
        summaryTimer_->setSingleShot(true);
        summaryTimer_->setInterval(kSettleMs);
        connect(summaryTimer_, &QTimer::timeout, this, [this] {
            if (isVisible())
                Announce(RecordSummary());
        });
    }
    summaryTimer_->start();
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

// Coming back from another window, a reader hears the field with the
// keyboard; the record it belongs to and its place are said after it.
void TFormArq::changeEvent(QEvent* event) {
    framework::TForm::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !ui)
        return;
    if (!isActiveWindow()) {
        leftForBox_ = QApplication::activeModalWidget() != nullptr;
        return;
    }
    const bool opened = std::exchange(justOpened_, false);
    if (std::exchange(leftForBox_, false)) {
        // The step that asked may still be saying what it did.
        backFromBox_ = true;
        QTimer::singleShot(0, this, [this] { backFromBox_ = false; });
        return;
    }
    if (!opened && isVisible())
        SayRecordSoon();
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

void TFormArq::buttonNextClick() {
    SaveQuestion();
    OnFile(FileStep::Other, [this] { session_.ShowNext(); });
    RecordShown();
    ui->buttonAdd->setEnabled(true);
    SayStatus(true);
}

void TFormArq::buttonPrevClick() {
    SaveQuestion();
    OnFile(FileStep::Other, [this] { session_.ShowPrevious(); });
    RecordShown();
    ui->buttonAdd->setEnabled(true);
    SayStatus(true);
}

void TFormArq::buttonSairClick() { Close(); }
