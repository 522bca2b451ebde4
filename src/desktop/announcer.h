// Says a line through assistive technology without moving the focus: the
// result of a step that shows its result somewhere other than the focused
// control (a search match in the main window, a record of the message
// file under a button that keeps the focus).
//
// The toolkit has no call for this, and a change of a control's name or
// description reaches a screen reader without the new text. On AT-SPI
// what every reader presents, wherever the focus is, is a notification
// that comes into view; so the line is held by a notification that never
// shows on the screen and is reported as shown each time it says
// something (announcer_atspi.cpp). On Windows the active window raises a
// UI Automation notification with the line (announcer_uia.cpp).
#pragma once

#include <QString>
#include <QWidget>

namespace desktop {

class TAnnouncer : public QWidget {
    Q_OBJECT
public:
    explicit TAnnouncer(QWidget* window);

    // Say `text` once the current step is over, after whatever focus move
    // the step makes (a reader's report of the new focus would cut the
    // line short). Several lines in one step: the last one is said.
    void Say(const QString& text);
    // The line said last (or about to be said).
    QString Text() const { return text_; }

private:
    // Hands the line to the platform's bridge: one file for each system.
    void Deliver();
    QString text_;
    bool pending_ = false;
};

}  // namespace desktop
