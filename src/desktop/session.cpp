#include "desktop/session.h"

#include "desktop/local_socket.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace desktop::session {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Every entry of a plugin list such as "wayland;xcb" is one of the Wayland
// plugins ("wayland", "wayland-egl", ...), with or without arguments.
bool OnlyWayland(std::string_view list) {
    bool any = false;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        const std::string_view entry = list.substr(0, end);
        if (!entry.empty()) {
            if (entry.substr(0, 7) != "wayland")
                return false;
            any = true;
        }
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return any;
}

#if defined(Q_OS_LINUX)
// DISPLAY is "[host]:number[.screen]". A local display is tried on its
// socket; a display on another host (or a socket path, as some systems
// hand out) is taken on trust: Qt finds out soon enough, and falls back.
bool XReachable() {
    const std::string display = Env("DISPLAY");
    const std::size_t colon = display.rfind(':');
    if (display.empty() || colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return true;
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return LocalSocketAnswers("/tmp/.X11-unix/X" + number, true);
}

// The compositor Qt's Wayland plugin would connect to: WAYLAND_DISPLAY, or
// in a Wayland session without it the default socket, "wayland-0", both in
// XDG_RUNTIME_DIR unless given as a full path. A socket handed down by the
// parent (WAYLAND_SOCKET) is taken on trust.
bool WaylandReachable() {
    if (!Env("WAYLAND_SOCKET").empty())
        return true;
    std::string name = Env("WAYLAND_DISPLAY");
    if (name.empty()) {
        if (Env("XDG_SESSION_TYPE") != "wayland")
            return false;
        name = "wayland-0";
    }
    if (name.front() != '/') {
        const std::string runtime = Env("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        name = runtime + "/" + name;
    }
    return LocalSocketAnswers(name, false);
}

// Qt looks for platform plugins in its own plugin folder and in the
// folders the user adds.
bool WaylandPluginInstalled() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString& extra : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << extra + QStringLiteral("/platforms");
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty())
        folders << own;
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty())
            return true;
    return false;
}
#endif

}  // namespace

Choice Choose(const Surroundings& around) {
    if (!around.chosenPlatform.empty()) {
        // The user's choice stands; only say plainly when it cannot work.
        if (OnlyWayland(around.chosenPlatform) && !around.waylandPlugin)
            return {Verdict::NoWaylandPlugin, {}};
        return {Verdict::Start, {}};
    }
    if (around.xReachable)
        return {Verdict::Start, "xcb;wayland"};
    if (around.waylandReachable) {
        if (!around.waylandPlugin)
            return {Verdict::NoWaylandPlugin, {}};
        return {Verdict::Start, "wayland"};
    }
    return {Verdict::NoDisplay, {}};
}

Surroundings Look() {
    Surroundings around;
    around.chosenPlatform = Env("QT_QPA_PLATFORM");
#if defined(Q_OS_LINUX)
    around.xReachable = XReachable();
    around.waylandReachable = WaylandReachable();
    // Whether Qt has its Wayland plugin matters only to a choice of Wayland:
    // an X display that answers needs no look through Qt's plugin folders.
    if (!around.chosenPlatform.empty() || !around.xReachable)
        around.waylandPlugin = WaylandPluginInstalled();
#endif
    return around;
}

const char* FailureLine(Verdict verdict) {
    switch (verdict) {
    case Verdict::NoWaylandPlugin:
        return "velumar: falta o plugin Wayland do Qt; instale o pacote qt6-wayland (ou inicie o programa numa "
               "sessão X11).\n";
    case Verdict::NoDisplay:
    case Verdict::Start:
        break;
    }
    return "velumar: nenhuma tela gráfica pôde ser aberta; inicie o programa numa sessão de área de trabalho.\n";
}

Verdict Prepare() {
#if defined(Q_OS_LINUX)
    const Choice choice = Choose(Look());
    if (choice.verdict == Verdict::Start && !choice.platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
    return choice.verdict;
#else
    return Verdict::Start;
#endif
}

bool NativeWayland() {
    return qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool CanKeepOnTop() { return !NativeWayland(); }

void TieToMainWindow(QWidget* window, QWidget* main) {
    if (!window || !main || main == window || !NativeWayland())
        return;
    main->winId();   // make sure both native windows exist
    window->winId();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(main->windowHandle());
}

void KeepOwnSize(QWidget* window) {
    if (!NativeWayland() || window->property("velumarKeepsOwnSize").toBool())
        return;
    window->setProperty("velumarKeepsOwnSize", true);
    window->winId();
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    // The request leaves at once (the title bar's button sets the state on
    // the native window directly); the size the compositor then sends must
    // not be refused.
    QObject::connect(handle, &QWindow::windowStateChanged, window, [handle, window](Qt::WindowState state) {
        if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen)
            handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        else if (state == Qt::WindowNoState)
            handle->setMaximumSize(window->maximumSize());
    });
}

void WindowStateChanged(QWidget* window) {
    // The compositor has made the window maximised or full screen: ask it
    // back, once the state is applied (only then does Qt send the request).
    if (!NativeWayland() || !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QPointer<QWidget> guard(window);
    QMetaObject::invokeMethod(
        window,
        [guard] {
            if (guard)
                guard->setWindowState(guard->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        },
        Qt::QueuedConnection);
}

}  // namespace desktop::session
