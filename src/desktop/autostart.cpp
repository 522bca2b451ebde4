#include "desktop/autostart.h"

namespace desktop::autostart {

QStringList Arguments(const Reminder& reminder) {
    QStringList args{QStringLiteral("--lembrete"), QStringLiteral("--pasta"), reminder.folder};
    if (!reminder.yearDays)
        args << QStringLiteral("--sem-datas-do-ano");
    return args;
}

namespace {
bool HasControl(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}
}  // namespace

QString DesktopExec(const QStringList& command) {
    QStringList quoted;
    for (const QString& arg : command) {
        if (HasControl(arg))
            return {};
        QString q = QStringLiteral("\"");
        for (const QChar c : arg) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                q += u'\\';
            if (c == u'%')
                q += u'%';
            q += c;
        }
        q += u'"';
        quoted << q;
    }
    // The string escapes apply before the quoting: every backslash of
    // the quoted command is written twice.
    return DesktopString(quoted.join(u' '));
}

QString DesktopString(const QString& value) {
    if (HasControl(value))
        return {};
    QString out;
    for (const QChar c : value) {
        if (c == u'\\')
            out += u'\\';
        out += c;
    }
    // A leading blank would be taken for the space after "=".
    if (out.startsWith(u' '))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

QString WindowsCommandLine(const QStringList& command) {
    QStringList quoted;
    for (const QString& arg : command) {
        QString q = QStringLiteral("\"");
        int backslashes = 0;
        for (const QChar c : arg) {
            if (c == u'\\') {
                ++backslashes;
                continue;
            }
            if (c == u'"') {
                q += QString(backslashes * 2 + 1, u'\\');
            } else {
                q += QString(backslashes, u'\\');
            }
            backslashes = 0;
            q += c;
        }
        q += QString(backslashes * 2, u'\\');
        q += u'"';
        quoted << q;
    }
    return quoted.join(u' ');
}

}  // namespace desktop::autostart
