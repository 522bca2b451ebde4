// What the user reads in menus and boxes: every context menu of every
// window and every message box in Portuguese (no English word of Qt's own
// getting through), the boxes' pictures drawn for the screen's ratio, and
// the options menu's check mark. Run at scale 1 and at scale 2.
#include "gui_test.h"

#include "catalogue/catalogue.h"
#include "forms/main_window.h"
#include "forms/search_window.h"
#include "forms/about_box.h"
#include "forms/message_file_window.h"
#include "pictures/pictures.h"
#include "framework/help_viewer.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBrowser>
#include <QTimer>

#include <stdexcept>

using framework::testing::TakeCalls;

namespace {

// Qt's English defaults for the texts it shows by itself (menus of the text
// fields, standard buttons), without accelerator marks. "OK" is Portuguese too.
const QStringList kEnglish = {
    "Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All", "Copy Link Location",
    "Insert Unicode control character", "Yes", "No", "Cancel", "Close", "Open", "Save", "Apply",
    "Help", "Abort", "Retry", "Ignore", "Discard", "Yes to All", "No to All", "Show Details...",
    "Restore Defaults", "Reset", "Scroll here", "Top", "Bottom", "Left edge", "Right edge", "Page up",
    "Page down", "Page left", "Page right", "Scroll up", "Scroll down", "Scroll left", "Scroll right"};

QString Plain(QString text) {
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0)
        text.truncate(tab);
    return text.remove(u'&').trimmed();
}

void Collect(const QMenu* menu, QStringList& texts) {
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        texts << a->text();
        if (a->menu())
            Collect(a->menu(), texts);
    }
}

QMenu* OpenMenu() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
            return menu;
    return nullptr;
}

// Right-click `w` at `at` (its middle by default); the menu that opened,
// its texts, and the menu closed again.
QStringList MenuOf(QWidget* w, QPoint at = {-1, -1}) {
    QWidget* target = w;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        target = area->viewport();
    if (at.x() < 0)
        at = target->rect().center();
    // Some menus run their own loop (a scroll bar's): read and close the
    // menu from inside it as well as after the event.
    QStringList texts;
    const auto take = [&texts] {
        if (QMenu* menu = OpenMenu()) {
            Collect(menu, texts);
            menu->close();
            menu->hide();
        }
    };
    QTimer::singleShot(0, take);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
    take();
    return texts;
}

QStringList EnglishIn(const QStringList& texts) {
    QStringList found;
    for (const QString& t : texts)
        if (kEnglish.contains(Plain(t), Qt::CaseInsensitive))
            found << t;
    return found;
}

}  // namespace

class MenusAndBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        startup::CreateForms(true);
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        TakeCalls();
    }

    // Every widget of every window is right-clicked; the menus that open
    // hold no English text. The ones we know are there must have opened.
    void everyContextMenuInPortuguese() {
        FormPrincipal->SetMemoText(velumar::catalogue::EntryText(241));
        Application->HelpContext(1);
        QWidget* help = framework::HelpViewer::Window();
        QVERIFY(help);
        auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("HelpText"));
        QVERIFY(browser);
        browser->setHtml(QStringLiteral("<p><a href=\"#fim\">Ir para o fim</a></p><p><a name=\"fim\">Fim</a></p>"));

        FormArq->BuildControls();  // made at their first showing otherwise
        CaixaSobre->BuildControls();
        Localizar->BuildControls();
        QMap<QString, QStringList> menus;
        for (QWidget* window : {static_cast<QWidget*>(FormPrincipal), static_cast<QWidget*>(Localizar),
                                static_cast<QWidget*>(FormArq), static_cast<QWidget*>(CaixaSobre), help}) {
            window->show();
            QList<QWidget*> widgets = window->findChildren<QWidget*>();
            widgets.prepend(window);
            for (QWidget* w : widgets) {
                if (!w->isVisible() || qobject_cast<QMenu*>(w))
                    continue;
                const QStringList texts = MenuOf(w);
                if (!texts.isEmpty())
                    menus[window->objectName() + u'.' + w->objectName()] += texts;
            }
        }
        // Over a link, the help viewer offers to copy its address.
        QPoint link;
        for (int y = 0; y < browser->viewport()->height() && link.isNull(); y += 3)
            for (int x = 0; x < browser->viewport()->width() && link.isNull(); x += 3)
                if (!browser->anchorAt(QPoint(x, y)).isEmpty())
                    link = QPoint(x, y);
        QVERIFY(!link.isNull());
        const QStringList linkMenu = MenuOf(browser, link);
        QVERIFY2(linkMenu.size() > 2, qPrintable(linkMenu.join(u'|')));
        menus[QStringLiteral("HelpViewer.link")] = linkMenu;
        help->close();
        for (QWidget* w : {static_cast<QWidget*>(Localizar), static_cast<QWidget*>(FormArq),
                           static_cast<QWidget*>(CaixaSobre)})
            w->hide();

        for (auto it = menus.cbegin(); it != menus.cend(); ++it)
            QVERIFY2(EnglishIn(it.value()).isEmpty(),
                     qPrintable(it.key() + ": " + EnglishIn(it.value()).join(u'|')));
        for (const char* expected : {"FormPrincipal.FormPrincipal", "FormPrincipal.Memo1", "Localizar.Edit1",
                                     "FormArq.memoLembrete", "HelpViewer.HelpText", "HelpViewer.link"})
            QVERIFY2(menus.contains(QLatin1String(expected)),
                     qPrintable(QStringLiteral("no menu opened for %1; menus: %2")
                                    .arg(QLatin1String(expected), QStringList(menus.keys()).join(u' '))));
        // The text area's menu names none of the keys the window takes for
        // itself (Ctrl+C copies the whole text, Ctrl+A opens the search).
        for (const QString& t : menus.value(QStringLiteral("FormPrincipal.Memo1")))
            QVERIFY2(!t.contains(u'\t'), qPrintable(t));
    }

    // Every box the program shows, as built: its buttons in Portuguese, and
    // its question or error picture ours, drawn at the screen's ratio (the
    // style's bitmaps are blurry when scaled up).
    void everyBoxInPortugueseWithSharpPictures() {
        TakeCalls();
        Localizar->Show();
        Controls(Localizar).Edit1->setText(QStringLiteral("texto que nenhuma mensagem tem"));
        Controls(Localizar).BLocalPrim->click();  // "Fim da Pesquisa!"
        Localizar->Close();
        FormArq->Show();
        const auto arq = Controls(FormArq);
        // A first message, saved, so that "Incluir" leaves it.
        arq.ComboBox1->setEditText(QStringLiteral("Assunto"));
        arq.buttonRec->click();
        arq.ComboBox1->setEditText(QStringLiteral("Outro assunto"));
        QVERIFY(arq.buttonAdd->isEnabled());
        arq.buttonAdd->click();  // the save question
        QVERIFY(arq.buttonRec->isEnabled());
        arq.buttonRec->click();
        QVERIFY(arq.buttonDel->isEnabled());
        arq.buttonDel->click();  // the delete question
        FormArq->Close();
        framework::Guard(FormPrincipal, [] { throw std::runtime_error("falha"); });  // the error notice
        framework::MessageBoxA(FormArq, QStringLiteral("Erro"), QStringLiteral("Erro"),
                              framework::MB_TASKMODAL | framework::MB_ICONERROR);
        const auto calls = TakeCalls();
        QCOMPARE(calls.size(), size_t(5));

        const qreal dpr = FormPrincipal->devicePixelRatio();
        for (const auto& call : calls) {
            QVERIFY2(!call.Buttons.isEmpty(), qPrintable(call.Text));
            QVERIFY2(EnglishIn(call.Buttons).isEmpty(), qPrintable(call.Text + ": " + call.Buttons.join(u'|')));
            const unsigned icon = call.Flags & (framework::MB_ICONERROR | framework::MB_ICONQUESTION);
            if (icon == 0) {
                QVERIFY(call.Picture.isNull());
                continue;
            }
            const QPixmap expected =
                icon == framework::MB_ICONERROR ? pictures::ErrorPicture(dpr) : pictures::QuestionPicture(dpr);
            QCOMPARE(call.Picture.devicePixelRatio(), dpr);
            QCOMPARE(call.Picture.size(), QSize(32, 32) * dpr);
            QVERIFY2(call.Picture.toImage() == expected.toImage(), qPrintable(call.Text));
        }
    }

    // A box with Sim and Não has no way out but its two buttons: Esc and the
    // close box do nothing, the user must choose. A box with OK or
    // Cancelar takes either as that button.
    void escapeAndTheCloseBox_data() {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<QList<int>>("user");
        QTest::addColumn<int>("answer");
        using framework::testing::PressCloseBox;
        using framework::testing::PressEscape;
        constexpr int kLater = 99;  // what the user would do next
        QTest::newRow("Sim/Não, Esc and the close box, then Sim")
            << unsigned(framework::MB_YESNO) << QList<int>{PressEscape, PressCloseBox, framework::IDYES}
            << int(framework::IDYES);
        QTest::newRow("Sim/Não/Cancelar, Esc")
            << unsigned(framework::MB_YESNOCANCEL) << QList<int>{PressEscape, kLater} << int(framework::IDCANCEL);
        QTest::newRow("Sim/Não/Cancelar, close box")
            << unsigned(framework::MB_YESNOCANCEL) << QList<int>{PressCloseBox, kLater} << int(framework::IDCANCEL);
        QTest::newRow("OK, Esc") << unsigned(framework::MB_OK) << QList<int>{PressEscape, kLater}
                                 << int(framework::IDOK);
        QTest::newRow("OK, close box") << unsigned(framework::MB_OK) << QList<int>{PressCloseBox, kLater}
                                       << int(framework::IDOK);
    }

    void escapeAndTheCloseBox() {
        QFETCH(unsigned, buttons);
        QFETCH(QList<int>, user);
        QFETCH(int, answer);
        for (int u : user)
            framework::testing::QueueAnswer(u);
        QCOMPARE(framework::MessageBoxA(FormPrincipal, QStringLiteral("Pergunta?"), QStringLiteral("Confirmar"),
                                       framework::MB_TASKMODAL | framework::MB_ICONQUESTION | buttons),
                 answer);
        QCOMPARE(TakeCalls().size(), size_t(1));
        framework::testing::InstallSeam();  // forget what the user did not need to do
        FormPrincipal->activateWindow();
    }

    // "Sempre Visivel" off shows nothing where a checked item has its
    // mark (no empty box), and on shows the mark.
    void alwaysOnTopShowsATickOnlyWhenOn() {
        QMenu* menu = Controls(FormPrincipal).PopupMenu1;
        const auto markArea = [menu](QAction* a) {
            const QRect row = menu->actionGeometry(a);
            // The column before the text, where a mark goes.
            const QRect area(row.left(), row.top(), 4 + row.height() * 3 / 4, row.height());
            return menu->grab(area).toImage();
        };
        // Whether the item looks like a plain one where a mark would be.
        const auto look = [&] {
            Controls(FormPrincipal).SBMenu->click();
            menu->setActiveAction(nullptr);
            const QImage item = markArea(Controls(FormPrincipal).SempreVisivel1);
            const QImage plain = markArea(Controls(FormPrincipal).Fechar1);  // a plain item
            menu->hide();
            return item == plain;
        };
        QVERIFY(!Controls(FormPrincipal).SempreVisivel1->isChecked());
        QVERIFY2(look(), "an unchecked item shows something before its text");
        Controls(FormPrincipal).SempreVisivel1->trigger();
        QVERIFY(!look());
        Controls(FormPrincipal).SempreVisivel1->trigger();
        QVERIFY(!Controls(FormPrincipal).SempreVisivel1->isChecked());
        FormPrincipal->activateWindow();
    }
};

VELUMAR_QTEST_MAIN(MenusAndBoxesTest)
#include "menus_and_boxes_test.moc"
