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

#include <functional>

class QTimer;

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

// What a reader hears of a window that comes up or comes back, besides the
// field with the keyboard, which every reader reads then: a line of the
// window's own (the record on show, say), said once the reader has taken in
// the burst of changes before it. A line that comes in the middle of them is
// one that a busy reader drops.
//
// It also keeps the book of the window's boxes: while the window has lost
// the keyboard to a box of its own (a question, a notice), and right after
// it comes back from one, the step that asked is still saying what it did,
// and a reader reads the field with the keyboard anew; that field is not to
// be said again, and nor is the window's line.
class TSettledLine : public QObject {
    Q_OBJECT
public:
    // `line` is asked for when the time comes, so it says what is on show
    // then. `say` hands it to the window's announcer.
    TSettledLine(QWidget* window, std::function<QString()> line, std::function<void(const QString&)> say);

    // How long a reader is given to take in a window coming up, in ms.
    static constexpr int SettleMs = 600;

    // Say the line once the reader has settled; asked again before then,
    // it is said once, after the last ask.
    void SayWhenSettled();
    // The window is about to be shown from hidden: coming up, it is said
    // by its title and the field with the keyboard only.
    void Opening() { justOpened_ = true; }
    // Whether a reader reads `field` anew now: the window lost the keyboard
    // to a box of its own, or has just come back from one, and the
    // keyboard is in `field`.
    bool ReadAnew(const QWidget* field) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ActivationChanged();

    QWidget* window_;
    std::function<QString()> line_;
    std::function<void(const QString&)> say_;
    QTimer* timer_ = nullptr;
    bool leftForBox_ = false;
    bool backFromBox_ = false;
    bool justOpened_ = false;
};

}  // namespace desktop
