#include "forms/mensarq.h"

#include "core/message_file.h"
#include "pictures/pictures.h"
#include "forms/text.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/outline.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

TFormArq* FormArq = nullptr;

using velumar::core::SubjectMax;
using velumar::core::TextMax;

namespace {

// The one record buffer and the one handle on the data file. Every record
// read or written passes through the buffer, so the bytes after a string's
// counted characters keep whatever passed through before.
velumar::core::TMessageRecord RecordBuffer;
velumar::core::RecordFile MessageFile;
// The record on show as the file held it when this window last read or
// wrote it, all 228 bytes: how a save or a delete finds it again after
// another copy of the program has changed the file.
velumar::core::TMessageRecord RecordOnShow;

const QString kSaveQuestion = QStringLiteral("Salvar alterações na mensagem?");
const QString kSaveCaption = QStringLiteral("Confirmar");
const QString kDeleteQuestion = QStringLiteral("Deseja realmente excluir esta mensagem?");
const QString kDeleteCaption = QStringLiteral("Exclusão");
const QString kCreateFailed = QStringLiteral(
    "Impossível criar arquivo. Este disco não suporta gravação de dados ou está protegido.");
const QString kCreateFailedCaption = QStringLiteral("Erro na criação do arquivo");
const QString kFileFull = QStringLiteral(
    "O arquivo de mensagens está cheio: ele já guarda 65.536 mensagens, o máximo possível. "
    "Exclua alguma mensagem para poder incluir outra.");
const QString kFileFullCaption = QStringLiteral("Arquivo cheio");
const QString kFileProblemCaption = QStringLiteral("Arquivo de mensagens");
const QString kSubjectLimit = QStringLiteral("O assunto aceita até 25 caracteres");
const QString kTextLimit =
    QStringLiteral("A mensagem aceita até 200 caracteres (uma quebra de linha conta dois)");

constexpr unsigned kQuestionFlags = platform::MB_TASKMODAL | platform::MB_ICONQUESTION | platform::MB_YESNO;
constexpr unsigned kEndQuestionFlags =
    platform::MB_TASKMODAL | platform::MB_ICONQUESTION | platform::MB_YESNOCANCEL;
constexpr unsigned kErrorFlags = platform::MB_TASKMODAL | platform::MB_ICONERROR | platform::MB_OK;
constexpr unsigned kNoticeFlags = platform::MB_TASKMODAL | platform::MB_OK;

// Why a step on the data file failed, in words a person can act on. The
// system's own message (English, and about a system call) never reaches
// the user.
QString Reason(const velumar::core::IoError& error) {
    using velumar::core::ErrorKind;
    using velumar::core::ErrorPlace;
    const ErrorPlace place = error.Place();
    switch (error.Kind()) {
    case ErrorKind::DiskFull:
        return QStringLiteral("o disco está cheio");
    case ErrorKind::NotWritable:
        return QStringLiteral("a pasta ou o arquivo não permite gravação");
    case ErrorKind::HeldByOtherCopy:
        return QStringLiteral("outra cópia do programa está usando o arquivo");
    case ErrorKind::Damaged:
        return QStringLiteral("o arquivo VL32.DAT está danificado");
    case ErrorKind::InTheWay:
        if (place == ErrorPlace::TempFile)
            return QStringLiteral("na pasta do programa há uma pasta (ou outro item que não é um arquivo comum) "
                                  "chamada TEMP.DAT, que impede a compactação. Mova-a para outro lugar ou "
                                  "dê outro nome a ela");
        if (place == ErrorPlace::DataFile)
            return QStringLiteral("na pasta do programa, VL32.DAT não é um arquivo comum (é uma pasta, por "
                                  "exemplo). Mova-o para outro lugar ou dê outro nome a ele");
        return QStringLiteral("a pasta do programa não pôde ser usada");
    case ErrorKind::Missing:
        if (place == ErrorPlace::Folder)
            return QStringLiteral("a pasta do programa não existe mais");
        if (place == ErrorPlace::TempFile)
            return QStringLiteral("o arquivo TEMP.DAT desapareceu durante a compactação");
        return QStringLiteral("o arquivo VL32.DAT (ou o lugar para onde o atalho VL32.DAT aponta) não existe mais");
    case ErrorKind::Other:
        break;
    }
    return QStringLiteral("o sistema não conseguiu concluir a operação (erro número %1)").arg(error.ErrorNumber());
}

// Indexes are 16 bits: the last record the window can reach.
constexpr std::int64_t kLastIndex = 0xFFFF;

using text::Storable;

// A character left out, as the notice names it: in quotes, or by its code
// where it would show as nothing (a joiner, a variation selector, an
// accent on its own, a space of another width).
QString Shown(const QString& character) {
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                                : char32_t(character[0].unicode());
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    default:
        return u'"' + character + u'"';
    }
}

