// Our help viewer: shows the topic of a context number from the program's
// help file, found by its bare name beside the program, in the installed
// data folder, or in the current directory.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class HelpViewer {
public:
    // Show (or bring to the front) the viewer at `context` of `fileName`.
    static void Show(const QString& fileName, int context);
    // Where `fileName` would be looked for, in order.
    static QStringList SearchPaths(const QString& fileName);
};

}  // namespace platform
