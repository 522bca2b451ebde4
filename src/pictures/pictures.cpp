// The program's pictures, drawn with QPainter in logical coordinates on a
// pixmap of size x ratio device pixels. The small ones put their one-pixel
// lines on half-pixel coordinates so they land on whole pixels at 1x and 2x.
#include "pictures/pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmapCache>
#include <QRadialGradient>
#include <QScreen>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace pictures {

// A positive argument is returned as it is; zero, a negative number or NaN falls through to the
// application's ratio, then the primary screen's, then 1.0 when no application object exists.
// Banner() calls this before comparing with 1.0 and 2.0, so a caller passing 0 can still reach the
// prerendered pictures.
qreal Ratio(qreal dpr) {
    if (dpr > 0)
        return dpr;
    if (qGuiApp) {
        if (const qreal r = qGuiApp->devicePixelRatio(); r > 0)
            return r;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->devicePixelRatio();
    }
    return 1.0;
}

namespace {

// A transparent pixmap of w x h logical pixels at the given ratio, handed
// to `draw` with an antialiased painter in logical coordinates.
template <class Draw>
QPixmap Paint(int w, int h, qreal dpr, Draw&& draw) {
    dpr = Ratio(dpr);
    // Rounding up keeps a fractional ratio from cutting off the last row or column: 14 logical
    // pixels at 1.25 are 17.5 device pixels, so the pixmap gets 18.
    QPixmap pixmap(qCeil(w * dpr), qCeil(h * dpr));
    // The ratio must be set before the painter opens, since QPainter takes its scale from the
    // device when it begins. Set later, the drawing would come out in device pixels and fill only
    // part of the pixmap.
    pixmap.setDevicePixelRatio(dpr);
    // A new QPixmap holds undefined pixels, so it has to be cleared before anything is drawn over
    // only part of it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    draw(p);
    // The painter is still in scope at the return, so it is ended here to finish with the pixmap
    // before that is handed out.
    p.end();
    return pixmap;
}

// Pens for crisp outlines. The square cap adds half the width at each end: a one-pixel line from
// (1.5, 4.5) to (12.5, 4.5) covers x from 1 to 13, which is pixels 1 to 12 in full, with no
// half-lit ends.
QPen Line(const QColor& color, qreal width = 1.0) {
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// A gradient that changes with y only. `top` and `bottom` are painter coordinates, not fractions
// of a shape, so callers pass the edges of the shape they fill; beyond them the end colours carry
// on.
QLinearGradient Vertical(qreal top, qreal bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // addPolygon() leaves the path open when the last point differs from the first. Closing it
    // makes the pen draw the final edge and join the corner there.
    path.closeSubpath();
    return path;
}

// A greyed copy for a disabled look: luminance pulled towards light grey,
// alpha kept, so the shape stays readable on a button face.
QImage Greyed(QImage image) {
    // The caller's image is premultiplied. In plain ARGB32 the colour channels do not depend on
    // alpha, so the loop can change each by itself, and every pixel is one QRgb as the cast below
    // needs.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            // Black gives 96 and white 96 + 127 = 223, so the result stays within a byte without
            // clamping and the contrast is halved.
            const int grey = 96 + qGray(c) / 2;
            // Alpha is scaled to three quarters: opaque 255 becomes 191, while 0 stays 0 and
            // leaves the background empty.
            row[x] = qRgba(grey, grey, grey, qAlpha(c) * 3 / 4);
        }
    }
    return image;
}

// ---------------------------------------------------------------- colours

const QColor kFolderEdge(0x8a, 0x5e, 0x08);
const QColor kFolderLight(0xff, 0xe8, 0x7a);
const QColor kFolderMid(0xf6, 0xc6, 0x2e);
const QColor kFolderDark(0xd9, 0x9a, 0x12);
const QColor kPaperEdge(0x55, 0x5d, 0x66);
const QColor kArrowEdge(0x2b, 0x22, 0x08);
const QColor kYellowLight(0xff, 0xf0, 0x6a);
const QColor kYellow(0xf7, 0xc8, 0x10);
const QColor kDisabledGrey(0x80, 0x80, 0x80);

// ---------------------------------------------------------------- sheets

// An upright sheet with its top-right corner folded down, one-pixel edge.
void DrawSheet(QPainter& p, const QRectF& r, qreal fold, const QColor& edge, const QColor& fill,
               const QColor& foldFill) {
    // The outline skips the top-right corner. For Leaf(), with the rectangle (2.5, 0.5, 9, 12) and
    // a fold of 3, the cut runs from (8.5, 0.5) to (11.5, 3.5), and the triangle drawn afterwards
    // shares that diagonal as its long side.
    const QPainterPath sheet = Polygon({r.topLeft(), {r.right() - fold, r.top()},
                                        {r.right(), r.top() + fold}, r.bottomRight(),
                                        r.bottomLeft()});
    p.setPen(Line(edge));
    p.setBrush(fill);
    p.drawPath(sheet);
    const QPainterPath corner = Polygon(
        {{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}});
    p.setBrush(foldFill);
    p.drawPath(corner);
}