template <class F>
void WithFile(TFormArq* window, F&& steps) {
    velumar::core::FileOperation operation = window->OpenMessageFile();
    steps();
    operation.Close();
}

template <class F>
class Finally {
public:
    explicit Finally(F f) : f_(std::move(f)) {}
    ~Finally() { f_(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F f_;
};

struct Filling {
    explicit Filling(int& n) : n_(n) { ++n_; }
    ~Filling() { --n_; }
    int& n_;
};

// The subject's line edit: a pasted line break becomes a blank (a subject
// is one line; the screen and the file then agree), characters without a
// cp1252 byte are left out, and at most SubjectMax characters go in. The
// limit is kept here rather than by the line edit's own maximum, which cuts
// a paste short without a word: here we know how much was left out.
class SubjectValidator : public QValidator {
public:
    using LeftOut = std::function<void(const QStringList& unstorable, int overLimit)>;
    SubjectValidator(QObject* parent, LeftOut leftOut) : QValidator(parent), leftOut_(std::move(leftOut)) {}

    // The text as it stands (the line edit reports every change, its own
    // and the window's): what an edit brings in is what differs from it.
    void Remember(const QString& text) { last_ = text; }

    State validate(QString& input, int& cursor) const override {
        const QString& old = last_;
        qsizetype head = 0;
        while (head < old.size() && head < input.size() && old[head] == input[head])
            ++head;
        qsizetype tail = 0;
        while (tail < old.size() - head && tail < input.size() - head &&
               old[old.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
        // Never split an emoji between the kept text and the new part.
        if (head > 0 && input[head - 1].isHighSurrogate())
            --head;
        if (tail > 0 && input[input.size() - tail].isLowSurrogate())
            --tail;
        const QString offered = input.mid(head, input.size() - head - tail);
        if (offered.isEmpty())
            return Acceptable;  // only removed: nothing to look at

        QString inserted = offered;
        for (QChar& c : inserted)
            if (c == u'\r' || platform::TMessageMemo::IsBreak(c))
                c = u' ';
        QStringList unstorable;
        inserted = platform::TMessageMemo::Storable(inserted, Storable, &unstorable);
        const qsizetype room = std::max<qsizetype>(qsizetype(SubjectMax) - head - tail, 0);
        const int overLimit = int(std::max<qsizetype>(inserted.size() - room, 0));
        inserted.truncate(std::min(inserted.size(), room));

        const int count = platform::TMessageMemo::CharacterCount(offered);
        // One typed key too many only beeps.
        if (!unstorable.isEmpty() || (overLimit > 0 && count > 1))
            leftOut_(unstorable, count > 1 ? overLimit : 0);
        // Nothing of it can go in: the field stays as it was, a selection
        // it would have replaced included (the line edit beeps).
        if (inserted.isEmpty())
            return Invalid;
        if (!unstorable.isEmpty() || overLimit > 0)
            QApplication::beep();
        const qsizetype cut = offered.size() - inserted.size();
        input = input.left(head) + inserted + input.right(tail);
        cursor = int(std::clamp<qsizetype>(cursor - cut, 0, input.size()));
        return Acceptable;
    }

private:
    LeftOut leftOut_;
    QString last_;
};

}  // namespace

// ---- the window ----------------------------------------------------------

// The window exists from start-up on, and its creation handler compacts
// the data file then; its controls are made the first time it is shown
// (most runs never show it), and the record it shows is read then.
TFormArq::TFormArq() : Ui::TFormArq() {
    setObjectName(QStringLiteral("FormArq"));
    setWindowTitle(QStringLiteral("Arquivo de Mensagens - Velumar 2.5"));
    SetDialogFrame(504, 248);
    SetScreenCenter(true);
    setFont(platform::SansSerif(13));
}

void TFormArq::BeforeShow() {
    BuildControls();
    if (recordPending_) {
        recordPending_ = false;
        ShowRecord(RecordIndex);
    }
}

void TFormArq::BuildControls() {
    if (ComboBox1)
        return;
    setupUi(this);
    setObjectName(QStringLiteral("FormArq"));
    SetDialogFrame(504, 248);
    setWindowIcon(pictures::ArqIcon());
    setFont(platform::SansSerif(13));

    const QFont bold = platform::SansSerif(13, true);
    const QFont regular = platform::SansSerif(13);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
        w->setFont(bold);
    for (QPushButton* b : {buttonAdd, buttonDel, buttonRec, buttonPrev, buttonNext, buttonSair}) {
        b->setFont(bold);
        platform::PressOnEnter(b);
    }
    ComboBox1->setFont(regular);
    memoLembrete->setFont(regular);
    memoLembrete->SetRule(text::Storable, int(TextMax));
    Label1->setBuddy(ComboBox1);
    Label2->setBuddy(memoLembrete);

    panelTools->SetBevels(platform::Bevel::Raised, platform::Bevel::Lowered);
    panelStatus->SetBevels(platform::Bevel::Raised, platform::Bevel::Lowered);
    panelStatus->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panelStatus->setFont(platform::Arial(13));

    // The subject: free text or an item of the list, as text only; no
    // completion that would change what the user types, and Enter does not
    // add what was typed to the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(5);
    platform::FixRowHeight(ComboBox1->view(), 16);
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    QLineEdit* subject = ComboBox1->lineEdit();
    auto* validator = new SubjectValidator(subject, [this](const QStringList& unstorable, int overLimit) {
        NoticeLeftOut(ComboBox1, unstorable, kSubjectLimit, overLimit);
    });
    subject->setValidator(validator);
    connect(subject, &QLineEdit::textChanged, validator, &SubjectValidator::Remember);
    connect(subject, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    ComboBox1->installEventFilter(this);
    subject->installEventFilter(this);

    // Typing and picking an item both change the edit text. Picking the
    // item that already stands in the field changes nothing, yet it is a
    // pick from the list and counts as an edit. (The combo box also reports
    // "activated" when the focus leaves a subject that equals an item; that
    // is no edit, so only an "activated" right after the list closed counts.)
    platform::ConnectGuarded(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString&) {
        if (!filling_)
            DataChange();
    });
    ComboBox1->view()->window()->installEventFilter(this);
    platform::ConnectGuarded(ComboBox1, &QComboBox::activated, this, [this](int) {
        if (listJustClosed_ && !filling_)
            DataChange();
        listJustClosed_ = false;
    });
    platform::ConnectGuarded(memoLembrete, &platform::TMessageMemo::Changed, this, [this] {
        if (!filling_)
            DataChange();
    });
    connect(memoLembrete, &platform::TMessageMemo::LeftOut, this,
            [this](const QStringList& unstorable, int overLimit) {
                NoticeLeftOut(memoLembrete, unstorable, kTextLimit, overLimit);
            });

    auto on = [this](QPushButton* b, void (TFormArq::*handler)()) {
        platform::ConnectGuarded(b, &QPushButton::clicked, this, [this, handler](bool) { (this->*handler)(); });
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
        return platform::TForm::eventFilter(watched, event);
    if (event->type() == QEvent::Hide && watched == ComboBox1->view()->window() && !listJustClosed_) {
        // A pick is reported straight after the list closes; anything later
        // is not one.
        listJustClosed_ = true;
        QTimer::singleShot(0, this, [this] { listJustClosed_ = false; });
    }
    if (event->type() == QEvent::KeyPress && (watched == ComboBox1 || watched == ComboBox1->lineEdit()) &&
        platform::TMessageMemo::IsMissedAccessKey(static_cast<QKeyEvent*>(event))) {
        QApplication::beep();
        return true;
    }
    return platform::TForm::eventFilter(watched, event);
}

// One notice for all that an insertion left out: the characters the file
// cannot hold, named (at most five, each once), then what the limit cut.
void TFormArq::NoticeLeftOut(QWidget* field, const QStringList& unstorable, const QString& limit, int overLimit) {
    QStringList lines;
    if (!unstorable.isEmpty()) {
        constexpr qsizetype kNamed = 5;
        QStringList named;
        for (const QString& c : unstorable.mid(0, kNamed))
            named << Shown(c);
        QString list = named.join(QStringLiteral(", "));
        if (unstorable.size() > kNamed)
            list += QStringLiteral(" e mais %1").arg(unstorable.size() - kNamed);
        lines << (unstorable.size() == 1
                      ? QStringLiteral("Este caractere não pode ser gravado no arquivo de mensagens. "
                                       "Foi deixado de fora: %1.")
                      : QStringLiteral("Estes caracteres não podem ser gravados no arquivo de mensagens. "
                                       "Foram deixados de fora: %1."))
                     .arg(list);
    }
    if (overLimit > 0)
        lines << limit + QStringLiteral(": ") +
                     (overLimit == 1 ? QStringLiteral("1 caractere ficou de fora")
                                     : QStringLiteral("%1 caracteres ficaram de fora").arg(overLimit)) +
                     u'.';
    if (lines.isEmpty())
        return;
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), lines.join(u'\n'), field);
}

// ---- the data file ---------------------------------------------------------

velumar::core::FileOperation TFormArq::OpenMessageFile() {
    return velumar::core::FileOperation(MessageFile, [this](const velumar::core::IoError&) { CreationFailed(); });
}

// The caller's next step on the file, which is not open, fails and reaches
// the error handler before the program ends.
void TFormArq::CreationFailed() {
    platform::MessageBoxA(this, kCreateFailed, kCreateFailedCaption, kErrorFlags);
    if (Application)
        Application->Terminate();
}

void TFormArq::CompactFile() {
    velumar::core::FileOperation operation = OpenMessageFile();
    MessageFile.Compact(RecordBuffer);
    operation.Close();
}

void TFormArq::Compaction() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Finally restore([] { QApplication::restoreOverrideCursor(); });
    try {
        CompactFile();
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
    RecordIndex = 0;
    ShowRecord(0);
}

void TFormArq::ShowAfterFailedCompaction() {
    if (Application && Application->Terminated())
        return;  // the data file could not even be opened; the program ends
    try {
        RecordIndex = 0;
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
    QString text;
    if (damaged) {
        const std::int64_t records = damaged->Records();
        const std::int64_t extra = damaged->ExtraBytes();
        const bool one = extra == 1;
        const QString bytes = one ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(extra);
        const QString form = one ? QStringLiteral("forma") : QStringLiteral("formam");
        QString what;
        if (records == 0)
            what = QStringLiteral("ele tem só %1, que não %2 uma mensagem inteira.").arg(bytes, form);
        else if (records == 1)
            what = QStringLiteral("depois da sua única mensagem há %1 que não %2 uma mensagem inteira.")
                       .arg(bytes, form);
        else
            what = QStringLiteral("depois das suas %1 mensagens há %2 que não %3 uma mensagem inteira.")
                       .arg(records)
                       .arg(bytes, form);
        text = QStringLiteral("O arquivo de mensagens VL32.DAT está danificado: %1\n\nNenhuma mensagem foi "
                              "alterada e as mensagens excluídas continuam no arquivo. Uma nova mensagem "
                              "salva no fim ocupará o lugar %2.")
                   .arg(what, one ? QStringLiteral("desse byte") : QStringLiteral("desses bytes"));
    } else if (failed) {
        text = QStringLiteral("O arquivo de mensagens VL32.DAT não pôde ser compactado: %1.\n\nNenhuma "
                              "mensagem foi perdida; as mensagens excluídas continuam no arquivo até a "
                              "próxima compactação.")
                   .arg(Reason(*failed));
    }
    platform::MessageBoxA(this, text, kFileProblemCaption, kErrorFlags);
}

// ---- showing and saving ------------------------------------------------------

void TFormArq::ShowStatus() {
    panelStatus->SetCaption(
        QStringLiteral(" Mensagem: %1 / %2").arg(int(RecordIndex) + 1).arg(MessageFile.Count()));
}

void TFormArq::UpdateButtons() {
    const std::int64_t n = MessageFile.Count();
    // Past index 65535 the window cannot go: a longer file is shown as far
    // as the index reaches.
    buttonNext->setEnabled(n - 1 > std::int64_t(RecordIndex) && RecordIndex < kLastIndex);
    buttonPrev->setEnabled(RecordIndex > 0);
    buttonDel->setEnabled(n > 0);
}

void TFormArq::ClearFields() {
    Filling filling(filling_);
    memoLembrete->clear();
    ComboBox1->setEditText(QString());
}

void TFormArq::RecordToFields() {
    {
        Filling filling(filling_);
        ComboBox1->setEditText(text::FromCp1252(RecordBuffer.SubjectString()));
        try {
            memoLembrete->setPlainText(text::FromCp1252(velumar::core::TextFromStored(RecordBuffer.TextString())));
        } catch (...) {
            memoLembrete->clear();
        }
    }
    buttonRec->setEnabled(false);
}

void TFormArq::FieldsToRecord() {
    RecordBuffer.Deleted = 0;
    // A character without a cp1252 byte cannot get here (the fields refuse
    // it); should one slip past them, the record keeps its text.
    if (std::optional<std::string> shown = text::ToCp1252(memoLembrete->Text()))
        RecordBuffer.SetText(velumar::core::FitText(velumar::core::TextToStored(*shown)));
    if (std::optional<std::string> subject = text::ToCp1252(ComboBox1->currentText()))
        RecordBuffer.SetSubject(std::string_view(*subject).substr(0, std::min(subject->size(), SubjectMax)));
}

void TFormArq::ShowRecord(std::uint16_t i) {
    if (!ComboBox1) {
        // No controls yet: the record is read when the window is first shown.
        RecordIndex = i;
        recordPending_ = true;
        return;
    }
    WithFile(this, [&] {
        const std::int64_t n = MessageFile.Count();
        if (i < n) {
            MessageFile.ReadAt(i, RecordBuffer);
            RecordOnShow = RecordBuffer;
            buttonRec->setEnabled(false);
            RecordToFields();
            newRecord_ = false;
        } else {
            // A new record; here n <= i, so n fits the index.
            ClearFields();
            RecordIndex = std::uint16_t(n);
            newRecord_ = true;
            buttonAdd->setEnabled(false);
            buttonRec->setEnabled(false);
        }
        ShowStatus();
        UpdateButtons();
    });
}

void TFormArq::SaveRecord(std::uint16_t i) {
    using Fate = velumar::core::RecordFile::Fate;
    FieldsToRecord();
    bool full = false;
    std::optional<Fate> changedByOther;
    std::int64_t countAfter = 0;
    try {
        WithFile(this, [&] {
            std::int64_t at = i;
            const std::int64_t n = MessageFile.Count();
            if (newRecord_) {
                // A new record goes to the end of the file as it is now.
                at = n;
            } else {
                // The record on show may have moved or changed since it was
                // read: another copy of the program may have deleted a
                // record before it and compacted, or saved over it. Write
                // where it stands now; when it is nowhere, keep the user's
                // text as a new message rather than overwrite somebody's.
                const auto where = MessageFile.Locate(at, RecordOnShow);
                at = where.index;
                if (where.fate != Fate::AsRead)
                    changedByOther = where.fate;
            }
            if (at > kLastIndex) {
                full = true;  // index 65536 would wrap to 0, over the oldest record
                return;
            }
            MessageFile.WriteAt(at, RecordBuffer);
            RecordOnShow = RecordBuffer;
            RecordIndex = std::uint16_t(at);
            newRecord_ = false;
            countAfter = MessageFile.Count();
            ShowStatus();
            UpdateButtons();
        });
    } catch (const velumar::core::IoError& failed) {
        if (!Application || !Application->Terminated())
            platform::MessageBoxA(this,
                                  QStringLiteral("A mensagem não foi gravada: %1.\n\nEla continua na janela; "
                                                 "tente \"Salvar\" de novo quando o problema for resolvido.")
                                      .arg(Reason(failed)),
                                  kFileProblemCaption, kErrorFlags);
        throw;
    }
    if (full) {
        platform::MessageBoxA(this, kFileFull, kFileFullCaption, kErrorFlags);
        return;  // nothing written: the changes stay pending
    }
    // Only a save that reached the file clears the pending changes; after a
    // failed one (a full disk, say) "&Salvar" stays enabled and the save
    // question still guards the text.
    buttonRec->setEnabled(false);
    if (changedByOther) {
        const QString where = QStringLiteral("(mensagem %1 de %2)").arg(int(RecordIndex) + 1).arg(countAfter);
        platform::MessageBoxA(
            this,
            *changedByOther == Fate::Moved
                ? QStringLiteral("Outra cópia do Velumar alterou o arquivo de mensagens enquanto esta mensagem "
                                 "estava aberta: ela mudou de lugar. As alterações foram gravadas no lugar onde "
                                 "ela está agora %1.")
                      .arg(where)
                : QStringLiteral("Outra cópia do Velumar alterou o arquivo de mensagens enquanto esta mensagem "
                                 "estava aberta: a mensagem foi alterada ou excluída por ela. Para que nada se "
                                 "perca, o texto da janela foi gravado como uma nova mensagem %1.")
                      .arg(where),
            kFileProblemCaption, kNoticeFlags);
    }
}

// ---- the user's actions ----------------------------------------------------------

void TFormArq::DataChange() { buttonRec->setEnabled(true); }

void TFormArq::SaveQuestion() {
    if (!buttonRec->isEnabled())
        return;
    if (platform::MessageBoxA(this, kSaveQuestion, kSaveCaption, kQuestionFlags) == platform::IDYES)
        SaveRecord(RecordIndex);
    buttonAdd->setEnabled(true);
}

bool TFormArq::PendingChanges() const { return ComboBox1 && buttonRec->isEnabled(); }

// Typed text is never dropped by the end of the program unasked. The
// question is the save question, with a third way: stay.
bool TFormArq::EndQuery() {
    if (!PendingChanges())
        return true;
    Show();
    switch (platform::MessageBoxA(this, kSaveQuestion, kSaveCaption, kEndQuestionFlags)) {
    case platform::IDYES:
        // The normal save; a failure leaves it and keeps the program
        // running, the text still in the window.
        buttonRecClick();
        return !buttonRec->isEnabled();
    case platform::IDNO:
        return true;
    default:
        return false;
    }
}

void TFormArq::FormCreate() { Compaction(); }

void TFormArq::buttonAddClick() {
    SaveQuestion();
    bool full = false;
    WithFile(this, [&] {
        const std::int64_t n = MessageFile.Count();
        if (n > kLastIndex) {
            // A new record would need index 65536, which wraps to 0 and
            // would overwrite the oldest record.
            full = true;
            return;
        }
        ClearFields();
        RecordIndex = std::uint16_t(n);
        newRecord_ = true;
        ShowStatus();
        UpdateButtons();
    });
    if (full) {
        platform::MessageBoxA(this, kFileFull, kFileFullCaption, kErrorFlags);
        return;
    }
    buttonAdd->setEnabled(false);
    buttonDel->setEnabled(false);
    {
        Filling filling(filling_);
        ComboBox1->setCurrentIndex(0);
        ComboBox1->setEditText(QString());
    }
    ComboBox1->setFocus();
}

void TFormArq::buttonRecClick() {
    SaveRecord(RecordIndex);
    buttonAdd->setEnabled(true);
}

void TFormArq::buttonDelClick() {
    if (platform::MessageBoxA(this, kDeleteQuestion, kDeleteCaption, kQuestionFlags) != platform::IDYES)
        return;
    using Fate = velumar::core::RecordFile::Fate;
    FieldsToRecord();
    RecordBuffer.Deleted = 1;
    Fate fate = Fate::AsRead;
    WithFile(this, [&] {
        if (newRecord_) {
            // Not in the file yet: the marked record appended here is
            // dropped again by the compaction.
            MessageFile.WriteAt(RecordIndex, RecordBuffer);
            return;
        }
        // Mark the record the user is looking at, wherever another copy of
        // the program has moved it; never the one that took its place.
        const auto where = MessageFile.Locate(RecordIndex, RecordOnShow);
        fate = where.fate;
        if (fate != Fate::Gone)
            MessageFile.WriteAt(where.index, RecordBuffer);
    });
    Compaction();
    if (fate == Fate::Moved)
        platform::MessageBoxA(this,
                              QStringLiteral("Outra cópia do Velumar alterou o arquivo de mensagens enquanto esta "
                                             "mensagem estava aberta: ela tinha mudado de lugar e foi excluída no "
                                             "lugar onde estava."),
                              kFileProblemCaption, kNoticeFlags);
    else if (fate == Fate::Gone)
        platform::MessageBoxA(this,
                              QStringLiteral("Outra cópia do Velumar alterou o arquivo de mensagens enquanto esta "
                                             "mensagem estava aberta: ela já tinha sido alterada ou excluída por "
                                             "essa cópia, e nada foi excluído."),
                              kFileProblemCaption, kNoticeFlags);
}

void TFormArq::buttonNextClick() {
    SaveQuestion();
    if (RecordIndex < kLastIndex)  // the save may have moved a shortened file's record
        ++RecordIndex;
    ShowRecord(RecordIndex);
    buttonAdd->setEnabled(true);
}

void TFormArq::buttonPrevClick() {
    SaveQuestion();
    if (RecordIndex > 0)
        --RecordIndex;
    ShowRecord(RecordIndex);
    buttonAdd->setEnabled(true);
}

void TFormArq::buttonSairClick() { Close(); }
