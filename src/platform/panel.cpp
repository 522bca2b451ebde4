#include "platform/panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace platform {

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setAccessibleName(QString());
}

void TPanel::SetCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    setAccessibleDescription(caption);
    update();
}

void TPanel::SetBevels(Bevel inner, Bevel outer, int borderWidth) {
    inner_ = inner;
    outer_ = outer;
    borderWidth_ = borderWidth;
    update();
}

QColor TPanel::Color() const { return palette().color(QPalette::Window); }
void TPanel::SetColor(const QColor& c) {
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
    held_ &= ~event->button();
    emit MouseUp(event->button());
    // A click is the left button released over the panel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    event->accept();
}

}  // namespace platform
