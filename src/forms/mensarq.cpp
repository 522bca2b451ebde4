#include "forms/mensarq.h"

#include "core/message_session.h"
#include "forms/arq_texts.h"
#include "pictures/pictures.h"
#include "forms/text.h"
#include "framework/application.h"
#include "desktop/fonts.h"
#include "forms/send_mail.h"
#include "framework/message_box.h"
#include "controls/outline.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTimer>

#include <cstdint>

TFormArq* FormArq = nullptr;

using velumar::core::MessageSession;
using velumar::core::SubjectMax;
using velumar::core::TextMax;
using namespace arq_texts;

namespace {

constexpr unsigned kQuestionFlags = framework::MB_TASKMODAL | framework::MB_ICONQUESTION | framework::MB_YESNO;
constexpr unsigned kEndQuestionFlags =
    framework::MB_TASKMODAL | framework::MB_ICONQUESTION | framework::MB_YESNOCANCEL;
constexpr unsigned kErrorFlags = framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK;
constexpr unsigned kNoticeFlags = framework::MB_TASKMODAL | framework::MB_OK;

}  // namespace

// ---- the window ----------------------------------------------------------

// The window exists from start-up on, and its creation handler compacts
// the data file then; its controls are made the first time it is shown
// (most runs never show it), and the record it shows is read then.
TFormArq::TFormArq()
    : Ui::TFormArq(), session_([this](const velumar::core::IoError&) { CreationFailed(); }) {
    setObjectName(QStringLiteral("FormArq"));
    setWindowTitle(QStringLiteral("Arquivo de Mensagens - Velumar 2.5"));
    SetDialogFrame(504, 248);
    SetScreenCenter(true);
    // A window with a status line of its own, which a screen reader looks
    // for in a frame only.
    SetFrameRole(true);
    setFont(desktop::SansSerif(13));
}

void TFormArq::BeforeShow() {
    BuildControls();
    if (recordPending_) {
        recordPending_ = false;
        ShowRecord(session_.RecordIndex());
    }
}

