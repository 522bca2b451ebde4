// A new mail in the user's own mail program, through the desktop: the
// program sends nothing itself.
#pragma once

#include <QString>
#include <QUrl>

namespace desktop {

// The mailto: address of a new mail with `body` as its text: no
// recipient, every character of the body but the unreserved ones
// percent-encoded as UTF-8, a line break as CR LF.
QUrl MailUrl(const QString& body);

// Hands MailUrl(body) to the desktop: false where no mail program is set
// up to take it.
bool OpenNewMail(const QString& body);

}  // namespace desktop
