#include "platform/topmost.h"

#include <QWidget>
#include <QWindow>

namespace platform {

void SetTopmost(QWidget* window, bool on) {
    // QWidget::setWindowFlags() would re-create and hide the window; the
    // native window's flags switch the layer live.
    window->winId();  // make sure the native window exists
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

bool IsTopmost(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle && handle->flags().testFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace platform
