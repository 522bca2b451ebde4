// The drawn pictures: right size at every screen ratio, transparent where
// the window's background must show through, and a real disabled look.
#include "gui_test.h"

#include "pictures/pictures.h"

#include <QImage>

#include <functional>

using Draw = std::function<QPixmap(qreal)>;
// Test-data columns hold typed values, so a drawing function needs a metatype before
// addColumn<Draw> can store it and QFETCH can read it back.
Q_DECLARE_METATYPE(Draw)

namespace {

// Coordinates are device pixels, so a picture of 14 units at ratio 2 runs from 0 to 27. Alpha must
// be exactly 0: even a faint antialiased edge counts as not transparent.
bool Transparent(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) == 0; }

// Asks for one pixel about three quarters opaque (192 of 255), so a picture holding only faint
// smears counts as nothing drawn.
bool AnyVisible(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 192)
                return true;
    return false;
}

// A clearly coloured (not grey) pixel that is more than faintly visible.
bool AnyColoured(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // fromRgba keeps the pixel's alpha; the plain QColor constructor from a QRgb would set
            // it to 255 and the alpha test below would let every pixel through.
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Saturation runs from 0 to 255. For example (200, 150, 150) gives about 63 and still
            // passes as grey, while (200, 100, 100) gives about 127 and counts as a colour.
            if (c.alpha() > 64 && c.hsvSaturation() > 80)
                return true;
        }
    return false;
}

