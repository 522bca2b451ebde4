// The application object: title, help file, the exception event, and the
// requests to terminate and minimise. One instance, reached as Application.
#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

namespace platform {

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    QString Title;     // taskbar text and caption of the plain message dialog
    QString HelpFile;  // bare file name, looked up by the help viewer

    // The application-wide exception event. Sender is the control or window
    // whose processing raised the error.
    std::function<void(QObject* sender, std::exception_ptr error)> OnException;

    // Route an escaped exception to OnException (or a plain notice before
    // one is installed). Never throws.
    void HandleException(QObject* sender, std::exception_ptr error) noexcept;

    // Ask the message loop to end. A request made before Run() is kept:
    // Run() then returns before the user can work.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Minimise every window of the program that is on the screen;
    // RestoreMinimized() brings them back (the main window calls it when it
    // is restored).
    void Minimize();
    void RestoreMinimized();

    // Show help topic `context` of HelpFile in our help viewer.
    void HelpContext(int context);

    // Run the message loop until Terminate(); returns the exit code.
    int Run();

    // Last net: an exception that got past a guard never crosses Qt's frames.
    bool notify(QObject* receiver, QEvent* event) override;

signals:
    void terminateRequested();

private:
    friend void testing_ForgetTermination();
    bool terminated_ = false;
    QList<QPointer<QWidget>> minimized_;
};

// Tests only: the program goes on as though termination had never been
// asked for, so a test that asks for it leaves no trace in the next.
void testing_ForgetTermination();

}  // namespace platform

extern platform::TApplication* Application;
