// "Enviar pelo WhatsApp", the same from every window: the text goes to
// WhatsApp through the desktop, or a box says why it cannot.
#pragma once

#include <QString>
#include <QWidget>

namespace send_whatsapp {

// True when the desktop took the address; otherwise a box owned by
// `owner` has said so.
bool Send(QWidget* owner, const QString& message);

}  // namespace send_whatsapp