void TFormArq::BuildControls() {
    if (ComboBox1)
        return;
    setupUi(this);
    setObjectName(QStringLiteral("FormArq"));
    SetDialogFrame(504, 248);
    setWindowIcon(pictures::ArqIcon());
    setFont(desktop::SansSerif(13));

    const QFont bold = desktop::SansSerif(13, true);
    const QFont regular = desktop::SansSerif(13);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
        w->setFont(bold);
    for (QPushButton* b : {buttonAdd, buttonDel, buttonRec, buttonPrev, buttonNext, buttonSair}) {
        b->setFont(bold);
        framework::PressOnEnter(b);
    }
    ComboBox1->setFont(regular);
    memoLembrete->setFont(regular);
    memoLembrete->SetRule(text::Storable, int(TextMax));
    Label1->setBuddy(ComboBox1);
    Label2->setBuddy(memoLembrete);

    panelTools->SetBevels(controls::Bevel::Raised, controls::Bevel::Lowered);
    panelStatus->SetBevels(controls::Bevel::Raised, controls::Bevel::Lowered);
    panelStatus->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panelStatus->SetStatusLine(true);
    panelStatus->setFont(desktop::Arial(13));
    // Where the messages are, as a folder the user can find (and take to
    // another computer): the program keeps them in the folder it started in.
    whereKept_ = arq_texts::WhereKept(
        QDir::toNativeSeparators(QDir::current().absoluteFilePath(QString::fromLatin1(velumar::core::DataFileName))));
    panelStatus->setToolTip(whereKept_);

    // The subject: free text or an item of the list, as text only; no
    // completion that would change what the user types, and Enter does not
    // add what was typed to the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(5);
    controls::FixRowHeight(ComboBox1->view(), 16);
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    QLineEdit* subject = ComboBox1->lineEdit();
    auto* rule = new controls::TLineRule(subject, text::Storable, int(SubjectMax),
                                         [this](const QStringList& unstorable, int overLimit) {
                                             NoticeLeftOut(unstorable, kSubjectLimit, overLimit);
                                         });
    subject->setValidator(rule);
    connect(subject, &QLineEdit::textChanged, rule, &controls::TLineRule::Remember);
    connect(subject, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    ComboBox1->installEventFilter(this);
    subject->installEventFilter(this);

    // Typing and picking an item both change the edit text. Picking the
    // item that already stands in the field changes nothing, yet it is a
    // pick from the list and counts as an edit. (The combo box also reports
    // "activated" when the focus leaves a subject that equals an item; that
    // is no edit, so only an "activated" right after the list closed counts.)
    framework::ConnectGuarded(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString&) {
        if (!filling_)
            DataChange();
    });
    ComboBox1->view()->window()->installEventFilter(this);
    framework::ConnectGuarded(ComboBox1, &QComboBox::activated, this, [this](int) {
        if (listJustClosed_ && !filling_)
            DataChange();
        listJustClosed_ = false;
    });
    framework::ConnectGuarded(memoLembrete, &controls::TMessageMemo::Changed, this, [this] {
        if (!filling_)
            DataChange();
    });
    // The text box's own menu, and a new mail with its text.
    memoLembrete->setContextMenuPolicy(Qt::CustomContextMenu);
    framework::ConnectGuarded(memoLembrete, &QWidget::customContextMenuRequested, this,
                             [this](const QPoint& at) { MemoMenu(at); });
    connect(memoLembrete, &controls::TMessageMemo::LeftOut, this,
            [this](const QStringList& unstorable, int overLimit) {
                NoticeLeftOut(unstorable, kTextLimit, overLimit);
            });

    auto on = [this](QPushButton* b, void (TFormArq::*handler)()) {
        framework::ConnectGuarded(b, &QPushButton::clicked, this, [this, handler](bool) { (this->*handler)(); });
    };
    on(buttonAdd, &TFormArq::buttonAddClick);
    on(buttonDel, &TFormArq::buttonDelClick);
    on(buttonRec, &TFormArq::buttonRecClick);
    on(buttonPrev, &TFormArq::buttonPrevClick);
    on(buttonNext, &TFormArq::buttonNextClick);
    on(buttonSair, &TFormArq::buttonSairClick);

    // Esc presses "Sair".
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, buttonSair, &QPushButton::click);

    setTabOrder(ComboBox1, memoLembrete);
    setTabOrder(memoLembrete, buttonAdd);
    setTabOrder(buttonAdd, buttonDel);
    setTabOrder(buttonDel, buttonRec);
    setTabOrder(buttonRec, buttonPrev);
    setTabOrder(buttonPrev, buttonNext);
    setTabOrder(buttonNext, buttonSair);
    ComboBox1->setFocus();
}

bool TFormArq::eventFilter(QObject* watched, QEvent* event) {
    if (!ComboBox1)
        return framework::TForm::eventFilter(watched, event);
    if (event->type() == QEvent::Hide && watched == ComboBox1->view()->window() && !listJustClosed_) {
        // A pick is reported straight after the list closes; anything later
        // is not one.
        listJustClosed_ = true;
        QTimer::singleShot(0, this, [this] { listJustClosed_ = false; });
    }
    if (event->type() == QEvent::KeyPress && (watched == ComboBox1 || watched == ComboBox1->lineEdit()) &&
        controls::TMessageMemo::IsMissedAccessKey(static_cast<QKeyEvent*>(event))) {
        QApplication::beep();
        return true;
    }
    return framework::TForm::eventFilter(watched, event);
}

void TFormArq::MemoMenu(const QPoint& at) {
    QMenu* menu = memoLembrete->createStandardContextMenu(at);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* mail = menu->addAction(QStringLiteral("Enviar por &e-mail"));
    mail->setObjectName(QStringLiteral("EnviarEmail"));
    const QString body = memoLembrete->Text();
    mail->setEnabled(!body.isEmpty());
    framework::ConnectGuarded(mail, &QAction::triggered, this,
                             [this, body](bool) { send_mail::Send(this, body); });
    menu->popup(memoLembrete->viewport()->mapToGlobal(at));
}

// One notice for all that an insertion left out, in the status panel,
// where it stays until the next edit (or the next record shown): a tip
// that vanishes by itself could go unread.
void TFormArq::NoticeLeftOut(const QStringList& unstorable, const QString& limit, int overLimit) {
    const QString notice = arq_texts::LeftOut(unstorable, limit, overLimit);
    if (notice.isEmpty())
        return;
    // The panel holds one line: what does not fit on it is in its tip.
    const QString line = u' ' + notice;
    const int room = panelStatus->width() - 2 * panelStatus->frameWidth() - 6;
    panelStatus->SetCaption(panelStatus->fontMetrics().elidedText(line, Qt::ElideRight, room));
    panelStatus->setToolTip(notice + u'\n' + whereKept_);
    noticeShown_ = true;
    // The edit that brought the insertion in is reported after this notice,
    // in the same event; the next one takes the notice away.
    noticeFresh_ = true;
    QTimer::singleShot(0, this, [this] { noticeFresh_ = false; });
}

