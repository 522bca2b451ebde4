// A two-level outline: pictures by node state, no lines or plus boxes, the
// full path of a node built with an item separator, and one Click signal
// that fires for every move of the selection (keyboard, the left button,
// dragging with it) and for a click on the row already selected. The other
// mouse buttons choose nothing: a right click only opens the window's menu.
#pragma once

#include <QPixmap>
#include <QTreeWidget>

class QAbstractItemView;

namespace controls {

class TOutline : public QTreeWidget {
    Q_OBJECT
public:
    explicit TOutline(QWidget* parent = nullptr);

    QString ItemSeparator = QStringLiteral(" \\ ");
    int ItemHeight = 16;  // every row, in pixels

    void SetPictures(const QPixmap& open, const QPixmap& closed, const QPixmap& leaf);
    // Path of the selected node, or empty when there is none.
    QString SelectedPath() const;
    QString FullPath(const QTreeWidgetItem* item) const;
    void FullExpand();
    void FullCollapse();
    // Rows a person can see now (children of collapsed nodes do not count).
    int VisibleRowCount() const;
    // Refresh the pictures after the layout filled the tree.
    void UpdatePictures();

signals:
    void Click();

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ExpandWithin(QTreeWidgetItem* item);
    void KeepCurrentInSight(QTreeWidgetItem* collapsed);
    void TellCurrentRow();
    QPixmap open_, closed_, leaf_;
    // The selected row when the last mouse press began.
    QTreeWidgetItem* pressedOn_ = nullptr;
};

// Give every row of `view` the height given, whatever its delegate and the
// style would make of font and picture; the rows are drawn as before.
void FixRowHeight(QAbstractItemView* view, int height);

}  // namespace controls
