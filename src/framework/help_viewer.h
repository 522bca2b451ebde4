// Our help viewer: one non-modal window that shows the topic of a context
// number from the program's help file.
//
// The help file is HTML in UTF-8. A topic begins on a line holding only the
// marker <!-- topic N --> (N the context number) and runs to the next
// marker or the end of the file; text before the first marker is never
// shown. The viewer renders the topic as rich text and nothing else: it
// loads no images, style sheets or other files the topic names, runs
// nothing, and follows only links to #anchors within the topic.
//
// A bare file name is looked for, in this order:
//   1. beside the program (the folder of the executable);
//   2. in the data folder beside the program's folder (../share/velumar),
//      where an install under any prefix puts it;
//   3. in the data folder of the prefix it was built for (VELUMAR_DATADIR);
//   4. in the current directory.
// The first of these that holds the file is used. An absolute name is used
// as it is. A file that is missing, unreadable or damaged, or that lacks
// the topic, gives a message in the viewer's own window instead.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace framework {

class HelpViewer {
public:
    // Show (or bring to the front) the viewer at `context` of `fileName`.
    static void Show(const QString& fileName, int context);
    // Where `fileName` would be looked for, in order.
    static QStringList SearchPaths(const QString& fileName);
    // The viewer window, or nullptr before the first Show().
    static QWidget* Window();
};

}  // namespace framework
