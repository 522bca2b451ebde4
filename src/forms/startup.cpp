#include "forms/startup.h"

#include "forms/Mensage1.h"
#include "forms/Mensage4.h"
#include "forms/Sobre.h"
#include "forms/mensarq.h"
#include "forms/pictures.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/translations.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

namespace startup {

void ConfigureApplication() {
    Application->Title = QStringLiteral("Velumar 2.5");
    Application->HelpFile = QStringLiteral("vl32demo.hlp");
    Application->setApplicationName(QStringLiteral("velumar"));
    Application->setApplicationDisplayName(QString());
    Application->setDesktopFileName(QStringLiteral("velumar"));
    platform::LoadQtTranslations();
    platform::SetBoxPictures([](unsigned icon, qreal dpr) {
        return icon == platform::MB_ICONERROR ? pictures::ErrorPicture(dpr) : pictures::QuestionPicture(dpr);
    });
    platform::RegisterFontSubstitutes();
    // Menus, message boxes and anything else without a font of its own use
    // the windows' font too, rather than the desktop's default face.
    QApplication::setFont(platform::SansSerif(13));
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
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            loop_->quit();
        return false;
    }

private:
    QEventLoop* loop_;
};

void PaintNow(QWidget* window) {
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    if (!handle->isExposed()) {
        QEventLoop loop;
        ExposeWatch watch(&loop);
        handle->installEventFilter(&watch);
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        handle->removeEventFilter(&watch);
    }
    if (handle->isExposed())
        window->repaint();
}

}  // namespace

void CreateForms(bool showMain) {
    platform::CreateForm(FormPrincipal, showMain);
    if (showMain) {
        PaintNow(FormPrincipal);
        // The window system copies every size of the icon when it is set;
        // that can wait until the window is on the screen.
        FormPrincipal->setWindowIcon(pictures::AppIcon());
    }
    platform::CreateForm(CaixaSobre, false);
    platform::CreateForm(Localizar, false);
    platform::CreateForm(FormArq, false);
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
