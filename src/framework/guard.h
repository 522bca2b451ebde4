// Guarded dispatch: every event handler of ours runs inside Guard(), which
// hands whatever escapes to the application's exception event, so no
// exception ever crosses Qt's event loop.
#pragma once

#include "framework/application.h"

#include <QObject>
#include <utility>

namespace framework {

template <class F>
void Guard(QObject* sender, F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        if (Application)
            Application->HandleException(sender, std::current_exception());
    }
}

// connect() whose slot runs guarded, with the signal's sender as Sender.
template <class Sender, class Signal, class F>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QObject* context, F&& handler) {
    return QObject::connect(sender, signal, context,
                            [sender, h = std::forward<F>(handler)](auto&&... args) {
                                Guard(sender, [&] { h(std::forward<decltype(args)>(args)...); });
                            });
}

// A window's handler, guarded, for a signal whose arguments it does not
// need (a click, a menu line chosen): connect(a, &QAction::triggered, w,
// &TWindow::Handler) in one line.
template <class Sender, class Signal, class Window>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, Window* window, void (Window::*handler)()) {
    return QObject::connect(sender, signal, window, [sender, window, handler](auto&&...) {
        Guard(sender, [&] { (window->*handler)(); });
    });
}

}  // namespace framework
