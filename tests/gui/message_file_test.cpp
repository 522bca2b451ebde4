// The message file window, driven as a user drives it, with the data file
// read back byte by byte after each scenario.
#include "gui_test.h"

#include "core/message_session.h"
#include "core/store.h"

#include "core/record.h"
#include "forms/message_file_texts.h"
#include "forms/message_file_window.h"
#include "forms/text.h"
#include "framework/guard.h"
#include "support/system_error.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <cstring>
#include <memory>

using framework::testing::BoxCall;
using framework::testing::QueueAnswer;
using framework::testing::TakeCalls;

namespace {

constexpr int kRecord = 228;

// The boxes' flags: a question with Sim and Não, and an error with OK.
constexpr unsigned kQuestionFlags = framework::MB_TASKMODAL | framework::MB_ICONQUESTION | framework::MB_YESNO;
constexpr unsigned kErrorFlags = framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK;

// One record as the file holds it; `fill` stands for whatever a writer's
// buffer held after the counted characters.
QByteArray Record(const QByteArray& subject, const QByteArray& text, char mark = 0, char fill = 0) {
    QByteArray r(kRecord, fill);
    r[0] = char(subject.size());
    std::memcpy(r.data() + 1, subject.constData(), size_t(subject.size()));
    r[26] = char(text.size());
    std::memcpy(r.data() + 27, text.constData(), size_t(text.size()));
    r[227] = mark;
    return r;
}

// Records "M0/T0", "M1/T1", ...
QByteArray Numbered(int n) {
    QByteArray all;
    all.reserve(n * kRecord);
    for (int i = 0; i < n; ++i)
        all += Record("M" + QByteArray::number(i), "T" + QByteArray::number(i));
    return all;
}

void WriteData(const QByteArray& bytes) {
    QFile::remove(QStringLiteral("TEMP.DAT"));
    QFile f(QStringLiteral("VL32.DAT"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray ReadData() {
    QFile f(QStringLiteral("VL32.DAT"));
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

QByteArray RecordAt(const QByteArray& file, int i) { return file.mid(i * kRecord, kRecord); }

// "subject/text" of each record (CR LF as "|", a set mark as a trailing
// "*"), joined with commas; a partial tail as "+N bytes".
QString Describe(const QByteArray& file) {
    QStringList out;
    const int n = int(file.size() / kRecord);
    for (int i = 0; i < n; ++i) {
        const QByteArray r = RecordAt(file, i);
        const int sl = qMin(int(quint8(r[0])), 25);
        const int tl = qMin(int(quint8(r[26])), 200);
        QString s = QString::fromLatin1(r.mid(1, sl)) + u'/' +
                    QString::fromLatin1(r.mid(27, tl)).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
        if (r[227] != 0)
            s += u'*';
        out << s;
    }
    if (file.size() % kRecord)
        out << QStringLiteral("+%1 bytes").arg(file.size() % kRecord);
    return out.join(u',');
}

QString Fields(TFormArq* w) {
    return Controls(w).ComboBox1->currentText() + u'/' + Controls(w).memoLembrete->Text().replace(u'\n', u'|');
}

QString Status(TFormArq* w) { return Controls(w).panelStatus->Caption(); }

// What the status panel says was left out ("" when it shows the record's
// place): the whole notice, whose line on the panel is cut to fit.
QString Notice(TFormArq* w) {
    const QString line = Status(w);
    if (line.startsWith(QStringLiteral(" Mensagem: ")))
        return QString();
    // The tip holds the whole notice, then where the file is.
    const QString notice = Controls(w).panelStatus->toolTip().section(u'\n', 0, 0);
    const QFontMetrics metrics = Controls(w).panelStatus->fontMetrics();
    if (metrics.horizontalAdvance(line) > Controls(w).panelStatus->width() ||
        !(line == u' ' + notice || line.endsWith(QChar(0x2026))))
        return QStringLiteral("<the line does not show the notice: %1>").arg(line);
    return notice;
}

// The captions of the boxes asked for since the last call, initials only:
// C = save question, E = delete question, others spelled out.
QString Asked() {
    QStringList out;
    for (const BoxCall& c : TakeCalls()) {
        if (c.Caption == QStringLiteral("Confirmar") && c.Text == QStringLiteral("Salvar alterações na mensagem?") &&
            c.Flags == kQuestionFlags)
            out << QStringLiteral("C");
        else if (c.Caption == QStringLiteral("Exclusão") &&
                 c.Text == QStringLiteral("Deseja realmente excluir esta mensagem?") && c.Flags == kQuestionFlags)
            out << QStringLiteral("E");
        else if (c.Caption == QStringLiteral("Arquivo de mensagens") && c.Flags == kErrorFlags)
            out << QStringLiteral("F:") + c.Text.section(QStringLiteral("\n\n"), 0, 0);  // what happened
        else
            out << c.Caption + u':' + c.Text;
    }
    return out.join(u' ');
}

// The window as start-up makes it, on a data file prepared beforehand,
// then shown and active.
std::unique_ptr<TFormArq> Fresh(const QByteArray& data) {
    WriteData(data);
    TakeCalls();
    auto w = std::make_unique<TFormArq>();
    TFormArq* raw = w.get();
    framework::Guard(raw, [raw] { raw->FormCreate(); });
    w->Show();
    QApplication::setActiveWindow(raw);
    if (!QTest::qWaitForWindowActive(raw))
        qWarning("window not active");
    return w;
}

// The window as start-up makes it, in the current folder as it is, hidden.
std::unique_ptr<TFormArq> Started() {
    TakeCalls();
    auto w = std::make_unique<TFormArq>();
    TFormArq* raw = w.get();
    framework::Guard(raw, [raw] { raw->FormCreate(); });
    return w;
}

void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

void TypeInto(QWidget* field, const QString& text) {
    // QTest::keyClicks passes Latin-1 only; send the characters themselves,
    // one key press a code point.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        i += n - 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, c);
        QApplication::sendEvent(field, &release);
    }
}

void Act(TFormArq* w, const QString& actions) {
    for (const QString& a : actions.split(u' ', Qt::SkipEmptyParts)) {
        if (a == u"yes")
            QueueAnswer(framework::IDYES);
        else if (a == u"no")
            QueueAnswer(framework::IDNO);
        else if (a == u"edit")
            QTest::keyClicks(Controls(w).ComboBox1->lineEdit(), QStringLiteral("x"));
        else if (a == u"add")
            Click(Controls(w).buttonAdd);
        else if (a == u"del")
            Click(Controls(w).buttonDel);
        else if (a == u"rec")
            Click(Controls(w).buttonRec);
        else if (a == u"prev")
            Click(Controls(w).buttonPrev);
        else if (a == u"next")
            Click(Controls(w).buttonNext);
        else if (a == u"sair")
            Click(Controls(w).buttonSair);
        else
            QFAIL(qPrintable(QStringLiteral("unknown action ") + a));
    }
}

QString Numbers(int from, int to) {
    QStringList out;
    for (int i = from; i < to; ++i)
        out << QStringLiteral("M%1/T%1").arg(i);
    return out.join(u',');
}

}  // namespace

class ArqTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder_;

private slots:
    void initTestCase() {
        // The start-up sequence, in this fresh folder without a data file.
        QVERIFY(!QFile::exists(QStringLiteral("VL32.DAT")));
        startup::CreateForms(false);
        QVERIFY(FormArq);
    }

    // Every test starts in a folder of its own, with no box asked, no fault
    // planted and the program not ending, whatever ran before it.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        QVERIFY(QDir::setCurrent(folder_->path()));
        TakeCalls();
    }

    void cleanup() {
        QVERIFY2(!QApplication::overrideCursor(), "the wait cursor was left on");
        TakeCalls();
        velumar::core::store::testing::SetFaultHook({});
        framework::testing::ForgetTermination();
        QDir::setCurrent(QDir::tempPath());
        folder_.reset();
    }

    // The wait cursor is on while a big file is compacted (it is written
    // under it), and off again after; a small file's compaction, over in a
    // moment, shows none. The store's fault seam watches each step.
    void theWaitCursorShowsForALongCompaction_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("waitCursor");
        QTest::newRow("two records") << 2 << false;
        QTest::newRow("just under the limit") << int(velumar::core::LongCompactionRecords) - 1 << false;
        QTest::newRow("the limit") << int(velumar::core::LongCompactionRecords) << true;
        QTest::newRow("65,535 records") << 65535 << true;
    }

