#include "forms/startup.h"

#include "core/store.h"
#include "desktop/fonts.h"
#include "desktop/session.h"
#include "desktop/translations.h"
#include "forms/main_window.h"
#include "forms/search_window.h"
#include "forms/about_box.h"
#include "forms/day_at_start.h"
#include "forms/message_file_window.h"
#include "framework/application.h"
#include "framework/form.h"
#include "framework/help_viewer.h"
#include "framework/message_box.h"
#include "pictures/pictures.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace startup {

void ConfigureApplication() {
    Application->Title = QStringLiteral("Velumar 2.5");
    Application->HelpFile = QStringLiteral("vl32demo.hlp");
    // What the application object asks for, it gets from here: our help
    // viewer, the plain notice of an error until the main window installs
    // its own handler, and the main window's question before the end.
    Application->OnHelp = &framework::HelpViewer::Show;
    Application->OnException = [](QObject*, std::exception_ptr) {
        framework::ShowMessage(QStringLiteral("Erro no aplicativo"));
    };
    Application->OnPendingWork = [] {
        const framework::TForm* main = framework::TForm::MainForm();
        return main && main->PendingWork();
    };
    Application->OnCloseQuery = [] {
        framework::TForm* main = framework::TForm::MainForm();
        if (!main)
            return true;
        // A question that fails on the way is reported, and the program
        // stays.
        bool mayEnd = false;
        framework::Guard(main, [&] { mayEnd = main->CloseQuery(); });
        return mayEnd;
    };
    Application->setApplicationName(QStringLiteral("velumar"));
    Application->setApplicationDisplayName(QString());
    Application->setDesktopFileName(QStringLiteral("velumar"));
    desktop::LoadQtTranslations();
    framework::SetBoxPictures([](unsigned icon, qreal dpr) {
        return icon == framework::MB_ICONERROR ? pictures::ErrorPicture(dpr) : pictures::QuestionPicture(dpr);
    });
    desktop::RegisterFontSubstitutes();
    // Menus, message boxes and anything else without a font of its own use
    // the windows' font too, rather than the desktop's default face.
    QApplication::setFont(desktop::SansSerif(13));
}

// Put the main window on the screen now, before the other windows are made
// and the data file is compacted: wait (at most half a second) for the
// window system to show it, then paint it at once. Input waits for the
// message loop.
namespace {

class ExposeWatch : public QObject {
public:
    explicit ExposeWatch(QEventLoop* loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            seen_ = true;
            loop_->quit();
        }
        return false;
    }
    bool Seen() const { return seen_; }

private:
    QEventLoop* loop_;
    bool seen_ = false;
};

void PaintNow(QWidget* window) {
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    bool painted = false;
    if (!handle->isExposed()) {
        QEventLoop loop;
        ExposeWatch watch(&loop);
        handle->installEventFilter(&watch);
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        handle->removeEventFilter(&watch);
        painted = watch.Seen();
    }
    // Exposing the window painted it; only a window the system showed
    // before it was watched is painted here.
    if (handle->isExposed() && !painted)
        window->repaint();
}

}  // namespace

void CreateForms(bool showMain, bool chooseDay) {
    // Every control of the main window draws in the window's bold face, but
    // its text area lays out its empty page once while it is made, in the
    // application's font: made under the window's own font, the first paint
    // loads one face instead of two. The other windows, menus and boxes
    // keep the regular face.
    const QFont regular = QApplication::font();
    QApplication::setFont(desktop::SansSerif(13, true));
    framework::CreateForm(FormPrincipal, showMain);
    QApplication::setFont(regular);
    if (showMain) {
        PaintNow(FormPrincipal);
        // The window system copies every size of the icon when it is set,
        // each drawn then: that waits for the message loop's first turn,
        // after the first paint.
        QTimer::singleShot(0, FormPrincipal, [] { FormPrincipal->setWindowIcon(pictures::AppIcon()); });
    }
    framework::CreateForm(CaixaSobre, false);
    framework::CreateForm(Localizar, false);
    framework::CreateForm(FormArq, false);
    // The main window and the search know nothing of each other: the one
    // asks for the search, the other reports its matches, and only here
    // are the two put in touch.
    QObject::connect(FormPrincipal, &TFormPrincipal::SearchAsked, Localizar, &TLocalizar::Show);
    QObject::connect(Localizar, &TLocalizar::Found, FormPrincipal, &TFormPrincipal::ShowFound);
    // People's days: the Datas window at its first use, today's line once
    // the message loop turns.
    day_at_start::Connect(FormPrincipal, chooseDay);
}

namespace {

using desktop::session::Verdict;

// Set while Qt connects, when it reports that it has no Wayland plugin.
bool waylandPluginMissing = false;

// While the application object connects to the display, a failure there is
// a fatal message from Qt followed by an abort; turn it into one clear line
// that says what is missing.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtFatalMsg) {
        if (std::getenv("VELUMAR_DEBUG"))
            std::fprintf(stderr, "%s\n", qPrintable(msg));
        std::fputs(desktop::session::FailureLine(waylandPluginMissing ? Verdict::NoWaylandPlugin : Verdict::NoDisplay),
                   stderr);
        std::_Exit(1);
    }
    if (msg.contains(QLatin1String("Could not find the Qt platform plugin \"wayland")))
        waylandPluginMissing = true;
    // Anything else said while connecting (such as which display failed)
    // would only precede the line above; keep it to the one line.
}

}  // namespace

int Run(int argc, char** argv, const std::function<void(framework::TApplication&)>& prepared) {
    return RunWith(argc, argv, [&](framework::TApplication& app) {
        if (prepared)
            prepared(app);
        startup::CreateForms();
        return app.Run();
    });
}

int RunWith(int argc, char** argv, const std::function<int(framework::TApplication&)>& body) {
    velumar::core::PrepareProcessForFileLimits();
    // Which window system to use is settled before Qt connects to one.
    const Verdict verdict = desktop::session::Prepare();
    if (verdict != Verdict::Start) {
        std::fputs(desktop::session::FailureLine(verdict), stderr);
        return 1;
    }
    QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
    framework::TApplication app(argc, argv);
    qInstallMessageHandler(previous);
    startup::ConfigureApplication();
    const int code = body(app);
    // The windows go before the application object, which goes by a normal
    // return from main (so that what was copied can outlive the program
    // where a clipboard manager runs).
    startup::DestroyForms();
    return code;
}

void DestroyForms() {
    delete FormArq;
    FormArq = nullptr;
    delete Localizar;
    Localizar = nullptr;
    delete CaixaSobre;
    CaixaSobre = nullptr;
    delete FormPrincipal;
    FormPrincipal = nullptr;
}

}  // namespace startup
