// What a screen reader is told at each step the user asks for: the
// message on show and the status line, once, without the focus moving.
// The events are caught on their way to the platform's bridge
// (QAccessible::installUpdateHandler): on Linux the notification shown
// (what Orca speaks, checked by tests/e2e/screen_reader.sh), on Windows
// the text a window hands to UI Automation as a notification (what the
// program raises is checked by tests/windows/e2e_uia.sh). Qt hands events
// to that handler only while accessibility is active, which the offscreen
// platform never is: this runs on a real display, with an accessibility
// bus on Linux (see tests/e2e/with_accessibility_bus.sh).
#include "gui_test.h"
#include "reader.h"

#include "catalogue/catalogue.h"
#include "forms/main_window.h"
#include "forms/search_window.h"
#include "forms/message_file_window.h"
#include "forms/text.h"
#include "forms/dates_window.h"
#include "core/today.h"

#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <QAccessible>
#include <QApplication>
#include <QTreeWidgetItemIterator>

namespace {

struct Told {
    QAccessible::Event type;
    QAccessible::Role role;
    QObject* object;
    QString name;                 // the object's name as the event left it
    QString text;                 // its text, for objects that have one
    std::optional<QString> line;  // what a reader speaks for it, wherever the focus is
};

QList<Told> told;

void Listen(QAccessibleEvent* event) {
    QAccessibleInterface* a = event->accessibleInterface();
    if (!a)
        return;
    QString text;
    if (QAccessibleTextInterface* t = a->textInterface())
        text = t->text(0, t->characterCount());
    told.append(
        {event->type(), a->role(), event->object(), a->text(QAccessible::Name), text, velumar_test::SpokenLine(event)});
}

// The lines said by a notification (what a reader speaks wherever the
// focus is), once the step's queued work has run.
QStringList Announced() {
    QCoreApplication::processEvents();
    QStringList lines;
    for (const Told& t : told)
        if (t.line)
            lines << *t.line;
    return lines;
}

// Let what earlier steps queued be said, and forget it.
void Forget() {
    QCoreApplication::processEvents();
    told.clear();
}

// What the main window shows, as said: the message, then the status.
QString Shown() {
    return Controls(FormPrincipal).Memo1->toPlainText().trimmed() + u'\n' +
           Controls(FormPrincipal).StatusLine->Caption().trimmed();
}

QString Entry(int id) { return text::FromCp1252(velumar::catalogue::EntryText(id)); }

QTreeWidgetItem* Node(const QString& path) {
    QTreeWidgetItemIterator it(Controls(FormPrincipal).Outline1);
    for (; *it; ++it)
        if (Controls(FormPrincipal).Outline1->FullPath(*it) == path)
            return *it;
    return nullptr;
}

}  // namespace

class SpokenStepsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!velumar_test::StartReader())
            QSKIP("no accessibility on this display");
    }

    void init() {
        startup::CreateForms(true);
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        QAccessible::installUpdateHandler(Listen);
        Forget();
    }

    void cleanup() {
        QAccessible::installUpdateHandler(nullptr);
        framework::testing::TakeCalls();
        startup::DestroyForms();
        framework::testing::ForgetTermination();
    }

    void aStepInTheTreeSaysTheMessageThenTheStatus() {
        auto* tree = Controls(FormPrincipal).Outline1;
        tree->setCurrentItem(Node(QStringLiteral("Agradecimentos")));
        tree->setFocus();
        Forget();
        QTest::keyClick(tree, Qt::Key_Down);
        // What is spoken of a new category counts its messages; the status
        // line keeps its own text.
        QCOMPARE(Announced(), QStringList({Entry(111) + "\nAmizade: 1 de 2"}));
        QCOMPARE(Controls(FormPrincipal).StatusLine->Caption(), QStringLiteral(" Amizade:  1"));
        QVERIFY(tree->hasFocus());
    }

    void pagingSaysTheNextMessageOnceAndNothingPastTheLast() {
        Controls(FormPrincipal).Outline1->setCurrentItem(Node(QStringLiteral("Casamento")));
        auto* spin = Controls(FormPrincipal).SpinButton1;
        spin->setFocus();
        Forget();
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(Announced(), QStringList({Shown()}));
        QVERIFY(Shown().endsWith(QLatin1String("\nCasamento:  2")));
        QVERIFY(spin->hasFocus());
        // A click on an arrow is the same step (and, as always, gives the
        // arrows the focus).
        Forget();
        QTest::mouseClick(spin->UpHalf(), Qt::LeftButton);
        QCOMPARE(Announced(), QStringList({Shown()}));
        QVERIFY(Shown().endsWith(QLatin1String("\nCasamento:  1")));

        // At either end of the category nothing changes on the screen, and
        // the reader hears of the end.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(spin, Qt::Key_Down);
        const QString atEnd = Shown();
        Forget();
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(Announced(), QStringList({QStringLiteral("Última mensagem de Casamento")}));
        QCOMPARE(Shown(), atEnd);
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(spin, Qt::Key_Up);
        Forget();
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(Announced(), QStringList({QStringLiteral("Primeira mensagem de Casamento")}));
        QVERIFY(Shown().endsWith(QLatin1String("\nCasamento:  1")));
    }

    void aSearchMatchSaysTheMatchAndItsCategory() {
        Localizar->Show();
        // The window itself: one that belongs to the main window counts as
        // active while the main one still is (shared activation), and a
        // busy window manager may hand over the keyboard a moment later.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Localizar));
        Controls(Localizar).Edit1->setText(QStringLiteral("amigo"));
        Forget();
        Controls(Localizar).BLocalPrim->click();
        const QString path = Controls(FormPrincipal).StatusLine->Caption();
        QVERIFY(!path.isEmpty());
        QCOMPARE(Announced(), QStringList({Shown()}));
        QVERIFY(Shown().endsWith(path));
        // The focus moved on to "find next", as before; the line follows it.
        QCOMPARE(QApplication::focusWidget(), Controls(Localizar).BLocalProx);
        Forget();
        Controls(Localizar).BLocalProx->click();
        QCOMPARE(Announced().size(), 1);
    }

    void theMessageFilesStepsSayTheStatus() {
        FormArq->Show();
        // The window itself: one that belongs to the main window counts as
        // active while the main one still is (shared activation), and a
        // busy window manager may hand over the keyboard a moment later.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(FormArq));
        QCOMPARE(Announced(), QStringList());  // opening says the window, not a line
        Controls(FormArq).ComboBox1->setEditText(QStringLiteral("Primeiro"));
        Controls(FormArq).buttonRec->click();
        QCOMPARE(Announced(), QStringList({QStringLiteral("Mensagem: 1 / 1")}));

        Forget();
        Controls(FormArq).buttonAdd->click();
        QCOMPARE(Announced(), QStringList({QStringLiteral("Mensagem: 2 / 1")}));
        Controls(FormArq).ComboBox1->setEditText(QStringLiteral("Segundo"));
        Controls(FormArq).buttonRec->click();

        Forget();
        Controls(FormArq).buttonPrev->click();
        QCOMPARE(Announced(), QStringList({QStringLiteral("Primeiro\nMensagem: 1 / 2")}));
        Forget();
        Controls(FormArq).buttonNext->click();
        QCOMPARE(Announced(), QStringList({QStringLiteral("Segundo\nMensagem: 2 / 2")}));

        Forget();
        framework::testing::QueueAnswer(framework::IDYES);
        Controls(FormArq).buttonDel->click();
        QCOMPARE(Announced(), QStringList({QStringLiteral("Primeiro\nMensagem: 1 / 1")}));
        FormArq->Close();
    }

    void openingAndClosingACategoryIsSaid() {
        auto* tree = Controls(FormPrincipal).Outline1;
        QTreeWidgetItem* group = nullptr;
        for (int i = 0; i < tree->topLevelItemCount() && !group; ++i)
            if (tree->topLevelItem(i)->childCount() > 0)
                group = tree->topLevelItem(i);
        QVERIFY(group);
        tree->setCurrentItem(group);
        tree->setFocus();
        Forget();
        QTest::keyClick(tree, Qt::Key_Plus);
        QCOMPARE(Announced(), QStringList({QStringLiteral("expandido")}));
        Forget();
        QTest::keyClick(tree, Qt::Key_Minus);
        QCOMPARE(Announced(), QStringList({QStringLiteral("recolhido")}));
        // The whole tree at once: said once.
        Forget();
        Controls(FormPrincipal).Expandir1->trigger();
        QCOMPARE(Announced(), QStringList({QStringLiteral("expandido")}));
    }

    void theTreeTakingTheFocusSaysItsRow() {
        auto* tree = Controls(FormPrincipal).Outline1;
        tree->setCurrentItem(Node(QStringLiteral("Amizade")));
        Controls(FormPrincipal).SpinButton1->setFocus();
        Forget();
        tree->setFocus(Qt::BacktabFocusReason);
        QCoreApplication::processEvents();
        // The tree's report, then its row's: the row is the reader's focus.
        QVERIFY(!told.isEmpty());
        const Told& last = told.last();
        QCOMPARE(last.type, QAccessible::Focus);
        QCOMPARE(last.name, QStringLiteral("Amizade"));
    }

    // The Datas window: coming up, its list's row is the reader's focus
    // (not only the list); the day's line on the main window is said
    // once; a day included is said where the focus stays.
    void theDatasWindowSaysItsRowAndItsSteps() {
        startup::DestroyForms();
        velumar::core::testing::SetToday(velumar::core::Date{2027, 3, 17});
        {
            QFile f(QStringLiteral("DATAS.VCF"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Beatriz\r\nBDAY:1985-03-17\r\nEND:VCARD\r\n");
        }
        startup::CreateForms(true);
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        Forget();
        QTRY_VERIFY_WITH_TIMEOUT(Announced().contains(QStringLiteral(
                                     "Hoje: aniversário de Ana Beatriz, 42 anos. Ctrl+Shift+D: escrever um cartão.")),
                                 5000);
        Forget();
        TFormDatas* w = TFormDatas::Instance();
        w->Show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_VERIFY(!told.isEmpty() && told.last().type == QAccessible::Focus &&
                    told.last().name == QStringLiteral("Ana Beatriz"));
        Forget();
        w->findChild<QLineEdit*>(QStringLiteral("EditNome"))->setText(QStringLiteral("Bruno Lima"));
        w->findChild<QSpinBox*>(QStringLiteral("SpinDia"))->setValue(2);
        w->findChild<QPushButton*>(QStringLiteral("BotaoIncluir"))->click();
        QCOMPARE(Announced(), QStringList({QStringLiteral("Incluída: Bruno Lima, aniversário, 02/03/1985")}));
        w->Close();
        QFile::remove(QStringLiteral("DATAS.VCF"));
        velumar::core::testing::SetToday(std::nullopt);
    }
};

VELUMAR_QTEST_MAIN_ON_DISPLAY(SpokenStepsTest)
#include "spoken_steps_test.moc"
