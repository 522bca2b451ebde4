// One desktop notification with one action, for the reminder at login:
// the freedesktop.org notification service over D-Bus on Linux
// (notify_dbus.cpp), the notification area's message on Windows
// (notify_tray.cpp).
#pragma once

#include <QString>

#include <functional>

namespace desktop::notify {

// Posts the notification; `answered` is called once, later, from the
// event loop: true when the user took the action (`action`, "Escrever"),
// false when the notification was closed or went away. False at once
// (and `answered` never called) where no notification service answers.
bool Post(const QString& summary, const QString& body, const QString& action,
          const std::function<void(bool)>& answered);

}  // namespace desktop::notify
