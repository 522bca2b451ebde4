// A screen reader hears the status line change: paging, a search match,
// and the message file's status panel each reach assistive technology as
// new text. Run on a real display with an accessibility bus (see
// tests/e2e/with_accessibility_bus.sh): the offscreen platform has no
// accessibility at all, so nothing would ever be sent there.
#include "gui_test.h"

#include "forms/main_window.h"
#include "forms/search_window.h"
#include "forms/message_file_window.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QElapsedTimer>

#include <utility>

namespace {

QList<std::pair<QObject*, QString>> told;

void Listen(QAccessibleEvent* event) {
    if (event->type() != QAccessible::TextUpdated)
        return;
    QAccessibleInterface* a = event->accessibleInterface();
    if (a && a->textInterface())
        told.append({event->object(), a->textInterface()->text(0, a->textInterface()->characterCount())});
}

QStringList Heard(QObject* o) {
    QStringList texts;
    for (const auto& [object, text] : told)
        if (object == o)
            texts << text;
    return texts;
}

}  // namespace

class AnnounceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The accessibility bus answers once the loop runs.
        QElapsedTimer waited;
        waited.start();
        while (!QAccessible::isActive() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!QAccessible::isActive())
            QSKIP("no accessibility bus on this display");
        startup::CreateForms(false);
        QAccessible::installUpdateHandler(Listen);
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }
    void init() { told.clear(); }

    void pagingIsHeard() {
        auto* tree = Controls(FormPrincipal).Outline1;
        tree->setCurrentItem(tree->topLevelItem(4));  // "Casamento"
        QTest::mouseClick(Controls(FormPrincipal).SpinButton1->DownHalf(), Qt::LeftButton);
        QCOMPARE(Heard(Controls(FormPrincipal).StatusLine),
                 QStringList({QStringLiteral(" Casamento:  1"), QStringLiteral(" Casamento:  2")}));
    }

    void aSearchMatchIsHeard() {
        Localizar->Show();
        Controls(Localizar).Edit1->setText(QStringLiteral("vida"));
        Controls(Localizar).BLocalPrim->click();
        QCOMPARE(Heard(Controls(FormPrincipal).StatusLine),
                 QStringList({Controls(FormPrincipal).StatusLine->Caption()}));
        Localizar->Close();
    }

    void theMessageFilesStatusIsHeard() {
        FormArq->Show();
        Controls(FormArq).ComboBox1->setEditText(QStringLiteral("Teste"));
        QVERIFY(Controls(FormArq).buttonRec->isEnabled());
        Controls(FormArq).buttonRec->click();  // the first record: 1 of 1
        // The window's first showing reads the file and tells where it
        // stands; then the save.
        QCOMPARE(Heard(Controls(FormArq).panelStatus),
                 QStringList({QStringLiteral(" Mensagem: 1 / 0"), QStringLiteral(" Mensagem: 1 / 1")}));
        FormArq->Close();
    }
};

VELUMAR_QTEST_MAIN_ON_DISPLAY(AnnounceTest)
#include "announce_test.moc"
