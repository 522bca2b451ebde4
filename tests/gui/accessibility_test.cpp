// What assistive technology sees: every control of every window has a
// Portuguese name, the text area and the status line expose the text that
// is on show at the moment, and windows, status lines and the arrows have
// the roles a screen reader's commands look for.
#include "gui_test.h"

#include "catalogue/catalogue.h"
#include "forms/text.h"
#include "forms/main_window.h"
#include "forms/search_window.h"
#include "forms/about_box.h"
#include "forms/message_file_window.h"
#include "framework/help_viewer.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QLabel>

#include <utility>

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        startup::CreateForms(false);
        FormArq->BuildControls();  // made at their first showing otherwise
        CaixaSobre->BuildControls();
        Localizar->BuildControls();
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
        QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(Controls(FormPrincipal).Memo1);
        QVERIFY(memo && memo->textInterface());
        const QString shown =
            text::FromCp1252(velumar::catalogue::EntryText(241));
        QCOMPARE(memo->textInterface()->text(0, memo->textInterface()->characterCount()), shown);

        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(Controls(FormPrincipal).StatusLine);
        QVERIFY(status);
        QCOMPARE(status->text(QAccessible::Value), QStringLiteral(" Casamento:  1"));
        FormPrincipal->SetStatusText("Pensamentos \\ Vida");
        QCOMPARE(status->text(QAccessible::Value), QStringLiteral("Pensamentos \\ Vida"));
    }

    // A screen reader's "read title" and "read status bar" look for a frame
    // or a dialog, and for a status bar in a frame, read by its name.
    void windowsAreFramesOrDialogs() {
        const QList<std::pair<QWidget*, QAccessible::Role>> windows = {
            {FormPrincipal, QAccessible::Window},
            {FormArq, QAccessible::Window},  // it has a status line of its own
            {Localizar, QAccessible::Dialog},
            {CaixaSobre, QAccessible::Dialog},
        };
        for (const auto& [window, role] : windows) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window);
            QVERIFY(a);
            QCOMPARE(a->role(), role);
            QCOMPARE(a->text(QAccessible::Name), window->windowTitle());
        }
    }

    void theHelpViewerIsADialog() {
        framework::HelpViewer::Show(QStringLiteral("no-such-help.htm"), 1);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(framework::HelpViewer::Window());
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Dialog);
        framework::HelpViewer::Window()->close();
    }

    void statusLinesAreStatusBarsNamedByWhatTheySay() {
        FormArq->ShowRecord(0);
        for (controls::TPanel* line : {Controls(FormPrincipal).StatusLine, Controls(FormArq).panelStatus}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(line);
            QVERIFY(a);
            QCOMPARE(a->role(), QAccessible::StatusBar);
            QVERIFY(!line->Caption().trimmed().isEmpty());
            QCOMPARE(a->text(QAccessible::Name), line->Caption());
            QCOMPARE(a->text(QAccessible::Description), line->accessibleName());
        }
        FormPrincipal->SetStatusText(" Amizade:  3");
        QCOMPARE(QAccessible::queryAccessibleInterface(Controls(FormPrincipal).StatusLine)->text(QAccessible::Name),
                 QStringLiteral(" Amizade:  3"));
        // The other panels stay what they were: named, their caption as text.
        QAccessibleInterface* copy = QAccessible::queryAccessibleInterface(Controls(FormPrincipal).PanelCopia);
        QCOMPARE(copy->role(), QAccessible::StaticText);
    }

    void theArrowsAreASpinButtonThatTellsItsKeys() {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Controls(FormPrincipal).SpinButton1);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::SpinBox);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Mensagem anterior ou próxima"));
        const QString keys = a->text(QAccessible::Description);
        for (const char* key : {"cima", "esquerda", "baixo", "direita"})
            QVERIFY2(keys.contains(QLatin1String(key)), qPrintable(keys));
    }
};

VELUMAR_QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
