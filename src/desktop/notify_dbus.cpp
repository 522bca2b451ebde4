#include "desktop/notify.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace desktop::notify {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kActionKey = QStringLiteral("escrever");
// The action a click on the notification itself takes, where the server
// shows no buttons (and dunst's "action" command).
const QString kDefaultKey = QStringLiteral("default");

// Hears the service's two signals about our notification, and nothing of
// anyone else's.
class Listener : public QObject {
    Q_OBJECT
public:
    Listener(std::function<void(bool)> answered) : answered_(std::move(answered)) {}
    quint32 id = 0;

public slots:
    void ActionInvoked(quint32 which, const QString& key) {
        if (which == id && (key == kActionKey || key == kDefaultKey))
            Answer(true);
    }
    void NotificationClosed(quint32 which, quint32) {
        if (which == id)
            Answer(false);
    }

private:
    void Answer(bool write) {
        if (done_)
            return;
        done_ = true;
        answered_(write);
        deleteLater();
    }
    std::function<void(bool)> answered_;
    bool done_ = false;
};

}  // namespace

bool Post(const QString& summary, const QString& body, const QString& action,
          const std::function<void(bool)>& answered) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto* listener = new Listener(answered);
    // Listening before posting: a service may answer at once.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), listener,
                SLOT(ActionInvoked(quint32, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), listener,
                SLOT(NotificationClosed(quint32, quint32)));
    QDBusInterface service(kService, kPath, kInterface, bus);
    // A service that reads markup in the body would take a name's "&" or
    // "<" for markup: there the text goes escaped, elsewhere as it is.
    const QDBusReply<QStringList> capabilities = service.call(QStringLiteral("GetCapabilities"));
    const bool markup = capabilities.isValid() && capabilities.value().contains(QStringLiteral("body-markup"));
    const QString shownBody = markup ? body.toHtmlEscaped() : body;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("velumar"));
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    // Expiry 0: it stays until the user answers it, as a reminder should.
    const QDBusReply<quint32> reply =
        service.call(QStringLiteral("Notify"), QStringLiteral("Velumar"), quint32(0), QStringLiteral("velumar"),
                     summary, shownBody, QStringList{kDefaultKey, action, kActionKey, action}, hints, qint32(0));
    if (!reply.isValid()) {
        delete listener;
        return false;
    }
    listener->id = reply.value();
    return true;
}

}  // namespace desktop::notify

#include "notify_dbus.moc"