// ---- the data file ---------------------------------------------------------

// The caller's next step on the file, which is not open, fails and reaches
// the error handler before the program ends.
void TFormArq::CreationFailed() {
    framework::MessageBoxA(this, kCreateFailed, kCreateFailedCaption, kErrorFlags);
    if (Application)
        Application->Terminate();
}

void TFormArq::Compaction() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        session_.Compact();
    } catch (const velumar::core::DamagedFileError& damaged) {
        ExplainCompactionFailure(&damaged, nullptr);
        ShowAfterFailedCompaction();
        throw;
    } catch (const velumar::core::IoError& failed) {
        ExplainCompactionFailure(nullptr, &failed);
        ShowAfterFailedCompaction();
        throw;
    } catch (...) {
        // The compaction changed nothing, but the window must not stay as it
        // was: its index and fields would then belong to no record, and a
        // save would put them over record 0. Show record 0 as the file holds
        // it (when it can be read at all), then report the failure.
        ShowAfterFailedCompaction();
        throw;
    }
    ShowRecord(0);
}

void TFormArq::ShowAfterFailedCompaction() {
    if (Application && Application->Terminated())
        return;  // the data file could not even be opened; the program ends
    session_.Select(0);
    try {
        ShowRecord(0);
    } catch (...) {
        // The file cannot be read either; the first error says enough.
    }
}

// Before the error handler's fixed notice, say what happened to the file
// and that nothing in it was lost.
void TFormArq::ExplainCompactionFailure(const velumar::core::DamagedFileError* damaged,
                                        const velumar::core::IoError* failed) {
    if (Application && Application->Terminated())
        return;  // the creation failure has been reported already
    framework::MessageBoxA(this, arq_texts::CompactionFailed(damaged, failed), kFileProblemCaption,
                          kErrorFlags);
}

// ---- showing and saving ------------------------------------------------------

void TFormArq::ShowStatus() {
    noticeShown_ = false;
    panelStatus->setToolTip(whereKept_);
    panelStatus->SetCaption(
        QStringLiteral(" Mensagem: %1 / %2").arg(int(session_.RecordIndex()) + 1).arg(session_.Count()));
}

void TFormArq::SayStatus(bool withRecord) {
    QStringList parts;
    if (withRecord)
        for (const QString& field : {ComboBox1->currentText(), memoLembrete->Text()})
            if (!field.trimmed().isEmpty())
                parts << field.trimmed();
    parts << panelStatus->Caption().trimmed();
    Announce(parts.join(u'\n'));
}

void TFormArq::UpdateButtons() {
    buttonNext->setEnabled(session_.CanGoNext());
    buttonPrev->setEnabled(session_.CanGoPrevious());
    buttonDel->setEnabled(session_.CanDelete());
}

void TFormArq::ClearFields() {
    const QScopedValueRollback filling(filling_, true);
    memoLembrete->clear();
    ComboBox1->setEditText(QString());
}

void TFormArq::RecordToFields() {
    {
        const QScopedValueRollback filling(filling_, true);
        ComboBox1->setEditText(text::FromCp1252(session_.Subject()));
        try {
            memoLembrete->setPlainText(text::FromCp1252(session_.Text()));
        } catch (...) {
            memoLembrete->clear();
        }
    }
    buttonRec->setEnabled(false);
}

// A character without a cp1252 byte cannot get here (the fields refuse it);
// should one slip past them, the record keeps its text.
MessageSession::Fields TFormArq::FieldsToRecord() const {
    return {text::ToCp1252(ComboBox1->currentText()), text::ToCp1252(memoLembrete->Text())};
}

void TFormArq::ShowRecord(std::uint16_t i) {
    if (!ComboBox1) {
        // No controls yet: the record is read when the window is first shown.
        session_.Select(i);
        recordPending_ = true;
        return;
    }
    session_.Show(i);
    RecordShown();
}

