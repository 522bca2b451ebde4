#include "forms/days_common.h"

#include "core/people_file.h"

#include <QDir>
#include <QSettings>

namespace days {

std::filesystem::path DataFolder() { return std::filesystem::path(QDir::currentPath().toStdU16String()); }

QString PeopleFilePath() {
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(QString::fromLatin1(velumar::core::PeopleFileName)));
}

namespace {
const QString kYearDaysKey = QStringLiteral("datas/datasDoAno");
}

// The user's settings of the program (~/.config/Velumar, or HKCU\Software\Velumar
// on Windows, which the uninstaller removes).
bool YearDaysOn() {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velumar"),
                             QStringLiteral("Velumar"));
    return settings.value(kYearDaysKey, true).toBool();
}

void SetYearDaysOn(bool on) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velumar"),
                       QStringLiteral("Velumar"));
    settings.setValue(kYearDaysKey, on);
    settings.sync();
}

QString DayLine(const std::vector<velumar::core::Occasion>& occasions) {
    if (occasions.empty())
        return {};
    QString line = FromUtf8(velumar::core::OccasionLine(occasions.front()));
    const std::size_t more = occasions.size() - 1;
    if (more == 1)
        line += QStringLiteral(" (e mais 1 data)");
    else if (more > 1)
        line += QStringLiteral(" (e mais %1 datas)").arg(more);
    return line;
}

QString Reason(const velumar::core::IoError& error) {
    using velumar::core::ErrorKind;
    switch (error.Kind()) {
    case ErrorKind::DiskFull:
        return QStringLiteral("o disco está cheio");
    case ErrorKind::NotWritable:
        return QStringLiteral("a pasta ou o arquivo não permite gravação");
    case ErrorKind::HeldByOtherCopy:
        return QStringLiteral("outra cópia do programa está usando a pasta");
    case ErrorKind::Damaged:
        return QStringLiteral("o arquivo está danificado");
    case ErrorKind::InTheWay:
        return QStringLiteral("há na pasta um item com esse nome que não é um arquivo comum");
    case ErrorKind::Missing:
        return QStringLiteral("a pasta do programa não existe mais");
    case ErrorKind::Other:
        break;
    }
    return QStringLiteral("o sistema não conseguiu concluir a operação (erro número %1)").arg(error.ErrorNumber());
}

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::string Utf8Name(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

QString SetAsideCandidate() {
    const QDir here = QDir::current();
    QString name = QStringLiteral("DATAS-ANTIGO.VCF");
    for (int n = 2; here.exists(name) && n < 1000; ++n)
        name = QStringLiteral("DATAS-ANTIGO-%1.VCF").arg(n);
    return name;
}

}  // namespace days
