// Placeholder until the help viewer lands.
#include "platform/help_viewer.h"

namespace platform {
void HelpViewer::Show(const QString&, int) {}
QStringList HelpViewer::SearchPaths(const QString& fileName) { return {fileName}; }
}  // namespace platform
