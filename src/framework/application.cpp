#include "framework/application.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <cstdio>
#include <utility>

framework::TApplication* Application = nullptr;

namespace framework {

namespace {

#if QT_CONFIG(sessionmanager)
class QtSessionEnd : public SessionEnd {
public:
    explicit QtSessionEnd(QSessionManager& manager) : manager_(manager) {}
    bool AllowsInteraction() override { return manager_.allowsInteraction(); }
    void Release() override { manager_.release(); }
    void Cancel() override { manager_.cancel(); }

private:
    QSessionManager& manager_;
};
#endif

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    // Closing a secondary window only hides it; the loop ends on Terminate().
    setQuitOnLastWindowClosed(false);
#if QT_CONFIG(sessionmanager)
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        QtSessionEnd session(manager);
        EndSession(session);
    }, Qt::DirectConnection);
#endif
}

TApplication::~TApplication() {
    if (Application == this)
        Application = nullptr;
}

void TApplication::HandleException(QObject* sender, std::exception_ptr error) noexcept {
    try {
        if (OnException)
            OnException(sender, error);
        else
            std::fputs("velumar: erro no aplicativo\n", stderr);
    } catch (...) {
        // The handler itself failed; there is nothing left to report to.
    }
}

void testing::ForgetTermination() {
    if (Application)
        Application->terminated_ = false;
}

void TApplication::Terminate() {
    if (terminated_)
        return;
    terminated_ = true;
    emit terminateRequested();
    // quit() only works inside a running loop; Run() checks the flag too.
    QMetaObject::invokeMethod(this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::Minimize() {
    // Every window of the program that is on the screen goes down with the
    // main one (window types are values, not bits: Qt::Dialog shares a bit
    // with Qt::Popup).
    minimized_.clear();
    for (QWidget* w : topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && !w->isMinimized() && (type == Qt::Window || type == Qt::Dialog)) {
            minimized_.append(w);
            w->showMinimized();
        }
    }
}

void TApplication::RestoreMinimized() {
    const auto windows = std::exchange(minimized_, {});
    for (const QPointer<QWidget>& w : windows)
        if (w && w->isVisible() && w->isMinimized())
            w->showNormal();
}

void TApplication::HelpContext(int context) {
    if (OnHelp)
        OnHelp(HelpFile, context);
}

int TApplication::Run() {
    if (terminated_)
        return 0;
    return exec();
}

void TApplication::EndSession(SessionEnd& session) {
    sessionEndAgreed_ = false;
    bool mayEnd = true;
    // Leave to ask is asked for only when there is something to ask about:
    // the session manager may hold the whole log-out while it waits.
    if (!terminated_ && OnPendingWork && OnPendingWork() && session.AllowsInteraction()) {
        mayEnd = !OnCloseQuery || OnCloseQuery();
        if (mayEnd)
            session.Release();
        else
            session.Cancel();
    }
    sessionEndAgreed_ = mayEnd;
}

bool TApplication::event(QEvent* event) {
    if (event->type() != QEvent::Quit)
        return QApplication::event(event);
    // Qt would close every window here, and the main window would put its
    // question a second time, after the user had answered the session's.
    if (!sessionEndAgreed_ && !terminated_) {
        // A save that failed on the way keeps the program running.
        const bool mayEnd = !OnCloseQuery || OnCloseQuery();
        if (!mayEnd) {
            event->ignore();
            return true;
        }
    }
    Terminate();
    event->accept();
    return true;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Never open a modal box here, inside Qt's own frames: queue it.
        std::exception_ptr error = std::current_exception();
        QPointer<QObject> sender(receiver);
        QMetaObject::invokeMethod(
            this, [this, sender, error] { HandleException(sender.data(), error); },
            Qt::QueuedConnection);
        return false;
    }
}

}  // namespace framework
