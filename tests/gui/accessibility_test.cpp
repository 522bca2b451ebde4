// What assistive technology sees: every control of every window has a
// Portuguese name, and the text area and the status line expose the text
// that is on show at the moment.
#include "gui_test.h"

#include "catalogue/catalogue.h"
#include "forms/text.h"
#include "forms/Mensage1.h"
#include "forms/Mensage4.h"
#include "forms/Sobre.h"
#include "forms/mensarq.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QLabel>

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        startup::CreateForms(false);
        FormArq->BuildControls();  // made at their first showing otherwise
        CaixaSobre->BuildControls();
        QAccessible::setActive(true);
    }

    void everyControlHasAName() {
        for (QWidget* form : {static_cast<QWidget*>(FormPrincipal), static_cast<QWidget*>(CaixaSobre),
                              static_cast<QWidget*>(Localizar), static_cast<QWidget*>(FormArq)}) {
            // The controls of a layout are the widgets it names; Qt's own
            // inner parts (viewports, scroll bars) carry "qt_" names or none.
            for (QWidget* w : form->findChildren<QWidget*>()) {
                const QString name = w->objectName();
                if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                    continue;
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                QVERIFY2(a, qPrintable(name));
                QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(),
                         qPrintable(form->objectName() + "." + name + " has no accessible name"));
            }
        }
    }

    void textAreaAndStatusLineExposeTheirCurrentText() {
        FormPrincipal->SetMemoText(velumar::catalogue::EntryText(241));
        FormPrincipal->SetStatusText(" Casamento:  1");
        QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(FormPrincipal->Memo1);
        QVERIFY(memo && memo->textInterface());
        const QString shown =
            text::FromCp1252(velumar::catalogue::EntryText(241));
        QCOMPARE(memo->textInterface()->text(0, memo->textInterface()->characterCount()), shown);

        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(FormPrincipal->StatusLine);
        QVERIFY(status);
        QCOMPARE(status->text(QAccessible::Value), QStringLiteral(" Casamento:  1"));
        FormPrincipal->SetStatusText("Pensamentos \\ Vida");
        QCOMPARE(status->text(QAccessible::Value), QStringLiteral("Pensamentos \\ Vida"));
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Linha de estado"));
    }
};

VELUMAR_QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
