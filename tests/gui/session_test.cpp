// The window system the program runs on: the start-up choice as a table of
// surroundings, the probes of the display sockets, and (when started by the
// end-to-end check under weston, with VELUMAR_SESSION_EXPECT naming the
// plugin it should get) the real windows on XWayland and on native Wayland.
#include "gui_test.h"

#include "forms/main_window.h"
#include "forms/search_window.h"
#include "forms/about_box.h"
#include "forms/message_file_window.h"
#include "forms/startup.h"
#include "framework/application.h"
#include "framework/message_box.h"
#include "desktop/session.h"
#include "desktop/topmost.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using desktop::session::Choice;
using desktop::session::Surroundings;
using desktop::session::Verdict;

Q_DECLARE_METATYPE(Verdict)

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvScope {
public:
    ~EnvScope() {
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->had)
                qputenv(it->name.constData(), it->value);
            else
                qunsetenv(it->name.constData());
        }
    }
    void Set(const char* name, const QByteArray& value) {
        Save(name);
        qputenv(name, value);
    }
    void Unset(const char* name) {
        Save(name);
        qunsetenv(name);
    }

private:
    struct Saved { QByteArray name, value; bool had; };
    void Save(const char* name) { saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)}); }
    std::vector<Saved> saved_;
};

// A listening Unix socket, at a path or (with a leading '@') in the
// abstract namespace, as display servers open them.
class Listener {
public:
    explicit Listener(const QByteArray& name) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), name.size());
        if (name.startsWith('@'))
            address.sun_path[0] = '\0';
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 4) == 0;
    }
    ~Listener() { Close(); }
    // The socket file stays behind, as after a compositor that crashed.
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

QString Expected() { return qEnvironmentVariable("VELUMAR_SESSION_EXPECT"); }

}  // namespace

class SessionTest : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void failureLines();
    void waylandSocketProbe();
    void xDisplayProbe();
    void liveX11();
    void liveWayland();
};

void SessionTest::choice_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("x");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("platform");
    // Nothing chosen: X wherever it answers, Wayland where only it does.
    QTest::newRow("X11 session") << "" << true << false << true << Verdict::Start << "xcb;wayland";
    QTest::newRow("Wayland session with XWayland") << "" << true << true << true << Verdict::Start << "xcb;wayland";
    QTest::newRow("XWayland, no Wayland plugin") << "" << true << true << false << Verdict::Start << "xcb;wayland";
    QTest::newRow("Wayland only") << "" << false << true << true << Verdict::Start << "wayland";
    QTest::newRow("Wayland only, no plugin") << "" << false << true << false << Verdict::NoWaylandPlugin << "";
    QTest::newRow("no display at all") << "" << false << false << true << Verdict::NoDisplay << "";
    QTest::newRow("no display, no plugin") << "" << false << false << false << Verdict::NoDisplay << "";
    // The user's choice stands, unless it can only fail for want of the plugin.
    QTest::newRow("user: wayland") << "wayland" << true << true << true << Verdict::Start << "";
    QTest::newRow("user: wayland, no plugin") << "wayland" << true << true << false << Verdict::NoWaylandPlugin << "";
    QTest::newRow("user: two Wayland plugins, none installed")
        << "wayland-egl;wayland" << true << false << false << Verdict::NoWaylandPlugin << "";
    QTest::newRow("user: wayland then xcb, no plugin")
        << "wayland;xcb" << true << false << false << Verdict::Start << "";
    QTest::newRow("user: offscreen, no display") << "offscreen" << false << false << false << Verdict::Start << "";
}

void SessionTest::choice() {
    QFETCH(QString, chosen);
    QFETCH(bool, x);
    QFETCH(bool, wayland);
    QFETCH(bool, plugin);
    QFETCH(Verdict, verdict);
    QFETCH(QString, platform);
    Surroundings around;
    around.chosenPlatform = chosen.toStdString();
    around.xReachable = x;
    around.waylandReachable = wayland;
    around.waylandPlugin = plugin;
    const Choice got = desktop::session::Choose(around);
    QCOMPARE(got.verdict, verdict);
    QCOMPARE(QString::fromStdString(got.platform), platform);
}

void SessionTest::failureLines() {
    // One line each, and each names what is missing.
    const QString none = QString::fromUtf8(desktop::session::FailureLine(Verdict::NoDisplay));
    const QString plugin = QString::fromUtf8(desktop::session::FailureLine(Verdict::NoWaylandPlugin));
    for (const QString& line : {none, plugin}) {
        QVERIFY(line.startsWith(QLatin1String("velumar: ")));
        QCOMPARE(line.count(QLatin1Char('\n')), 1);
        QVERIFY(line.endsWith(QLatin1Char('\n')));
    }
    QVERIFY(none.contains(QStringLiteral("nenhuma tela gráfica")));
    QVERIFY(plugin.contains(QStringLiteral("plugin Wayland")));
    QVERIFY(plugin.contains(QLatin1String("qt6-wayland")));
}

