// "Enviar por e-mail", the same from every window: the text goes to a new
// mail in the user's own mail program, or a box says why it cannot.
#pragma once

#include <QString>
#include <QWidget>

namespace send_mail {

// True when the desktop took the mail; otherwise a box owned by `owner`
// has said so.
bool Send(QWidget* owner, const QString& body);

}  // namespace send_mail
