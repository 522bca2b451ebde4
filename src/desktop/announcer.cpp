#include "desktop/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>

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

}  // namespace desktop