// A failing QVERIFY returns from this helper only and the caller runs on, so call it as the last
// step of a test or check for failure afterwards.
void CheckCornersTransparent(const QImage& image) {
    const int r = image.width() - 1, b = image.height() - 1;
    QVERIFY2(Transparent(image, 0, b), "bottom-left pixel is not transparent");
    QVERIFY(Transparent(image, 0, 0));
    QVERIFY(Transparent(image, r, 0));
    QVERIFY(Transparent(image, r, b));
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    // Makes 24 rows, each of the 12 pictures at ratios 1 and 2. Sizes are in logical units, and
    // only the banner is expected to be opaque.
    void pixmapsMatchSizeAndRatio_data() {
        QTest::addColumn<Draw>("draw");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<bool>("transparentBackground");
        const struct {
            const char* name;
            // The lambdas bring every function to the one signature Draw, fixing the enabled flag
            // where there is one.
            Draw draw;
            QSize size;
            bool transparent;
        } pictures[] = {
            {"banner", [](qreal r) { return pictures::Banner(r); }, {350, 110}, false},
            {"folder open", [](qreal r) { return pictures::FolderOpen(r); }, {14, 14}, true},
            {"folder closed", [](qreal r) { return pictures::FolderClosed(r); }, {14, 14}, true},
            {"leaf", [](qreal r) { return pictures::Leaf(r); }, {14, 14}, true},
            {"menu", [](qreal r) { return pictures::MenuGlyph(true, r); }, {16, 16}, true},
            {"menu disabled", [](qreal r) { return pictures::MenuGlyph(false, r); }, {16, 16}, true},
            {"file", [](qreal r) { return pictures::FileGlyph(true, r); }, {20, 20}, true},
            {"file disabled", [](qreal r) { return pictures::FileGlyph(false, r); }, {20, 20}, true},
            {"arrow left", [](qreal r) { return pictures::ArrowLeft(r); }, {16, 16}, true},
            {"arrow right", [](qreal r) { return pictures::ArrowRight(r); }, {16, 16}, true},
            {"ok", [](qreal r) { return pictures::OkGlyph(true, r); }, {18, 18}, true},
            {"ok disabled", [](qreal r) { return pictures::OkGlyph(false, r); }, {18, 18}, true},
        };
        // The ratio is an int for the %d of the row name, as in "leaf @2x", then becomes qreal
        // because a value's type must match its column's exactly.
        for (const auto& p : pictures)
            for (int ratio : {1, 2})
                QTest::addRow("%s @%dx", p.name, ratio)
                    << p.draw << qreal(ratio) << p.size << p.transparent;
    }
    void pixmapsMatchSizeAndRatio() {
        QFETCH(Draw, draw);
        QFETCH(qreal, ratio);
        QFETCH(QSize, logical);
        QFETCH(bool, transparentBackground);
        const QPixmap pixmap = draw(ratio);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), logical);
        // The pixel size must grow with the ratio: the 350 by 110 banner has to be 700 by 220
        // pixels at ratio 2.
        QCOMPARE(pixmap.size(), logical * ratio);
        const QImage image = pixmap.toImage();
        QVERIFY2(AnyVisible(image), "nothing drawn");
        if (transparentBackground) {
            CheckCornersTransparent(image);
        } else {
            // the banner covers its whole rectangle, warm from end to end
            for (int x : {0, image.width() / 2, image.width() - 1})
                for (int y : {0, image.height() / 3}) {
                    // At ratio 1 the samples lie at x 0, 175 and 349, on rows 0 and 36.
                    const QColor c = QColor::fromRgba(image.pixel(x, y));
                    QCOMPARE(c.alpha(), 255);
                    // Red must strictly exceed green, so any grey fails, but green may equal blue,
                    // so pure red passes.
                    QVERIFY2(c.red() > c.green() && c.green() >= c.blue(), "not orange to red");
                }
        }
    }

    // The banner linked in at build time is the one the code draws now: a
    // change to the drawing that the build did not pick up would show here.
    void builtBannerMatchesTheDrawing() {
        // The fractional ratio is tried here too, where the banner's 350 by 110 units come to 525
        // by 165 pixels.
        for (qreal ratio : {1.0, 2.0, 1.5}) {
            const QPixmap built = pictures::Banner(ratio);
            const QPixmap drawn = pictures::DrawBanner(ratio);
            QCOMPARE(built.devicePixelRatio(), ratio);
            QCOMPARE(built.size(), drawn.size());
            // Images of different formats never compare equal, even with the same picture in them,
            // so both sides are brought to one format first.
            QCOMPARE(built.toImage().convertToFormat(QImage::Format_ARGB32),
                     drawn.toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }

    // Covers both ways of leaving the ratio open: an explicit 0 and the default argument.
    void zeroRatioMeansTheApplicationsRatio() {
        QCOMPARE(pictures::Leaf(0).devicePixelRatio(), qApp->devicePixelRatio());
        QCOMPARE(pictures::Banner().devicePixelRatio(), qApp->devicePixelRatio());
    }

    void disabledGlyphsAreGreyed_data() {
        QTest::addColumn<Draw>("enabled");
        QTest::addColumn<Draw>("disabled");
        QTest::addColumn<QIcon>("icon");
        QTest::addRow("menu") << Draw([](qreal r) { return pictures::MenuGlyph(true, r); })
                              << Draw([](qreal r) { return pictures::MenuGlyph(false, r); })
                              << pictures::MenuIcon();
        QTest::addRow("file") << Draw([](qreal r) { return pictures::FileGlyph(true, r); })
                              << Draw([](qreal r) { return pictures::FileGlyph(false, r); })
                              << pictures::FileIcon();
        QTest::addRow("ok") << Draw([](qreal r) { return pictures::OkGlyph(true, r); })
                            << Draw([](qreal r) { return pictures::OkGlyph(false, r); })
                            << pictures::OkIcon();
    }
    // Both looks are drawn directly first and then serve as the reference for what the icon
    // returns.
    void disabledGlyphsAreGreyed() {
        QFETCH(Draw, enabled);
        QFETCH(Draw, disabled);
        QFETCH(QIcon, icon);
        for (qreal ratio : {1.0, 2.0}) {
            const QImage on = enabled(ratio).toImage();
            const QImage off = disabled(ratio).toImage();
            // Fails if the enabled flag is ignored, which the grey check alone would miss for a
            // glyph without colour.
            QVERIFY(on != off);
            QVERIFY2(!AnyColoured(off), "disabled look keeps a colour");
            // the icon form hands out the same two looks, at the ratio asked for
            const QSize logical = enabled(1).size();
            // The size passed is logical and the ratio separate, so the 16 by 16 menu glyph at
            // ratio 2 must come back as 32 by 32 pixels.
            const QPixmap normal = icon.pixmap(logical, ratio, QIcon::Normal);
            const QPixmap greyed = icon.pixmap(logical, ratio, QIcon::Disabled);
            QCOMPARE(normal.devicePixelRatio(), ratio);
            QCOMPARE(normal.size(), logical * ratio);
            QCOMPARE(normal.toImage().convertToFormat(on.format()), on);
            QCOMPARE(greyed.toImage().convertToFormat(off.format()), off);
        }
        // These two do not depend on the row. They show that the enabled looks have a colour to
        // lose and that AnyColoured can find it; otherwise the disabled check would prove little.
        QVERIFY(AnyColoured(pictures::MenuGlyph(true, 1).toImage()));
        QVERIFY(AnyColoured(pictures::OkGlyph(true, 1).toImage()));
    }

    void iconsDrawAtAnySize_data() {
        QTest::addColumn<QIcon>("icon");
        QTest::addRow("app") << pictures::AppIcon();
        QTest::addRow("search") << pictures::SearchIcon();
        QTest::addRow("arq") << pictures::ArqIcon();
        QTest::addRow("about") << pictures::AboutIcon();
    }
    void iconsDrawAtAnySize() {
        QFETCH(QIcon, icon);
        QVERIFY(!icon.isNull());
        // An icon may return a pixmap smaller than requested when it holds no larger one, so the
        // exact size check up to 256 shows that each size is really supplied.
        for (int n : {16, 22, 32, 48, 256}) {
            // The explicit ratio of 1.0 keeps pixels equal to units, whatever ratio the
            // application runs at.
            const QPixmap pixmap = icon.pixmap(QSize(n, n), 1.0);
            QCOMPARE(pixmap.size(), QSize(n, n));
            const QImage image = pixmap.toImage();
            QVERIFY2(AnyVisible(image), "nothing drawn");
            // drawn shapes on a clear ground, not a filled square
            QVERIFY(Transparent(image, n - 1, 0));
        }
        const QPixmap sharp = icon.pixmap(QSize(32, 32), 2.0);
        QCOMPARE(sharp.size(), QSize(64, 64));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        // The disabled pixmap is requested from the same icon, so its grey look must come through
        // the icon's mode.
        QVERIFY(!AnyColoured(icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage()));
    }
};

VELUMAR_QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
