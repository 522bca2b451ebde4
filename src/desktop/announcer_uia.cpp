// The line's road to a screen reader on Windows (UI Automation). Qt's
// bridge passes nothing on for a notification that is shown, nor for a
// name or description that changes; a value change whose value is a text
// it raises as a UI Automation notification with that text, which readers
// speak for the program in front wherever the focus is.
#include "desktop/announcer.h"

#include <QAccessible>
#include <QApplication>

namespace desktop {

void TAnnouncer::Deliver() {
    pending_ = false;
    if (text_.isEmpty() || !QAccessible::isActive())
        return;
    // Raised by the window the user is in, a real one on the screen: a
    // reader takes notifications from the window in front (a search match
    // shows in the main window while the search has the keyboard). Ours
    // when no window of the program is active.
    QWidget* source = QApplication::activeWindow();
    if (!source)
        source = window();
    QAccessibleValueChangeEvent said(source, text_);
    QAccessible::updateAccessibility(&said);
}

}  // namespace desktop
