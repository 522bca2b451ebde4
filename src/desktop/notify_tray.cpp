#include "desktop/notify.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>

namespace desktop::notify {

bool Post(const QString& summary, const QString& body, const QString& /*action*/,
          const std::function<void(bool)>& answered) {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    auto* icon = new QSystemTrayIcon(QApplication::windowIcon(), qApp);
    icon->setToolTip(summary);
    auto done = std::make_shared<bool>(false);
    auto answer = [icon, done, answered](bool write) {
        if (*done)
            return;
        *done = true;
        icon->hide();
        icon->deleteLater();
        answered(write);
    };
    // A click on the message, or on the icon it came from, opens the day.
    QObject::connect(icon, &QSystemTrayIcon::messageClicked, icon, [answer] { answer(true); });
    QObject::connect(icon, &QSystemTrayIcon::activated, icon, [answer](QSystemTrayIcon::ActivationReason) {
        answer(true);
    });
    icon->show();
    icon->showMessage(summary, body, QApplication::windowIcon(), 30000);
    // Windows says nothing when its message goes away unanswered: the
    // icon stays a while for a later click, then the run ends.
    QTimer::singleShot(10 * 60 * 1000, icon, [answer] { answer(false); });
    return true;
}

}  // namespace desktop::notify