// ---------------------------------------------------------------- arrows

QPixmap Arrow(bool right, qreal dpr) {
    // Only the right-pointing arrow is described by points. For the left one, translate and then
    // scale map x to 16 - x, so the tip at 14.5 lands on 1.5; half-pixel coordinates stay
    // half-pixel ones and the edges remain sharp.
    return Paint(16, 16, dpr, [right](QPainter& p) {
        if (!right) {
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        const QPainterPath arrow = Polygon({{1.5, 5.5}, {7.5, 5.5}, {7.5, 1.5}, {14.5, 8.0},
                                            {7.5, 14.5}, {7.5, 10.5}, {1.5, 10.5}});
        p.setPen(Line(kArrowEdge));
        p.setBrush(Vertical(1.5, 14.5, kYellowLight, kYellow));
        p.drawPath(arrow);
    });
}

// ---------------------------------------------------------------- icons

// Icons are drawn on a 32 x 32 grid scaled to the size asked for; `hair`
// is the width of an outline on that grid (at least one device pixel) and
// `detail` is false at sizes where fine strokes would only smudge.
struct Ink {
    qreal hair;
    bool detail;
};
using IconDraw = void (*)(QPainter&, const Ink&);

// Places everything relative to `r`, so the same envelope serves DrawAppIcon() and DrawAbout() at
// different proportions. The order matters: body, bottom folds, flap over them, and the seal last
// on the flap's tip.
void DrawEnvelope(QPainter& p, const Ink& ink, const QRectF& r) {
    const QColor edge(0x8a, 0x4b, 0x16);
    QPen pen = Line(edge, ink.hair);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Vertical(r.top(), r.bottom(), QColor(0xff, 0xfa, 0xec), QColor(0xf4, 0xe0, 0xb4)));
    p.drawRect(r);
    // The flap reaches 58% of the way down. For the rectangle (1.5, 13.5, 24, 16) the tip is at
    // (13.5, 22.78).
    const QPointF tip(r.center().x(), r.top() + r.height() * 0.58);
    if (ink.detail) {
        // the bottom folds, faint
        p.setPen(Line(QColor(0xc8, 0xa0, 0x6a), ink.hair * 0.8));
        p.drawLine(r.bottomLeft(), QPointF(r.left() + r.width() * 0.38, tip.y() - r.height() * 0.05));
        p.drawLine(r.bottomRight(), QPointF(r.right() - r.width() * 0.38, tip.y() - r.height() * 0.05));
    }
    // The fold lines may have changed the pen, so the outline pen is put back for the flap.
    p.setPen(pen);
    p.setBrush(Vertical(r.top(), tip.y(), QColor(0xfb, 0xee, 0xcc), QColor(0xef, 0xd7, 0xa2)));
    p.drawPath(Polygon({r.topLeft(), tip, r.topRight()}));
    // a wax seal where the flap ends
    const qreal seal = r.height() * 0.15;
    p.setPen(Line(QColor(0x8e, 0x1c, 0x12), ink.hair * 0.8));
    // The highlight sits up and to the left of the seal's centre, which makes the light seem to
    // come from there. Both gradient and disc scale with `seal`, 2.4 units for an envelope 16
    // high.
    QRadialGradient wax(tip - QPointF(seal * 0.3, seal * 0.3), seal * 1.3);
    wax.setColorAt(0, QColor(0xf0, 0x5a, 0x40));
    wax.setColorAt(1, QColor(0xc0, 0x24, 0x1a));
    p.setBrush(wax);
    p.drawEllipse(tip, seal, seal);
}

