/*
 * Draws a framed caption box, reports mouse buttons as signals and lets assistive technology read
 * the caption. The setters store what paintEvent later reads and cause a repaint, so none of them
 * draws directly. The first panel built installs PanelFactory, through which Qt obtains a
 * PanelAccessible that asks its panel for the caption on demand, keeping no copy.
 */
#include "platform/panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace platform {
namespace {

// What assistive technology reads from a panel: its name, and its caption
// as the current text (the status line changes it at every step).
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(TPanel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        auto* panel = static_cast<TPanel*>(widget());
        switch (t) {
        case QAccessible::Name:
            // An explicit accessible name wins; without one the caption doubles as the name.
            return panel->accessibleName().isEmpty() ? panel->Caption() : panel->accessibleName();
        case QAccessible::Value:
        case QAccessible::Description:
            return panel->Caption();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

// Returning nullptr tells Qt that this factory does not serve the object, so the lookup goes on
// elsewhere.
QAccessibleInterface* PanelFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::TPanel") && object && object->isWidgetType())
        return new PanelAccessible(static_cast<TPanel*>(object));
    return nullptr;
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    // A function-level static is initialised once, so the factory is installed once however many
    // panels are built.
    static const bool registered = [] {
        QAccessible::installFactory(PanelFactory);
        return true;
    }();
    (void)registered;
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
}

void TPanel::SetCaption(const QString& caption) {
    // Setting the same caption again neither repaints nor announces a change to assistive
    // technology.
    if (caption_ == caption)
        return;
    caption_ = caption;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, caption);
        QAccessible::updateAccessibility(&changed);
    }
}

void TPanel::SetBevels(Bevel inner, Bevel outer, int borderWidth) {
    inner_ = inner;
    outer_ = outer;
    borderWidth_ = borderWidth;
    update();
}

QColor TPanel::Color() const { return palette().color(QPalette::Window); }
void TPanel::SetColor(const QColor& c) {
    // Changing one role in a copy keeps the palette's other colours; setPalette itself brings the
    // repaint.
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}
QColor TPanel::FontColor() const { return palette().color(QPalette::WindowText); }
void TPanel::SetFontColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

// Draws a one-pixel edge and shrinks `r` by a pixel on each side, so the caller's next step lands
// inside it; with None, `r` stays as it was. On a panel 100 wide with both bevels and a border of
// 2, the outer edge spans x 0 to 99 and the inner one 3 to 96.
static void DrawBevel(QPainter& p, QRect& r, Bevel bevel, const QPalette& pal) {
    if (bevel == Bevel::None)
        return;
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    const QColor topLeft = bevel == Bevel::Raised ? light : dark;
    const QColor bottomRight = bevel == Bevel::Raised ? dark : light;
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    // Drawn second, so the two corners shared with the top and left lines take this colour.
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    r.adjust(1, 1, -1, -1);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Window));
    DrawBevel(p, r, outer_, palette());
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    DrawBevel(p, r, inner_, palette());
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        // AlignTop is cleared because it would compete with the vertical centring added here.
        p.drawText(r.adjusted(2, 0, -2, 0), int(alignment_ | Qt::AlignVCenter) & ~Qt::AlignTop,
                   caption_);
    }
}

void TPanel::mousePressEvent(QMouseEvent* event) {
    held_ |= event->button();
    emit MouseDown(event->button());
    event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared before the signal, so a MouseUp handler already finds the button out of `held_`;
    // MouseUp also precedes Click.
    held_ &= ~event->button();
    emit MouseUp(event->button());
    // A click is the left button released over the panel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    event->accept();
}

}  // namespace platform
