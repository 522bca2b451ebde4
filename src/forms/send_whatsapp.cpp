#include "forms/send_whatsapp.h"

#include "desktop/whatsapp.h"
#include "framework/message_box.h"

namespace send_whatsapp {

bool Send(QWidget* owner, const QString& message) {
    if (desktop::OpenWhatsApp(message))
        return true;
    framework::MessageBoxA(owner,
                           QStringLiteral("Não foi possível abrir o WhatsApp: nenhum navegador nem programa "
                                          "do WhatsApp está configurado neste computador.\n\nPara mandar a "
                                          "mensagem, copie-a e cole-a na conversa."),
                           QStringLiteral("Enviar pelo WhatsApp"),
                           framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK);
    return false;
}

}  // namespace send_whatsapp