void DrawWrittenSheet(QPainter& p, const Ink& ink, const QRectF& r) {
    const qreal fold = r.width() * 0.26;
    QPen pen = Line(kPaperEdge, ink.hair);
    p.setPen(pen);
    p.setBrush(Vertical(r.top(), r.bottom(), Qt::white, QColor(0xee, 0xf1, 0xf5)));
    p.drawPath(Polygon({r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold},
                        r.bottomRight(), r.bottomLeft()}));
    p.setBrush(QColor(0xd6, 0xdc, 0xe4));
    p.drawPath(Polygon({{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold},
                        {r.right(), r.top() + fold}}));
    // handwriting: wavy lines at large sizes, plain strokes at small ones
    const QColor ink_blue(0x2f, 0x5f, 0xb0);
    // With detail on, the writing is at least 0.9 grid units wide even where the outline gets
    // thinner, as it does at 64 pixels (0.8).
    QPen writing(ink_blue, ink.detail ? std::max(ink.hair, 0.9) : ink.hair);
    writing.setCapStyle(Qt::RoundCap);
    p.setPen(writing);
    p.setBrush(Qt::NoBrush);
    const qreal left = r.left() + r.width() * 0.16;
    const qreal full = r.width() * 0.68;
    // Line lengths as fractions of `full`, indexed by the loop below. The larger line count is 5,
    // so drawing more lines needs more entries here.
    const qreal lengths[] = {0.55, 1.0, 0.85, 1.0, 0.6};
    const int lines = ink.detail ? 5 : 3;
    const qreal step = (r.height() * 0.78) / lines;
    // In DrawAppIcon() the sheet's top is 1.5, so the small rows are at 7.5, 11.5 and 15.5. At 16
    // pixels the shift of -0.5 and the scale of 0.5 turn these into 3.5, 5.5 and 7.5, the centres
    // of whole pixel rows.
    for (int i = 0; i < lines; ++i) {
        // small sizes keep whole-pixel rows (see the half-size shift below)
        const qreal y = ink.detail ? r.top() + r.height() * 0.22 + i * step : r.top() + 6 + i * 4;
        const qreal len = full * lengths[i];
        if (ink.detail) {
            QPainterPath wave(QPointF(left, y));
            // Humps are about 1.5 units long, stretched to fill the line exactly: a length of
            // 12.24 gives 8 humps of 1.53. The minimum of 2 also keeps the division below from
            // meeting zero.
            const int humps = std::max(2, int(len / 1.5));
            const qreal w = len / humps;
            for (int k = 0; k < humps; ++k)
                wave.quadTo(QPointF(left + (k + 0.5) * w, y + ((k % 2) ? 0.6 : -0.6)),
                            QPointF(left + (k + 1) * w, y));
            p.drawPath(wave);
        } else {
            p.drawLine(QPointF(left, y), QPointF(left + len, y));
        }
    }
}

// The sheet comes first so that the envelope, which starts at y = 13.5, hides its lower part and
// the letter appears to stand behind it.
void DrawAppIcon(QPainter& p, const Ink& ink) {
    DrawWrittenSheet(p, ink, QRectF(11.5, 1.5, 18, 22));
    DrawEnvelope(p, ink, QRectF(1.5, 13.5, 24, 16));
}

void DrawFloppy(QPainter& p, const Ink& ink) {
    const QColor edge(0x2c, 0x30, 0x36);
    p.setPen(Line(edge, ink.hair));
    p.setBrush(Vertical(1.5, 29.5, QColor(0xa4, 0xaa, 0xb2), QColor(0x62, 0x68, 0x70)));
    // The body is a square with its top-right corner cut off by 4 units; the shutter and label are
    // then painted on top of it.
    p.drawPath(Polygon({{1.5, 1.5}, {25.5, 1.5}, {29.5, 5.5}, {29.5, 29.5}, {1.5, 29.5}}));
    // the metal shutter with its window
    p.setPen(Line(QColor(0x4a, 0x4f, 0x56), ink.hair));
    p.setBrush(Vertical(1.5, 11.5, QColor(0xf0, 0xf2, 0xf4), QColor(0xb8, 0xbe, 0xc5)));
    p.drawRect(QRectF(9.5, 1.5, 14, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x3e, 0x44));
    p.drawRect(QRectF(18.5, 3.5, 2, 6));
    // the label
    p.setPen(Line(QColor(0x4a, 0x4f, 0x56), ink.hair));
    p.setBrush(Vertical(15.5, 29.5, QColor(0xff, 0xff, 0xfc), QColor(0xe6, 0xe8, 0xea)));
    p.drawRect(QRectF(5.5, 15.5, 20, 14));
    if (ink.detail) {
        p.setPen(Line(QColor(0x8c, 0xa4, 0xc8), ink.hair * 0.8));
        for (qreal y : {19.5, 22.5, 25.5})
            p.drawLine(QPointF(8.5, y), QPointF(22.5, y));
    }
}

