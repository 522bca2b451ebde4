/*
 * Turns a message into a mailto link without a recipient and has the desktop open it; when that
 * fails, an error box tells the user to copy the text by hand.
 */
#include "platform/mail.h"

#include "platform/message_box.h"

#include <QDesktopServices>

namespace platform {

QUrl MailUrl(const QString& body) {
    QString text = body;
    // CR LF must collapse first, or its CR and LF would each become a line break. "a\r\nb" passes
    // through "a\nb" and ends as a%0D%0Ab.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    // Mail programs differ on "+" and on what they decode: leave them
    // nothing to guess.
    return QUrl::fromEncoded("mailto:?body=" + QUrl::toPercentEncoding(text), QUrl::StrictMode);
}

bool SendByMail(QWidget* owner, const QString& body) {
    if (QDesktopServices::openUrl(MailUrl(body)))
        return true;
    MessageBoxA(owner,
                QStringLiteral("Não foi possível abrir um programa de e-mail: nenhum está configurado neste "
                               "computador.\n\nPara mandar a mensagem, copie-a e cole-a no seu e-mail."),
                QStringLiteral("Enviar por e-mail"), MB_TASKMODAL | MB_ICONERROR | MB_OK);
    return false;
}

}  // namespace platform
