#include "platform/outline.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QMouseEvent>

namespace platform {
namespace {

// Rows of one fixed height, whatever the style would make of font and picture.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(const int* height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(*height_);
        return size;
    }

private:
    const int* height_;
};

}  // namespace

TOutline::TOutline(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);  // no plus boxes and no lines: pictures only
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new FixedHeightDelegate(&ItemHeight, this));
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem*) { UpdatePictures(); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem*) { UpdatePictures(); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentChanged(current); });
    // A click on a row, the selected one included.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) { emit Click(); });
}

void TOutline::SetPictures(const QPixmap& open, const QPixmap& closed, const QPixmap& leaf) {
    open_ = open;
    closed_ = closed;
    leaf_ = leaf;
    UpdatePictures();
}

void TOutline::UpdatePictures() {
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it) {
        QTreeWidgetItem* item = *it;
        const QPixmap& pic = item->childCount() == 0 ? leaf_ : (item->isExpanded() ? open_ : closed_);
        // The same picture when selected: no tint over the folder.
        QIcon icon;
        icon.addPixmap(pic, QIcon::Normal);
        icon.addPixmap(pic, QIcon::Selected);
        item->setIcon(0, icon);
    }
}

QString TOutline::FullPath(const QTreeWidgetItem* item) const {
    if (!item)
        return {};
    QString path = item->text(0);
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        path = p->text(0) + ItemSeparator + path;
    return path;
}

QString TOutline::SelectedPath() const { return FullPath(currentItem()); }

void TOutline::FullExpand() { expandAll(); }

void TOutline::FullCollapse() {
    for (int i = 0; i < topLevelItemCount(); ++i)
        collapseItem(topLevelItem(i));
}

int TOutline::VisibleRowCount() const {
    int rows = 0;
    QTreeWidgetItemIterator it(const_cast<TOutline*>(this));
    for (; *it; ++it) {
        bool shown = true;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            shown = shown && p->isExpanded();
        rows += shown ? 1 : 0;
    }
    return rows;
}

void TOutline::mousePressEvent(QMouseEvent* event) {
    // A press moves the current row too; the click that follows (itemClicked)
    // is what reports it, once, and also for the row already selected.
    QTreeWidget::mousePressEvent(event);
}

void TOutline::mouseReleaseEvent(QMouseEvent* event) { QTreeWidget::mouseReleaseEvent(event); }

void TOutline::keyPressEvent(QKeyEvent* event) {
    keyDown_ = true;
    QTreeWidget::keyPressEvent(event);
    keyDown_ = false;
}

void TOutline::OnCurrentChanged(QTreeWidgetItem* current) {
    // Only a move by keyboard counts: the view also sets a current row of
    // its own accord when it first takes the focus, and that chooses nothing.
    if (current && keyDown_) {
        emit Click();
    }
}

}  // namespace platform
