// Velumar: start-up. Reads no command line and no settings.
#include "core/message_file.h"
#include "forms/startup.h"
#include "platform/application.h"
#include "platform/paint_probe.h"
#include "platform/session.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using platform::session::Verdict;

// Set while Qt connects, when it reports that it has no Wayland plugin.
static bool waylandPluginMissing = false;

// While the application object connects to the display, a failure there is
// a fatal message from Qt followed by an abort; turn it into one clear line
// that says what is missing.
static void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtFatalMsg) {
        if (std::getenv("VELUMAR_DEBUG"))
            std::fprintf(stderr, "%s\n", qPrintable(msg));
        std::fputs(platform::session::FailureLine(waylandPluginMissing ? Verdict::NoWaylandPlugin
                                                                       : Verdict::NoDisplay),
                   stderr);
        _exit(1);
    }
    if (msg.contains(QLatin1String("Could not find the Qt platform plugin \"wayland")))
        waylandPluginMissing = true;
    // Anything else said while connecting (such as which display failed)
    // would only precede the line above; keep it to the one line.
}

int main(int argc, char** argv) {
    velumar::core::PrepareProcessForFileLimits();
    // Which window system to use is settled before Qt connects to one.
    const Verdict verdict = platform::session::Prepare();
    if (verdict != Verdict::Start) {
        std::fputs(platform::session::FailureLine(verdict), stderr);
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
