#include "controls/spin_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace controls {
namespace {

// A spin button to assistive technology: a plain widget's role would not
// tell a screen reader's user that the arrow keys step.
QAccessibleInterface* SpinFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("controls::TSpinButton") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::SpinBox);
    return nullptr;
}

}  // namespace

static QToolButton* MakeHalf(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);  // held down, the half repeats its click
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(100);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent), up_(MakeHalf(this)), down_(MakeHalf(this)) {
    static const bool registered = [] {
        QAccessible::installFactory(SpinFactory);
        return true;
    }();
    (void)registered;
    setFocusPolicy(Qt::StrongFocus);
    up_->setAccessibleName(QStringLiteral("Anterior"));
    down_->setAccessibleName(QStringLiteral("Próxima"));
    connect(up_, &QToolButton::clicked, this, &TSpinButton::UpClick);
    connect(down_, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

void TSpinButton::SetUpGlyph(const QPixmap& glyph) {
    up_->setIcon(QIcon(glyph));
    up_->setIconSize(glyph.deviceIndependentSize().toSize());
}

void TSpinButton::SetDownGlyph(const QPixmap& glyph) {
    down_->setIcon(QIcon(glyph));
    down_->setIconSize(glyph.deviceIndependentSize().toSize());
}

// The halves leave a thin margin free all round, where the focus frame is
// drawn: a keyboard user sees that Up and Down will step.
static constexpr int kFocusMargin = 2;

void TSpinButton::resizeEvent(QResizeEvent*) {
    const QRect inner = rect().adjusted(kFocusMargin, kFocusMargin, -kFocusMargin, -kFocusMargin);
    const int half = inner.height() / 2;
    up_->setGeometry(inner.x(), inner.y(), inner.width(), half);
    down_->setGeometry(inner.x(), inner.y() + half, inner.width(), inner.height() - half);
}

void TSpinButton::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    // The halves' pictures point left and right: those keys page too.
    case Qt::Key_Up:
    case Qt::Key_Left: emit UpClick(); break;
    case Qt::Key_Down:
    case Qt::Key_Right: emit DownClick(); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void TSpinButton::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    QPainter p(this);
    QPen pen(palette().color(QPalette::Highlight), 1, Qt::DotLine);
    p.setPen(pen);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace controls
