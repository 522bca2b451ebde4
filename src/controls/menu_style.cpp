#include "controls/menu_style.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include <algorithm>

namespace controls {
namespace {

class CheckMarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item || item->checkType != QStyleOptionMenuItem::NonExclusive) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The item as a plain one (the text keeps its place: the column for
        // checks and icons is there for every item), then the tick.
        QStyleOptionMenuItem plain(*item);
        plain.checkType = QStyleOptionMenuItem::NotCheckable;
        plain.checked = false;
        plain.state &= ~(State_On | State_Off);
        QProxyStyle::drawControl(element, &plain, painter, widget);
        if (item->checked)
            DrawTick(*item, painter);
    }

private:
    static void DrawTick(const QStyleOptionMenuItem& item, QPainter* painter) {
        // The column before the text, as wide as the row is high at least.
        const QRect& row = item.rect;
        const int column = std::max({row.height(), item.maxIconWidth, 20});
        QRect box(row.left() + 4, row.top(), column, row.height());
        box = QStyle::visualRect(item.direction, row, box);
        const qreal side = std::min(box.width(), box.height()) * 0.5;
        const QRectF mark(QPointF(box.center()) - QPointF(side / 2, side / 2), QSizeF(side, side));
        QPainterPath tick(QPointF(mark.left(), mark.top() + mark.height() * 0.55));
        tick.lineTo(mark.left() + mark.width() * 0.38, mark.bottom() - mark.height() * 0.05);
        tick.lineTo(mark.right(), mark.top() + mark.height() * 0.05);
        const bool selected = item.state & State_Selected;
        const bool enabled = item.state & State_Enabled;
        QColor colour = item.palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                           selected ? QPalette::HighlightedText : QPalette::Text);
        QPen pen(colour, 1.8);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
        painter->restore();
    }
};

}  // namespace

void UseCheckMarks(QMenu* menu) {
    // The proxy follows the application's style; the menu keeps it.
    auto* style = new CheckMarkStyle();
    style->setParent(menu);
    menu->setStyle(style);
}

namespace {

void ActivateFirst(QMenu* menu) {
    if (!menu->isVisible() || menu->activeAction())
        return;
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
            menu->setActiveAction(a);
            return;
        }
}

// Waits for the menu's first paint: a reader that hears of an item before
// its menu is on the screen cannot name it.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QMenu* menu) : QObject(menu), menu_(menu) { menu->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint || event->type() == QEvent::Hide) {
            menu_->removeEventFilter(this);
            if (event->type() == QEvent::Paint)
                QTimer::singleShot(0, menu_, [menu = menu_] { ActivateFirst(menu); });
            deleteLater();
        }
        return false;
    }

private:
    QMenu* menu_;
};

}  // namespace

void ActivateFirstItem(QMenu* menu) { new FirstPaint(menu); }

}  // namespace controls