void DrawNotebook(QPainter& p, const Ink& ink) {
    // pages showing at the right edge, then the cover
    p.setPen(Line(kPaperEdge, ink.hair));
    p.setBrush(QColor(0xf6, 0xf6, 0xf2));
    // The pages have the cover's size but lie 2 units further right and down. Once the cover is
    // painted over them, only a strip at the right and bottom edges shows.
    p.drawRoundedRect(QRectF(7.5, 3.5, 20, 26), 1.5, 1.5);
    QLinearGradient cover(6, 0, 26, 0);
    cover.setColorAt(0, QColor(0x2a, 0x63, 0xb4));
    cover.setColorAt(1, QColor(0x1b, 0x45, 0x86));
    p.setPen(Line(QColor(0x12, 0x2c, 0x58), ink.hair));
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(5.5, 1.5, 20, 26), 1.5, 1.5);
    // the label on the cover
    p.setPen(Line(QColor(0x12, 0x2c, 0x58), ink.hair * 0.8));
    p.setBrush(QColor(0xfc, 0xfb, 0xf4));
    p.drawRect(QRectF(11.5, 5.5, 10, 6));
    if (ink.detail) {
        p.setPen(Line(QColor(0x9a, 0xa8, 0xbc), ink.hair * 0.8));
        p.drawLine(QPointF(13.5, 8.5), QPointF(19.5, 8.5));
    }
    // the spiral binding down the left edge
    QPen ring(QColor(0x50, 0x55, 0x5c), ink.detail ? std::max(ink.hair * 1.4, 1.5) : ink.hair);
    ring.setCapStyle(ink.detail ? Qt::RoundCap : Qt::FlatCap);
    p.setPen(ring);
    // Both layouts stay within the cover, which spans 1.5 to 27.5: six rings run from 4.5 to 4.5 +
    // 5 * 4.4 = 26.5, four from 5.5 to 5.5 + 3 * 6 = 23.5.
    const int rings = ink.detail ? 6 : 4;
    const qreal step = ink.detail ? 4.4 : 6.0;
    for (int i = 0; i < rings; ++i) {
        const qreal y = (ink.detail ? 4.5 : 5.5) + i * step;
        p.drawLine(QPointF(ink.detail ? 3.5 : 3.0, y), QPointF(8.5, y));
    }
    if (!ink.detail)
        return;
    // a pencil lying across the lower right corner
    p.save();
    // The pencil is drawn lying along the x axis and then turned about (21.5, 21.5). At 135
    // degrees its point (10.5, 0) lands near (14.1, 28.9) and the rubber's end (-11, 0) near
    // (29.3, 13.7). The parts below meet at x = -8, -6 and 6, so changing one length means moving
    // its neighbour.
    p.translate(21.5, 21.5);
    p.rotate(135);
    const QPen edge = Line(QColor(0x4a, 0x34, 0x08), ink.hair * 0.9);
    p.setPen(edge);
    p.setBrush(QColor(0xe8, 0x8a, 0x9a));  // rubber
    p.drawRect(QRectF(-11, -2.2, 3, 4.4));
    p.setBrush(QColor(0xc8, 0xcc, 0xd2));  // ferrule
    p.drawRect(QRectF(-8, -2.2, 2, 4.4));
    // The gradient is turned along with the painter, so it shades across the pencil's thickness
    // rather than down the icon.
    p.setBrush(Vertical(-2.2, 2.2, QColor(0xff, 0xdc, 0x4a), QColor(0xe0, 0xa8, 0x10)));
    p.drawRect(QRectF(-6, -2.2, 12, 4.4));
    p.setBrush(QColor(0xf0, 0xd2, 0xa4));  // sharpened wood
    p.drawPath(Polygon({{6, -2.2}, {10.5, 0}, {6, 2.2}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x34));  // lead
    p.drawPath(Polygon({{9.0, -0.75}, {10.5, 0}, {9.0, 0.75}}));
    p.restore();
}

void DrawAbout(QPainter& p, const Ink& ink) {
    DrawEnvelope(p, ink, QRectF(1.5, 5.5, 26, 18));
    // a round blue badge with an "i"
    const QPointF c(23.5, 23.5);
    const qreal r = 7.5;
    QRadialGradient blue(c - QPointF(2.5, 2.5), r * 1.6);
    blue.setColorAt(0, QColor(0x5a, 0x9c, 0xf0));
    blue.setColorAt(1, QColor(0x1a, 0x4f, 0xa8));
    // The white rim separates the badge from the envelope behind it. The disc ends at 23.5 + 7.5 =
    // 31, and at 32 pixels half the rim adds 0.6, so it just fits the 32-unit grid.
    p.setPen(QPen(Qt::white, ink.hair * 1.2));
    p.setBrush(blue);
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(c.x(), c.y() - 3.6), 1.4, 1.4);
    p.drawRoundedRect(QRectF(c.x() - 1.25, c.y() - 1.2, 2.5, 6.2), 0.6, 0.6);
}

// The sizes a window hands to the window system (which copies every one of
// them into the window's icon property at start-up, so larger ones only
// cost time); any other size is still drawn on request.
const QList<QSize>& IconSizes() {
    static const QList<QSize> sizes = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    return sizes;
}

// An icon engine that paints by asking itself for a pixmap of the device's
// pixels and drawing that.
class PixmapIconEngine : public QIconEngine {
public:
    // `rect` is in logical units and pixmap() expects pixels: 16 x 16 at a ratio of 1.5 asks for
    // 24 x 24. Setting the ratio on the result brings it back to 16 x 16 logical units, drawn
    // pixel for pixel. An empty rectangle yields a null pixmap and paints nothing.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap pm = pixmap(rect.size() * dpr, mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect.topLeft(), pm);
    }
};

