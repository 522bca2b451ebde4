/*
 * Tries the desktop first and turns a refusal into an error box, so a caller that gets false need
 * not report it again.
 */
#include "forms/send_mail.h"

#include "desktop/mail.h"
#include "framework/message_box.h"

namespace send_mail {

bool Send(QWidget* owner, const QString& body) {
    if (desktop::OpenNewMail(body))
        return true;
    // OK is the one button, so the box's answer is dropped.
    framework::MessageBoxA(owner,
                           QStringLiteral("Não foi possível abrir um programa de e-mail: nenhum está configurado "
                                          "neste computador.\n\nPara mandar a mensagem, copie-a e cole-a no seu "
                                          "e-mail."),
                           QStringLiteral("Enviar por e-mail"),
                           framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK);
    return false;
}

}  // namespace send_mail
