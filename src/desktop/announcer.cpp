#include "desktop/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <utility>

// Qt 6.8 brings an event made for exactly this, QAccessibleAnnouncementEvent,
// which its bridges hand on as an announcement (AT-SPI's and UI Automation's
// alike): the two deliveries beside this file then become that one event.
static_assert(QT_VERSION < QT_VERSION_CHECK(6, 8, 0),
              "Qt 6.8 has QAccessibleAnnouncementEvent: announce with it in TAnnouncer::Deliver");

namespace desktop {
namespace {

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(TAnnouncer* a) : QAccessibleWidget(a, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<TAnnouncer*>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("desktop::TAnnouncer") && object && object->isWidgetType())
        return new AnnouncerAccessible(static_cast<TAnnouncer*>(object));
    return nullptr;
}

}  // namespace

TAnnouncer::TAnnouncer(QWidget* window) : QWidget(window) {
    // The static makes the factory install once, however many announcers are built.
    static const bool registered = [] {
        QAccessible::installFactory(AnnouncerFactory);
        return true;
    }();
    (void)registered;
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void TAnnouncer::Say(const QString& text) {
    text_ = text;
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { Deliver(); });
}

TSettledLine::TSettledLine(QWidget* window, std::function<QString()> line, std::function<void(const QString&)> say)
    : QObject(window), window_(window), line_(std::move(line)), say_(std::move(say)) {
    window->installEventFilter(this);
}

void TSettledLine::SayWhenSettled() {
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        timer_->setInterval(SettleMs);
        connect(timer_, &QTimer::timeout, this, [this] {
            if (window_->isVisible())
                say_(line_());
        });
    }
    timer_->start();
}

bool TSettledLine::ReadAnew(const QWidget* field) const {
    const QWidget* focused = window_->focusWidget();
    return (leftForBox_ || backFromBox_) && focused && (focused == field || field->isAncestorOf(focused));
}

bool TSettledLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::ActivationChange)
        ActivationChanged();
    return false;
}

// Coming back from another window, a reader hears the field with the
// keyboard; the window's line is said after it.
void TSettledLine::ActivationChanged() {
    if (!window_->isActiveWindow()) {
        leftForBox_ = QApplication::activeModalWidget() != nullptr;
        return;
    }
    const bool opened = std::exchange(justOpened_, false);
    if (std::exchange(leftForBox_, false)) {
        backFromBox_ = true;
        QTimer::singleShot(0, this, [this] { backFromBox_ = false; });
        return;
    }
    if (!opened && window_->isVisible())
        SayWhenSettled();
}

}  // namespace desktop
