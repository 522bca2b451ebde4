#include "framework/form.h"

#include "desktop/announcer.h"
#include "desktop/session.h"
#include "desktop/topmost.h"
#include "framework/application.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace framework {

TForm* TForm::mainForm_ = nullptr;

namespace {

// A window of ours as assistive technology sees it: a frame or a dialog
// with the window's title as its name (a plain widget's role would hide
// both from a screen reader's "read title" and "read status bar").
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}
    QAccessible::Role role() const override { return static_cast<TForm*>(widget())->WindowRole(); }
};

QAccessibleInterface* FormFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("framework::TForm") && object && object->isWidgetType())
        return new FormAccessible(static_cast<TForm*>(object));
    return nullptr;
}

}  // namespace

// Sees the keys and buttons of the widgets a window hands it, before they
// do: the window's own shortcuts are left to the window, and the window
// learns whether the user last used a key or the mouse.
class WindowKeys : public QObject {
public:
    explicit WindowKeys(TForm* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            form_->lastInputByKey_ = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            form_->lastInputByKey_ = false;
            break;
        default:
            break;
        }
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        // Leaving the override unaccepted lets the window's action take it.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* a : form_->actions())
            if (!a->shortcut().isEmpty() && a->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        return false;
    }

private:
    TForm* form_;
};

void TForm::KeysToWindow(QWidget* root) {
    if (!keysToWindow_)
        keysToWindow_ = new WindowKeys(this);
    root->installEventFilter(keysToWindow_);
    for (QWidget* w : root->findChildren<QWidget*>())
        w->installEventFilter(keysToWindow_);
}

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    static const bool registered = [] {
        QAccessible::installFactory(FormFactory);
        return true;
    }();
    (void)registered;
}

QAccessible::Role TForm::WindowRole() const {
    return IsMainForm() || frameRole_ ? QAccessible::Window : QAccessible::Dialog;
}

void TForm::Announce(const QString& text) {
    if (!announcer_)
        announcer_ = new desktop::TAnnouncer(this);
    announcer_->Say(text);
}

QString TForm::Announced() const { return announcer_ ? announcer_->Text() : QString(); }

TForm::~TForm() {
    if (mainForm_ == this)
        mainForm_ = nullptr;
}

bool TForm::IsMainForm() const { return mainForm_ == this; }
TForm* TForm::MainForm() { return mainForm_; }

void TForm::BelongToMainWindow() {
    if (!mainForm_ || mainForm_ == this || parentWidget() == mainForm_)
        return;
    // A Qt parent with the window's own flags makes it the main window's
    // own window; windows take no font or palette from their parent.
    setParent(mainForm_, windowFlags());
}

void TForm::SetDialogFrame(int clientWidth, int clientHeight, bool mainWindow) {
    // Windows draws a window it may resize with a sizing border, whatever
    // its fixed size; the thin dialog border says it keeps its size (and
    // wine then tells the X window manager so, which draws no grip bar).
    setWindowFlags((mainWindow ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientWidth, clientHeight);
}

void TForm::Show() {
    Guard(this, [this] { BeforeShow(); });
    if (!shownOnce_ && screenCenter_) {
        // Centre the whole window, frame included; the first window of all,
        // with no frame known yet, centres its client area.
        CentreInside(this, ScreenArea(), FrameMargins());
    } else if (!shownOnce_) {
        // Placed by its creation handler: still wholly on the screen.
        PlaceInside(this, pos(), ScreenArea(), FrameMargins());
    }
    shownOnce_ = true;
    // While the main window stays on top of all others, a window of ours
    // that came up beneath it would be out of reach: it joins that layer.
    if (mainForm_ && mainForm_ != this)
        desktop::SetTopmost(this, desktop::IsTopmost(mainForm_));
    // Where the program cannot place its windows (Wayland), the compositor
    // puts a window tied to the main one over it, and keeps it in front.
    desktop::session::TieToMainWindow(this, mainForm_);
    desktop::session::KeepOwnSize(this);
    BringToFront(this);
}

QRect TForm::ScreenArea() {
    QScreen* screen = mainForm_ ? mainForm_->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void CentreInside(QWidget* window, const QRect& area, const QMargins& frame) {
    if (area.isEmpty())
        return;
    const int outerWidth = window->width() + frame.left() + frame.right();
    const int outerHeight = window->height() + frame.top() + frame.bottom();
    PlaceInside(window,
                QPoint(area.x() + (area.width() - outerWidth) / 2, area.y() + (area.height() - outerHeight) / 2),
                area, frame);
}

void PlaceInside(QWidget* window, QPoint topLeft, const QRect& area, const QMargins& frame) {
    if (area.isEmpty()) {
        window->move(topLeft);
        return;
    }
    // A frame is known in whole pixels of the layout; at a scale above 1 the
    // real one may be wider by a fraction of such a pixel on every side.
    const int slack = window->devicePixelRatioF() > 1.0 ? 2 : 0;
    const int frameWidth = frame.left() + frame.right() + slack;
    const int frameHeight = frame.top() + frame.bottom() + slack;
    if (window->minimumSize() != window->maximumSize()) {
        const QSize room(area.width() - frameWidth, area.height() - frameHeight);
        const QSize fits = window->size().boundedTo(room).expandedTo(window->minimumSize());
        if (fits != window->size())
            window->resize(fits);
    }
    const int outerWidth = window->width() + frameWidth;
    const int outerHeight = window->height() + frameHeight;
    // Too big for the area even so (a fixed size on a tiny screen): the
    // title bar, with its close box, stays on the screen.
    const int x = std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - outerWidth));
    const int y = std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - outerHeight));
    window->move(x, y);
}

static QMargins FrameOf(const QWidget* w) {
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QMargins TForm::FrameMargins() const {
    // A window's frame is known only once it is on the screen.
    if (isVisible() || testAttribute(Qt::WA_WState_Created)) {
        const QMargins own = FrameOf(this);
        if (!own.isNull())
            return own;
    }
    if (mainForm_ && mainForm_ != this && mainForm_->isVisible())
        return FrameOf(mainForm_);
    return {};
}

void BringToFront(QWidget* window) {
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

namespace {

class EnterPresses : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // A held key presses once: repeats would race through whatever the
        // button leads to (the search's matches and its end notice, say).
        if (!key->isAutoRepeat() && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            static_cast<QPushButton*>(watched)->click();
        return true;
    }
};

}  // namespace

void PressOnEnter(QPushButton* button) {
    button->setAutoDefault(false);
    button->setDefault(false);
    button->installEventFilter(new EnterPresses(button));
}

void TForm::Close() {
    if (IsMainForm()) {
        // Once the end was asked for (the data file cannot be made, say),
        // there is nothing left to ask.
        if (!(Application && Application->Terminated()) && !CloseQuery())
            return;
        if (Application)
            Application->Terminate();
        hide();
    } else {
        hide();
    }
}

void TForm::closeEvent(QCloseEvent* event) {
    // The close box does what Close() does; the window object stays.
    event->ignore();
    Guard(this, [this] { Close(); });
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        desktop::session::WindowStateChanged(this);
    // The program is minimised as a whole; when the main window comes back,
    // the windows that went down with it come back too.
    if (event->type() == QEvent::WindowStateChange && IsMainForm() && !isMinimized() && Application) {
        auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (change->oldState() & Qt::WindowMinimized)
            Application->RestoreMinimized();
    }
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Guard(this, [this] { FormShow(); });
}

}  // namespace framework
