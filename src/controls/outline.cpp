#include "controls/outline.h"

#include <QAccessible>
#include <QHeaderView>
#include <QTimer>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QMouseEvent>

namespace controls {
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

// The same for a view whose own delegate draws its rows (a combo box's
// list draws them as menu items): that delegate keeps drawing.
class FixedHeightWrapper : public QAbstractItemDelegate {
public:
    FixedHeightWrapper(QAbstractItemDelegate* inner, int height, QObject* parent)
        : QAbstractItemDelegate(parent), inner_(inner), height_(height) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        inner_->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(inner_->sizeHint(option, index).width(), height_);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        return inner_->editorEvent(event, model, option, index);
    }

private:
    QAbstractItemDelegate* inner_;
    int height_;
};

}  // namespace

void FixRowHeight(QAbstractItemView* view, int height) {
    QAbstractItemDelegate* inner = view->itemDelegate();
    if (!inner)
        inner = new QStyledItemDelegate(view);
    view->setItemDelegate(new FixedHeightWrapper(inner, height, view));
}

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
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        UpdatePictures();
        KeepCurrentInSight(item);
    });
    // Any new selection chooses: a key, a press of the left button, a drag
    // across rows. (The view also makes a row current of its own accord
    // when it first takes the focus, without selecting it; that chooses
    // nothing.)
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!selectedItems().isEmpty())
            emit Click();
    });
    // A click on the row that was already selected moves nothing, yet it
    // chooses that row again.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item == pressedOn_)
            emit Click();
    });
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
        // A row without children can never be opened: the view then never
        // counts it as expanded, nor tells a screen reader so.
        if (item->childCount() == 0 && !(item->flags() & Qt::ItemNeverHasChildren))
            item->setFlags(item->flags() | Qt::ItemNeverHasChildren);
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

QString TOutline::SelectedPath() const {
    // The selected row, not the current one: dragging selects a row before
    // it becomes current, and the choice must name the row now selected.
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return FullPath(selected.isEmpty() ? currentItem() : selected.first());
}

// Only the rows that have children open: the view's own expandAll() would
// count every row as expanded, a leaf too.
void TOutline::FullExpand() { ExpandWithin(invisibleRootItem()); }

void TOutline::ExpandWithin(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (child->childCount() > 0) {
            child->setExpanded(true);
            ExpandWithin(child);
        }
    }
}

// A row that a collapse hides cannot keep the keyboard: it goes to the row
// that was closed, which now shows in its place. What is chosen (the
// selection, and what the window browses) stays as it was.
void TOutline::KeepCurrentInSight(QTreeWidgetItem* collapsed) {
    QTreeWidgetItem* current = currentItem();
    for (QTreeWidgetItem* p = current ? current->parent() : nullptr; p; p = p->parent())
        if (p == collapsed) {
            selectionModel()->setCurrentIndex(indexFromItem(collapsed), QItemSelectionModel::NoUpdate);
            return;
        }
}

void TOutline::keyPressEvent(QKeyEvent* event) {
    // "*" opens the row with all below it that has children of its own.
    if (event->key() == Qt::Key_Asterisk && currentItem()) {
        QTreeWidgetItem* item = currentItem();
        if (item->childCount() > 0) {
            item->setExpanded(true);
            ExpandWithin(item);
        }
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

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

// Coming back to the tree, a screen reader should say the row the user is
// on, as it does when the row changes; the view tells it only of the tree.
// The row's report follows the tree's, which the toolkit sends once this
// handler has run.
void TOutline::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    if (QAccessible::isActive())
        QTimer::singleShot(0, this, [this] { TellCurrentRow(); });
}

void TOutline::TellCurrentRow() {
    QTreeWidgetItem* item = currentItem();
    if (!item || !hasFocus())
        return;
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = tree ? tree->tableInterface() : nullptr;
    int row = 0;  // rows on show above it
    for (const QTreeWidgetItem* above = itemAbove(item); above; above = itemAbove(above))
        ++row;
    QAccessibleInterface* cell = table ? table->cellAt(row, 0) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

// Only the left button selects. The view would select on a press of any
// button, and a right click would then change what the user was reading
// just before the menu opens over it (the menu's "Copiar" would copy the
// other row). The context menu comes from its own event all the same.
static bool LeftOnly(const QMouseEvent* event) {
    return event->button() == Qt::LeftButton || (event->button() == Qt::NoButton && !(event->buttons() & ~Qt::LeftButton));
}

bool TOutline::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (!LeftOnly(static_cast<QMouseEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}

void TOutline::mousePressEvent(QMouseEvent* event) {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    pressedOn_ = selected.isEmpty() ? nullptr : selected.first();
    QTreeWidget::mousePressEvent(event);
}

}  // namespace controls
