// The application object: title, help file, the exception event, and the
// requests to terminate and minimise. One instance, reached as Application.
//
// It knows no window and no box of ours: what it asks of them (the help
// viewer, the notice of an error, the main window's question before the
// program ends) start-up hands in as the events below.
#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

namespace framework {

namespace testing {
// The program goes on as though termination had never been asked for, so
// a test that asks for it leaves no trace in the next.
void ForgetTermination();
}  // namespace testing

// The desktop session is ending (log-out, shut-down) and asks the program
// first: what the session manager lets the program do about it.
class SessionEnd {
public:
    virtual ~SessionEnd() = default;
    // Ask the session manager for leave to put a question to the user;
    // false when it gives none.
    virtual bool AllowsInteraction() = 0;
    // The question is settled: the session may go on ending.
    virtual void Release() = 0;
    // The user stays: the session should not end.
    virtual void Cancel() = 0;
};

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
    // Shows topic `context` of a help file (HelpContext's work).
    std::function<void(const QString& helpFile, int context)> OnHelp;
    // The main window's say before the program ends: whether ending now
    // would lose something of the user's, and whether the program may end
    // now (the question to the user, which may keep it running). Unset,
    // nothing is pending and the program may end.
    std::function<bool()> OnPendingWork;
    std::function<bool()> OnCloseQuery;

    // Route an escaped exception to OnException (without one, to the error
    // output). Never throws.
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

    // Show help topic `context` of HelpFile (through OnHelp).
    void HelpContext(int context);

    // Run the message loop until Terminate(); returns the exit code.
    int Run();

    // Last net: an exception that got past a guard never crosses Qt's frames.
    bool notify(QObject* receiver, QEvent* event) override;

    // The session is ending: with something the user would lose, and leave
    // from the session manager to ask, the main window's question decides
    // whether the session may end. Nothing is written unasked.
    void EndSession(SessionEnd& session);

protected:
    // The system's request to end (the session's end after its question,
    // say) ends the program; one that came unasked asks the main window.
    bool event(QEvent* event) override;

signals:
    void terminateRequested();

private:
    friend void testing::ForgetTermination();
    bool terminated_ = false;
    // The session's question was settled in favour of ending.
    bool sessionEndAgreed_ = false;
    QList<QPointer<QWidget>> minimized_;
};

}  // namespace framework

extern framework::TApplication* Application;
