// UI Automation: Qt's bridge starts when a window is asked for its root
// (WM_GETOBJECT with UiaRootObjectId), as a reader asks; a value change
// whose value is a text it raises as a notification with that text. The
// element raising it must be the active window, on the screen, with a
// size: readers take notifications from the window in front only.
#include "reader.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <windows.h>

namespace velumar_test {

bool StartReader() {
    constexpr LPARAM kUiaRootObjectId = -25;
    QWidget window;
    window.resize(100, 100);
    window.show();
    QCoreApplication::processEvents();
    DWORD_PTR result = 0;
    SendMessageTimeoutW(reinterpret_cast<HWND>(window.winId()), WM_GETOBJECT, 0, kUiaRootObjectId, SMTO_ABORTIFHUNG,
                        5000, &result);
    return QAccessible::isActive();
}

std::optional<QString> SpokenLine(QAccessibleEvent* event) {
    if (event->type() != QAccessible::ValueChanged)
        return std::nullopt;
    const QVariant value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    auto* source = qobject_cast<QWidget*>(event->object());
    if (value.typeId() != QMetaType::QString || !source || source != QApplication::activeWindow() ||
        !source->isVisible() || source->size().isEmpty())
        return std::nullopt;
    return value.toString();
}

}  // namespace velumar_test
