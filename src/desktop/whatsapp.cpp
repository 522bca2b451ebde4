#include "desktop/whatsapp.h"

#include <QDesktopServices>

namespace desktop {

QUrl WhatsAppUrl(const QString& message) {
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // StrictMode keeps the encoding exactly as made: a "+" left bare would
    // arrive as a space, a "%" as the start of an escape.
    return QUrl::fromEncoded("https://wa.me/?text=" + QUrl::toPercentEncoding(text), QUrl::StrictMode);
}

bool OpenWhatsApp(const QString& message) { return QDesktopServices::openUrl(WhatsAppUrl(message)); }

}  // namespace desktop
