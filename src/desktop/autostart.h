// The reminder at login: an entry the desktop session runs when the user
// logs in, starting this program with --lembrete in the data folder. On
// Linux an XDG autostart entry ($XDG_CONFIG_HOME/autostart, ~/.config by
// default); on Windows a value under HKCU's Run key. One file for each
// system (autostart_posix.cpp, autostart_win32.cpp).
#pragma once

#include <QString>
#include <QStringList>

namespace desktop::autostart {

struct Reminder {
    QString program;       // this program's absolute path
    QString folder;        // the data folder, where DATAS.VCF is
    bool yearDays = true;  // the year's own days count too
};

// The arguments the entry starts the program with, after its path.
QStringList Arguments(const Reminder& reminder);

// Whether the entry is there now (whatever wrote it).
bool IsOn();
// Writes (or rewrites) the entry; removes it. Empty when done, else why
// not, in words for the user.
QString SwitchOn(const Reminder& reminder);
QString SwitchOff();
// Where the entry lives, as the help and the window name it.
QString Where();
// What the entry holds as stored (the file's text; the Run value), empty
// when there is none.
QString Stored();

// The quoting of each system, exposed for the tests.
// freedesktop.org Desktop Entry standard: each argument quoted, `"`, `` ` ``, `$`
// and `\` escaped inside the quotes, `%` doubled, then the string
// escapes of the file's values. Empty when an argument holds a character
// an entry cannot carry (a control character).
QString DesktopExec(const QStringList& command);
QString DesktopString(const QString& value);
// Windows' command line: each argument in double quotes, the backslashes
// before a quote (or the closing one) doubled.
QString WindowsCommandLine(const QStringList& command);

}  // namespace desktop::autostart