    void theWaitCursorShowsForALongCompaction() {
        QFETCH(int, records);
        bool whileWritten = false;
        velumar::core::store::testing::SetFaultHook([&whileWritten](std::string_view step) {
            if (step == "write TEMP.DAT") {
                const QCursor* cursor = QApplication::overrideCursor();
                whileWritten = cursor && cursor->shape() == Qt::WaitCursor;
            }
            return 0;
        });
        // The file holds `records` records, one of them marked deleted.
        auto w = Fresh(Numbered(records - 1) + Record("X", "x", 1));
        velumar::core::store::testing::SetFaultHook({});
        QTEST(whileWritten, "waitCursor");
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 1 / %1").arg(records - 1));
    }

    // The first run: start-up creates and compacts an empty data file; the
    // window waits on a new record; one save, then deleting it again.
    void firstStart() {
        const auto started = Started();
        TFormArq* w = started.get();
        QVERIFY(!w->isVisible());
        QCOMPARE(ReadData(), QByteArray());
        QVERIFY(!QFile::exists(QStringLiteral("TEMP.DAT")));
        QCOMPARE(Asked(), QString());

        w->Show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(Status(w), QStringLiteral(" Mensagem: 1 / 0"));
        QCOMPARE(Buttons(w), QStringLiteral("-----"));
        QVERIFY(Controls(w).buttonSair->isEnabled());
        QCOMPARE(Fields(w), QStringLiteral("/"));

        TypeInto(Controls(w).ComboBox1->lineEdit(), QStringLiteral("Ol\u00e1"));
        QCOMPARE(Buttons(w), QStringLiteral("--S--"));
        Click(Controls(w).buttonRec);
        QCOMPARE(Status(w), QStringLiteral(" Mensagem: 1 / 1"));
        QCOMPARE(Buttons(w), QStringLiteral("IE---"));
        // The counted characters, an empty text, a live mark. (What stands
        // after the counted characters is whatever passed through the one
        // record buffer before: newRecordCarriesTheBufferTail.)
        const QByteArray saved = ReadData();
        QCOMPARE(saved.size(), kRecord);
        QCOMPARE(saved.left(4), QByteArray("\x03Ol\xe1"));
        QCOMPARE(int(saved[26]), 0);
        QCOMPARE(int(saved[227]), 0);

        QueueAnswer(framework::IDYES);
        Click(Controls(w).buttonDel);
        QCOMPARE(Asked(), QStringLiteral("E"));
        QCOMPARE(ReadData(), QByteArray());
        QVERIFY(!QFile::exists(QStringLiteral("TEMP.DAT")));
        QCOMPARE(Status(w), QStringLiteral(" Mensagem: 1 / 0"));
        QCOMPARE(Buttons(w), QStringLiteral("-----"));
        QCOMPARE(Fields(w), QStringLiteral("/"));
        w->Close();
        QVERIFY(!w->isVisible());
    }

    void layout() {
        const auto started = Started();
        TFormArq* w = started.get();
        w->BuildControls();
        QCOMPARE(w->windowTitle(), QStringLiteral("Arquivo de Mensagens - Velumar 2.5"));
        QCOMPARE(w->size(), QSize(504, 248));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!w->windowIcon().isNull());
        QCOMPARE(w->font().pixelSize(), 13);

        const struct {
            QWidget* control;
            QRect geometry;
            bool bold;
            QString accessible;
        } controls[] = {
            {Controls(w).Label1, {8, 44, 60, 16}, true, {}},
            {Controls(w).ComboBox1, {8, 66, 341, 24}, false, QStringLiteral("Assunto")},
            {Controls(w).Label2, {8, 102, 81, 16}, true, {}},
            {Controls(w).memoLembrete, {8, 124, 489, 96}, false, QStringLiteral("Mensagem")},
            {Controls(w).panelTools, {0, 0, 504, 38}, false, QStringLiteral("Barra de botões")},
            {Controls(w).buttonAdd, {6, 5, 78, 29}, true, QStringLiteral("Incluir")},
            {Controls(w).buttonDel, {86, 5, 78, 29}, true, QStringLiteral("Excluir")},
            {Controls(w).buttonRec, {166, 5, 78, 29}, true, QStringLiteral("Salvar")},
            {Controls(w).buttonPrev, {253, 5, 78, 29}, true, QStringLiteral("Anterior")},
            {Controls(w).buttonNext, {333, 5, 78, 29}, true, QStringLiteral("Próximo")},
            {Controls(w).buttonSair, {420, 5, 78, 29}, true, QStringLiteral("Sair")},
            {Controls(w).panelStatus, {0, 225, 504, 23}, false, QStringLiteral("Posição da mensagem")},
        };
        for (const auto& c : controls) {
            QCOMPARE(c.control->geometry(), c.geometry);
            QCOMPARE(c.control->font().bold(), c.bold);
            QCOMPARE(c.control->font().pixelSize(), 13);
            if (!c.accessible.isEmpty())
                QCOMPARE(c.control->accessibleName(), c.accessible);
        }
        for (QPushButton* b : {Controls(w).buttonAdd, Controls(w).buttonDel, Controls(w).buttonRec,
                               Controls(w).buttonPrev, Controls(w).buttonNext, Controls(w).buttonSair})
            QCOMPARE(b->parentWidget(), Controls(w).panelTools);
        QCOMPARE(Controls(w).panelStatus->font().family(), QStringLiteral("Arial"));
        QCOMPARE(Controls(w).Label1->text(), QStringLiteral("Assunto:"));
        QCOMPARE(Controls(w).Label2->text(), QStringLiteral("Mensagem:"));

        const struct {
            QPushButton* button;
            QString text;
            Qt::Key key;
        } keys[] = {
            {Controls(w).buttonAdd, QStringLiteral("&Incluir"), Qt::Key_I},
            {Controls(w).buttonDel, QStringLiteral("&Excluir"), Qt::Key_E},
            {Controls(w).buttonRec, QStringLiteral("&Salvar"), Qt::Key_S},
            {Controls(w).buttonPrev, QStringLiteral("&Anterior"), Qt::Key_A},
            {Controls(w).buttonNext, QStringLiteral("&Próximo"), Qt::Key_P},
            {Controls(w).buttonSair, QStringLiteral("Sai&r"), Qt::Key_R},
        };
        for (const auto& k : keys) {
            QCOMPARE(k.button->text(), k.text);
            QCOMPARE(k.button->shortcut(), QKeySequence(Qt::ALT | k.key));
        }

