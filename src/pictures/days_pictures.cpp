#include "pictures/days_pictures.h"

#include <QIconEngine>
#include <QPainter>

namespace pictures {
namespace {

// Sharp at whatever size the button asks for: drawn anew for each.
class CalendarEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, QIcon::Off));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        QPixmap pm = CalendarGlyph(mode != QIcon::Disabled, qreal(side) / 20);
        pm.setDevicePixelRatio(1.0);
        return pm;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(20, 20), QSize(40, 40)}; }
    QString key() const override { return QStringLiteral("velumar-calendar"); }
    QIconEngine* clone() const override { return new CalendarEngine(*this); }
    bool isNull() override { return false; }
};

}  // namespace

QPixmap CalendarGlyph(bool enabled, qreal dpr) {
    QPixmap pm(qRound(20 * dpr), qRound(20 * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge = enabled ? QColor(0x55, 0x5b, 0x66) : QColor(0xa0, 0xa0, 0xa0);
    const QColor top = enabled ? QColor(0xc6, 0x28, 0x28) : QColor(0xc8, 0xc8, 0xc8);
    const QColor ink = enabled ? QColor(0x30, 0x34, 0x3a) : QColor(0xa8, 0xa8, 0xa8);
    const QRectF leaf(2.5, 3.5, 15, 14);
    p.setPen(QPen(edge, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(leaf, 1.5, 1.5);
    // The red band across the top, inside the edge.
    p.setPen(Qt::NoPen);
    p.setBrush(top);
    p.drawRect(QRectF(3, 4, 14, 3.5));
    // The two rings the leaf hangs by.
    p.setPen(QPen(edge, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 1.8), QPointF(6.5, 5.2));
    p.drawLine(QPointF(13.5, 1.8), QPointF(13.5, 5.2));
    // A grid of days, one of them marked.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const QRectF day(4.5 + col * 3, 9 + row * 2.7, 1.8, 1.6);
            p.setBrush(row == 1 && col == 2 ? top : ink);
            p.drawRect(day);
        }
    return pm;
}

QIcon CalendarIcon() { return QIcon(new CalendarEngine); }

}  // namespace pictures
