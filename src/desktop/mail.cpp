#include "desktop/mail.h"

#include <QDesktopServices>

namespace desktop {

QUrl MailUrl(const QString& body) {
    QString text = body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    // Mail programs differ on "+" and on what they decode: leave them
    // nothing to guess.
    return QUrl::fromEncoded("mailto:?body=" + QUrl::toPercentEncoding(text), QUrl::StrictMode);
}

bool OpenNewMail(const QString& body) { return QDesktopServices::openUrl(MailUrl(body)); }

}  // namespace desktop
