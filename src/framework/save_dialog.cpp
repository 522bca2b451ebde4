#include "framework/save_dialog.h"

#include "framework/file_dialog.h"

#include "desktop/topmost.h"
#include "framework/form.h"

#include <optional>
#include <utility>

namespace framework {
namespace {

file_dialog::Seam<testing::SaveCall> seam;

}  // namespace

QString file_dialog::Run(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::WindowModal);
    // While the main window is kept above the others, the dialog must be
    // too, or it would open out of sight.
    if (TForm* main = TForm::MainForm(); main && desktop::IsTopmost(main))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString AskSaveFileName(QWidget* owner, const QString& caption, const QString& suggested, const QString& filter) {
    if (std::optional<QString> answer = seam.Answer({caption, suggested, filter}))
        return *answer;
    QFileDialog dialog(owner, caption, suggested, filter);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an ending gets the filter's ("Imagem PNG (*.png)").
    const qsizetype star = filter.indexOf(QLatin1String("(*."));
    const qsizetype close = filter.indexOf(u')', star);
    if (star >= 0 && close > star + 3)
        dialog.setDefaultSuffix(filter.mid(star + 3, close - star - 3));
    return file_dialog::Run(dialog);
}

namespace testing {

void InstallSaveSeam() { seam.installed = true; }
void RemoveSaveSeam() { seam.Remove(); }
void QueueSaveName(const QString& name) { seam.names.push_back(name); }
std::vector<SaveCall> TakeSaveCalls() { return std::exchange(seam.calls, {}); }

}  // namespace testing
}  // namespace framework
