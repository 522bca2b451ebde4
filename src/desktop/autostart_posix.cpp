// The reminder as an XDG autostart entry (freedesktop.org's Desktop
// Application Autostart standard): every session that follows it runs
// the entry's Exec in its Path at login.
#include "desktop/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace desktop::autostart {
namespace {

QString Folder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The base directory standard: a relative value is to be ignored.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

QString EntryPath() { return Folder() + QStringLiteral("/velumar-lembrete.desktop"); }

}  // namespace

QString Where() { return EntryPath(); }

bool IsOn() { return QFileInfo(EntryPath()).isFile(); }

QString Stored() {
    QFile file(EntryPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString SwitchOn(const Reminder& reminder) {
    const QString exec = DesktopExec(QStringList{reminder.program} + Arguments(reminder));
    const QString path = DesktopString(reminder.folder);
    if (exec.isEmpty() || path.isEmpty())
        return QStringLiteral("O nome da pasta tem um caractere que a entrada de início não aceita.");
    if (!QDir().mkpath(Folder()))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(Folder());
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Velumar: lembrete de datas\n"
                             "Comment=Avisa, ao entrar no computador, das datas de hoje e dos últimos três dias\n"
                             "Exec=%1\n"
                             "Path=%2\n"
                             "Icon=velumar\n"
                             "Terminal=false\n"
                             "NoDisplay=true\n"
                             "X-GNOME-Autostart-enabled=true\n")
                             .arg(exec, path);
    QSaveFile file(EntryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return QStringLiteral("Não foi possível gravar %1 (%2).").arg(EntryPath(), file.errorString());
    return {};
}

QString SwitchOff() {
    QFile file(EntryPath());
    if (file.exists() && !file.remove())
        return QStringLiteral("Não foi possível apagar %1 (%2).").arg(EntryPath(), file.errorString());
    return {};
}

}  // namespace desktop::autostart