// Draws its picture at whatever size Qt asks for, and only then; the few
// pixmaps actually asked for are kept in Qt's bounded pixmap cache.
class DrawnIconEngine final : public PixmapIconEngine {
public:
    // Only the pointer to `name` is kept, and clones share it, so it must outlive them all; the
    // callers below pass string literals.
    DrawnIconEngine(IconDraw draw, const char* name) : draw_(draw), name_(name) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // The picture is square. When the size is not, it takes the shorter side and is centred,
        // leaving transparent margins: 40 x 32 gives a 32-pixel picture moved 4 pixels to the
        // right.
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        // The key holds everything that affects the pixels, such as "velumar/app/32x32/0" for the
        // normal mode. The icon state is left out because the drawing ignores it. Two engines with
        // the same name would get each other's pictures.
        const QString key = QStringLiteral("velumar/%1/%2x%3/%4")
                                .arg(QLatin1String(name_))
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode));
        QPixmap cached;
        if (QPixmapCache::find(key, &cached))
            return cached;

        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is greyed or moved into a pixmap.
            QPainter p(&image);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            // The centring offset is in pixels, so it has to come before the scale.
            p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
            const qreal scale = side / 32.0;
            p.scale(scale, scale);
            // At half size the grid's lines (on odd half units) would fall
            // between pixels; a quarter-pixel shift puts them on pixels.
            if (side * 2 == 32)
                p.translate(-0.5, -0.5);
            // The outline is one device pixel up to a side of 40 and grows beyond that; dividing
            // by the scale turns it into grid units. At 16 pixels that is 1 / 0.5 = 2 units, at 64
            // it is 1.6 / 2 = 0.8. Detail starts at 24 pixels.
            const Ink ink{std::max(1.0, side / 40.0) / scale, side >= 24};
            draw_(p, ink);
        }
        if (mode == QIcon::Disabled)
            image = Greyed(image);
        QPixmap result = QPixmap::fromImage(std::move(image));
        // The pixmap is returned whether or not the cache keeps it; if it is dropped, the next
        // request simply draws it again.
        QPixmapCache::insert(key, result);
        return result;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return IconSizes(); }
    QString key() const override { return QStringLiteral("velumar-drawn"); }
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
    bool isNull() override { return false; }

private:
    IconDraw draw_;
    const char* name_;
};

// A button glyph as an icon: drawn at the ratio the requested size implies,
// with the glyph's own disabled look.
using GlyphDraw = QPixmap (*)(bool enabled, qreal dpr);

// Unlike DrawnIconEngine, this one keeps no cache and draws on each request. The glyph function
// supplies its own disabled look, so Greyed() is not used.
class GlyphIconEngine final : public PixmapIconEngine {
public:
    GlyphIconEngine(GlyphDraw draw, int side) : draw_(draw), side_(side) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        // `side_` is the glyph's logical size, so this quotient is the ratio that yields the
        // wanted pixels: a 16-unit glyph asked for at 24 is drawn at 1.5. Every mode but Disabled
        // counts as enabled.
        QPixmap pm = draw_(mode != QIcon::Disabled, qreal(side) / side_);
        // The request was in pixels, so the ratio used for drawing is taken off again; paint()
        // sets the one that fits its device.
        pm.setDevicePixelRatio(1.0);
        return pm;
    }

    // Reports the square that pixmap() really returns. DrawnIconEngine can return the full size
    // because it pads its image.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(side_, side_), QSize(side_ * 2, side_ * 2)};
    }
    QString key() const override { return QStringLiteral("velumar-glyph"); }
    QIconEngine* clone() const override { return new GlyphIconEngine(*this); }
    bool isNull() override { return false; }

private:
    GlyphDraw draw_;
    int side_;
};

}  // namespace

// ---------------------------------------------------------------- banner

