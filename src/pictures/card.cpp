#include "pictures/card.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextLayout>
#include <QtMath>

#include <cmath>

#include <memory>
#include <vector>

// The faces' resources, linked in from a static library: named here so that
// the linker keeps them (outside any namespace, as Qt's macro wants).
static void InitCardFaces() { Q_INIT_RESOURCE(card_faces); }

namespace pictures {
namespace {

// The panel the words stand on, inside the border where the design draws.
constexpr qreal kPanelInset = 70;
constexpr qreal kTextWidth = kCardSide - 2 * kCardMargin;
constexpr qreal kTextHeight = kCardSide - 2 * kCardMargin;

QFont Face(int pixels, bool bold) {
    QFont f(CardFaceFamily());
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    // The same letters on every screen: the card is a file, not a window.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// One block of the card's words, laid out at the card's width.
struct Block {
    QString Text;
    bool Name = false;  // "Para ..." and "Com carinho, ..."
    qreal SpaceBefore = 0;
};

std::vector<Block> Blocks(const CardWords& words) {
    std::vector<Block> blocks;
    if (!words.To.trimmed().isEmpty())
        blocks.push_back({CardToLine(words.To), true, 0});
    QString message = words.Message;
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    message.replace(u'\r', u'\n');
    // A blank line parts the message's paragraphs on the card as in the
    // text; more of them in a row, or at either end, would only take room
    // from the words.
    QStringList lines = message.split(u'\n');
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    bool first = true;
    bool blankBefore = false;
    for (const QString& line : lines) {
        const bool blank = line.trimmed().isEmpty();
        if (blank && blankBefore)
            continue;
        blankBefore = blank;
        blocks.push_back({blank ? QString() : line, false, first && !blocks.empty() ? 0.7 : 0});
        first = false;
    }
    if (!words.From.trimmed().isEmpty())
        blocks.push_back({CardFromLine(words.From), true, 0.7});
    return blocks;
}

// Lays the blocks out at `pixels`, the first line's top at y 0; returns the
// height they take and the widest line's width.
struct Measure {
    qreal Height = 0;
    qreal Width = 0;
};

Measure Arrange(std::vector<Block>& blocks, int pixels, std::vector<std::unique_ptr<QTextLayout>>* keep) {
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Measure m;
    for (const Block& b : blocks) {
        const QFont font = Face(b.Name ? pixels * 9 / 10 : pixels, b.Name);
        const qreal spacing = QFontMetricsF(font).lineSpacing();
        m.Height += b.SpaceBefore * spacing;
        auto layout = std::make_unique<QTextLayout>(b.Text, font);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        int lines = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(kTextWidth);
            line.setPosition(QPointF(0, m.Height));
            m.Height += spacing;
            m.Width = std::max(m.Width, line.naturalTextWidth());
            ++lines;
        }
        layout->endLayout();
        if (lines == 0)  // an empty line of the message still takes its room
            m.Height += spacing;
        if (keep)
            keep->push_back(std::move(layout));
    }
    return m;
}

// The largest face at which every line fits the text area: in steps of two
// pixels while the face is large, of one below the least readable size, so
// that a message of many short lines still fits whole.
int FittingFace(std::vector<Block>& blocks) {
    int pixels = kCardLargestFace;
    for (; pixels > kCardSmallestFace; pixels -= pixels > kCardLeastFace ? 2 : 1) {
        const Measure m = Arrange(blocks, pixels, nullptr);
        if (m.Height <= kTextHeight && m.Width <= kTextWidth)
            return pixels;
    }
    return pixels;
}

// ---- the designs' pictures, drawn round the panel -------------------------

void Balloon(QPainter& p, QPointF centre, qreal r, QColor colour) {
    p.setPen(QPen(QColor(90, 60, 30), 3));
    QPainterPath string;
    string.moveTo(centre + QPointF(0, r * 1.25));
    string.cubicTo(centre + QPointF(r * 0.4, r * 1.8), centre + QPointF(-r * 0.4, r * 2.2),
                   centre + QPointF(0, r * 2.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, r, r * 1.25);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(centre + QPointF(-r * 0.35, -r * 0.45), r * 0.2, r * 0.3);
}

void Heart(QPainter& p, QPointF c, qreal s, QColor colour) {
    QPainterPath path;
    path.moveTo(c + QPointF(0, s * 0.35));
    path.cubicTo(c + QPointF(-s * 1.1, -s * 0.35), c + QPointF(-s * 0.45, -s * 1.05), c + QPointF(0, -s * 0.45));
    path.cubicTo(c + QPointF(s * 0.45, -s * 1.05), c + QPointF(s * 1.1, -s * 0.35), c + QPointF(0, s * 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

void Snowflake(QPainter& p, QPointF c, qreal r) {
    p.setPen(QPen(QColor(255, 255, 255, 220), std::max<qreal>(2, r / 7), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        const qreal a = i * M_PI / 3;
        const QPointF tip = c + QPointF(std::cos(a), std::sin(a)) * r;
        p.drawLine(c, tip);
        const QPointF mid = c + QPointF(std::cos(a), std::sin(a)) * r * 0.6;
        for (qreal side : {-0.6, 0.6})
            p.drawLine(mid, mid + QPointF(std::cos(a + side), std::sin(a + side)) * r * 0.3);
    }
}

void Star(QPainter& p, QPointF c, qreal r, QColor colour) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal d = i % 2 ? r * 0.45 : r;
        star << c + QPointF(std::cos(a) * d, std::sin(a) * d);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(star);
}

// Points spread over the border round the panel, the same on every drawing.
std::vector<QPointF> BorderPoints(int count, quint32 seed) {
    QRandomGenerator random(seed);
    std::vector<QPointF> points;
    const qreal band = kPanelInset;
    while (int(points.size()) < count) {
        const QPointF at(random.bounded(double(kCardSide)), random.bounded(double(kCardSide)));
        const bool inBorder = at.x() < band || at.y() < band || at.x() > kCardSide - band || at.y() > kCardSide - band;
        if (inBorder)
            points.push_back(at);
    }
    return points;
}

void DrawBackground(QPainter& p, CardDesign design) {
    const QRectF card(0, 0, kCardSide, kCardSide);
    switch (design) {
    case CardDesign::Plain:
        p.fillRect(card, QColor(0xF4, 0xEF, 0xE6));
        p.setPen(QPen(QColor(0xA8, 0x96, 0x78), 4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(card.adjusted(36, 36, -36, -36));
        p.setPen(QPen(QColor(0xA8, 0x96, 0x78), 1.5));
        p.drawRect(card.adjusted(48, 48, -48, -48));
        break;
    case CardDesign::Birthday: {
        QLinearGradient g(0, 0, 0, kCardSide);
        g.setColorAt(0, QColor(0xFF, 0xC8, 0x3D));
        g.setColorAt(1, QColor(0xFF, 0x8A, 0x4C));
        p.fillRect(card, g);
        const QColor confetti[] = {QColor(0xE6, 0x39, 0x46), QColor(0x1D, 0x71, 0xB8), QColor(0x2A, 0x9D, 0x52),
                                   QColor(0xFF, 0xFF, 0xFF), QColor(0x8E, 0x44, 0xAD)};
        int i = 0;
        for (const QPointF& at : BorderPoints(90, 7)) {
            p.save();
            p.translate(at);
            p.rotate(i * 37);
            p.fillRect(QRectF(-9, -4, 18, 8), confetti[i % 5]);
            p.restore();
            ++i;
        }
        Balloon(p, QPointF(95, 120), 48, confetti[0]);
        Balloon(p, QPointF(170, 70), 40, confetti[1]);
        Balloon(p, QPointF(kCardSide - 110, 115), 46, confetti[2]);
        Balloon(p, QPointF(kCardSide - 180, 62), 36, confetti[4]);
        break;
    }
    case CardDesign::Christmas: {
        p.fillRect(card, QColor(0x0F, 0x4D, 0x2A));
        for (const QPointF& at : BorderPoints(40, 25))
            Snowflake(p, at, 14);
        const QColor red(0xC6, 0x28, 0x28), gold(0xF2, 0xC1, 0x4E);
        for (int i = 0; i < 7; ++i) {
            const QPointF at(kCardSide * (i + 1) / 8.0, 34);
            p.setPen(Qt::NoPen);
            p.setBrush(i % 2 ? gold : red);
            p.drawEllipse(at, 20, 20);
        }
        Star(p, QPointF(kCardSide / 2.0, kCardSide - 36), 28, gold);
        Star(p, QPointF(60, kCardSide - 60), 22, gold);
        Star(p, QPointF(kCardSide - 60, kCardSide - 60), 22, gold);
        break;
    }
    case CardDesign::Love: {
        QLinearGradient g(0, 0, kCardSide, kCardSide);
        g.setColorAt(0, QColor(0xF7, 0xB7, 0xC8));
        g.setColorAt(1, QColor(0xE8, 0x7A, 0x9A));
        p.fillRect(card, g);
        int i = 0;
        for (const QPointF& at : BorderPoints(34, 14)) {
            Heart(p, at, 16 + (i % 3) * 8, i % 2 ? QColor(0xC2, 0x18, 0x5B) : QColor(255, 255, 255, 200));
            ++i;
        }
        break;
    }
    case CardDesign::Thoughts: {
        QLinearGradient g(0, 0, 0, kCardSide);
        g.setColorAt(0, QColor(0x1E, 0x3A, 0x5F));
        g.setColorAt(1, QColor(0x3F, 0x7C, 0xAC));
        p.fillRect(card, g);
        QRandomGenerator random(3);
        p.setPen(Qt::NoPen);
        for (const QPointF& at : BorderPoints(30, 3)) {
            p.setBrush(QColor(255, 255, 255, 30 + int(random.bounded(50))));
            const qreal r = 10 + random.bounded(26.0);
            p.drawEllipse(at, r, r);
        }
        break;
    }
    }
}

}  // namespace

QString CardToLine(const QString& to) { return QStringLiteral("Para %1").arg(to.trimmed()); }
QString CardFromLine(const QString& from) { return QStringLiteral("Com carinho, %1").arg(from.trimmed()); }

QString CardText(const CardWords& words) {
    QStringList parts;
    if (!words.To.trimmed().isEmpty())
        parts << CardToLine(words.To);
    parts << words.Message;
    if (!words.From.trimmed().isEmpty())
        parts << CardFromLine(words.From);
    return parts.join(u'\n');
}

namespace {

// The words laid out on the card, ready to draw.
struct Laid {
    int Pixels = 0;
    qreal Top = 0;
    QRectF Box;
    std::vector<std::unique_ptr<QTextLayout>> Layouts;
};

Laid Lay(const CardWords& words) {
    LoadCardFaces();
    std::vector<Block> blocks = Blocks(words);
    Laid laid;
    laid.Pixels = FittingFace(blocks);
    const Measure m = Arrange(blocks, laid.Pixels, &laid.Layouts);
    laid.Top = kCardMargin + (kTextHeight - m.Height) / 2;
    for (const auto& layout : laid.Layouts)
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // The glyphs as they stand, centred by the option on the line.
            QRectF r = line.naturalTextRect().translated(kCardMargin, laid.Top);
            if (r.width() > 0)
                laid.Box = laid.Box.isNull() ? r : laid.Box.united(r);
        }
    return laid;
}

// Room left between the words and the edge of the panel behind them on a
// photo, in card units.
constexpr qreal kPhotoPanelPadding = 44;

QRectF PanelAround(const QRectF& words) {
    const QRectF most(kPanelInset, kPanelInset, kCardSide - 2 * kPanelInset, kCardSide - 2 * kPanelInset);
    return words.adjusted(-kPhotoPanelPadding, -kPhotoPanelPadding, kPhotoPanelPadding, kPhotoPanelPadding)
        .intersected(most);
}

// Relative luminance, as the accessibility guidelines define it (the same
// rule the windows' texts keep).
double Luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

CardLayout LayOutCard(const CardWords& words) {
    const Laid laid = Lay(words);
    return {laid.Pixels, laid.Box};
}

QRectF PhotoPanel(const CardWords& words) { return PanelAround(Lay(words).Box); }

qreal PhotoPanelOpacity(CardDesign design) {
    // The panel's colour laid over black, the darkest a photo can be, as a
    // painter blends it (in 8 bits a channel); a little above the rule, for
    // the edges of the letters. Any lighter photo only raises the contrast:
    // the words are dark and the panel light in every design.
    const QColor panel = CardPanelColour(design);
    const QColor text = CardTextColour(design);
    qreal opacity = 0.8;  // the photo shows through no more than this, for the look
    for (; opacity < 1; opacity += 0.01) {
        const auto over = [&](int v) { return qRound(v * opacity); };
        if (Contrast(text, QColor(over(panel.red()), over(panel.green()), over(panel.blue()))) >= 4.8)
            break;
    }
    return std::min<qreal>(opacity, 1);
}

void PaintCard(QPainter& p, const QRectF& target, const CardWords& words, CardDesign design, const QImage& photo,
               CardPhotoCache* cache) {
    const Laid laid = Lay(words);
    p.save();
    p.translate(target.topLeft());
    p.scale(target.width() / kCardSide, target.height() / kCardSide);
    const QRectF card(0, 0, kCardSide, kCardSide);
    // On a page, nothing of the design strays past the card's edge.
    p.setClipRect(card, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Under a photo the design shows only where the photo is transparent.
    if (photo.isNull() || photo.hasAlphaChannel())
        DrawBackground(p, design);

    p.setPen(Qt::NoPen);
    if (photo.isNull()) {
        // The panel the words stand on: one colour, so that they read
        // whatever the design draws round it.
        const QRectF panel(kPanelInset, kPanelInset, kCardSide - 2 * kPanelInset, kCardSide - 2 * kPanelInset);
        p.setBrush(CardPanelColour(design));
        if (design != CardDesign::Plain)
            p.drawRoundedRect(panel, 36, 36);
    } else {
        // The photo over the design (which shows where the photo is
        // transparent), and a panel only round the words, so that the
        // photo is seen.
        QColor panelColour = CardPanelColour(design);
        panelColour.setAlphaF(float(PhotoPanelOpacity(design)));
        const QRectF panel = PanelAround(laid.Box);
        const auto drawPanel = [&](QPainter& on) {
            on.setPen(Qt::NoPen);
            on.setBrush(panelColour);
            on.drawRoundedRect(panel, 36, 36);
        };
        // A photo already at the card's size on this device (the preview
        // keeps one) is copied as it is, not scaled again at each drawing;
        // with a cache, an opaque one is kept with its panel laid on, which
        // only moves when the words' box does.
        const QRectF onDevice = p.transform().mapRect(card);
        if (!p.transform().isRotating() && photo.size() == onDevice.size().toSize()) {
            const QImage* shown = &photo;
            bool panelDrawn = false;
            if (cache && !photo.hasAlphaChannel()) {
                if (cache->Composed.isNull() || cache->PhotoKey != photo.cacheKey() || cache->Panel != panel ||
                    cache->Design != design) {
                    cache->Composed = photo.convertToFormat(QImage::Format_RGB32);
                    QPainter on(&cache->Composed);
                    on.setRenderHint(QPainter::Antialiasing);
                    on.scale(qreal(photo.width()) / kCardSide, qreal(photo.height()) / kCardSide);
                    drawPanel(on);
                    on.end();
                    cache->PhotoKey = photo.cacheKey();
                    cache->Panel = panel;
                    cache->Design = design;
                }
                shown = &cache->Composed;
                panelDrawn = true;
            }
            p.save();
            p.resetTransform();
            p.drawImage(onDevice.topLeft(), *shown);
            p.restore();
            if (!panelDrawn)
                drawPanel(p);
        } else {
            p.drawImage(card, photo);
            drawPanel(p);
        }
    }

    p.setPen(CardTextColour(design));
    for (const auto& layout : laid.Layouts)
        layout->draw(&p, QPointF(kCardMargin, laid.Top));
    p.restore();
}

QImage DrawCard(const CardWords& words, CardDesign design, const QImage& photo) {
    QImage image(kCardSide, kCardSide, QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    QPainter p(&image);
    PaintCard(p, QRectF(0, 0, kCardSide, kCardSide), words, design, photo, nullptr);
    p.end();
    return image;
}

bool LoadCardFaces() {
    static const bool loaded = [] {
        InitCardFaces();
        bool all = true;
        for (const char* file : {":/velumar/fonts/Comfortaa-Regular.ttf", ":/velumar/fonts/Comfortaa-Bold.ttf"})
            all = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 && all;
        return all;
    }();
    return loaded;
}

QString CardFaceFamily() {
    return LoadCardFaces() ? QStringLiteral("Comfortaa") : QStringLiteral("DejaVu Sans");
}

QList<CardDesign> CardDesigns() {
    return {CardDesign::Plain, CardDesign::Birthday, CardDesign::Christmas, CardDesign::Love, CardDesign::Thoughts};
}

QString CardDesignName(CardDesign design) {
    switch (design) {
    case CardDesign::Plain:
        return QStringLiteral("Simples");
    case CardDesign::Birthday:
        return QStringLiteral("Aniversário e festa");
    case CardDesign::Christmas:
        return QStringLiteral("Natal e Ano Novo");
    case CardDesign::Love:
        return QStringLiteral("Amor e casamento");
    case CardDesign::Thoughts:
        return QStringLiteral("Pensamentos");
    }
    return {};
}

CardDesign DesignForCategory(const QString& path) {
    const QString group = path.section(QStringLiteral(" \\ "), 0, 0).trimmed();
    const QString leaf = path.section(QStringLiteral(" \\ "), -1).trimmed();
    const auto is = [](const QString& s, const char16_t* name) { return s == QString::fromUtf16(name); };
    if (is(leaf, u"Casamento") || is(leaf, u"Amor") || is(leaf, u"Coração") || is(group, u"Namoro"))
        return CardDesign::Love;
    if (is(group, u"Aniversário") || is(group, u"Felicitações") || is(group, u"Formatura") || is(group, u"Novo Bebê"))
        return CardDesign::Birthday;
    if (is(group, u"Natal") || is(group, u"Ano Novo"))
        return CardDesign::Christmas;
    if (is(group, u"Pensamentos"))
        return CardDesign::Thoughts;
    return CardDesign::Plain;
}

QColor CardTextColour(CardDesign design) {
    switch (design) {
    case CardDesign::Plain:
        return QColor(0x2B, 0x24, 0x1C);
    case CardDesign::Birthday:
        return QColor(0x7A, 0x2E, 0x00);
    case CardDesign::Christmas:
        return QColor(0x8B, 0x12, 0x12);
    case CardDesign::Love:
        return QColor(0x86, 0x10, 0x3A);
    case CardDesign::Thoughts:
        return QColor(0x1A, 0x33, 0x55);
    }
    return Qt::black;
}

QColor CardPanelColour(CardDesign design) {
    switch (design) {
    case CardDesign::Plain:
        return QColor(0xF4, 0xEF, 0xE6);
    case CardDesign::Birthday:
        return QColor(0xFF, 0xFA, 0xEB);
    case CardDesign::Christmas:
        return QColor(0xFF, 0xF8, 0xEC);
    case CardDesign::Love:
        return QColor(0xFF, 0xF4, 0xF7);
    case CardDesign::Thoughts:
        return QColor(0xF1, 0xF5, 0xFA);
    }
    return Qt::white;
}

}  // namespace pictures
