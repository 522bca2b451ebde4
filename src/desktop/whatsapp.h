// A message handed to WhatsApp through the desktop: its click-to-chat
// address opens the WhatsApp program or WhatsApp Web, where the user picks
// the contact. The program sends nothing itself.
#pragma once

#include <QString>
#include <QUrl>

namespace desktop {

// https://wa.me/?text= and the message as UTF-8, every character but the
// unreserved ones percent-encoded (so that "&", "#", "+" and "%" stay
// text), a line break as LF.
QUrl WhatsAppUrl(const QString& message);

// Hands WhatsAppUrl(message) to the desktop: false where nothing takes it.
bool OpenWhatsApp(const QString& message);

}  // namespace desktop