void TFormArq::RecordShown() {
    if (session_.IsNew()) {
        ClearFields();
        buttonAdd->setEnabled(false);
    } else {
        RecordToFields();
    }
    buttonRec->setEnabled(false);
    ShowStatus();
    UpdateButtons();
}

void TFormArq::SaveRecord() {
    using Saved = MessageSession::Saved;
    Saved saved = Saved::InPlace;
    try {
        saved = session_.Save(FieldsToRecord());
    } catch (const velumar::core::IoError& failed) {
        if (!Application || !Application->Terminated())
            framework::MessageBoxA(this, arq_texts::SaveFailed(failed), kFileProblemCaption, kErrorFlags);
        throw;
    }
    if (saved == Saved::FileFull) {
        framework::MessageBoxA(this, kFileFull, kFileFullCaption, kErrorFlags);
        return;  // nothing written: the changes stay pending
    }
    ShowStatus();
    UpdateButtons();
    // Only a save that reached the file clears the pending changes; after a
    // failed one (a full disk, say) "&Salvar" stays enabled and the save
    // question still guards the text.
    buttonRec->setEnabled(false);
    if (saved == Saved::InPlace)
        return;
    framework::MessageBoxA(this,
                          arq_texts::SavedElsewhere(saved, int(session_.RecordIndex()) + 1, session_.Count()),
                          kFileProblemCaption, kNoticeFlags);
}

// ---- the user's actions ----------------------------------------------------------

void TFormArq::DataChange() {
    buttonRec->setEnabled(true);
    if (noticeShown_ && !noticeFresh_)
        ShowStatus();
}

void TFormArq::SaveQuestion() {
    if (!buttonRec->isEnabled())
        return;
    if (framework::MessageBoxA(this, kSaveQuestion, kSaveCaption, kQuestionFlags) == framework::IDYES)
        SaveRecord();
    buttonAdd->setEnabled(true);
}

bool TFormArq::PendingChanges() const { return ComboBox1 && buttonRec->isEnabled(); }

// Typed text is never dropped by the end of the program unasked. The
// question is the save question, with a third way: stay.
bool TFormArq::WorkToLose() const {
    if (!PendingChanges())
        return false;
    return !(session_.IsNew() && ComboBox1->currentText().isEmpty() && memoLembrete->Text().isEmpty());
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
        return !buttonRec->isEnabled();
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
    if (!session_.StartNew()) {
        framework::MessageBoxA(this, kFileFull, kFileFullCaption, kErrorFlags);
        return false;
    }
    ClearFields();
    ShowStatus();
    UpdateButtons();
    buttonAdd->setEnabled(false);
    buttonDel->setEnabled(false);
    {
        const QScopedValueRollback filling(filling_, true);
        ComboBox1->setCurrentIndex(0);
        ComboBox1->setEditText(QString());
    }
    ComboBox1->setFocus();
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
        ComboBox1->setEditText(text::FromCp1252(own.subject));
        memoLembrete->setPlainText(text::FromCp1252(own.text));
    }
    // Nothing is written yet: the message becomes the user's through the
    // usual save, and until then the save question guards it.
    DataChange();
    memoLembrete->setFocus();
    memoLembrete->moveCursor(QTextCursor::End);
    NoticeLeftOut({}, kTextLimit, int(own.leftOut));
}

void TFormArq::buttonRecClick() {
    SaveRecord();
    buttonAdd->setEnabled(true);
    if (!buttonRec->isEnabled())  // saved
        SayStatus(false);
}

void TFormArq::buttonDelClick() {
    if (framework::MessageBoxA(this, kDeleteQuestion, kDeleteCaption, kQuestionFlags) != framework::IDYES)
        return;
    using Deleted = MessageSession::Deleted;
    const Deleted deleted = session_.MarkDeleted(FieldsToRecord());
    Compaction();
    SayStatus(true);
    if (deleted != Deleted::InPlace)
        framework::MessageBoxA(this, arq_texts::DeletedElsewhere(deleted), kFileProblemCaption, kNoticeFlags);
}

void TFormArq::buttonNextClick() {
    SaveQuestion();
    session_.ShowNext();
    RecordShown();
    buttonAdd->setEnabled(true);
    SayStatus(true);
}

void TFormArq::buttonPrevClick() {
    SaveQuestion();
    session_.ShowPrevious();
    RecordShown();
    buttonAdd->setEnabled(true);
    SayStatus(true);
}

void TFormArq::buttonSairClick() { Close(); }