        const QStringList items = {
            "- MENSAGENS", "Agradecimentos", "Amizade", "Aniversário", "Ano Novo", "Casamento",
            "Dia das Mães", "Dia dos Pais", "Felicitações", "Formatura", "Melhoras", "Namoro",
            "Natal", "Novo Bebê", "Páscoa", "Saudades", "Solidariedade", "- PENSAMENTOS",
            "Adversidade", "Alegria", "Amizade", "Amor", "Autoconfiança", "Bondade", "Caráter",
            "Casamento", "Conhecimento", "Coração", "Diversos", "Educação", "Erro", "Esperança",
            "Felicidade", "Liberdade", "Mãe", "Otimismo", "Pai", "Riqueza", "Sabedoria",
            "Sorriso", "Sucesso", "Trabalho", "Vida"};
        QStringList shown;
        for (int i = 0; i < Controls(w).ComboBox1->count(); ++i)
            shown << Controls(w).ComboBox1->itemText(i);
        QCOMPARE(shown, items);
        QVERIFY(Controls(w).ComboBox1->isEditable());
        QCOMPARE(Controls(w).ComboBox1->maxVisibleItems(), 5);
        // Every item of the list 16 pixels high.
        Controls(w).ComboBox1->showPopup();
        QAbstractItemView* list = Controls(w).ComboBox1->view();
        QTRY_VERIFY(list->isVisible());
        for (int row : {0, 1, 42})
            QCOMPARE(list->visualRect(list->model()->index(row, 0)).height(), 16);
        Controls(w).ComboBox1->hidePopup();
        // No scroll bars while the text fits (a vertical one where it does
        // not: aScrollBarOnlyWhenTheTextDoesNotFit).
        QVERIFY(!Controls(w).memoLembrete->verticalScrollBar()->isVisible());
        QCOMPARE(Controls(w).memoLembrete->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(Controls(w).memoLembrete->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    // Every row of the button table and the two questions, each from a
    // fresh start on three records (or as the row says).
    void buttonTable_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("file");

        const QString three = Numbers(0, 3);
        const QString five = Numbers(0, 5);
        QTest::newRow("created, three records") << 3 << "" << "" << " Mensagem: 1 / 3" << "IE--P" << "M0/T0" << three;
        QTest::newRow("created, one record") << 1 << ""
                                             << ""
                                             << " Mensagem: 1 / 1"
                                             << "IE---"
                                             << "M0/T0" << Numbers(0, 1);
        QTest::newRow("created, empty") << 0 << "" << "" << " Mensagem: 1 / 0" << "-----" << "/" << "";
        QTest::newRow("an edit") << 3 << "edit" << "" << " Mensagem: 1 / 3" << "IES-P" << "M0x/T0" << three;
        QTest::newRow("save in the middle") << 3 << "next edit rec" << "" << " Mensagem: 2 / 3" << "IE-AP" << "M1x/T1"
                                           << "M0/T0,M1x/T1,M2/T2";
        QTest::newRow("save the last") << 3 << "next next edit rec" << "" << " Mensagem: 3 / 3" << "IE-A-" << "M2x/T2"
                                      << "M0/T0,M1/T1,M2x/T2";
        QTest::newRow("add") << 3 << "add" << "" << " Mensagem: 4 / 3" << "---A-" << "/" << three;
        QTest::newRow("add, empty file") << 0 << "add" << "" << " Mensagem: 1 / 0" << "-----" << "/" << "";
        QTest::newRow("add after an edit, yes") << 3 << "edit yes add" << "C" << " Mensagem: 4 / 3" << "---A-" << "/"
                                               << "M0x/T0,M1/T1,M2/T2";
        QTest::newRow("add after an edit, no") << 3 << "edit no add"
                                               << "C"
                                               << " Mensagem: 4 / 3"
                                               << "--SA-"
                                               << "/" << three;
        QTest::newRow("add, no, then save stores an empty record")
            << 3 << "edit no add rec" << "C" << " Mensagem: 4 / 4" << "IE-A-" << "/" << three + ",/";
        QTest::newRow("add then save") << 3 << "add edit rec" << "" << " Mensagem: 4 / 4" << "IE-A-" << "x/"
                                      << three + ",x/";
        QTest::newRow("next") << 3 << "next" << "" << " Mensagem: 2 / 3" << "IE-AP" << "M1/T1" << three;
        QTest::newRow("next to the last") << 3 << "next next"
                                          << ""
                                          << " Mensagem: 3 / 3"
                                          << "IE-A-"
                                          << "M2/T2" << three;
        QTest::newRow("next past the last does nothing")
            << 3 << "next next next" << "" << " Mensagem: 3 / 3" << "IE-A-" << "M2/T2" << three;
        QTest::newRow("prev") << 3 << "next next prev" << "" << " Mensagem: 2 / 3" << "IE-AP" << "M1/T1" << three;
        QTest::newRow("next after an edit, no") << 3 << "edit no next"
                                                << "C"
                                                << " Mensagem: 2 / 3"
                                                << "IE-AP"
                                                << "M1/T1" << three;
        QTest::newRow("next after an edit, yes") << 3 << "edit yes next" << "C" << " Mensagem: 2 / 3" << "IE-AP"
                                                << "M1/T1" << "M0x/T0,M1/T1,M2/T2";
        QTest::newRow("prev from a new record after five, yes")
            << 5 << "add edit yes prev" << "C" << " Mensagem: 5 / 6" << "IE-AP" << "M4/T4" << five + ",x/";
        QTest::newRow("prev from a new record after five, no")
            << 5 << "add edit no prev" << "C" << " Mensagem: 5 / 5" << "IE-A-" << "M4/T4" << five;
        QTest::newRow("delete, records left") << 3 << "next yes del" << "E" << " Mensagem: 1 / 2" << "IE--P" << "M0/T0"
                                             << "M0/T0,M2/T2";
        QTest::newRow("delete drops pending edits") << 3 << "next edit yes del" << "E" << " Mensagem: 1 / 2" << "IE--P"
                                                   << "M0/T0" << "M0/T0,M2/T2";
        QTest::newRow("delete answered no") << 3 << "next no del" << "E" << " Mensagem: 2 / 3" << "IE-AP" << "M1/T1"
                                           << three;
        QTest::newRow("delete the only record") << 1 << "yes del" << "E" << " Mensagem: 1 / 0" << "-----" << "/" << "";
        QTest::newRow("delete the last of three") << 3 << "next next yes del" << "E" << " Mensagem: 1 / 2" << "IE--P"
                                                 << "M0/T0" << "M0/T0,M1/T1";
        QTest::newRow("sair keeps everything") << 3 << "next edit sair" << "" << " Mensagem: 2 / 3" << "IESAP"
                                              << "M1x/T1" << three;
    }

    void buttonTable() {
        QFETCH(int, records);
        QFETCH(QString, actions);
        auto w = Fresh(Numbered(records));
        QCOMPARE(Asked(), QString());
        Act(w.get(), actions);
        QTEST(Asked(), "asked");
        QTEST(Status(w.get()), "status");
        QTEST(Buttons(w.get()), "buttons");
        QVERIFY(Controls(w).buttonSair->isEnabled());
        QTEST(Fields(w.get()), "fields");
        QTEST(Describe(ReadData()), "file");
        QVERIFY(!QFile::exists(QStringLiteral("TEMP.DAT")));
        QCOMPARE(w->isVisible(), !actions.endsWith(QStringLiteral("sair")));
    }

    // Only the length bytes and the copied characters change in the one
    // buffer: a new record carries the tail of the record shown before it.
    void newRecordCarriesTheBufferTail() {
        const QByteArray first = Record("Abcdefgh", "0123456789", 0, '#');
        auto w = Fresh(first + Record("Z", "z", 0, '%'));
        QCOMPARE(Fields(w.get()), QStringLiteral("Abcdefgh/0123456789"));
        Click(Controls(w).buttonAdd);
        QTest::keyClicks(Controls(w).ComboBox1->lineEdit(), QStringLiteral("xy"));
        Click(Controls(w).buttonRec);
        QByteArray expected = first;
        expected[0] = 2;
        expected[1] = 'x';
        expected[2] = 'y';
        expected[26] = 0;
        QCOMPARE(RecordAt(ReadData(), 2), expected);
        QCOMPARE(ReadData().size(), 3 * kRecord);
    }

    // 25 and 200 bytes, a line break taking two, typed and pasted.
    void textLimits() {
        auto w = Fresh(QByteArray());
        QLineEdit* subject = Controls(w).ComboBox1->lineEdit();
        QTest::keyClicks(subject, QString(30, u'a'));
        QCOMPARE(subject->text(), QString(25, u'a'));

        TFormArq* raw = w.get();
        controls::TMessageMemo* memo = Controls(raw).memoLembrete;
        memo->setFocus();
        QTest::keyClicks(memo, QString(197, u'b'));
        QCOMPARE(memo->StoredLength(), 197);
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->StoredLength(), 199);
        QTest::keyClick(memo, Qt::Key_Return);  // needs two, one left
        QCOMPARE(memo->StoredLength(), 199);
        QTest::keyClicks(memo, QStringLiteral("cd"));
        QCOMPARE(memo->StoredLength(), 200);
        QCOMPARE(memo->Text(), QString(197, u'b') + QStringLiteral("\nc"));
        Click(Controls(raw).buttonRec);
        QByteArray stored = QByteArray(197, 'b') + "\r\nc";
        QCOMPARE(ReadData(), Record(QByteArray(25, 'a'), stored));

        // A paste takes what fits, whole line breaks only; the rest is left out.
        QApplication::clipboard()->setText(QStringLiteral("12\r\n34\n"));
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        QTest::keyClicks(memo, QString(194, u'e'));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo->Text(), QString(194, u'e') + QStringLiteral("12\n34"));
        QCOMPARE(memo->StoredLength(), 200);
        QTest::keyClick(memo, Qt::Key_Backspace);
        QApplication::clipboard()->setText(QStringLiteral("\nxyz"));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);  // a line break does not fit in one
        QCOMPARE(memo->Text(), QString(194, u'e') + QStringLiteral("12\n3"));
        QTest::keyClicks(memo, QStringLiteral("4"));
        // A paste that replaces a selection counts the room the selection frees.
        QApplication::clipboard()->setText(QStringLiteral("\u00e9\n\u00e7"));
        QTextCursor c = memo->textCursor();
        c.setPosition(0);
        c.setPosition(4, QTextCursor::KeepAnchor);
        memo->setTextCursor(c);
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo->StoredLength(), 200);
        // The subject takes a pasted text up to its limit, line breaks as blanks.
        subject->clear();
        QApplication::clipboard()->setText(QStringLiteral("Feliz\nNatal e um Ano Novo cheio de paz"));
        subject->paste();
        QCOMPARE(subject->text(), QStringLiteral("Feliz Natal e um Ano Novo"));
        Click(Controls(raw).buttonRec);
        stored = "\xe9\r\n\xe7" + QByteArray(190, 'e') + "12\r\n34";
        QCOMPARE(stored.size(), 200);
        QCOMPARE(ReadData(), Record("Feliz Natal e um Ano Novo", stored));
    }

    // A text that does not fit whole keeps its limit and says how much of
    // it was left out; a single typed key too many only beeps.
    void cutShortSaysHowMuch_data() {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectFrom");  // -1: the cursor at the end
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("notice");
        const QString memoLimit = QStringLiteral("A mensagem aceita até 200 caracteres: ");
        const QString subjectLimit = QStringLiteral("O assunto aceita até 25 caracteres: ");
        QTest::newRow("memo, 262 into an empty box")
            << true << QString() << -1 << -1 << QString(262, u'x') << QString(200, u'x')
            << memoLimit + QStringLiteral("62 ficaram de fora.");
        QTest::newRow("memo, one too many")
            << true << QString(150, u'a') << -1 << -1 << QString(51, u'x')
            << QString(150, u'a') + QString(50, u'x') << memoLimit + QStringLiteral("1 ficou de fora.");
        QTest::newRow("memo, line breaks count two")
            << true << QString(190, u'a') << -1 << -1 << QStringLiteral("1\n2\n3\n4\n5")
            << QString(190, u'a') + QStringLiteral("1\n2\n3\n4") << memoLimit + QStringLiteral("2 ficaram de fora.");
        QTest::newRow("subject, 30 into an empty field")
            << false << QString() << -1 << -1 << QString(30, u'x') << QString(25, u'x')
            << subjectLimit + QStringLiteral("5 ficaram de fora.");
        QTest::newRow("subject, over a selection in the middle")
            << false << QStringLiteral("abcdefghij") << 2 << 5 << QString(20, u'Z')
            << QStringLiteral("ab") + QString(18, u'Z') + QStringLiteral("fghij")
            << subjectLimit + QStringLiteral("2 ficaram de fora.");
        QTest::newRow("subject, typed key on a full field")
            << false << QString(25, u'a') << -1 << -1 << QStringLiteral("b") << QString(25, u'a') << QString();
        QTest::newRow("memo, typed key on a full box")
            << true << QString(200, u'a') << -1 << -1 << QStringLiteral("b") << QString(200, u'a') << QString();
    }

    void cutShortSaysHowMuch() {
        QFETCH(bool, memo);
        QFETCH(QString, before);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(QString, notice);
        auto w = Fresh(QByteArray());
        QLineEdit* subject = Controls(w).ComboBox1->lineEdit();
        controls::TMessageMemo* box = Controls(w).memoLembrete;
        QWidget* field = memo ? static_cast<QWidget*>(box) : subject;
        field->setFocus();
        if (memo) {
            box->setPlainText(before);
            box->moveCursor(QTextCursor::End);
        } else {
            subject->setText(before);
            if (selectFrom >= 0)
                subject->setSelection(selectFrom, selectTo - selectFrom);
        }
        if (pasted.size() == 1) {
            QTest::keyClicks(field, pasted);
        } else {
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(memo ? box->Text() : subject->text(), after);
        QCOMPARE(Notice(w.get()), notice);
    }

    // A character code page 1252 cannot hold is left out with a notice
    // that names it, by every road into either field; the field keeps what
    // it had.
    void refusedCharacters_data() {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("text");
        for (bool memo : {false, true})
            for (const char* road : {"typed", "pasted", "input method"})
                for (const QString& text : {QStringLiteral("\u03b1"), QStringLiteral("\U0001F600")}) {
                    const QString name = QStringLiteral("%1, %2, %3")
                                             .arg(memo ? "memo" : "subject", road, text.size() > 1 ? "emoji" : "greek");
                    QTest::newRow(qPrintable(name)) << memo << QString::fromLatin1(road) << text;
                }
    }

    void refusedCharacters() {
        QFETCH(bool, memo);
        QFETCH(QString, road);
        QFETCH(QString, text);
        auto w = Fresh(Record("Ol\xe1", "Ent\xe3o"));
        QWidget* field = memo ? static_cast<QWidget*>(Controls(w).memoLembrete) : Controls(w).ComboBox1->lineEdit();
        field->setFocus();
        const QString before = Fields(w.get());
        if (road == u"typed") {
            TypeInto(field, text);
        } else if (road == u"pasted") {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(field, &commit);
        }
        QCOMPARE(Fields(w.get()), before);
        // Named by its code, which any font shows.
        QCOMPARE(Notice(w.get()), QStringLiteral("Ficou de fora (o arquivo não o guarda): %1.")
                                      .arg(text.size() > 1 ? QStringLiteral("U+1F600") : QStringLiteral("U+03B1")));
        QCOMPARE(Buttons(w.get()), QStringLiteral("IE---"));
        QCOMPARE(Asked(), QString());
    }

    // A paste goes in as far as the file can hold it: the characters code
    // page 1252 lacks are left out and named (at most five, each once), the
    // typographic ones it has stay, and the field's limit still applies to
    // the rest, with its own line in the same notice.
    void pasteKeepsWhatCanBeStored_data() {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("notice");
        const QString one = QStringLiteral("Ficou de fora (o arquivo não o guarda): ");
        const QString many = QStringLiteral("Ficaram de fora (o arquivo não os guarda): ");
        const QString mixed = QStringLiteral("Olá 😀 mundo 中文 €uro");
        for (bool memo : {true, false}) {
            const char* field = memo ? "memo" : "subject";
            // Where a character left out stood between two blanks, one goes.
            QTest::newRow(qPrintable(QStringLiteral("%1, the issue's example").arg(field)))
                << memo << QString() << mixed << QStringLiteral("Olá mundo €uro")
                << many + QStringLiteral("U+1F600, U+4E2D, U+6587.");
            QTest::newRow(qPrintable(QStringLiteral("%1, two blanks, one against the text before").arg(field)))
                << memo << QStringLiteral("Festa ") << QStringLiteral("😀 mega") << QStringLiteral("Festa mega")
                << one + QStringLiteral("U+1F600.");
            QTest::newRow(qPrintable(QStringLiteral("%1, the user's own blanks stay").arg(field)))
                << memo << QStringLiteral("a ") << QStringLiteral(" b  c😀d") << QStringLiteral("a  b  cd")
                << one + QStringLiteral("U+1F600.");
            QTest::newRow(qPrintable(QStringLiteral("%1, typographic characters stay").arg(field)))
                << memo << QString() << QStringLiteral("“Sim” — já… 5€") << QStringLiteral("“Sim” — já… 5€")
                << QString();
        }
        // The subject takes no blank a left-out character leaves at its start
        // or end; the message text keeps its lines as they come.
        QTest::newRow("subject, a blank left at the start goes")
            << false << QString() << QStringLiteral("😀 Festa") << QStringLiteral("Festa")
            << one + QStringLiteral("U+1F600.");
        QTest::newRow("subject, a blank left at the end goes")
            << false << QStringLiteral("Festa") << QStringLiteral(" 🎉") << QStringLiteral("Festa")
            << one + QStringLiteral("U+1F389.");
        QTest::newRow("memo, more than three, each once")
            << true << QStringLiteral("a") << QStringLiteral("αβγ-δα-εζη😀😀")
            << QStringLiteral("a--") << many + QStringLiteral("U+03B1, U+03B2, U+03B3 e mais 5.");
        QTest::newRow("memo, an accent on its own joins its letter, a selector has no face")
            << true << QString() << QStringLiteral("Jose\u0301 \u2764\ufe0f") << QStringLiteral("José ")
            << many + QStringLiteral("U+2764, U+FE0F.");
        QTest::newRow("memo, what is left still meets the limit")
            << true << QString(195, u'a') << QStringLiteral("中1234567")
            << QString(195, u'a') + QStringLiteral("12345")
            << one + QStringLiteral("U+4E2D. A mensagem aceita até 200 caracteres: 2 ficaram de fora.");
        QTest::newRow("subject, what is left still meets the limit")
            << false << QString(20, u'a') << QStringLiteral("😀b中cdefgh") << QString(20, u'a') + QStringLiteral("bcdef")
            << many + QStringLiteral("U+1F600, U+4E2D. O assunto aceita até 25 caracteres: 2 ficaram de fora.");
    }

    void pasteKeepsWhatCanBeStored() {
        QFETCH(bool, memo);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(QString, notice);
        auto w = Fresh(QByteArray());
        QLineEdit* subject = Controls(w).ComboBox1->lineEdit();
        QWidget* field = memo ? static_cast<QWidget*>(Controls(w).memoLembrete) : subject;
        field->setFocus();
        if (memo) {
            Controls(w).memoLembrete->setPlainText(before);
            Controls(w).memoLembrete->moveCursor(QTextCursor::End);
        } else {
            subject->setText(before);
        }
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo ? Controls(w).memoLembrete->Text() : subject->text(), after);
        QCOMPARE(Notice(w.get()), notice);
        // What went in counts as an edit, and the file can hold all of it.
        QVERIFY(Controls(w).buttonRec->isEnabled());
        QVERIFY(text::ToCp1252(memo ? Controls(w).memoLembrete->Text() : subject->text()).has_value());
    }

    // The notice stays on the status panel while nothing else happens, and
    // the next edit (or another record shown) gives the panel back to the
    // record's place.
    void theNoticeStaysUntilTheNextEdit() {
        auto w = Fresh(Record("Um", "um") + Record("Dois", "dois"));
        QLineEdit* subject = Controls(w).ComboBox1->lineEdit();
        for (QWidget* field : {static_cast<QWidget*>(subject), static_cast<QWidget*>(Controls(w).memoLembrete)}) {
            field->setFocus();
            QApplication::clipboard()->setText(QStringLiteral("x😀"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            const QString notice = QStringLiteral("Ficou de fora (o arquivo não o guarda): U+1F600.");
            QCOMPARE(Notice(w.get()), notice);
            QCoreApplication::processEvents();
            QCOMPARE(Notice(w.get()), notice);
            QTest::keyClick(field, Qt::Key_Y);
            QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 1 / 2"));
            QVERIFY(Controls(w).panelStatus->toolTip().startsWith(QStringLiteral("Suas mensagens ficam no arquivo ")));
        }
        // A paste of nothing storable changes nothing; the notice still goes
        // with the next edit.
        QApplication::clipboard()->setText(QStringLiteral("😀"));
        QTest::keyClick(Controls(w).memoLembrete, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(!Notice(w.get()).isEmpty());
        QTest::keyClick(Controls(w).memoLembrete, Qt::Key_Backspace);
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 1 / 2"));
        // Another record shown takes it away too.
        QTest::keyClick(Controls(w).memoLembrete, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!Notice(w.get()).isEmpty());
        framework::testing::QueueAnswer(framework::IDNO);
        Click(Controls(w).buttonNext);
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 2 / 2"));
    }

    // The message box keeps its plain look while the text fits, and shows
    // a vertical scroll bar when there is more text than shows.
    void aScrollBarOnlyWhenTheTextDoesNotFit() {
        auto w = Fresh(Record("Curto", "Oi") +
                       Record("Longo", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12"));
        QScrollBar* bar = Controls(w).memoLembrete->verticalScrollBar();
        QTRY_VERIFY(!bar->isVisible());
        QVERIFY(!Controls(w).memoLembrete->horizontalScrollBar()->isVisible());
        Click(Controls(w).buttonNext);
        QCOMPARE(Controls(w).memoLembrete->Text().count(u'\n'), 11);
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(!Controls(w).memoLembrete->horizontalScrollBar()->isVisible());
        Click(Controls(w).buttonPrev);
        QTRY_VERIFY(!bar->isVisible());
    }

    // What cp1252 holds goes in and reads back as it was stored.
    void accentsAndLineBreaksRoundTrip() {
        auto w = Fresh(QByteArray());
        TypeInto(Controls(w).ComboBox1->lineEdit(), QStringLiteral("Ação € “ok”"));
        TypeInto(Controls(w).memoLembrete, QStringLiteral("Parabéns!"));
        QTest::keyClick(Controls(w).memoLembrete, Qt::Key_Return, Qt::ShiftModifier);
        TypeInto(Controls(w).memoLembrete, QStringLiteral("Até já\u00a0—"));
        Click(Controls(w).buttonRec);
        const QByteArray subject = "A\xe7\xe3o \x80 \x93ok\x94";
        const QByteArray text = "Parab\xe9ns!\r\nAt\xe9 j\xe1\xa0\x97";
        QCOMPARE(ReadData(), Record(subject, text));

        auto again = Fresh(ReadData());
        QCOMPARE(Controls(again).ComboBox1->currentText(), QStringLiteral("Ação € “ok”"));
        QCOMPARE(Controls(again).memoLembrete->Text(), QStringLiteral("Parabéns!\nAté já\u00a0—"));
        QCOMPARE(Controls(again).memoLembrete->document()->blockCount(), 2);
        // Saving it unchanged writes the same bytes.
        QTest::keyClicks(Controls(again).ComboBox1->lineEdit(), QStringLiteral("x"));
        QTest::keyClick(Controls(again).ComboBox1->lineEdit(), Qt::Key_Backspace);
        Click(Controls(again).buttonRec);
        QCOMPARE(ReadData(), Record(subject, text));
    }

    void subjectList() {
        auto w = Fresh(Record("Natal", "") + Numbered(1));
        // Leaving a subject that equals an item is no edit.
        Controls(w).ComboBox1->setFocus();
        QTest::keyClick(Controls(w).ComboBox1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Controls(w).memoLembrete);
        QCOMPARE(Buttons(w.get()), QStringLiteral("IE--P"));
        Controls(w).ComboBox1->setFocus();
        Controls(w).ComboBox1->setFocus();
        // Open the list and choose its first item with the keyboard.
        Controls(w).ComboBox1->showPopup();
        QAbstractItemView* view = Controls(w).ComboBox1->view();
        QTRY_VERIFY(view->isVisible());
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(Controls(w).ComboBox1->currentText(), QStringLiteral("- MENSAGENS"));
        QCOMPARE(Buttons(w.get()), QStringLiteral("IES-P"));
        Click(Controls(w).buttonRec);
        QCOMPARE(Describe(ReadData()), QStringLiteral("- MENSAGENS/,M0/T0"));
    }

    // Hiding keeps pending changes; nothing is asked and nothing written.
    void hideAndShowWithPendingChanges() {
        const QByteArray data = Numbered(3);
        auto w = Fresh(data);
        Click(Controls(w).buttonNext);
        QTest::keyClicks(Controls(w).ComboBox1->lineEdit(), QStringLiteral("!"));
        Controls(w).memoLembrete->moveCursor(QTextCursor::End);
        TypeInto(Controls(w).memoLembrete, QStringLiteral(" mais"));
        const QString typed = Fields(w.get());
        QCOMPARE(typed, QStringLiteral("M1!/T1 mais"));

        for (const char* way : {"esc", "sair", "close box"}) {
            if (qstrcmp(way, "esc") == 0)
                QTest::keyClick(Controls(w).memoLembrete, Qt::Key_Escape);
            else if (qstrcmp(way, "sair") == 0)
                Click(Controls(w).buttonSair);
            else
                w->close();
            QVERIFY2(!w->isVisible(), way);
            QCOMPARE(Asked(), QString());
            QCOMPARE(ReadData(), data);
            w->Show();
            QCOMPARE(Fields(w.get()), typed);
            QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 2 / 3"));
            QCOMPARE(Buttons(w.get()), QStringLiteral("IESAP"));
        }
        QueueAnswer(framework::IDYES);
        Click(Controls(w).buttonNext);
        QCOMPARE(Describe(ReadData()), QStringLiteral("M0/T0,M1!/T1 mais,M2/T2"));
    }

    // Only with the keyboard: Tab order, access keys, Esc.
    void keyboardOnly() {
        auto w = Fresh(Numbered(3));
        Click(Controls(w).buttonNext);
        Controls(w).ComboBox1->setFocus();
        const QList<QWidget*> chain = {Controls(w).memoLembrete, Controls(w).buttonAdd,  Controls(w).buttonDel,
                                       Controls(w).buttonPrev,   Controls(w).buttonNext, Controls(w).buttonSair,
                                       Controls(w).ComboBox1};
        for (QWidget* expected : chain) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus == expected || focus->parentWidget() == expected,
                     qPrintable(focus->objectName() + " instead of " + expected->objectName()));
        }

        // An access key presses its button the way a click does, with the
        // button shown down for a moment first.
        auto key = [&w](int k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), Qt::AltModifier);
            QTRY_VERIFY(!Controls(w).buttonAdd->isDown() && !Controls(w).buttonDel->isDown() &&
                        !Controls(w).buttonRec->isDown() && !Controls(w).buttonPrev->isDown() &&
                        !Controls(w).buttonNext->isDown() && !Controls(w).buttonSair->isDown());
        };
        key(Qt::Key_I);  // a new record, focus in the subject
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 4 / 3"));
        QVERIFY(QApplication::focusWidget() == Controls(w).ComboBox1 ||
                QApplication::focusWidget() == Controls(w).ComboBox1->lineEdit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Natal"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Feliz Natal!"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Paz"));
        key(Qt::Key_S);
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 4 / 4"));
        key(Qt::Key_P);  // disabled on the last record: ignored, and types nothing
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 4 / 4"));
        QCOMPARE(Buttons(w.get()), QStringLiteral("IE-A-"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        key(Qt::Key_X);  // no button has it: the subject stays as it is
        QCOMPARE(Buttons(w.get()), QStringLiteral("IE-A-"));
        key(Qt::Key_A);
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 3 / 4"));
        key(Qt::Key_E);
        QCOMPARE(Asked(), QStringLiteral("E"));  // answered No
        QCOMPARE(Describe(ReadData()), Numbers(0, 3) + QStringLiteral(",Natal/Feliz Natal!|Paz"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // A compaction that fails at start-up (the file ends inside a record)
    // leaves the file as it was and says so plainly before the error
    // handler's notice. The window then shows record 0 as the file
    // holds it, rather than empty fields at index 0 with "&Salvar" enabled,
    // which a save would have put over the oldest record. A record still
    // marked as deleted is shown like any other.
    void markedRecordStillInTheFile() {
        const QByteArray data = Record("vivo", "a") + Record("marcado", "b", 1) + QByteArray(10, 'z');
        auto w = Fresh(data);
        QCOMPARE(Asked(), QStringLiteral("F:O arquivo de mensagens VL32.DAT está danificado: depois das suas 2 "
                                         "mensagens há 10 bytes que não formam uma mensagem inteira. "
                                         "Velumar 2.5:Erro no aplicativo"));
        QCOMPARE(ReadData(), data);
        QVERIFY(!QFile::exists(QStringLiteral("TEMP.DAT")));
        QCOMPARE(Buttons(w.get()), QStringLiteral("IE--P"));
        QCOMPARE(Fields(w.get()), QStringLiteral("vivo/a"));
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 1 / 2"));

        Click(Controls(w).buttonNext);
        QCOMPARE(Asked(), QString());
        QCOMPARE(Fields(w.get()), QStringLiteral("marcado/b"));
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 2 / 2"));
        QCOMPARE(Buttons(w.get()), QStringLiteral("IE-A-"));
        Click(Controls(w).buttonPrev);
        QCOMPARE(Fields(w.get()), QStringLiteral("vivo/a"));
        QCOMPARE(ReadData(), data);
    }

    // A file error inside a handler reaches the error handler; the file is
    // closed again and the window goes on working.
    void fileErrorLeavesTheWindowUsable() {
        auto w = Fresh(Numbered(3));
        Click(Controls(w).buttonNext);
        // Another program leaves a partial record at the end: the deletion
        // writes its mark, the compaction after it stops.
        QFile f(QStringLiteral("VL32.DAT"));
        QVERIFY(f.open(QIODevice::Append));
        f.write("xx");
        f.close();
        QueueAnswer(framework::IDYES);
        Click(Controls(w).buttonDel);
        QCOMPARE(Asked(), QStringLiteral("E F:O arquivo de mensagens VL32.DAT está danificado: depois das suas 3 "
                                         "mensagens há 2 bytes que não formam uma mensagem inteira. "
                                         "Velumar 2.5:Erro no aplicativo"));
        QCOMPARE(Describe(ReadData()), QStringLiteral("M0/T0,M1/T1*,M2/T2,+2 bytes"));
        QVERIFY(!QFile::exists(QStringLiteral("TEMP.DAT")));
        // The window shows record 0 of the file as it stands, the marked
        // record still in it.
        QCOMPARE(Fields(w.get()), QStringLiteral("M0/T0"));
        Click(Controls(w).buttonNext);
        QCOMPARE(Fields(w.get()), QStringLiteral("M1/T1"));
        Click(Controls(w).buttonNext);
        QCOMPARE(Fields(w.get()), QStringLiteral("M2/T2"));
        QCOMPARE(Asked(), QString());
    }

    // A save that fails (the disk is full) says why and leaves "&Salvar"
    // enabled, so the text is neither dropped nor left without the save
    // question; the same save succeeds once there is room.
    void failedSaveKeepsTheChangesPending() {
        auto w = Fresh(Numbered(2));
        Click(Controls(w).buttonAdd);
        QTest::keyClicks(Controls(w).ComboBox1->lineEdit(), QStringLiteral("importante"));
        velumar::core::store::testing::SetFaultHook(
            [](std::string_view step) {
                return step.find("write") != std::string_view::npos ? velumar::core::test::Sys(ENOSPC) : 0;
            });
        Click(Controls(w).buttonRec);
        velumar::core::store::testing::SetFaultHook({});
        QCOMPARE(Asked(), QStringLiteral("F:A mensagem não foi gravada: o disco está cheio. "
                                         "Velumar 2.5:Erro no aplicativo"));
        QVERIFY(Controls(w).buttonRec->isEnabled());
        QCOMPARE(Describe(ReadData()), Numbers(0, 2));
        QueueAnswer(framework::IDYES);
        Click(Controls(w).buttonPrev);
        QCOMPARE(Asked(), QStringLiteral("C"));
        QCOMPARE(Describe(ReadData()), Numbers(0, 2) + QStringLiteral(",importante/"));
    }

    // A folder that takes no new file: the compaction at start cannot make
    // its temporary file. The window says why, loses nothing, and shows
    // record 0. A save needs a new copy of the file too: it says why and
    // keeps the changes pending, and goes through once the folder takes
    // new files again.
    void compactionInAFolderThatTakesNoNewFile() {
        const QByteArray data = Numbered(2);
        const auto noNewFile = [](std::string_view step) {
            return step == "create TEMP.DAT" ? velumar::core::test::Sys(EACCES) : 0;
        };
        velumar::core::store::testing::SetFaultHook(noNewFile);
        auto w = Fresh(data);
        QCOMPARE(Asked(), QStringLiteral("F:O arquivo de mensagens VL32.DAT não pôde ser compactado: a pasta ou "
                                         "o arquivo não permite gravação. Velumar 2.5:Erro no aplicativo"));
        QCOMPARE(ReadData(), data);
        QCOMPARE(Fields(w.get()), QStringLiteral("M0/T0"));
        QCOMPARE(Buttons(w.get()), QStringLiteral("IE--P"));
        QTest::keyClicks(Controls(w).ComboBox1->lineEdit(), QStringLiteral("x"));
        Click(Controls(w).buttonRec);
        QCOMPARE(Asked(), QStringLiteral("F:A mensagem não foi gravada: a pasta ou o arquivo não permite gravação. "
                                         "Velumar 2.5:Erro no aplicativo"));
        QVERIFY(Controls(w).buttonRec->isEnabled());
        QCOMPARE(ReadData(), data);
        velumar::core::store::testing::SetFaultHook({});
        Click(Controls(w).buttonRec);
        QCOMPARE(Describe(ReadData()), QStringLiteral("M0x/T0,M1/T1"));
    }

    // A new record goes to the end of the file as it is when it is saved:
    // another copy of the program that added a record after "&Incluir" keeps
    // it.
    void newRecordAppendsAfterAnotherCopysRecord() {
        auto w = Fresh(Numbered(2));
        Click(Controls(w).buttonAdd);
        QTest::keyClicks(Controls(w).ComboBox1->lineEdit(), QStringLiteral("Meu"));
        QFile f(QStringLiteral("VL32.DAT"));
        QVERIFY(f.open(QIODevice::Append));
        f.write(Record("Outra", "copia"));
        f.close();
        Click(Controls(w).buttonRec);
        QCOMPARE(Describe(ReadData()), Numbers(0, 2) + QStringLiteral(",Outra/copia,Meu/"));
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 4 / 4"));
        // Saved, it is an ordinary record: saving again stays in its place.
        QTest::keyClicks(Controls(w).ComboBox1->lineEdit(), QStringLiteral("!"));
        Click(Controls(w).buttonRec);
        QCOMPARE(Describe(ReadData()), Numbers(0, 2) + QStringLiteral(",Outra/copia,Meu!/"));
    }

    // Picking from the list the subject already in the field is a pick all
    // the same: it counts as an edit. Leaving the field does not.
    void pickingTheSameSubjectAgainIsAnEdit() {
        auto w = Fresh(Record("Natal", "a"));
        QCOMPARE(Fields(w.get()), QStringLiteral("Natal/a"));
        Controls(w).ComboBox1->setFocus();
        QTest::keyClick(Controls(w).ComboBox1->lineEdit(), Qt::Key_Tab);  // leaving: no edit
        QVERIFY(!Controls(w).buttonRec->isEnabled());
        Controls(w).ComboBox1->showPopup();
        QAbstractItemView* list = Controls(w).ComboBox1->view();
        QTRY_VERIFY(list->isVisible());
        list->setCurrentIndex(list->model()->index(Controls(w).ComboBox1->findText(QStringLiteral("Natal")), 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(Controls(w).ComboBox1->currentText(), QStringLiteral("Natal"));
        QVERIFY(Controls(w).buttonRec->isEnabled());
    }

    // Enter presses the button that has the focus, as Space does.
    void enterPressesTheFocusedButton() {
        auto w = Fresh(Numbered(3));
        Controls(w).buttonNext->setFocus();
        QTest::keyClick(Controls(w).buttonNext, Qt::Key_Return);
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 2 / 3"));
        QTest::keyClick(Controls(w).buttonNext, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 3 / 3"));
    }

    void record300SavedTwice() {
        const QByteArray data = Numbered(299);
        auto w = Fresh(data);
        Click(Controls(w).buttonAdd);
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 300 / 299"));
        QTest::keyClicks(Controls(w).ComboBox1->lineEdit(), QStringLiteral("S300"));
        Click(Controls(w).buttonRec);
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 300 / 300"));
        QCOMPARE(int(w->RecordIndex()), 299);
        QTest::keyClicks(Controls(w).ComboBox1->lineEdit(), QStringLiteral("b"));
        TypeInto(Controls(w).memoLembrete, QStringLiteral("de novo"));
        Click(Controls(w).buttonRec);
        QCOMPARE(Status(w.get()), QStringLiteral(" Mensagem: 300 / 300"));
        const QByteArray file = ReadData();
        QCOMPARE(file.size(), 300 * kRecord);
        QCOMPARE(file.left(299 * kRecord), data);
        QCOMPARE(Describe(RecordAt(file, 299)), QStringLiteral("S300b/de novo"));
    }

    // Another copy of the program shortened the file while a record was on
    // show: the save keeps the text as a new last record and shows it there.
    void saveAboveTheRecordCount_data() {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("file");
        QTest::newRow("save") << "rec" << " Mensagem: 3 / 3" << "IE-A-" << "M4x/T4" << "M0/T0,M1/T1,M4x/T4";
        QTest::newRow("save question, then prev") << "yes prev" << " Mensagem: 2 / 3" << "IE-AP" << "M1/T1"
                                                  << "M0/T0,M1/T1,M4x/T4";
    }

    void saveAboveTheRecordCount() {
        QFETCH(QString, actions);
        auto w = Fresh(Numbered(5));
        Act(w.get(), QStringLiteral("next next next next edit"));
        QCOMPARE(Fields(w.get()), QStringLiteral("M4x/T4"));
        QVERIFY(QFile::resize(QStringLiteral("VL32.DAT"), 2 * kRecord));
        Act(w.get(), actions);
        QTEST(Status(w.get()), "status");
        QTEST(Buttons(w.get()), "buttons");
        QTEST(Fields(w.get()), "fields");
        QTEST(Describe(ReadData()), "file");
    }

    // Another copy of the program changed the file while a record was on
    // show here. A record that moved (the other copy deleted one before it
    // and compacted) is saved or deleted where it stands now; one that the
    // other copy changed or deleted is never overwritten: a save keeps this
    // window's text as a new record, a delete deletes nothing. Each time a
    // plain box says so, and the status shows the file as it is.
    void anotherCopyChangedTheFile_data() {
        QTest::addColumn<QByteArray>("others");  // the file as the other copy leaves it
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("notice");
        const QByteArray moved = Record("M1", "T1") + Record("M2", "T2");
        const QByteArray changed = Record("M0", "T0") + Record("M1", "outra") + Record("M2", "T2");
        QTest::newRow("save, moved") << moved << "edit rec" << "M1x/T1,M2/T2" << " Mensagem: 1 / 2"
                                     << "mudou de lugar. As alterações foram gravadas no lugar onde ela está "
                                        "agora (mensagem 1 de 2).";
        QTest::newRow("save, changed") << changed << "edit rec" << "M0/T0,M1/outra,M2/T2,M1x/T1"
                                       << " Mensagem: 4 / 4"
                                       << "o texto da janela foi gravado como uma nova mensagem (mensagem 4 de 4).";
        QTest::newRow("save question, moved") << moved << "edit yes next" << "M1x/T1,M2/T2" << " Mensagem: 2 / 2"
                                              << "(mensagem 1 de 2)";
        QTest::newRow("delete, moved") << moved << "yes del" << "M2/T2" << " Mensagem: 1 / 1"
                                       << "foi excluída no lugar onde estava.";
        QTest::newRow("delete, changed") << changed << "yes del" << "M0/T0,M1/outra,M2/T2" << " Mensagem: 1 / 3"
                                         << "nada foi excluído.";
    }

    void anotherCopyChangedTheFile() {
        QFETCH(QByteArray, others);
        QFETCH(QString, actions);
        auto w = Fresh(Numbered(3));
        Click(Controls(w).buttonNext);
        QCOMPARE(Fields(w.get()), QStringLiteral("M1/T1"));
        WriteData(others);
        TakeCalls();
        Act(w.get(), actions);
        QTEST(Describe(ReadData()), "file");
        QTEST(Status(w.get()), "status");
        QFETCH(QString, notice);
        const std::vector<BoxCall> calls = TakeCalls();
        QVERIFY(!calls.empty());
        const BoxCall& box = calls.back();
        QCOMPARE(box.Caption, QStringLiteral("Arquivo de mensagens"));
        QCOMPARE(box.Flags, unsigned(framework::MB_TASKMODAL | framework::MB_OK));
        QVERIFY2(box.Text.startsWith(QStringLiteral("Outra cópia do Velumar alterou o arquivo de mensagens")),
                 qPrintable(box.Text));
        QVERIFY2(box.Text.contains(notice), qPrintable(box.Text));
    }

    // The account of a damaged file reads naturally for any count.
    void damagedFileAccount_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("account");
        QTest::newRow("no whole record") << QByteArray(5, 'z') << "ele tem só 5 bytes, que não formam uma mensagem "
                                                                 "inteira. ";
        QTest::newRow("one record, one byte") << Record("a", "b") + "z"
                                              << "depois da sua única mensagem há 1 byte que não forma uma "
                                                 "mensagem inteira. ";
        QTest::newRow("many") << Numbered(3) + "zz"
                              << "depois das suas 3 mensagens há 2 bytes que não formam uma mensagem inteira. ";
    }

    void damagedFileAccount() {
        QFETCH(QByteArray, data);
        QFETCH(QString, account);
        auto w = Fresh(data);
        QCOMPARE(Asked(), QStringLiteral("F:O arquivo de mensagens VL32.DAT está danificado: ") + account +
                              QStringLiteral("Velumar 2.5:Erro no aplicativo"));
        QCOMPARE(ReadData(), data);
    }

    // Why a compaction failed, in Portuguese and with what to do; never the
    // system's own (English) words.
    void compactionFailureInPortuguese_data() {
        QTest::addColumn<int>("fault");  // injected on "create TEMP.DAT"; 0: a folder named TEMP.DAT
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder named TEMP.DAT")
            << 0
            << "na pasta do programa há uma pasta (ou outro item que não é um arquivo comum) chamada TEMP.DAT, "
               "que impede a compactação. Mova-a para outro lugar ou dê outro nome a ela";
        const int other = velumar::core::test::Sys(EIO);
        QTest::newRow("other error")
            << other << QStringLiteral("o sistema não conseguiu concluir a operação (erro número %1)").arg(other);
    }

    void compactionFailureInPortuguese() {
        QFETCH(int, fault);
        const QByteArray data = Numbered(2) + Record("apagada", "x", 1);
        if (fault == 0) {
            QVERIFY(QDir().mkdir(QStringLiteral("TEMP.DAT")));
        } else {
            velumar::core::store::testing::SetFaultHook(
                [fault](std::string_view step) { return step == "create TEMP.DAT" ? fault : 0; });
        }
        auto w = Fresh(data);
        velumar::core::store::testing::SetFaultHook({});
        QDir(QStringLiteral("TEMP.DAT")).removeRecursively();
        QFETCH(QString, reason);
        QCOMPARE(Asked(), QStringLiteral("F:O arquivo de mensagens VL32.DAT não pôde ser compactado: ") + reason +
                              QStringLiteral(". Velumar 2.5:Erro no aplicativo"));
        QCOMPARE(ReadData(), data);
        QCOMPARE(Fields(w.get()), QStringLiteral("M0/T0"));
    }

    // The limits the window names are the file's own, written as the
    // window's Portuguese writes numbers.
    void wordsNameTheFilesLimits() {
        QCOMPARE(message_file_texts::kFileFull,
                 QStringLiteral("O arquivo de mensagens está cheio: ele já guarda 65.536 mensagens, o máximo "
                                "possível. Exclua alguma mensagem para poder incluir outra."));
        QCOMPARE(message_file_texts::kSubjectLimit, QStringLiteral("O assunto aceita até 25 caracteres"));
        QCOMPARE(message_file_texts::kTextLimit, QStringLiteral("A mensagem aceita até 200 caracteres"));
    }

    // Sixteen-bit indexes: a file of 65,536 records takes no new one (it
    // would land on index 0, the oldest), and a longer one is shown as far
    // as the index reaches; nothing in either is overwritten.
    void fullFile_data() {
        QTest::addColumn<int>("records");
        QTest::newRow("65536") << 65536;
        QTest::newRow("65537") << 65537;
    }

    void fullFile() {
        QFETCH(int, records);
        const QByteArray data = Numbered(records);
        auto w = Fresh(data);
        const QString total = QString::number(records);
        QCOMPARE(Status(w.get()), " Mensagem: 1 / " + total);

        Click(Controls(w).buttonAdd);
        const std::vector<BoxCall> calls = TakeCalls();
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].Caption, QStringLiteral("Arquivo cheio"));
        QCOMPARE(calls[0].Text, message_file_texts::kFileFull);
        QCOMPARE(calls[0].Flags, kErrorFlags);
        QCOMPARE(calls[0].Owner, w.get());
        QCOMPARE(Status(w.get()), " Mensagem: 1 / " + total);
        QCOMPARE(Fields(w.get()), QStringLiteral("M0/T0"));
        QCOMPARE(Buttons(w.get()), QStringLiteral("IE--P"));

        // Walk to the end of what the index reaches.
        w->ShowRecord(65534);
        Click(Controls(w).buttonNext);
        QCOMPARE(Status(w.get()), " Mensagem: 65536 / " + total);
        QCOMPARE(Fields(w.get()), QStringLiteral("M65535/T65535"));
        QCOMPARE(Buttons(w.get()), QStringLiteral("IE-A-"));
        Click(Controls(w).buttonNext);  // disabled: the index stops here
        QCOMPARE(Status(w.get()), " Mensagem: 65536 / " + total);

        // Edit the last reachable record and try a new one: the save question
        // saves it in place, then the file is full.
        QTest::keyClicks(Controls(w).ComboBox1->lineEdit(), QStringLiteral("x"));
        QueueAnswer(framework::IDYES);
        Click(Controls(w).buttonAdd);
        QCOMPARE(Asked(), QStringLiteral("C Arquivo cheio:") + calls[0].Text);
        QCOMPARE(Fields(w.get()), QStringLiteral("M65535x/T65535"));
        QCOMPARE(Status(w.get()), " Mensagem: 65536 / " + total);

        const QByteArray file = ReadData();
        QCOMPARE(file.size(), data.size());
        QCOMPARE(file.left(65535 * kRecord), data.left(65535 * kRecord));
        QCOMPARE(Describe(RecordAt(file, 65535)), QStringLiteral("M65535x/T65535"));
        QCOMPARE(file.mid(65536 * kRecord), data.mid(65536 * kRecord));
    }

    // Last: it asks the application to end. The data file can be neither
    // opened nor created (a folder stands under its name).
    void dataFileCannotBeCreated() {
        QFile::remove(QStringLiteral("VL32.DAT"));
        QVERIFY(QDir().mkdir(QStringLiteral("VL32.DAT")));
        TakeCalls();
        auto w = std::make_unique<TFormArq>();
        TFormArq* raw = w.get();
        framework::Guard(raw, [raw] { raw->FormCreate(); });
        raw->BuildControls();
        const std::vector<BoxCall> calls = TakeCalls();
        QCOMPARE(calls.size(), size_t(2));
        QCOMPARE(calls[0].Text, QStringLiteral("Impossível criar arquivo. Este disco não suporta gravação de dados "
                                               "ou está protegido."));
        QCOMPARE(calls[0].Caption, QStringLiteral("Erro na criação do arquivo"));
        QCOMPARE(calls[0].Flags, kErrorFlags);
        QCOMPARE(calls[0].Owner, raw);
        QCOMPARE(calls[1].Text, QStringLiteral("Erro no aplicativo"));
        QVERIFY(Application->Terminated());
        QCOMPARE(Buttons(raw), QStringLiteral("IESAP"));
        QCOMPARE(Status(raw), QString());
        QVERIFY(QFileInfo(QStringLiteral("VL32.DAT")).isDir());
        QVERIFY(!QFile::exists(QStringLiteral("TEMP.DAT")));
    }
};

VELUMAR_QTEST_MAIN(ArqTest)
#include "message_file_test.moc"