QPixmap DrawBanner(qreal dpr) {
    // Painted from back to front: background, glow, letter and envelope, title, subtitle band,
    // frame. Banner() relies on the size of 350 x 110, as it accepts prerendered pictures only at
    // that size or exactly double.
    return Paint(350, 110, dpr, [](QPainter& p) {
        const QRectF all(0, 0, 350, 110);
        QLinearGradient warm(0, 0, 350, 110);
        warm.setColorAt(0.0, QColor(0xf9, 0xa1, 0x2e));
        warm.setColorAt(0.5, QColor(0xee, 0x66, 0x1c));
        warm.setColorAt(1.0, QColor(0xb8, 0x1d, 0x1d));
        p.fillRect(all, warm);
        QRadialGradient glow(60, 18, 170);
        glow.setColorAt(0, QColor(255, 240, 200, 90));
        // The same colour at both ends, with only alpha falling to 0, lets the glow fade into the
        // background without a visible rim.
        glow.setColorAt(1, QColor(255, 240, 200, 0));
        p.fillRect(all, glow);

        // a letter slipping out of its envelope
        p.save();
        // The letter, envelope and seal share an origin at (52, 41) and a slight anticlockwise
        // tilt, so they move as one. The restore() after the heart removes both before the text is
        // laid out.
        p.translate(52, 41);
        p.rotate(-7);
        p.setPen(Line(QColor(0x9a, 0x3a, 0x16), 1.2));
        p.setBrush(QColor(0xff, 0xfd, 0xf6));
        p.drawRect(QRectF(-26, -32, 46, 40));
        QPen writing(QColor(0x3a, 0x6a, 0xb8), 1.3);
        writing.setCapStyle(Qt::RoundCap);
        p.setPen(writing);
        // The rows at -24, -18 and -12 all lie above the envelope's top edge at -10. Waves are 4
        // units long and a remainder is dropped: the first line's 22 gives 5 waves, the others' 32
        // gives 8.
        for (int i = 0; i < 3; ++i) {
            const qreal y = -24 + i * 6;
            QPainterPath wave(QPointF(-20, y));
            const qreal len = i == 0 ? 22 : 32;
            for (int k = 0; k < int(len / 4); ++k)
                wave.quadTo(QPointF(-20 + k * 4 + 2, y + ((k % 2) ? 1.2 : -1.2)),
                            QPointF(-20 + (k + 1) * 4, y));
            p.drawPath(wave);
        }
        const QRectF env(-34, -10, 68, 42);
        const QPen edge = Line(QColor(0x9a, 0x3a, 0x16), 1.4);
        p.setPen(edge);
        p.setBrush(Vertical(env.top(), env.bottom(), QColor(0xff, 0xf8, 0xe8), QColor(0xf6, 0xde, 0xb8)));
        p.drawRect(env);
        p.setPen(Line(QColor(0xd2, 0xa2, 0x78), 1.0));
        p.drawLine(env.bottomLeft(), QPointF(-8, 12));
        p.drawLine(env.bottomRight(), QPointF(8, 12));
        const QPointF tip(0, 13);
        p.setPen(edge);
        p.setBrush(Vertical(env.top(), tip.y(), QColor(0xfd, 0xef, 0xd2), QColor(0xf0, 0xd4, 0xa6)));
        p.drawPath(Polygon({env.topLeft(), tip, env.topRight()}));
        // a heart-shaped seal
        QPainterPath heart;
        // The path starts at the lower point, climbs the left side to the notch at (0, 8) and
        // returns by mirrored control points. To keep the heart symmetrical, change both curves
        // together.
        heart.moveTo(0, 19);
        heart.cubicTo(-9, 12, -6, 4, 0, 8);
        heart.cubicTo(6, 4, 9, 12, 0, 19);
        p.setPen(Line(QColor(0x8e, 0x14, 0x10), 1.0));
        p.setBrush(QColor(0xd8, 0x2a, 0x22));
        p.drawPath(heart);
        p.restore();

        // the name and the version
        QFont title(QStringLiteral("Liberation Serif"));
        // Sizes in pixels tie the text to the banner's logical coordinates, whatever the screen's
        // dots per inch; the painter's scale does the rest.
        title.setPixelSize(46);
        title.setBold(true);
        title.setItalic(true);
        QFont version(QStringLiteral("Liberation Sans"));
        version.setPixelSize(17);
        version.setBold(true);
        const QString name = QStringLiteral("Velumar");
        const QString number = QStringLiteral("2.5");
        // The widths are measured because a system without these fonts substitutes others, and the
        // version badge is placed by the result.
        const qreal nameWidth = QFontMetricsF(title).horizontalAdvance(name);
        const qreal numberWidth = QFontMetricsF(version).horizontalAdvance(number);
        const qreal left = 104;
        const qreal baseline = 58;
        p.setFont(title);
        p.setPen(QColor(0x6a, 0x12, 0x06, 150));
        p.drawText(QPointF(left + 2, baseline + 2), name);
        p.setPen(Qt::white);
        p.drawText(QPointF(left, baseline), name);

        // The badge follows the name at a distance of 10, but its right edge stops at 340. With a
        // number 24 wide the badge is 38 wide and starts no further right than 302, so a wide
        // title font pushes the name under it rather than the badge off the banner.
        const QRectF pill(std::min(left + nameWidth + 10, 340 - numberWidth - 14), baseline - 19,
                          numberWidth + 14, 22);
        p.setPen(QPen(QColor(255, 255, 255, 230), 1.5));
        p.setBrush(QColor(0x7a, 0x16, 0x08, 90));
        p.drawRoundedRect(pill, 11, 11);
        p.setFont(version);
        p.setPen(Qt::white);
        p.drawText(pill, Qt::AlignCenter, number);

        // the subtitle on a darker band along the bottom, shrunk to fit
        const QRectF band(0, 79, 350, 31);
        p.fillRect(band, QColor(0x5a, 0x0c, 0x04, 120));
        p.setPen(QPen(QColor(0xff, 0xd8, 0x8a, 210), 1.0));
        p.drawLine(QPointF(0, 79.5), QPointF(350, 79.5));
        const QString subtitle = QStringLiteral("Mensagens e Pensamentos para diversas ocasiões!");
        QFont sub(QStringLiteral("Liberation Sans"));
        sub.setBold(true);
        sub.setItalic(true);
        const qreal room = 350 - 2 * 10;
        // Takes the largest size from 15 down to 9 pixels at which the subtitle fits into 330
        // units. If none fits, the font stays at 9.
        for (int px = 15; px >= 9; --px) {
            sub.setPixelSize(px);
            if (QFontMetricsF(sub).horizontalAdvance(subtitle) <= room)
                break;
        }
        p.setFont(sub);
        p.setPen(QColor(0, 0, 0, 120));
        p.drawText(band.translated(1, 1), Qt::AlignCenter, subtitle);
        p.setPen(QColor(0xff, 0xf6, 0xe0));
        p.drawText(band, Qt::AlignCenter, subtitle);

        // a thin dark frame keeps the edges crisp against the window
        p.setPen(Line(QColor(0x7a, 0x1a, 0x0c, 160)));
        p.setBrush(Qt::NoBrush);
        // Inset by half a unit, the one-unit line covers exactly the outermost pixels at 1x. It is
        // drawn last so that the band and the gradients do not cover it.
        p.drawRect(QRectF(0.5, 0.5, 349, 109));
    });
}

