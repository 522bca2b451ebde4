// The search window alone follows the screen's resolution: at 120 dots per
// inch (with Qt's own scaling off, as on a desktop that sets only the DPI)
// its layout and font grow by a quarter while the main window keeps its
// pixels.
#include "gui_test.h"

#include "forms/main_window.h"
#include "forms/search_window.h"

#include <QGuiApplication>
#include <QScreen>

class SearchScaleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        startup::CreateForms(false);
        Localizar->BuildControls();  // made at its first showing otherwise
    }

    void layoutGrowsWithTheResolution() {
        if (qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()) != 120)
            QSKIP("the screen is not at 120 dpi (CTest runs this with QT_FONT_DPI=120)");
        QCOMPARE(Localizar->LayoutScale(), 1.25);
        QCOMPARE(Localizar->size(), QSize(609, 155));
        QCOMPARE(Controls(Localizar).BLocalProx->geometry(), QRect(441, 60, 158, 39));
        QCOMPARE(Localizar->font().pixelSize(), 16);
        QCOMPARE(FormPrincipal->size(), QSize(586, 298));
    }
};

// Run by CTest with QT_FONT_DPI=120 and QT_ENABLE_HIGHDPI_SCALING=0.
VELUMAR_QTEST_MAIN(SearchScaleTest)
#include "search_scale_test.moc"
