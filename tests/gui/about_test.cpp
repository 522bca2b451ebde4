// The about box: the ways out, the texts on every showing, and where it
// reopens.
#include "gui_test.h"

#include "forms/about_box.h"

#include <QGuiApplication>
#include <QScreen>

class AboutTest : public QObject {
    Q_OBJECT

    static QStringList Texts() {
        QStringList texts{CaixaSobre->windowTitle(), Controls(CaixaSobre).OKButton->text()};
        for (QLabel* l : {Controls(CaixaSobre).ProductName, Controls(CaixaSobre).Copyright, Controls(CaixaSobre).Label1,
                          Controls(CaixaSobre).Label3, Controls(CaixaSobre).Label4, Controls(CaixaSobre).Label5,
                          Controls(CaixaSobre).Label6, Controls(CaixaSobre).Label2})
            texts << l->text();
        return texts;
    }

private slots:
    void initTestCase() {
        startup::CreateForms(false);
        CaixaSobre->BuildControls();  // made at its first showing otherwise
    }

    void hidesEachWay_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("hides");
        QTest::newRow("Esc") << 0 << true;
        QTest::newRow("Enter") << 1 << true;
        QTest::newRow("keypad Enter") << 2 << true;
        QTest::newRow("Ok clicked") << 3 << true;
        QTest::newRow("close box") << 4 << true;
        QTest::newRow("Shift+Esc") << 5 << false;
    }

    void hidesEachWay() {
        QFETCH(int, way);
        QFETCH(bool, hides);
        CaixaSobre->Show();
        // The window's focus child; the offscreen platform does not always
        // re-activate a window shown again, so ask the window, not the app.
        QWidget* focus = CaixaSobre->focusWidget();
        QCOMPARE(focus, Controls(CaixaSobre).OKButton);
        switch (way) {
        case 0: QTest::keyClick(focus, Qt::Key_Escape); break;
        case 1: QTest::keyClick(focus, Qt::Key_Return); break;
        case 2: QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier); break;
        case 3: QTest::mouseClick(Controls(CaixaSobre).OKButton, Qt::LeftButton); break;
        case 4: CaixaSobre->close(); break;  // what the title bar's close box sends
        case 5: QTest::keyClick(focus, Qt::Key_Escape, Qt::ShiftModifier); break;
        }
        QCOMPARE(CaixaSobre->isVisible(), !hides);
        QVERIFY(!Application->Terminated());
        CaixaSobre->Close();
    }

    void reopensWithSameTextsWhereLeft() {
        const QStringList before = Texts();
        QCOMPARE(before.mid(0, 3), (QStringList{QStringLiteral("Informações sobre o programa"),
                                                 QStringLiteral("Ok"), QStringLiteral("Velumar")}));
        QCOMPARE(Controls(CaixaSobre).Label1->text(),
                 QStringLiteral("Mensagens e Pensamentos para diversas ocasiões!"));
        QCOMPARE(Controls(CaixaSobre).Label2->text(), QStringLiteral("Versão 2.5"));
        QVERIFY(Controls(CaixaSobre).Label5->text().startsWith(QStringLiteral("Home Page:  ")));
        QVERIFY(Controls(CaixaSobre).Label6->text().startsWith(QStringLiteral("E-Mail:  ")));

        // The first showing (in the test above) centred it.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        CaixaSobre->Show();
        // (within the few pixels of a frame the window manager adds later)
        QVERIFY(qAbs(CaixaSobre->frameGeometry().center().x() - screen.center().x()) <= 4);
        QVERIFY(qAbs(CaixaSobre->frameGeometry().center().y() - screen.center().y()) <= 4);

        // Shown again while open: the same one window, only brought forward.
        CaixaSobre->Show();
        int boxes = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            boxes += w->objectName() == QLatin1String("CaixaSobre");
        QCOMPARE(boxes, 1);

        const QPoint moved(37, 41);
        CaixaSobre->move(moved);
        QTest::keyClick(CaixaSobre, Qt::Key_Escape);
        QVERIFY(!CaixaSobre->isVisible());
        CaixaSobre->Show();
        QCOMPARE(CaixaSobre->pos(), moved);
        QCOMPARE(Texts(), before);
        QCOMPARE(CaixaSobre->focusWidget(), Controls(CaixaSobre).OKButton);
        CaixaSobre->Close();
    }
};

VELUMAR_QTEST_MAIN(AboutTest)
#include "about_test.moc"