// ---------------------------------------------------------------- tree

QPixmap FolderClosed(qreal dpr) {
    return Paint(14, 14, dpr, [](QPainter& p) {
        p.setPen(Line(kFolderEdge));
        p.setBrush(kFolderDark);
        // The tab is drawn before the front, whose top edge at 3.5 then closes it off.
        p.drawPath(Polygon({{0.5, 3.5}, {1.5, 1.5}, {5.5, 1.5}, {6.5, 3.5}}));
        p.setBrush(Vertical(3.5, 12.5, kFolderLight, kFolderMid));
        p.drawRect(QRectF(0.5, 3.5, 13, 9));
        p.setPen(Line(QColor(0xff, 0xf6, 0xc8)));
        p.drawLine(QPointF(1.5, 4.5), QPointF(12.5, 4.5));
    });
}

QPixmap FolderOpen(qreal dpr) {
    return Paint(14, 14, dpr, [](QPainter& p) {
        p.setPen(Line(kFolderEdge));
        p.setBrush(kFolderDark);
        // Back panel, sheet and front are stacked in that order. The sheet reaches down to 9.5,
        // but the front begins at 6.5 and hides the rest, so the paper seems to stand inside.
        p.drawPath(Polygon({{0.5, 12.5}, {0.5, 2.5}, {1.5, 1.5}, {5.5, 1.5}, {6.5, 3.5},
                            {11.5, 3.5}, {11.5, 6.5}}));
        // a sheet standing in the open folder
        p.setPen(Line(QColor(0x8a, 0x90, 0x98)));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 4.5, 8, 5));
        p.setPen(Line(kFolderEdge));
        p.setBrush(Vertical(6.5, 12.5, kFolderLight, kFolderMid));
        p.drawPath(Polygon({{3.5, 6.5}, {13.5, 6.5}, {10.5, 12.5}, {0.5, 12.5}}));
    });
}

QPixmap Leaf(qreal dpr) {
    return Paint(14, 14, dpr, [](QPainter& p) {
        DrawSheet(p, QRectF(2.5, 0.5, 9, 12), 3, kPaperEdge, Qt::white, QColor(0xd8, 0xdc, 0xe2));
    });
}

// ---------------------------------------------------------------- glyphs

QPixmap MenuGlyph(bool enabled, qreal dpr) {
    return Paint(16, 16, dpr, [enabled](QPainter& p) {
        const QPointF c(8, 8);
        if (enabled) {
            QRadialGradient disc(QPointF(6, 5.5), 8);
            disc.setColorAt(0, QColor(0xe4, 0xe6, 0xe8));
            disc.setColorAt(1, QColor(0x84, 0x88, 0x8e));
            p.setPen(Line(QColor(0x3c, 0x40, 0x46)));
            p.setBrush(disc);
            p.drawEllipse(c, 6.5, 6.5);
            QRadialGradient yolk(QPointF(7.2, 7.0), 3.5);
            yolk.setColorAt(0, kYellowLight);
            yolk.setColorAt(1, kYellow);
            p.setPen(Line(QColor(0x8a, 0x64, 0x00)));
            p.setBrush(yolk);
            p.drawEllipse(c, 2.8, 2.8);
        } else {
            // the etched look of a disabled glyph: grey on a white relief
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // The white disc is moved by (1, 1) and drawn first, so only a crescent shows at the
            // lower right of the grey one. Its far edge is at 9 + 7 = 16, the limit of the glyph.
            p.drawEllipse(c + QPointF(1, 1), 7, 7);
            p.setPen(Line(kDisabledGrey));
            p.setBrush(QColor(0xc4, 0xc4, 0xc4));
            p.drawEllipse(c, 6.5, 6.5);
            p.setBrush(QColor(0xe2, 0xe2, 0xe2));
            p.drawEllipse(c, 2.8, 2.8);
        }
    });
}

QPixmap FileGlyph(bool enabled, qreal dpr) {
    return Paint(20, 20, dpr, [enabled](QPainter& p) {
        const QRectF sheet(3.5, 1.5, 12, 16);
        if (enabled) {
            DrawSheet(p, sheet, 4, kPaperEdge, Qt::white, QColor(0xd8, 0xdc, 0xe2));
        } else {
            // Transparent fills leave outlines only, so the button face shows through. The white
            // copy goes first; drawn second, it would cover parts of the grey outline.
            DrawSheet(p, sheet.translated(1, 1), 4, Qt::white, Qt::transparent, Qt::transparent);
            DrawSheet(p, sheet, 4, kDisabledGrey, Qt::transparent, Qt::transparent);
        }
    });
}

