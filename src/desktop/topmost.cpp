#include "desktop/topmost.h"

#include "desktop/session.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace desktop {

void SetTopmost(QWidget* window, bool on) {
    // Nothing to switch where the window system has no such layer.
    if (!session::CanKeepOnTop())
        return;
    // QWidget::setWindowFlags() would re-create and hide the window; the
    // native window's flags switch the layer live.
    window->winId();  // make sure the native window exists
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

void SetTopmostWithOwnWindows(QWidget* window, bool on) {
    SetTopmost(window, on);
    for (QWidget* own : window->findChildren<QWidget*>()) {
        const Qt::WindowType type = own->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            continue;
        // A window never shown has no native window yet; it takes the
        // main window's layer when it is shown.
        if (own->windowHandle())
            SetTopmost(own, on);
    }
}

bool IsTopmost(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle && handle->flags().testFlag(Qt::WindowStaysOnTopHint);
}

void OfferTopmost(QAction* item, QMenu* menu) {
    if (session::CanKeepOnTop())
        return;
    const QString why = QStringLiteral("O Wayland não permite manter a janela sempre visível.");
    item->setChecked(false);
    item->setEnabled(false);
    item->setToolTip(why);
    item->setStatusTip(why);
    // Menus show their items' tips only when asked to.
    if (menu)
        menu->setToolTipsVisible(true);
}

}  // namespace desktop
