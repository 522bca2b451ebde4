// AT-SPI: the accessibility bus switches Qt's bridge on (see
// tests/e2e/with_accessibility_bus.sh), and a reader speaks a notification
// that comes into view by its name.
#include "reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace velumar_test {

bool StartReader() {
    // The accessibility bus answers once the loop runs.
    QElapsedTimer waited;
    waited.start();
    while (!QAccessible::isActive() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return QAccessible::isActive();
}

std::optional<QString> SpokenLine(QAccessibleEvent* event) {
    QAccessibleInterface* a = event->accessibleInterface();
    if (event->type() != QAccessible::ObjectShow || !a || a->role() != QAccessible::Notification)
        return std::nullopt;
    return a->text(QAccessible::Name);
}

}  // namespace velumar_test