QPixmap ArrowLeft(qreal dpr) { return Arrow(false, dpr); }
QPixmap ArrowRight(qreal dpr) { return Arrow(true, dpr); }

QPixmap OkGlyph(bool enabled, qreal dpr) {
    return Paint(18, 18, dpr, [enabled](QPainter& p) {
        QPainterPath tick(QPointF(3.5, 9.5));
        tick.lineTo(7.0, 13.0);
        tick.lineTo(14.5, 4.5);
        QPainterPathStroker stroker;
        stroker.setWidth(3.2);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        // Turns the tick into the closed outline of a stroke 3.2 wide, so it can have both a fill
        // and an edge. simplified() merges the overlaps at the bend, which the pen would otherwise
        // trace as lines inside the mark.
        const QPainterPath mark = stroker.createStroke(tick).simplified();
        if (enabled) {
            p.setPen(QPen(QColor(0x10, 0x24, 0x6e), 1.3));
            p.setBrush(Vertical(4, 14, QColor(0x5c, 0xd6, 0x4c), QColor(0x1c, 0x9a, 0x26)));
            p.drawPath(mark);
        } else {
            p.setPen(QPen(Qt::white, 1.0));
            p.setBrush(Qt::white);
            p.drawPath(mark.translated(1, 1));
            p.setPen(QPen(kDisabledGrey, 1.0));
            p.setBrush(QColor(0xc4, 0xc4, 0xc4));
            p.drawPath(mark);
        }
    });
}

// ---------------------------------------------------------------- boxes

namespace {

// A shaded disc with a light rim, the ground of both box pictures.
void DrawBadge(QPainter& p, const QColor& light, const QColor& dark, const QColor& edge) {
    const QPointF c(16, 16);
    QRadialGradient shade(QPointF(12, 10), 20);
    shade.setColorAt(0, light);
    shade.setColorAt(1, dark);
    p.setPen(QPen(edge, 1.0));
    p.setBrush(shade);
    // Radius 14.5 plus half the pen reaches 15 from the centre, leaving one unit free on each side
    // of the 32-unit picture.
    p.drawEllipse(c, 14.5, 14.5);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 13.0, 13.0);
}

}  // namespace

QPixmap QuestionPicture(qreal dpr) {
    return Paint(32, 32, dpr, [](QPainter& p) {
        DrawBadge(p, QColor(0x6c, 0xaa, 0xf4), QColor(0x1a, 0x4f, 0xa8), QColor(0x12, 0x36, 0x78));
        // the hook of the question mark, then its dot
        QPainterPath hook(QPointF(11.2, 12.4));
        hook.cubicTo(QPointF(11.2, 8.2), QPointF(20.8, 7.6), QPointF(20.8, 12.2));
        hook.cubicTo(QPointF(20.8, 15.6), QPointF(16.0, 15.6), QPointF(16.0, 19.2));
        hook.lineTo(QPointF(16.0, 20.0));
        QPen stroke(Qt::white, 3.4);
        stroke.setCapStyle(Qt::RoundCap);
        stroke.setJoinStyle(Qt::RoundJoin);
        p.setPen(stroke);
        // drawPath() fills open paths too, so the brush must be empty or the bowl of the hook
        // would be filled.
        p.setBrush(Qt::NoBrush);
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The hook's round cap ends at 20 + 1.7 = 21.7 and the dot begins at 24.6 - 2.1 = 22.5.
        // Widening the stroke or the dot soon closes that gap.
        p.drawEllipse(QPointF(16.0, 24.6), 2.1, 2.1);
    });
}

QPixmap ErrorPicture(qreal dpr) {
    return Paint(32, 32, dpr, [](QPainter& p) {
        DrawBadge(p, QColor(0xf4, 0x72, 0x5c), QColor(0xb0, 0x16, 0x10), QColor(0x72, 0x0c, 0x08));
        QPen stroke(Qt::white, 3.6);
        stroke.setCapStyle(Qt::RoundCap);
        p.setPen(stroke);
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
    });
}

// The number must equal the logical size the glyph function passes to Paint() (16, 20 and 18 for
// these three), because the engine derives the drawing ratio from it. QIcon takes ownership of the
// engine.
QIcon MenuIcon() { return QIcon(new GlyphIconEngine(&MenuGlyph, 16)); }
QIcon FileIcon() { return QIcon(new GlyphIconEngine(&FileGlyph, 20)); }
QIcon OkIcon() { return QIcon(new GlyphIconEngine(&OkGlyph, 18)); }

// ---------------------------------------------------------------- icons

QIcon AppIcon() { return QIcon(new DrawnIconEngine(&DrawAppIcon, "app")); }
// The string is part of the pixmap cache key, so each picture needs a different one.
QIcon SearchIcon() { return QIcon(new DrawnIconEngine(&DrawFloppy, "search")); }
QIcon ArqIcon() { return QIcon(new DrawnIconEngine(&DrawNotebook, "arq")); }
QIcon AboutIcon() { return QIcon(new DrawnIconEngine(&DrawAbout, "about")); }

}  // namespace pictures
