// The base of our four windows: a top-level widget with a creation handler,
// a show handler, non-modal Show() that brings the window to the front,
// and Close() that ends the program for the main window and hides any other.
#pragma once

#include <QAccessible>
#include <QWidget>

#include <memory>

class QPushButton;

#include "framework/guard.h"

namespace desktop {
class TAnnouncer;
}

namespace framework {

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Make the window visible and bring it to the front. A window that is
    // already visible is only brought to the front.
    void Show();
    // The main window asks the application to terminate; others hide.
    void Close();

    // Creation handler, run once by CreateForm(), guarded.
    virtual void FormCreate() {}
    // Runs each time the window goes from hidden to visible, guarded.
    virtual void FormShow() {}
    // Whether the program may end now, asked of the main window before it
    // closes (by any road) and when the desktop session ends. A window with
    // something the user would lose puts the question here; false keeps the
    // program running.
    virtual bool CloseQuery() { return true; }
    // Whether ending now would lose something of the user's (CloseQuery
    // would ask).
    virtual bool PendingWork() const { return false; }
    // Runs at the start of every Show(), before the window is visible: a
    // window that makes its controls only when it is first needed makes
    // them here.
    virtual void BeforeShow() {}

    bool IsMainForm() const;
    static TForm* MainForm();

    // Say `text` through assistive technology once the current step is
    // over, without moving the focus (see desktop/announcer.h).
    void Announce(const QString& text);
    // The line said last, empty before the first.
    QString Announced() const;

    // The window's own keys, its actions' shortcuts, win over those of the
    // control with the focus (a text box claims Ctrl+C, Ctrl+A and more for
    // itself, and a window action would never fire). Watches `root` and
    // every widget in it as they are now; also tells LastInputByKey().
    void KeysToWindow(QWidget* root);
    // Whether the last key or mouse button that a watched widget saw was a
    // key: a menu opened by a key shows its first item at once, so that a
    // reader reads it.
    bool LastInputByKey() const { return lastInputByKey_; }

    // What the window is to assistive technology: the main window and a
    // window with a status line of its own are frames (a screen reader
    // looks for the status line and the title in a frame), the others
    // dialogs.
    QAccessible::Role WindowRole() const;

    // The main window's own window: it stays in front of the main window
    // (transient for it on X11 and Wayland, owned by it on Windows) and has
    // no taskbar button of its own. Not modal, and still a window of its
    // own: its frame, its flags and its focus stay as they are.
    void BelongToMainWindow();

    // Where the program may place a window of its own: the available area
    // (without panels and docks) of the screen the main window is on.
    static QRect ScreenArea();

    // The frame the window manager puts round this window: its own once it
    // is on the screen, before that the main window's (the window manager
    // gives our windows the same frame), else none.
    QMargins FrameMargins() const;

protected:
    // Dialog frame with the close box only, and a fixed client size. The
    // main window passes `mainWindow`: it stays an ordinary window for the
    // window system, so that it has the program's taskbar button.
    void SetDialogFrame(int clientWidth, int clientHeight, bool mainWindow = false);
    // Centre on the screen at the first showing only (later showings keep
    // wherever the user left the window).
    void SetScreenCenter(bool on) { screenCenter_ = on; }
    // A secondary window with a status line of its own: a frame.
    void SetFrameRole(bool on) { frameRole_ = on; }

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool screenCenter_ = false;
    bool shownOnce_ = false;
    bool frameRole_ = false;
    bool lastInputByKey_ = false;
    QObject* keysToWindow_ = nullptr;
    desktop::TAnnouncer* announcer_ = nullptr;
    friend class WindowKeys;

    template <class T>
    friend void CreateForm(T*& reference, bool visible);
    static TForm* mainForm_;
};

// Place a window that is about to be shown at `topLeft` (its frame's
// corner), moved as little as needed to lie wholly inside `area` with its
// `frame`; a window that may change its size is made smaller where it
// would not fit.
void PlaceInside(QWidget* window, QPoint topLeft, const QRect& area, const QMargins& frame);
// The same, centred on `area`, frame included (nothing where `area` is empty).
void CentreInside(QWidget* window, const QRect& area, const QMargins& frame);

// Make a top-level window visible (restoring it when minimised) and bring it
// to the front with the keyboard focus.
void BringToFront(QWidget* window);

// Enter (or the keypad's Enter) on the focused push button presses it, as
// Space does, and never reaches a default button. A held key presses once.
void PressOnEnter(QPushButton* button);

// The layout of a window that makes its controls at its first showing
// (BeforeShow): made the first time, and false every later time. The
// window's name and fixed size stand as its constructor set them (a
// layout names only a window without a name, and resizes within its
// fixed size).
template <class Layout, class Window>
bool MakeLayoutOnce(std::unique_ptr<Layout>& ui, Window* window) {
    if (ui)
        return false;
    ui = std::make_unique<Layout>();
    ui->setupUi(window);
    return true;
}

// Create a window the way start-up does: construct it, run its creation
// handler inside a guard (an escape is reported and start-up goes on, the
// window exists all the same), then show it when its layout says visible.
// The first window created becomes the application's main window.
template <class T>
void CreateForm(T*& reference, bool visible) {
    reference = new T();
    if (!TForm::mainForm_)
        TForm::mainForm_ = reference;
    else
        reference->BelongToMainWindow();
    Guard(reference, [&] { reference->FormCreate(); });
    if (visible)
        reference->Show();
}

}  // namespace framework
