// The main window driven as a person would: clicks and keys on the real
// controls, the texts read back from the controls themselves.
#include "gui_test.h"

#include "catalogue/catalogue.h"
#include "forms/text.h"
#include "forms/main_window.h"
#include "forms/search_window.h"
#include "forms/about_box.h"
#include "forms/message_file_window.h"
#include "framework/help_viewer.h"
#include "desktop/topmost.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

QString Entry(int id) {
    return text::FromCp1252(velumar::catalogue::EntryText(id));
}

QTreeWidgetItem* Node(const QString& path) {
    QTreeWidgetItemIterator it(Controls(FormPrincipal).Outline1);
    for (; *it; ++it)
        if (Controls(FormPrincipal).Outline1->FullPath(*it) == path)
            return *it;
    return nullptr;
}

// A real mouse click on the row of `path`, opening its parent first as a
// person would have to.
void ClickNode(const QString& path) {
    QTreeWidgetItem* item = Node(path);
    QVERIFY2(item, qPrintable(path));
    if (item->parent())
        item->parent()->setExpanded(true);
    auto* tree = Controls(FormPrincipal).Outline1;
    tree->scrollToItem(item);
    const QRect r = tree->visualItemRect(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
}

void ClickHalf(bool up) {
    auto* spin = Controls(FormPrincipal).SpinButton1;
    QTest::mouseClick(up ? static_cast<QWidget*>(spin->UpHalf()) : spin->DownHalf(), Qt::LeftButton);
}

QString Status() { return Controls(FormPrincipal).StatusLine->Caption(); }
QString Memo() { return Controls(FormPrincipal).Memo1->toPlainText(); }

class ThrowingForm : public framework::TForm {
public:
    void FormCreate() override { throw std::runtime_error("creation failed"); }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Every test starts from the windows as start-up makes them, whatever
    // ran before it, so the tests pass in any order and one at a time.
    void init() {
        startup::CreateForms(true);
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        framework::testing::TakeCalls();
    }

    void cleanup() {
        framework::testing::TakeCalls();
        startup::DestroyForms();
        framework::testing::ForgetTermination();
    }

    void startsWithNothingChosen() {
        QCOMPARE(FormPrincipal->windowTitle(), QStringLiteral("Velumar 2.5"));
        QCOMPARE(FormPrincipal->size(), QSize(586, 298));
        QCOMPARE(FormPrincipal->minimumSize(), FormPrincipal->maximumSize());
        QCOMPARE(Status(), QStringLiteral("F1 = Ajuda"));
        QVERIFY(Memo().isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Controls(FormPrincipal).Outline1));
        QCOMPARE(Controls(FormPrincipal).Outline1->VisibleRowCount(), 17);
        // Before any choice both halves of the spin button do nothing.
        ClickHalf(false);
        ClickHalf(true);
        QCOMPARE(Status(), QStringLiteral("F1 = Ajuda"));
        QVERIFY(Memo().isEmpty());
    }

    // The nodes come from the window's layout and the categories from the
    // catalogue's table; a choice in the tree finds its category by the
    // node's full path. A letter amiss on either side would leave a node
    // that shows nothing or a category nobody can reach, so each side must
    // hold exactly the other, in the same order, groups where groups are.
    void everyNodeIsARowOfTheCategoryTableAndEveryRowANode() {
        controls::TOutline* tree = Controls(FormPrincipal).Outline1;
        QStringList nodes;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QString path = tree->FullPath(*it);
            nodes << path;
            std::optional<velumar::catalogue::CategoryRange> range;
            if (const std::optional<std::string> bytes = text::ToCp1252(path))
                range = velumar::catalogue::CategoryRangeOf(*bytes);
            QVERIFY2(range, qPrintable(QStringLiteral("a node without a row of the table: ") + path));
            QVERIFY2(range->Group == ((*it)->childCount() > 0),
                     qPrintable(QStringLiteral("a group on one side only: ") + path));
        }
        QStringList rows;
        for (const velumar::catalogue::CategoryRow& row : velumar::catalogue::CategoryTable()) {
            rows << text::FromCp1252(row.Path);
            QVERIFY2(nodes.contains(rows.last()), qPrintable(QStringLiteral("a row without a node: ") + rows.last()));
        }
        QCOMPARE(nodes, rows);
    }

    void tabMovesBetweenTreeAndSpinButtonOnly() {
        Controls(FormPrincipal).Outline1->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Controls(FormPrincipal).SpinButton1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Controls(FormPrincipal).Outline1));
    }

    void casamentoWalkStopsAtBothEnds() {
        ClickNode(QStringLiteral("Casamento"));
        QCOMPARE(Memo(), Entry(241));
        QCOMPARE(Status(), QStringLiteral(" Casamento:  1"));
        ClickHalf(false);
        ClickHalf(false);
        QCOMPARE(Memo(), Entry(243));
        QCOMPARE(Status(), QStringLiteral(" Casamento:  3"));
        ClickHalf(false);  // at the last entry: nothing changes
        QCOMPARE(Memo(), Entry(243));
        QCOMPARE(Status(), QStringLiteral(" Casamento:  3"));
        for (int i = 0; i < 3; ++i)
            ClickHalf(true);
        QCOMPARE(Memo(), Entry(241));
        QCOMPARE(Status(), QStringLiteral(" Casamento:  1"));
    }

    // Up and Left step back, Down and Right step on (the halves' arrows
    // point left and right).
    void spinButtonKeysWhileFocused_data() {
        QTest::addColumn<int>("forward");
        QTest::addColumn<int>("back");
        QTest::addRow("up and down") << int(Qt::Key_Down) << int(Qt::Key_Up);
        QTest::addRow("left and right") << int(Qt::Key_Right) << int(Qt::Key_Left);
    }
    void spinButtonKeysWhileFocused() {
        QFETCH(int, forward);
        QFETCH(int, back);
        ClickNode(QStringLiteral("Pensamentos \\ Diversos"));
        Controls(FormPrincipal).SpinButton1->setFocus();
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(Controls(FormPrincipal).SpinButton1, Qt::Key(forward));
        QCOMPARE(Memo(), Entry(634));  // four positions, 631 to 634
        QCOMPARE(Status(), QStringLiteral(" Pensamentos \\ Diversos:  4"));
        QTest::keyClick(Controls(FormPrincipal).SpinButton1, Qt::Key(back));
        QCOMPARE(Memo(), Entry(633));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Controls(FormPrincipal).SpinButton1));
    }

    // A reader hears what a group holds; its "0" stays for the eye only.
    void groupNodeEmptiesTheTextAndStopsTheSpinButton() {
        ClickNode(QStringLiteral("Natal"));
        QVERIFY(Memo().isEmpty());
        QCOMPARE(Status(), QStringLiteral(" Natal:  0"));
        QCOMPARE(FormPrincipal->Announced(), QStringLiteral("Natal: grupo de 2 categorias"));

        ClickHalf(false);
        ClickHalf(true);
        QVERIFY(Memo().isEmpty());
        QCOMPARE(Status(), QStringLiteral(" Natal:  0"));
        ClickNode(QString::fromUtf8("Pensamentos"));
        QCOMPARE(FormPrincipal->Announced(), QStringLiteral("Pensamentos: grupo de 28 categorias"));
    }

    void sameNodeTextUnderThreeParents() {
        const struct { const char* path; int first; } cases[] = {
            {"Aniversário \\ Casamento", 161}, {"Pensamentos \\ Casamento", 601}, {"Casamento", 241}};
        for (const auto& c : cases) {
            ClickNode(QString::fromUtf8(c.path));
            QCOMPARE(Memo(), Entry(c.first));
            QCOMPARE(Status(), QStringLiteral(" %1:  1").arg(QString::fromUtf8(c.path)));
        }
    }

    void clickingTheSelectedNodeAgainRestarts() {
        ClickNode(QStringLiteral("Melhoras"));
        ClickHalf(false);
        ClickHalf(false);
        QCOMPARE(Status(), QStringLiteral(" Melhoras:  3"));
        ClickNode(QStringLiteral("Melhoras"));
        QCOMPARE(Status(), QStringLiteral(" Melhoras:  1"));
        QCOMPARE(Memo(), Entry(341));
    }

    // A right click over the tree opens the menu and leaves the choice as
    // it was: the menu's "Copiar" copies what the user was reading.
    void aRightClickOverTheTreeChoosesNothing() {
        ClickNode(QStringLiteral("Melhoras"));
        ClickHalf(false);
        QCOMPARE(Status(), QStringLiteral(" Melhoras:  2"));
        auto* tree = Controls(FormPrincipal).Outline1;
        tree->scrollToItem(Node(QString::fromUtf8("Dia das Mães")));
        const QRect r = tree->visualItemRect(Node(QString::fromUtf8("Dia das Mães")));
        // The press and release as the view gets them, then the menu's own
        // event, which the window system sends beside them.
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, r.center());
        QContextMenuEvent menu(QContextMenuEvent::Mouse, r.center(), tree->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(tree->viewport(), &menu);
        QTRY_VERIFY(Controls(FormPrincipal).PopupMenu1->isVisible());
        QCOMPARE(Status(), QStringLiteral(" Melhoras:  2"));
        QCOMPARE(Memo(), Entry(342));
        QCOMPARE(tree->SelectedPath(), QStringLiteral("Melhoras"));
        QGuiApplication::clipboard()->clear();
        Controls(FormPrincipal).Copiar1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), Entry(342));
        Controls(FormPrincipal).PopupMenu1->hide();
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        // The left button still chooses, by a click and by a drag.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(Status(), QString::fromUtf8(" Dia das Mães:  1"));
        tree->scrollToTop();
        const QRect from = tree->visualItemRect(Node(QStringLiteral("Amizade")));
        const QRect to = tree->visualItemRect(Node(QStringLiteral("Casamento")));
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, from.center());
        QCOMPARE(Status(), QStringLiteral(" Amizade:  1"));
        QTest::mouseMove(tree->viewport(), to.center());
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, to.center());
        QCOMPARE(Status(), QStringLiteral(" Casamento:  1"));
        QCOMPARE(Memo(), Entry(241));
    }

    void keyboardMovesChooseAtOnce() {
        ClickNode(QStringLiteral("Agradecimentos"));
        auto* tree = Controls(FormPrincipal).Outline1;
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(Status(), QStringLiteral(" Amizade:  1"));
        QCOMPARE(Memo(), Entry(111));
        QTest::keyClick(tree, Qt::Key_Up);
        QCOMPARE(Memo(), Entry(101));
        // "+" opens a group node, "-" closes it; "*" opens it all.
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(Status(), QString::fromUtf8(" Aniversário:  0"));
        QTest::keyClick(tree, Qt::Key_Plus);
        QVERIFY(Node(QString::fromUtf8("Aniversário"))->isExpanded());
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(Status(), QString::fromUtf8(" Aniversário \\ 15 Anos:  1"));
        QCOMPARE(Memo(), Entry(121));
        Controls(FormPrincipal).Comprimir1->trigger();
    }

    void searchMatchLeavesTheBrowseStateAlone() {
        ClickNode(QStringLiteral("Casamento"));
        ClickHalf(false);  // 242
        // What the search writes: the entry and its path alone.
        FormPrincipal->SetMemoText(velumar::catalogue::EntryText(861));
        FormPrincipal->SetStatusText(*velumar::catalogue::CategoryPathOf(861));
        QCOMPARE(Status(), QStringLiteral("Pensamentos \\ Vida"));
        ClickHalf(false);
        QCOMPARE(Memo(), Entry(243));
        QCOMPARE(Status(), QStringLiteral(" Casamento:  3"));
        // At the bound a step does nothing and leaves a match on show.
        FormPrincipal->SetMemoText(velumar::catalogue::EntryText(861));
        ClickHalf(false);
        QCOMPARE(Memo(), Entry(861));
    }

    // ---- copying --------------------------------------------------------

    void copyTakesTheWholeTextWhateverIsSelected() {
        ClickNode(QStringLiteral("Amizade"));
        QGuiApplication::clipboard()->clear();
        // A part selected with the mouse, the focus in the text area: Ctrl+C
        // still copies the whole entry.
        auto* memo = Controls(FormPrincipal).Memo1;
        QTextCursor part = memo->textCursor();
        part.setPosition(2);
        part.setPosition(6, QTextCursor::KeepAnchor);
        memo->setTextCursor(part);
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Entry(111));
        // And from the tree, and with a click on "Copiar".
        QGuiApplication::clipboard()->clear();
        Controls(FormPrincipal).Outline1->setFocus();
        QTest::keyClick(Controls(FormPrincipal).Outline1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Entry(111));
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(Controls(FormPrincipal).PanelCopia, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), Entry(111));
    }

    // With nothing on show (at start, or a group node chosen) no way of
    // copying empties the clipboard.
    void copyWithNothingOnShowKeepsTheClipboard() {
        ClickNode(QStringLiteral("Natal"));
        QVERIFY(Memo().isEmpty());
        const QString before = QStringLiteral("copiado antes");
        QGuiApplication::clipboard()->setText(before);
        Controls(FormPrincipal).Outline1->setFocus();
        QTest::keyClick(Controls(FormPrincipal).Outline1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), before);
        QTest::mouseClick(Controls(FormPrincipal).PanelCopia, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), before);
        Controls(FormPrincipal).Copiar1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), before);
    }

    void copyPanelPressedLookAndReleaseOutside() {
        auto* panel = Controls(FormPrincipal).PanelCopia;
        const QColor face = panel->Color();
        QGuiApplication::clipboard()->clear();
        QTest::mousePress(panel, Qt::LeftButton);
        QCOMPARE(panel->Color(), FormPrincipal->palette().color(QPalette::Highlight));
        QCOMPARE(panel->FontColor(), FormPrincipal->palette().color(QPalette::HighlightedText));
        QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(-20, -20));  // released outside
        QCOMPARE(panel->Color(), face);
        QCOMPARE(panel->FontColor(), CopyPanelFontColor);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    // ---- menu and shortcuts ---------------------------------------------

    void menuItemsInOrder() {
        QStringList captions, keys;
        for (QAction* a : Controls(FormPrincipal).PopupMenu1->actions()) {
            captions << a->text();
            keys << a->shortcut().toString();
        }
        QCOMPARE(captions, QStringList({"&Expandir", "Co&mprimir", "&Copiar", "Minimi&zar", "Localizar",
                                        "Arquivo", "Sempre Visivel", "&Fechar", "&Ajuda", "Sobre"}));
        QCOMPARE(keys, QStringList({"Ctrl+E", "Ctrl+R", "Ctrl+C", "Ctrl+M", "Ctrl+A", "Ctrl+Q", "", "",
                                    "F1", ""}));
    }

    void menuOpensBelowTheOptionsButton() {
        auto* menu = Controls(FormPrincipal).PopupMenu1;
        FormPrincipal->move(40, 60);
        QTest::mouseClick(Controls(FormPrincipal).SBMenu, Qt::LeftButton);
        QTRY_VERIFY(menu->isVisible());
        const QPoint corner =
            Controls(FormPrincipal).SBMenu->mapToGlobal(QPoint(0, Controls(FormPrincipal).SBMenu->height()));
        QCOMPARE(menu->pos(), corner);
        menu->hide();
    }

    // Opened by a key (Alt+O, the menu key), the options menu shows its
    // first item active; opened by the mouse, none.
    void aMenuOpenedByAKeyShowsItsFirstItem() {
        auto* menu = Controls(FormPrincipal).PopupMenu1;
        auto* tree = Controls(FormPrincipal).Outline1;
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(menu->isVisible());
        QTRY_COMPARE(menu->activeAction(), Controls(FormPrincipal).Expandir1);
        menu->hide();
        QTest::mouseClick(Controls(FormPrincipal).SBMenu, Qt::LeftButton);
        QTRY_VERIFY(menu->isVisible());
        // Past the menu's first paint and the turn after it, where a menu
        // opened by a key takes its first item.
        menu->repaint();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(menu->activeAction(), nullptr);
        menu->hide();
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        tree->setFocus();
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), tree->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(FormPrincipal, &key);
        QTRY_VERIFY(menu->isVisible());
        QTRY_COMPARE(menu->activeAction(), Controls(FormPrincipal).Expandir1);
        menu->hide();
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
    }

    // A right press on "Copiar" opens the menu, which takes the mouse; the
    // panel must not stay in its pressed colours.
    void copyPanelRestoredWhenTheMenuTakesTheMouse() {
        auto* panel = Controls(FormPrincipal).PanelCopia;
        QTest::mousePress(panel, Qt::RightButton);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), panel->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(panel, &menu);
        QCOMPARE(panel->Color(), CopyPanelColor);
        QCOMPARE(panel->FontColor(), CopyPanelFontColor);
        Controls(FormPrincipal).PopupMenu1->hide();
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
    }

    // The items' keys act while the menu is open too.
    void shortcutsActWhileTheMenuIsOpen() {
        Controls(FormPrincipal).Expandir1->trigger();
        QCOMPARE(Controls(FormPrincipal).Outline1->VisibleRowCount(), 54);
        Controls(FormPrincipal).SBMenu->click();
        QTRY_VERIFY(Controls(FormPrincipal).PopupMenu1->isVisible());
        QTest::keyClick(Controls(FormPrincipal).PopupMenu1, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(Controls(FormPrincipal).Outline1->VisibleRowCount(), 17);
        Controls(FormPrincipal).PopupMenu1->hide();
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        // Closed again, a window's keys are the window's own once more.
        QCOMPARE(Controls(FormPrincipal).Copiar1->shortcutContext(), Qt::WindowShortcut);
    }

    void expandAndCollapseAll() {
        Controls(FormPrincipal).Outline1->setFocus();
        QTest::keyClick(Controls(FormPrincipal).Outline1, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(Controls(FormPrincipal).Outline1->VisibleRowCount(), 54);
        QTest::keyClick(Controls(FormPrincipal).Outline1, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(Controls(FormPrincipal).Outline1->VisibleRowCount(), 17);
    }

    // What the tree tells a screen reader of each row: a row without
    // children is never expanded nor expandable, whether everything was
    // opened by Ctrl+E, by "*" or by "+".
    void noLeafRowIsEverExpanded() {
        auto* tree = Controls(FormPrincipal).Outline1;
        auto check = [tree](const char* after) {
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(tree);
            QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
            QVERIFY(table);
            int row = 0;
            for (QTreeWidgetItem* item = tree->topLevelItem(0); item; item = tree->itemBelow(item), ++row) {
                QAccessibleInterface* cell = table->cellAt(row, 0);
                QVERIFY(cell);
                QCOMPARE(cell->text(QAccessible::Name), item->text(0));
                const QAccessible::State state = cell->state();
                const bool group = item->childCount() > 0;
                QVERIFY2(bool(state.expandable) == group, qPrintable(item->text(0) + u' ' + after));
                QVERIFY2(!state.expanded || (group && item->isExpanded()), qPrintable(item->text(0) + u' ' + after));
            }
            QVERIFY(row > 0);
        };
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(tree->VisibleRowCount(), 54);
        check("Ctrl+E");
        QTest::keyClick(tree, Qt::Key_R, Qt::ControlModifier);
        tree->setCurrentItem(Node(QStringLiteral("Pensamentos")));
        QTest::keyClick(tree, Qt::Key_Asterisk);
        QVERIFY(Node(QStringLiteral("Pensamentos"))->isExpanded());
        check("*");
        tree->setCurrentItem(Node(QStringLiteral("Amizade")));
        QTest::keyClick(tree, Qt::Key_Asterisk);
        QTest::keyClick(tree, Qt::Key_Plus);
        check("+ and * on a leaf");
        QTest::keyClick(tree, Qt::Key_R, Qt::ControlModifier);
    }

    // Ctrl+R with a child row chosen: the keyboard goes to its group's row,
    // which shows; what was chosen and browsed stays; Down goes on to the
    // row below the group.
    void collapsingKeepsTheKeyboardOnARowInSight() {
        ClickNode(QString::fromUtf8("Aniversário \\ Geral"));
        ClickHalf(false);
        const auto before = FormPrincipal->Browse();
        const QString status = Status(), memo = Memo();
        auto* tree = Controls(FormPrincipal).Outline1;
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(tree->VisibleRowCount(), 17);
        QCOMPARE(tree->currentItem(), Node(QString::fromUtf8("Aniversário")));
        QCOMPARE(tree->SelectedPath(), QString::fromUtf8("Aniversário \\ Geral"));
        QCOMPARE(FormPrincipal->Browse().CurrentId, before.CurrentId);
        QCOMPARE(FormPrincipal->Browse().Position, 2);
        QCOMPARE(Status(), status);
        QCOMPARE(Memo(), memo);
        // The arrows still browse the chosen category.
        ClickHalf(true);
        QCOMPARE(Status(), QString::fromUtf8(" Aniversário \\ Geral:  1"));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(Status(), QStringLiteral(" Ano Novo:  1"));
        QTest::keyClick(tree, Qt::Key_Up);
        QCOMPARE(Status(), QString::fromUtf8(" Aniversário:  0"));
    }

    void ctrlAShowsTheSearchAndSelectsNothing() {
        auto* memo = Controls(FormPrincipal).Memo1;
        ClickNode(QStringLiteral("Amizade"));
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(Localizar->isVisible());
        QVERIFY(!memo->textCursor().hasSelection());
        Localizar->Close();
        QVERIFY(!Localizar->isVisible());
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
    }

    void secondaryWindowsShowOnceAndComeToTheFront() {
        Controls(FormPrincipal).SBArq->click();
        QVERIFY(FormArq->isVisible());
        const QPoint where = FormArq->pos() + QPoint(13, 7);
        FormArq->move(where);
        Controls(FormPrincipal).SBArq->click();  // already open: only to the front
        QVERIFY(FormArq->isVisible());
        QCOMPARE(FormArq->pos(), where);
        QCOMPARE(QApplication::topLevelWidgets().count(FormArq), 1);
        FormArq->Close();
        Controls(FormPrincipal).Sobre1->trigger();
        QVERIFY(CaixaSobre->isVisible());
        CaixaSobre->Close();
        QVERIFY(!CaixaSobre->isVisible());
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
    }

    void alwaysOnTopTwiceIsAnOrdinaryWindowAgain() {
        const QRect before = FormPrincipal->geometry();
        Controls(FormPrincipal).SempreVisivel1->trigger();
        QVERIFY(Controls(FormPrincipal).SempreVisivel1->isChecked());
        QVERIFY(desktop::IsTopmost(FormPrincipal));
        QVERIFY(FormPrincipal->isVisible());
        // A window shown meanwhile joins the top layer, or it would open
        // out of reach beneath the main window.
        Controls(FormPrincipal).Localizar1->trigger();
        QVERIFY(desktop::IsTopmost(Localizar));
        Localizar->Close();
        Controls(FormPrincipal).SempreVisivel1->trigger();
        QVERIFY(!Controls(FormPrincipal).SempreVisivel1->isChecked());
        QVERIFY(!desktop::IsTopmost(FormPrincipal));
        Controls(FormPrincipal).Localizar1->trigger();
        QVERIFY(!desktop::IsTopmost(Localizar));
        Localizar->Close();
        QVERIFY(FormPrincipal->isVisible());
        QCOMPARE(FormPrincipal->geometry(), before);
    }

    // Switching the layer off leaves no window of the program above other
    // programs, the open secondary windows included; switching it on takes
    // them along with the main window.
    void alwaysOnTopTakesTheOwnWindowsAlong() {
        Controls(FormPrincipal).SempreVisivel1->trigger();
        Controls(FormPrincipal).SBArq->click();
        Controls(FormPrincipal).Localizar1->trigger();
        Controls(FormPrincipal).Sobre1->trigger();
        Controls(FormPrincipal).Ajuda1->trigger();
        QWidget* help = framework::HelpViewer::Window();
        QVERIFY(help);
        const QList<QWidget*> own{FormArq, Localizar, CaixaSobre, help};
        for (QWidget* w : own)
            QVERIFY2(w->isVisible() && desktop::IsTopmost(w), qPrintable(w->objectName()));
        Controls(FormPrincipal).SempreVisivel1->trigger();
        QVERIFY(!desktop::IsTopmost(FormPrincipal));
        for (QWidget* w : own)
            QVERIFY2(!desktop::IsTopmost(w), qPrintable(w->objectName()));
        // A window hidden meanwhile comes back in the main window's layer.
        CaixaSobre->Close();
        Controls(FormPrincipal).SempreVisivel1->trigger();
        QVERIFY(desktop::IsTopmost(FormPrincipal));
        for (QWidget* w : QList<QWidget*>{FormArq, Localizar, help})
            QVERIFY2(desktop::IsTopmost(w), qPrintable(w->objectName()));
        Controls(FormPrincipal).SempreVisivel1->trigger();
        CaixaSobre->Show();
        QVERIFY(!desktop::IsTopmost(CaixaSobre));
        for (QWidget* w : own)
            w->close();
    }

    // The secondary windows and the help are the main window's own: they
    // stay in front of it and have no taskbar button (a transient parent on
    // X11 and Wayland, an owner on Windows), yet they are not modal, keep
    // their title-bar boxes, and closing one only hides it.
    void secondaryWindowsAreTheMainWindowsOwn() {
        Controls(FormPrincipal).Ajuda1->trigger();
        QWidget* help = framework::HelpViewer::Window();
        QVERIFY(help);
        // Of fixed size, with a thin border on Windows.
        const Qt::WindowFlags dialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                       Qt::MSWindowsFixedSizeDialogHint;
        const QList<std::pair<QWidget*, Qt::WindowFlags>> windows{
            {FormArq, dialog}, {Localizar, dialog}, {CaixaSobre, dialog},
            // The help keeps an ordinary window's boxes.
            {help, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowFullscreenButtonHint}};
        for (const auto& [w, flags] : windows) {
            if (auto* form = qobject_cast<framework::TForm*>(w))
                form->Show();
            const QByteArray name = w->objectName().toUtf8();
            QVERIFY2(w->isVisible() && w->isWindow(), name.constData());
            QCOMPARE(w->parentWidget(), FormPrincipal);
            QCOMPARE(w->windowFlags(), flags);
            QVERIFY2(w->windowHandle(), name.constData());
            QCOMPARE(w->windowHandle()->transientParent(), FormPrincipal->windowHandle());
            QCOMPARE(w->windowModality(), Qt::NonModal);
            QVERIFY(!QApplication::activeModalWidget());
        }
        // The main window stays usable under them.
        QVERIFY(FormPrincipal->isEnabled());
        ClickNode(QStringLiteral("Amizade"));
        QCOMPARE(Memo(), Entry(111));
        for (framework::TForm* form : std::initializer_list<framework::TForm*>{FormArq, Localizar, CaixaSobre}) {
            form->Close();
            QVERIFY(!form->isVisible());
            QCOMPARE(form->parentWidget(), FormPrincipal);
        }
        help->close();
        QVERIFY(!help->isVisible());
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
    }

    void ctrlMMinimisesTheProgram() {
        Controls(FormPrincipal).SBArq->click();  // a secondary window goes down too
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        QTest::keyClick(Controls(FormPrincipal).Outline1, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(FormPrincipal->isMinimized());
        QVERIFY(FormArq->isMinimized());
        // Restoring the main window brings the program back as a whole.
        FormPrincipal->showNormal();
        QTRY_VERIFY(!FormArq->isMinimized());
        QVERIFY(FormArq->isVisible());
        FormArq->Close();
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
    }

    // Alt+A for "&Arquivo" is checked on a real display (end-to-end), where
    // the window system delivers access keys as a person types them.
    void altOAndCtrlQ() {
        QTest::keyClick(Controls(FormPrincipal).Outline1, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(Controls(FormPrincipal).PopupMenu1->isVisible());
        Controls(FormPrincipal).PopupMenu1->hide();
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        QTest::keyClick(Controls(FormPrincipal).Outline1, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(FormArq->isVisible());
        FormArq->Close();
        FormPrincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
    }

    // ---- errors -----------------------------------------------------------

    void anEscapedErrorShowsTheFixedNoticeAndTheProgramGoesOn() {
        framework::testing::TakeCalls();
        framework::Guard(FormPrincipal, [] { throw std::runtime_error("disk on fire"); });
        auto calls = framework::testing::TakeCalls();
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].Text, QStringLiteral("Erro no aplicativo"));
        QCOMPARE(calls[0].Caption, QStringLiteral("Velumar 2.5"));
        QVERIFY(!Application->Terminated());
        // The window still works afterwards.
        ClickNode(QStringLiteral("Amizade"));
        QCOMPARE(Memo(), Entry(111));
    }

    void anErrorInACreationHandlerStillLeavesTheWindow() {
        ThrowingForm* form = nullptr;
        framework::CreateForm(form, false);
        QVERIFY(form);
        auto calls = framework::testing::TakeCalls();
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].Text, QStringLiteral("Erro no aplicativo"));
        delete form;
    }

    // Last: closing ends the program (asks the loop to end), whatever the
    // other windows show.
    void closingEndsTheProgram() {
        Controls(FormPrincipal).SBArq->click();
        QVERIFY(!Application->Terminated());
        QTest::mouseClick(Controls(FormPrincipal).Panel2, Qt::LeftButton);
        QVERIFY(Application->Terminated());
        // A notice opened after that closes by itself: Run() returns at once.
        QCOMPARE(Application->Run(), 0);
    }
};

VELUMAR_QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
