/*
 * Stacks two auto-repeating buttons in one control and reports steps as UpClick and DownClick,
 * whether they come from the mouse or the arrow keys. The buttons never take the focus, so keys
 * reach the control itself, which also shows the focus frame.
 */
#include "platform/spin_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolButton>

namespace platform {

static QToolButton* MakeHalf(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);  // held down, the half repeats its click
    // In milliseconds: a half held for a second repeats first at 400, then about every 100 after
    // that.
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(100);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent), up_(MakeHalf(this)), down_(MakeHalf(this)) {
    setFocusPolicy(Qt::StrongFocus);
    up_->setAccessibleName(QStringLiteral("Anterior"));
    down_->setAccessibleName(QStringLiteral("Próxima"));
    connect(up_, &QToolButton::clicked, this, &TSpinButton::UpClick);
    connect(down_, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

void TSpinButton::SetUpGlyph(const QPixmap& glyph) {
    up_->setIcon(QIcon(glyph));
    // The device-independent size keeps a 32-pixel glyph with a pixel ratio of 2 at 16 units.
    up_->setIconSize(glyph.deviceIndependentSize().toSize());
}

void TSpinButton::SetDownGlyph(const QPixmap& glyph) {
    down_->setIcon(QIcon(glyph));
    down_->setIconSize(glyph.deviceIndependentSize().toSize());
}

void TSpinButton::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower half takes the odd pixel: a height of 25 splits into 12 and 13, leaving no gap.
    down_->setGeometry(0, half, width(), height() - half);
}

void TSpinButton::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up: emit UpClick(); break;
    case Qt::Key_Down: emit DownClick(); break;
    // Returns before accept(), so a key the base class ignores can still reach the parent.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void TSpinButton::paintEvent(QPaintEvent*) {
    // The halves cover the control; show the focus as a dotted frame on top.
    if (!hasFocus())
        return;
    QPainter p(this);
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    opt.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
}

}  // namespace platform
