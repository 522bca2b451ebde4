// Velumar: start-up. Reads no command line and no settings.
#include "core/message_file.h"
#include "forms/startup.h"
#include "platform/application.h"
#include "platform/paint_probe.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

static const char kNoDisplay[] =
    "velumar: no display could be opened; start it from a desktop session.\n";

// While the application object connects to the display, a failure there is
// a fatal message from Qt followed by an abort; turn it into one clear line.
static void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtFatalMsg) {
        if (std::getenv("VELUMAR_DEBUG"))
            std::fprintf(stderr, "%s\n", qPrintable(msg));
        std::fputs(kNoDisplay, stderr);
        _exit(1);
    }
    // Anything else said while connecting (such as which display failed)
    // would only precede the line above; keep it to the one line.
    (void)msg;
}

static bool DisplayAvailable() {
#if defined(Q_OS_LINUX)
    // Without a display Qt would abort with a long complaint; say it plainly.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
#else
    return true;
#endif
}

int main(int argc, char** argv) {
    velumar::core::PrepareProcessForFileLimits();
    if (!DisplayAvailable()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
    platform::TApplication app(argc, argv);
    qInstallMessageHandler(previous);
    startup::ConfigureApplication();
    // For the start-up benchmark only: report the first paint, then end.
    // Installed before the windows exist, so the first paint is seen.
    if (std::getenv("VELUMAR_STARTUP_PROBE"))
        app.installEventFilter(new platform::PaintProbe([] { Application->Terminate(); }, &app));
    startup::CreateForms();
    const int code = app.Run();
    // The windows go before the application object, which goes by a normal
    // return from main (so that what was copied can outlive the program
    // where a clipboard manager runs).
    startup::DestroyForms();
    return code;
}
