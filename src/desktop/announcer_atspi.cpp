// The line's road to a screen reader on AT-SPI (Linux): the hidden
// notification is reported as shown, and the reader reads its name.
#include "desktop/announcer.h"

#include <QAccessible>

namespace desktop {

void TAnnouncer::Deliver() {
    pending_ = false;
    if (text_.isEmpty() || !QAccessible::isActive())
        return;
    // "Shown": the reader reads the notification's name.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace desktop
