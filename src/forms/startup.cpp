#include "forms/startup.h"

#include "forms/Mensage1.h"
#include "forms/Mensage4.h"
#include "forms/Sobre.h"
#include "forms/mensarq.h"
#include "platform/application.h"
#include "platform/fonts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>

namespace startup {

void ConfigureApplication() {
    Application->Title = QStringLiteral("Velumar 2.5");
    Application->HelpFile = QStringLiteral("vl32demo.hlp");
    Application->setApplicationName(QStringLiteral("velumar"));
    Application->setApplicationDisplayName(QString());
    Application->setDesktopFileName(QStringLiteral("velumar"));
    platform::RegisterFontSubstitutes();
}

// Put the main window on the screen now, before the other windows are made
// and the data file is compacted: wait (briefly) for the window system to
// map it, then paint it at once. Input waits for the message loop.
static void PaintNow(QWidget* window) {
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    QElapsedTimer waited;
    waited.start();
    while (!handle->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 20);
    if (handle->isExposed())
        window->repaint();
}

void CreateForms(bool showMain) {
    platform::CreateForm(FormPrincipal, showMain);
    if (showMain)
        PaintNow(FormPrincipal);
    platform::CreateForm(CaixaSobre, false);
    platform::CreateForm(Localizar, false);
    platform::CreateForm(FormArq, false);
}

}  // namespace startup
