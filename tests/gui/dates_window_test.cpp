// The Datas window and today's line at start: the list in the order the
// days come round, a day included, altered and deleted (with the
// question), an import and what it says, a file read in part and the
// user's choice over it, a save the disk refuses kept for a later try;
// the day's line on a chosen day, its key to the card, and a day with
// nothing that leaves the start as it was. The login entry's quoting.
#include "gui_test.h"

#include "core/people_file.h"
#include "core/store.h"
#include "core/today.h"
#include "desktop/autostart.h"
#include "forms/card_window.h"
#include "forms/dates_window.h"
#include "forms/day_at_start.h"
#include "forms/days_common.h"
#include "framework/open_dialog.h"
#include "framework/save_dialog.h"

#include <QCheckBox>
#include <QFile>
#include <QSpinBox>
#include <QTreeWidget>

#include <cerrno>

using framework::testing::TakeCalls;
using velumar::core::Date;

namespace {

const Date kToday{2027, 3, 17};
// The system's own number for a full disk, as the store's fault seam gives it.
#ifdef _WIN32
constexpr int kDiskFull = 112;  // ERROR_DISK_FULL
#else
constexpr int kDiskFull = ENOSPC;
#endif

// A phone's export, as phones write them: vCard 3.0, CRLF, a name in N
// only, a year-less birthday, a telephone we do not use.
const char kPhoneExport[] =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Beatriz\r\nBDAY:1985-03-17\r\nTEL;TYPE=CELL:+55 11 91234-5678\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bruno Costa\r\nBDAY:--03-20\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Carla Dias\r\nBDAY:2000-03-18\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Sem Data\r\nTEL:123\r\nEND:VCARD\r\n";

QByteArray ReadAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList Column(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

QStringList SavedNames() {
    QStringList names;
    for (const auto& p : velumar::core::LoadPeople(days::DataFolder()).read.people)
        names << QString::fromStdString(p.name);
    return names;
}

}  // namespace

class DatesWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit()); }

    void init() {
        velumar::core::testing::SetToday(kToday);
        QFile::remove(QString::fromLatin1(velumar::core::PeopleFileName));
        for (const QString& n : QDir().entryList({QStringLiteral("DATAS*")}, QDir::Files))
            QFile::remove(n);
        framework::testing::InstallOpenSeam();
        framework::testing::InstallSaveSeam();
        TakeCalls();
    }
    void cleanup() {
        desktop::autostart::SwitchOff();  // never left for the next run, whatever failed
        velumar::core::store::testing::SetFaultHook({});
        framework::testing::RemoveOpenSeam();
        framework::testing::RemoveSaveSeam();
        TakeCalls();
        startup::DestroyForms();
        QVERIFY(!FormDatas);
        velumar::core::testing::SetToday(std::nullopt);
    }

    // From today on, the nearest first; the age on the coming day where
    // the year is known, how many days are left; year-less days without age.
    void orderByNextDate() {
        Write(QStringLiteral("DATAS.VCF"), kPhoneExport);
        TFormDatas* w = Open();
        auto* list = Child<QTreeWidget>(w, "ListaDatas");
        Child<QCheckBox>(w, "CheckDatasDoAno")->setChecked(false);
        QTest::mouseClick(Child<QCheckBox>(w, "CheckDatasDoAno"), Qt::LeftButton);  // on again
        QVERIFY(Child<QCheckBox>(w, "CheckDatasDoAno")->isChecked());
        const QStringList names = Column(list, 0);
        QCOMPARE(names.mid(0, 3), (QStringList{"Ana Beatriz", "Carla Dias", "Bruno Costa"}));
        QCOMPARE(Column(list, 3).mid(0, 3), (QStringList{"42 anos", "27 anos", ""}));
        QCOMPARE(Column(list, 4).mid(0, 3), (QStringList{"hoje", "amanhã", "3 dias"}));
        // The year's own days among them (Easter 2027 is 28 March), and
        // gone with the switch.
        QVERIFY2(names.contains(QStringLiteral("Páscoa")), qPrintable(names.join(u',')));
        QTest::mouseClick(Child<QCheckBox>(w, "CheckDatasDoAno"), Qt::LeftButton);
        QCOMPARE(Column(list, 0), (QStringList{"Ana Beatriz", "Carla Dias", "Bruno Costa"}));
        // Nothing written for reading or for a switch.
        QCOMPARE(ReadAll(QStringLiteral("DATAS.VCF")), QByteArray(kPhoneExport));
        QTest::mouseClick(Child<QCheckBox>(w, "CheckDatasDoAno"), Qt::LeftButton);
    }

    // Include, alter, delete: each on the disk when the list shows it; a
    // day that does not exist refused with its word; the deletion asks
    // the message file's question and "Não" keeps the day.
    void includeAlterDelete() {
        TFormDatas* w = Open();
        auto* list = Child<QTreeWidget>(w, "ListaDatas");
        Fields(w, QStringLiteral("Diana Rocha"), 0, 30, 2, QStringLiteral("1990"));
        QTest::mouseClick(Child<QPushButton>(w, "BotaoIncluir"), Qt::LeftButton);
        std::vector<framework::testing::BoxCall> calls = TakeCalls();
        QCOMPARE(calls.size(), std::size_t(1));
        QVERIFY2(calls[0].Text.contains(QStringLiteral("30 de fevereiro não existe")), qPrintable(calls[0].Text));
        QVERIFY(!QFile::exists(QStringLiteral("DATAS.VCF")));

        Fields(w, QStringLiteral("Diana Rocha"), 0, 29, 2, QStringLiteral("2000"));
        QTest::mouseClick(Child<QPushButton>(w, "BotaoIncluir"), Qt::LeftButton);
        QCOMPARE(TakeCalls().size(), std::size_t(0));
        QCOMPARE(SavedNames(), QStringList{"Diana Rocha"});
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("Diana Rocha"));
        QCOMPARE(list->currentItem()->text(2), QStringLiteral("29/02/2000"));
        QVERIFY2(w->Announced().startsWith(QStringLiteral("Incluída: Diana Rocha")), qPrintable(w->Announced()));

        Fields(w, QStringLiteral("Diana Rocha Lima"), 1, 12, 6, QString());
        QTest::mouseClick(Child<QPushButton>(w, "BotaoAlterar"), Qt::LeftButton);
        QCOMPARE(SavedNames(), QStringList{"Diana Rocha Lima"});
        QCOMPARE(list->currentItem()->text(1), QStringLiteral("Casamento"));
        QCOMPARE(list->currentItem()->text(2), QStringLiteral("12/06"));

        framework::testing::QueueAnswer(framework::IDNO);
        QTest::mouseClick(Child<QPushButton>(w, "BotaoExcluir"), Qt::LeftButton);
        calls = TakeCalls();
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls[0].Text, QStringLiteral("Deseja realmente excluir esta data?"));
        QCOMPARE(calls[0].Flags & 0xf, unsigned(framework::MB_YESNO));
        QCOMPARE(SavedNames(), QStringList{"Diana Rocha Lima"});
        framework::testing::QueueAnswer(framework::IDYES);
        QTest::mouseClick(Child<QPushButton>(w, "BotaoExcluir"), Qt::LeftButton);
        TakeCalls();
        QCOMPARE(SavedNames(), QStringList{});
    }

    // Deleting the last day of a card that holds more (a phone's export
    // kept here, its telephone) takes the day only: the card stays in the
    // file, out of the list.
    void deleteKeepsWhatTheCardHolds() {
        Write(QStringLiteral("DATAS.VCF"), kPhoneExport);
        TFormDatas* w = Open();
        auto* list = Child<QTreeWidget>(w, "ListaDatas");
        QTest::mouseClick(Child<QCheckBox>(w, "CheckDatasDoAno"), Qt::LeftButton);  // the year's days off
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("Ana Beatriz"));
        framework::testing::QueueAnswer(framework::IDYES);
        QTest::mouseClick(Child<QPushButton>(w, "BotaoExcluir"), Qt::LeftButton);
        TakeCalls();
        QVERIFY(!Column(list, 0).contains(QStringLiteral("Ana Beatriz")));
        const QByteArray file = ReadAll(QStringLiteral("DATAS.VCF"));
        QVERIFY(file.contains("FN:Ana Beatriz"));
        QVERIFY(file.contains("+55 11 91234-5678"));
        QVERIFY(!file.contains("BDAY:19850317"));
        QTest::mouseClick(Child<QCheckBox>(w, "CheckDatasDoAno"), Qt::LeftButton);
    }

    // An import says what it did in a box and aloud, and brings in only
    // the people with a day, once however often it is made; a file that
    // is no vCard changes nothing.
    void importSummary() {
        Write(QStringLiteral("phone.vcf"), kPhoneExport);
        Write(QStringLiteral("notes.vcf"), "just some notes\n");
        TFormDatas* w = Open();
        framework::testing::QueueOpenName(QDir::current().absoluteFilePath(QStringLiteral("phone.vcf")));
        QTest::mouseClick(Child<QPushButton>(w, "BotaoImportar"), Qt::LeftButton);
        std::vector<framework::testing::BoxCall> calls = TakeCalls();
        QCOMPARE(calls.size(), std::size_t(1));
        const QString first = calls[0].Text;
        QCOMPARE(first, QStringLiteral("4 contatos lidos, 3 com datas"));
        QTRY_COMPARE(w->Announced(), first);
        QCOMPARE(SavedNames().size(), 3);
        const QByteArray saved = ReadAll(QStringLiteral("DATAS.VCF"));
        QVERIFY(saved.contains("91234-5678"));  // the telephone goes back as it came

        framework::testing::QueueOpenName(QDir::current().absoluteFilePath(QStringLiteral("phone.vcf")));
        QTest::mouseClick(Child<QPushButton>(w, "BotaoImportar"), Qt::LeftButton);
        calls = TakeCalls();
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls[0].Text, QStringLiteral("4 contatos lidos, 3 com datas; nenhum novo"));
        QCOMPARE(SavedNames().size(), 3);

        framework::testing::QueueOpenName(QDir::current().absoluteFilePath(QStringLiteral("notes.vcf")));
        QTest::mouseClick(Child<QPushButton>(w, "BotaoImportar"), Qt::LeftButton);
        calls = TakeCalls();
        QCOMPARE(calls.size(), std::size_t(1));
        QVERIFY2(calls[0].Text.contains(QStringLiteral("não é um arquivo de contatos")), qPrintable(calls[0].Text));
        QCOMPARE(calls[0].Flags & framework::MB_ICONERROR, unsigned(framework::MB_ICONERROR));
        QCOMPARE(ReadAll(QStringLiteral("DATAS.VCF")), saved);
    }

    // A file read in part: the window names the card not read by its
    // line, shows the rest and asks. "Não" leaves the file byte for byte
    // and the window takes no change; "Sim" keeps a copy as it was and
    // lets the user go on.
    void damagedFileChoice() {
        const QByteArray damaged = QByteArray(kPhoneExport) +
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Erro\r\nBDAY:1990-13-40\r\nEND:VCARD\r\n";
        Write(QStringLiteral("DATAS.VCF"), damaged);
        framework::testing::QueueAnswer(framework::IDNO);
        TFormDatas* w = Open();
        std::vector<framework::testing::BoxCall> calls = TakeCalls();
        QCOMPARE(calls.size(), std::size_t(1));
        QVERIFY2(calls[0].Text.contains(QStringLiteral("linha 22")), qPrintable(calls[0].Text));
        QVERIFY2(calls[0].Text.contains(QStringLiteral("DATAS-ANTIGO.VCF")), qPrintable(calls[0].Text));
        QVERIFY(w->ReadOnly());
        QCOMPARE(Child<QTreeWidget>(w, "ListaDatas")->topLevelItem(0)->text(0), QStringLiteral("Ana Beatriz"));
        for (const char* b : {"BotaoIncluir", "BotaoAlterar", "BotaoExcluir", "BotaoImportar"})
            QVERIFY2(!Child<QPushButton>(w, b)->isEnabled(), b);
        QVERIFY(Child<controls::TPanel>(w, "StatusDatas")->Caption().contains(QStringLiteral("linha 22")));
        QCOMPARE(ReadAll(QStringLiteral("DATAS.VCF")), damaged);
        startup::DestroyForms();

        framework::testing::QueueAnswer(framework::IDYES);
        w = Open();
        TakeCalls();
        QVERIFY(!w->ReadOnly());
        QCOMPARE(ReadAll(QStringLiteral("DATAS-ANTIGO.VCF")), damaged);
        Fields(w, QStringLiteral("Nova Pessoa"), 0, 1, 4, QString());
        QTest::mouseClick(Child<QPushButton>(w, "BotaoIncluir"), Qt::LeftButton);
        QCOMPARE(TakeCalls().size(), std::size_t(0));
        // The four cards read (one without a day) and the new one.
        QCOMPARE(SavedNames().size(), 5);
        QCOMPARE(ReadAll(QStringLiteral("DATAS-ANTIGO.VCF")), damaged);
    }

    // A save the disk refuses: a box names the file and the reason, the
    // change stays in the window (and in the list), the file as it was;
    // closing the window tries again and gets it there.
    void failedSaveKeepsTheChange() {
        Write(QStringLiteral("DATAS.VCF"), kPhoneExport);
        TFormDatas* w = Open();
        velumar::core::store::testing::SetFaultHook([](std::string_view) { return kDiskFull; });
        Fields(w, QStringLiteral("Eva Martins"), 0, 5, 5, QString());
        QTest::mouseClick(Child<QPushButton>(w, "BotaoIncluir"), Qt::LeftButton);
        std::vector<framework::testing::BoxCall> calls = TakeCalls();
        QCOMPARE(calls.size(), std::size_t(1));
        QVERIFY2(calls[0].Text.contains(QStringLiteral("DATAS.VCF")), qPrintable(calls[0].Text));
        QVERIFY2(calls[0].Text.contains(QStringLiteral("disco está cheio")), qPrintable(calls[0].Text));
        QVERIFY(w->Unsaved());
        QVERIFY(Column(Child<QTreeWidget>(w, "ListaDatas"), 0).contains(QStringLiteral("Eva Martins")));
        QCOMPARE(ReadAll(QStringLiteral("DATAS.VCF")), QByteArray(kPhoneExport));
        QVERIFY(FormPrincipal->PendingWork());
        velumar::core::store::testing::SetFaultHook({});
        QTest::mouseClick(Child<QPushButton>(w, "BotaoFechar"), Qt::LeftButton);
        QVERIFY(!w->Unsaved());
        QVERIFY(SavedNames().contains(QStringLiteral("Eva Martins")));
        QCOMPARE(SavedNames().size(), 5);
    }

    // On a day with someone's day: the line where "F1 = Ajuda" stands,
    // said; Ctrl+Shift+D chooses the category as a click does and opens
    // the card with "Para" filled with the name as written.
    void dayLineAndCard_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("to");
        QTest::newRow("birthday today") << "BDAY:1985-03-17" << 17
                                        << "Hoje: aniversário de Ana Beatriz, 42 anos"
                                        << "Aniversário \\ Geral" << "Ana Beatriz";
        QTest::newRow("15th birthday") << "BDAY:2012-03-17" << 17 << "Hoje: aniversário de Ana Beatriz, 15 anos"
                                       << "Aniversário \\ 15 Anos" << "Ana Beatriz";
        QTest::newRow("two days ago") << "BDAY:--03-15" << 17 << "Há 2 dias: aniversário de Ana Beatriz"
                                      << "Aniversário \\ Atrasado" << "Ana Beatriz";
        QTest::newRow("wedding") << "ANNIVERSARY:2001-03-17" << 17
                                 << "Hoje: 26 anos de casamento de Ana Beatriz" << "Aniversário \\ Casamento"
                                 << "Ana Beatriz";
    }
    void dayLineAndCard() {
        QFETCH(QString, card);
        QFETCH(int, day);
        QFETCH(QString, line);
        QFETCH(QString, category);
        QFETCH(QString, to);
        velumar::core::testing::SetToday(Date{2027, 3, day});
        Write(QStringLiteral("DATAS.VCF"),
              "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ana Beatriz\r\n" + card.toUtf8() + "\r\nEND:VCARD\r\n");
        startup::CreateForms(true);
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        const velumar_test::MainControls c(FormPrincipal);
        QTRY_COMPARE(c.StatusLine->Caption(), line);
        QTRY_VERIFY2(FormPrincipal->Announced().startsWith(line), qPrintable(FormPrincipal->Announced()));
        QTest::keyClick(c.Outline1, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(c.Outline1->SelectedPath(), category);
        QVERIFY(!c.Memo1->toPlainText().isEmpty());
        QVERIFY(FormCartao && FormCartao->isVisible());
        QCOMPARE(Child<QLineEdit>(FormCartao, "EditPara")->text(), to);
        QCOMPARE(FormCartao->SuggestedName().contains(QStringLiteral("aniversario")), true);
    }

    // A day with nothing (a file with people, none of them today or just
    // past, no year's day): the start is as ever.
    void dayWithNothing() {
        velumar::core::testing::SetToday(Date{2027, 2, 10});
        Write(QStringLiteral("DATAS.VCF"), kPhoneExport);
        startup::CreateForms(true);
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        const velumar_test::MainControls c(FormPrincipal);
        QTest::qWait(50);
        QCOMPARE(c.StatusLine->Caption(), QStringLiteral("F1 = Ajuda"));
        QVERIFY(FormPrincipal->DayLine().isEmpty());
        QVERIFY(c.Outline1->hasFocus());
        QVERIFY(!FormDatas);  // made at its first use only
        QTest::keyClick(c.Outline1, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!FormCartao || !FormCartao->isVisible());
        // Ctrl+D opens the Datas window, and the button under "Arquivo" too.
        QTest::keyClick(c.Outline1, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(FormDatas && FormDatas->isVisible());
        QCOMPARE(FormDatas->windowTitle(), QStringLiteral("Datas - Velumar 2.5"));
        QCOMPARE(c.PopupMenu1->actions().size(), 10);
    }

    // The login entry: each system's quoting keeps a folder with a blank,
    // quotes, "%", "$" and backslashes one argument; the switch writes the
    // entry and takes it away, and shows what is there when the window opens.
    void loginEntry() {
        using namespace desktop::autostart;
        QCOMPARE(DesktopExec({"/opt/v e/velumar", "--pasta", "/home/a \"b\" 100% $HOME\\x"}),
                 QStringLiteral("\"/opt/v e/velumar\" \"--pasta\" \"/home/a \\\\\"b\\\\\" 100%% \\\\$HOME\\\\\\\\x\""));
        QCOMPARE(DesktopString(QStringLiteral("/home/a\\b")), QStringLiteral("/home/a\\\\b"));
        QVERIFY(DesktopExec({"/a\nb"}).isEmpty());
        QCOMPARE(WindowsCommandLine({"C:\\Program Files\\v.exe", "--pasta", "C:\\Users\\Zé\\"}),
                 QStringLiteral("\"C:\\Program Files\\v.exe\" \"--pasta\" \"C:\\Users\\Zé\\\\\""));
        QCOMPARE(WindowsCommandLine({"a\\\"b"}), QStringLiteral("\"a\\\\\\\"b\""));

        QVERIFY(!IsOn());
        TFormDatas* w = Open();
        auto* check = Child<QCheckBox>(w, "CheckLembrete");
        QVERIFY(!check->isChecked());
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(IsOn());
        QVERIFY(check->isChecked());
        const QString entry = Stored();
        QVERIFY2(entry.contains(QStringLiteral("\"--lembrete\" \"--pasta\" \"%1\"").arg(QDir::toNativeSeparators(QDir::currentPath()))),
                 qPrintable(entry));
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(!IsOn());
        // Written by another copy meanwhile: the switch says so on opening.
        QCOMPARE(SwitchOn({QStringLiteral("/usr/bin/velumar"), QDir::currentPath(), true}), QString());
        w->Close();
        w->Show();
        QVERIFY(check->isChecked());
        QCOMPARE(SwitchOff(), QString());
    }

private:
    TFormDatas* Open() {
        if (!FormPrincipal) {
            startup::CreateForms(true);
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(FormPrincipal);
        }
        TFormDatas* w = TFormDatas::Instance();
        w->Show();
        return w;
    }

    void Fields(TFormDatas* w, const QString& name, int kind, int day, int month, const QString& year) {
        Child<QLineEdit>(w, "EditNome")->setText(name);
        Child<QComboBox>(w, "ComboTipo")->setCurrentIndex(kind);
        Child<QSpinBox>(w, "SpinDia")->setValue(day);
        Child<QComboBox>(w, "ComboMes")->setCurrentIndex(month - 1);
        Child<QLineEdit>(w, "EditAno")->setText(year);
    }

    QTemporaryDir config_;
};

VELUMAR_QTEST_MAIN(DatesWindowTest)
#include "dates_window_test.moc"