void SessionTest::waylandSocketProbe() {
    QTemporaryDir runtime;
    EnvScope env;
    env.Set("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    env.Unset("WAYLAND_SOCKET");
    env.Unset("WAYLAND_DISPLAY");

    // A Wayland session with only the default socket counts, as it does for Qt.
    Listener compositor(runtime.filePath(QStringLiteral("wayland-0")).toLocal8Bit());
    QVERIFY(compositor.ok());
    env.Set("XDG_SESSION_TYPE", "wayland");
    QVERIFY(desktop::session::Look().waylandReachable);
    // Outside a Wayland session, nothing points Qt at that socket.
    env.Set("XDG_SESSION_TYPE", "x11");
    QVERIFY(!desktop::session::Look().waylandReachable);
    // A named socket, relative to the runtime folder or as a full path.
    env.Set("WAYLAND_DISPLAY", "wayland-0");
    QVERIFY(desktop::session::Look().waylandReachable);
    env.Set("WAYLAND_DISPLAY", runtime.filePath(QStringLiteral("wayland-0")).toLocal8Bit());
    QVERIFY(desktop::session::Look().waylandReachable);
    env.Set("WAYLAND_DISPLAY", "wayland-9");
    QVERIFY(!desktop::session::Look().waylandReachable);
    // The socket file of a compositor that is gone does not count.
    compositor.Close();
    env.Set("WAYLAND_DISPLAY", "wayland-0");
    QVERIFY(QFile::exists(runtime.filePath(QStringLiteral("wayland-0"))));
    QVERIFY(!desktop::session::Look().waylandReachable);
    // Without a runtime folder a relative name leads nowhere.
    env.Unset("XDG_RUNTIME_DIR");
    QVERIFY(!desktop::session::Look().waylandReachable);
}

void SessionTest::xDisplayProbe() {
    // A display number no server here uses, listened on in the abstract
    // namespace as X servers do.
    EnvScope env;
    const QByteArray number = QByteArray::number(40000 + ::getpid() % 20000);
    Listener server("@/tmp/.X11-unix/X" + number);
    QVERIFY(server.ok());
    env.Set("DISPLAY", ":" + number);
    QVERIFY(desktop::session::Look().xReachable);
    env.Set("DISPLAY", "unix:" + number + ".0");
    QVERIFY(desktop::session::Look().xReachable);
    server.Close();
    QVERIFY(!desktop::session::Look().xReachable);
    // A display on another host is left to Qt to try.
    env.Set("DISPLAY", "remote.example:10.0");
    QVERIFY(desktop::session::Look().xReachable);
    for (const char* nothing : {"", ":", ":x", "no-colon"}) {
        env.Set("DISPLAY", nothing);
        QVERIFY2(!desktop::session::Look().xReachable, nothing);
    }
}

void SessionTest::liveX11() {
    if (Expected() != QLatin1String("xcb"))
        QSKIP("runs under weston with XWayland, from the end-to-end check");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(desktop::session::CanKeepOnTop());
    // "Sempre Visivel" works as under any X11 window manager.
    QVERIFY(Controls(FormPrincipal).SempreVisivel1->isEnabled());
    Controls(FormPrincipal).SempreVisivel1->trigger();
    QVERIFY(desktop::IsTopmost(FormPrincipal));
    Localizar->Show();
    QVERIFY(desktop::IsTopmost(Localizar));
    Localizar->Close();
    Controls(FormPrincipal).SempreVisivel1->trigger();
    QVERIFY(!desktop::IsTopmost(FormPrincipal));
}

void SessionTest::liveWayland() {
    if (Expected() != QLatin1String("wayland"))
        QSKIP("runs under weston on native Wayland, from the end-to-end check");
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    QVERIFY(!desktop::session::CanKeepOnTop());
    // Shown disabled, with the reason, rather than ticking without effect.
    QVERIFY(!Controls(FormPrincipal).SempreVisivel1->isEnabled());
    QVERIFY(!Controls(FormPrincipal).SempreVisivel1->isChecked());
    QVERIFY(Controls(FormPrincipal).SempreVisivel1->toolTip().contains(QStringLiteral("Wayland")));
    QVERIFY(Controls(FormPrincipal).PopupMenu1->toolTipsVisible());
    // The secondary windows are the main window's transient children.
    QWindow* main = FormPrincipal->windowHandle();
    QVERIFY(main);
    for (framework::TForm* form : std::initializer_list<framework::TForm*>{Localizar, FormArq, CaixaSobre}) {
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->windowHandle()->transientParent(), main);
        form->Close();
    }
    // The title bar's maximise button sets the state on the native window;
    // the window goes back to its own size, and the program lives on.
    const QSize size = FormPrincipal->size();
    // The maximised state may be undone before a poll could see it: watch
    // for it as it passes.
    bool sawMaximized = false;
    const auto watch = QObject::connect(main, &QWindow::windowStateChanged, [&sawMaximized](Qt::WindowState state) {
        if (state == Qt::WindowMaximized)
            sawMaximized = true;
    });
    main->setWindowStates(Qt::WindowMaximized);
    QTRY_VERIFY_WITH_TIMEOUT(sawMaximized, 5000);
    QObject::disconnect(watch);
    QTRY_VERIFY_WITH_TIMEOUT(!(main->windowStates() & Qt::WindowMaximized), 5000);
    QTest::qWait(300);
    QCOMPARE(FormPrincipal->size(), size);
    QVERIFY(QTest::qWaitForWindowExposed(FormPrincipal));
}

int main(int argc, char** argv) {
    // Live: choose the plugin exactly as the program does; otherwise run
    // the window-free cases offscreen.
    if (Expected().isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (desktop::session::Prepare() != Verdict::Start)
        return 1;
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    framework::TApplication app(argc, argv);
    framework::testing::InstallSeam();
    startup::ConfigureApplication();
    startup::CreateForms(!Expected().isEmpty());
    SessionTest test;
    const int code = QTest::qExec(&test, argc, argv);
    startup::DestroyForms();
    return code;
}

#include "session_test.moc"
