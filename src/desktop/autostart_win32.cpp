// The reminder as a value of the Run key of the user's own registry, which
// Windows starts at login. A Run value starts in another folder than ours,
// so the data folder goes as an argument.
#include "desktop/autostart.h"

#include <QDir>
#include <QSettings>

namespace desktop::autostart {
namespace {

const QString kRunKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kValue = QStringLiteral("Velumar lembrete");

}  // namespace

QString Where() { return kRunKey + QStringLiteral("\\") + kValue; }

bool IsOn() { return QSettings(kRunKey, QSettings::NativeFormat).contains(kValue); }

QString Stored() { return QSettings(kRunKey, QSettings::NativeFormat).value(kValue).toString(); }

QString SwitchOn(const Reminder& reminder) {
    Reminder native = reminder;
    native.program = QDir::toNativeSeparators(reminder.program);
    native.folder = QDir::toNativeSeparators(reminder.folder);
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.setValue(kValue, WindowsCommandLine(QStringList{native.program} + Arguments(native)));
    run.sync();
    if (run.status() != QSettings::NoError)
        return QStringLiteral("Não foi possível gravar o valor %1 no registro.").arg(Where());
    return {};
}

QString SwitchOff() {
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.remove(kValue);
    run.sync();
    if (run.status() != QSettings::NoError)
        return QStringLiteral("Não foi possível apagar o valor %1 do registro.").arg(Where());
    return {};
}

}  // namespace desktop::autostart
