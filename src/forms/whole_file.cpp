#include "forms/whole_file.h"

#include "core/store.h"

#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>

namespace whole_file {

Outcome Write(const QString& path, const std::function<bool(QIODevice&)>& write, const QString& whole) {
    const QString folder = QFileInfo(path).absolutePath();
    Outcome outcome;
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            outcome.failed = QFileInfo(folder).isDir() ? QStringLiteral("Não é possível criar um arquivo nessa pasta.")
                                                       : QStringLiteral("A pasta não existe.");
        } else if (!write(file) || !file.flush() || !file.commit()) {
            // flush() first: QSaveFile's commit() does not see a write that
            // fails in the last flush of its buffer, and would give the name
            // to a cut file.
            outcome.failed = file.error() == QFileDevice::WriteError
                                 ? QStringLiteral("Não havia espaço no disco para %1.").arg(whole)
                                 : QStringLiteral("O arquivo não pôde ser concluído.");
        }
        if (!outcome.failed.isEmpty() && !file.errorString().isEmpty())
            outcome.failed += QStringLiteral(" (%1)").arg(file.errorString());
    }
    if (!outcome.failed.isEmpty())
        return outcome;
    try {
        namespace store = velumar::core::store;
        const auto step = velumar::core::OnFolder("flush the folder of a saved file");
        store::SyncFolder(store::OpenFolder(std::filesystem::path(folder.toStdU16String()), step), step);
    } catch (const velumar::core::IoError& e) {
        outcome.unconfirmed = e;
    }
    return outcome;
}

}  // namespace whole_file
