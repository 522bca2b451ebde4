#include "platform/application.h"

#include "platform/help_viewer.h"
#include "platform/message_box.h"

#include <QMetaObject>
#include <QWidget>

#include <utility>

platform::TApplication* Application = nullptr;

namespace platform {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    // Closing a secondary window only hides it; the loop ends on Terminate().
    setQuitOnLastWindowClosed(false);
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
            ShowMessage(QStringLiteral("Erro no aplicativo"));
    } catch (...) {
        // The handler itself failed; there is nothing left to report to.
    }
}

void testing_ForgetTermination() {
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
    HelpViewer::Show(HelpFile, context);
}

int TApplication::Run() {
    if (terminated_)
        return 0;
    return exec();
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

}  // namespace platform
