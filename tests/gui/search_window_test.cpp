// The search window driven by keyboard, as a person would use it: the focus
// moves, the end notices, and what the main window shows after a match.
#include "gui_test.h"
#include "support/catalogue_pieces.h"

#include "catalogue/catalogue.h"
#include "forms/text.h"
#include "core/search.h"
#include "forms/main_window.h"
#include "forms/search_window.h"

#include <QLineEdit>
#include <QPushButton>

using framework::testing::TakeCalls;
using velumar::catalogue::CategoryPathOf;
using velumar::catalogue::EntryText;

namespace {

QString Screen(std::string_view cp1252) { return text::FromCp1252(cp1252); }

// A piece of the entry's text that no other entry holds.
QString UniquePiece(std::int32_t id) { return Screen(velumar::testing::UniquePiece(id)); }

QWidget* Focused() { return Localizar->focusWidget(); }

}  // namespace

class SearchDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Every test starts from the windows as start-up makes them, the search
    // window then shown for the first time, whatever ran before it.
    void init() {
        startup::CreateForms(false);
        QVERIFY(Localizar);
        QVERIFY(!Localizar->isVisible());
        TakeCalls();
        Localizar->Show();
        QVERIFY(QTest::qWaitForWindowActive(Localizar));
    }

    void cleanup() {
        Localizar->Close();
        TakeCalls();
        startup::DestroyForms();
    }

    void layoutAtTheUsualResolution() {
        if (Localizar->LayoutScale() != 1.0)
            QSKIP("the screen is not at 96 dots per inch");
        QCOMPARE(Localizar->size(), QSize(487, 124));
        QCOMPARE(Controls(Localizar).BLocalProx->geometry(), QRect(353, 48, 126, 31));
        QCOMPARE(Controls(Localizar).Edit1->geometry(), QRect(85, 10, 256, 24));
        QCOMPARE(Localizar->font().pixelSize(), 13);
        QVERIFY(!Localizar->font().bold());
        QCOMPARE(Localizar->windowTitle(), QStringLiteral("Localizar"));
        QCOMPARE(Controls(Localizar).BLocalProx->text(), QStringLiteral("Localizar Próxima"));
        for (QPushButton* b : Localizar->findChildren<QPushButton*>())
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    }

    void placedBelowTheMainWindowCentredOnTheScreen() {
        // The main window is never shown here: it had no frame when the
        // search window was placed, and has one (not yet on the screen)
        // since the search window, its own, was shown; its client area
        // stands where its frame stood then.
        QCOMPARE(Localizar->y(), FormPrincipal->geometry().y() + 8);
        // Created before it was ever mapped, the window had no frame yet.
        const int screenWidth = Localizar->screen()->geometry().width();
        QCOMPARE(Localizar->x(), (screenWidth - Localizar->width()) / 2);
    }

    void tabOrderAndEnterInTheField() {
        QCOMPARE(Focused(), Controls(Localizar).Edit1);
        Controls(Localizar).Edit1->setText(QStringLiteral("texto"));
        Localizar->setAttribute(Qt::WA_KeyboardFocusChange, false);
        QTest::keyClick(Controls(Localizar).Edit1, Qt::Key_Return);
        QCOMPARE(Focused(), Controls(Localizar).BLocalPrim);
        QVERIFY2(Localizar->testAttribute(Qt::WA_KeyboardFocusChange), "the focus frame must show");
        QCOMPARE(Controls(Localizar).Edit1->text(), QStringLiteral("texto"));  // the Enter never reached it
        QCOMPARE(Localizar->Search().SearchCursor, velumar::core::SearchCursorStart);
        QVERIFY(TakeCalls().empty());

        QTest::keyClick(Controls(Localizar).BLocalPrim, Qt::Key_Tab);
        QCOMPARE(Focused(), Controls(Localizar).BLocalProx);
        QTest::keyClick(Controls(Localizar).BLocalProx, Qt::Key_Tab);
        QCOMPARE(Focused(), Controls(Localizar).Button3);
        QTest::keyClick(Controls(Localizar).Button3, Qt::Key_Tab);
        QCOMPARE(Focused(), Controls(Localizar).Edit1);  // the label is no stop
    }

    void keyboardWalkToTheLastEntryAndTheEnd() {
        QVERIFY2(!EntryText(862).empty(), "the catalogue is empty");
        // Browse a category first: the search must leave that alone.
        const auto items = Controls(FormPrincipal).Outline1->findItems(QStringLiteral("Casamento"), Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        // Selecting a row chooses it, as a click or a key does.
        Controls(FormPrincipal).Outline1->setCurrentItem(items.first());
        const velumar::core::BrowseState browsed = FormPrincipal->Browse();
        QCOMPARE(browsed.CurrentId, 241);

        Controls(Localizar).Edit1->setText(UniquePiece(862));
        QTest::keyClick(Controls(Localizar).Edit1, Qt::Key_Return);
        QTest::keyClick(Controls(Localizar).BLocalPrim, Qt::Key_Return);
        QCOMPARE(Controls(FormPrincipal).Memo1->toPlainText(), Screen(EntryText(862)));
        QCOMPARE(Controls(FormPrincipal).StatusLine->Caption(), Screen(*CategoryPathOf(862)));
        QCOMPARE(Focused(), Controls(Localizar).BLocalProx);
        QCOMPARE(Localizar->Search().LastFirstHit, 862);
        QCOMPARE(FormPrincipal->Browse().CurrentId, browsed.CurrentId);
        QCOMPARE(FormPrincipal->Browse().Position, browsed.Position);
        QVERIFY(TakeCalls().empty());

        QTest::keyClick(Controls(Localizar).BLocalProx, Qt::Key_Return);
        const auto calls = TakeCalls();
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls[0].Text, QStringLiteral("Fim da Pesquisa"));
        QCOMPARE(calls[0].Caption, QStringLiteral("Informação"));
        QCOMPARE(calls[0].Flags, unsigned(framework::MB_TASKMODAL | framework::MB_ICONQUESTION));
        QCOMPARE(calls[0].Owner, static_cast<QWidget*>(Localizar));
        QCOMPARE(Focused(), Controls(Localizar).BLocalPrim);
        QCOMPARE(Controls(FormPrincipal).Memo1->toPlainText(), Screen(EntryText(862)));

        // Further find next does nothing; the spin button pages on from
        // the entry browsed, not from the match.
        Controls(Localizar).BLocalProx->click();
        QVERIFY(TakeCalls().empty());
        QTest::mouseClick(Controls(FormPrincipal).SpinButton1->DownHalf(), Qt::LeftButton);
        QCOMPARE(FormPrincipal->Browse().CurrentId, 242);
        QCOMPARE(Controls(FormPrincipal).Memo1->toPlainText(), Screen(EntryText(242)));
    }

    void spacePressesTheFocusedButtonAndTheHitPathHasNoCounter() {
        QVERIFY2(!EntryText(861).empty(), "the catalogue is empty");
        Controls(Localizar).Edit1->setText(UniquePiece(861));
        Controls(Localizar).BLocalPrim->setFocus();
        QTest::keyClick(Controls(Localizar).BLocalPrim, Qt::Key_Space);
        QCOMPARE(Controls(FormPrincipal).StatusLine->Caption(), QStringLiteral("Pensamentos \\ Vida"));
        QCOMPARE(Focused(), Controls(Localizar).BLocalProx);
    }

    void noMatchKeepsTheMainWindowAndTheFocus_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("no entry holds it") << QStringLiteral("qqqxqqq");
        QTest::newRow("accented capitals") << QStringLiteral("ÇÃÕÉÊÓÚ");
        QTest::newRow("beyond cp1252") << QStringLiteral("Ação 😀 Ωμέγα");
    }
    void noMatchKeepsTheMainWindowAndTheFocus() {
        QFETCH(QString, text);
        FormPrincipal->SetMemoText("antes");
        FormPrincipal->SetStatusText("antes");
        Controls(Localizar).Edit1->setText(text);
        Controls(Localizar).BLocalPrim->setFocus();
        QTest::keyClick(Controls(Localizar).BLocalPrim, Qt::Key_Return);
        const auto calls = TakeCalls();
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls[0].Text, QStringLiteral("Fim da Pesquisa!"));
        QCOMPARE(Focused(), Controls(Localizar).BLocalPrim);
        QCOMPARE(Controls(FormPrincipal).Memo1->toPlainText(), QStringLiteral("antes"));
        QCOMPARE(Controls(FormPrincipal).StatusLine->Caption(), QStringLiteral("antes"));
        QCOMPARE(Controls(Localizar).Edit1->text(), text);
    }

    void emptyFieldDoesNothing() {
        Controls(Localizar).Edit1->clear();
        Controls(Localizar).BLocalPrim->click();
        Controls(Localizar).BLocalProx->click();
        QVERIFY(TakeCalls().empty());
        QCOMPARE(Localizar->Search().SearchCursor, velumar::core::SearchCursorStart);
    }

    void escapeClosesFromEveryControl() {
        for (QWidget* w :
             {static_cast<QWidget*>(Controls(Localizar).Edit1), static_cast<QWidget*>(Controls(Localizar).BLocalPrim),
              static_cast<QWidget*>(Controls(Localizar).BLocalProx),
              static_cast<QWidget*>(Controls(Localizar).Button3)}) {
            if (!Localizar->isVisible()) {
                Localizar->Show();
                QVERIFY(QTest::qWaitForWindowActive(Localizar));
            }
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY2(!Localizar->isVisible(), qPrintable(w->objectName()));
        }
        QVERIFY(TakeCalls().empty());
    }

    // A new search text starts a new search from the first entry, by either
    // button; with the text unchanged a find first at its own match does
    // nothing and find next goes on after it.
    void aNewTextStartsANewSearch() {
        // The first entry holding each text, and the one after it.
        const auto hit = [](const QString& text, std::int32_t after = 100) {
            const std::string bytes = *text::ToCp1252(text);
            for (std::int32_t id = after + 1; id <= 862; ++id)
                if (velumar::core::ContainsFolded(EntryText(id), bytes))
                    return id;
            return 0;
        };
        const QString first = QStringLiteral("Mães"), second = QStringLiteral("paz");
        const std::int32_t mothers = hit(first), peace = hit(second);
        QVERIFY2(peace > 0 && mothers > peace && hit(second, peace) > 0,
                 "the catalogue no longer has the entries this test walks");
        const auto shows = [](std::int32_t id) {
            return Controls(FormPrincipal).Memo1->toPlainText() == Screen(EntryText(id)) &&
                   Controls(FormPrincipal).StatusLine->Caption() == Screen(*CategoryPathOf(id));
        };

        for (QPushButton* button : {Controls(Localizar).BLocalPrim, Controls(Localizar).BLocalProx}) {
            Controls(Localizar).Edit1->setText(first);
            Controls(Localizar).BLocalPrim->click();
            QVERIFY(shows(mothers));
            Controls(Localizar).Edit1->selectAll();
            QTest::keyClicks(Controls(Localizar).Edit1, second);
            button->click();
            QVERIFY2(shows(peace), qPrintable(button->text()));
        }
        // Unchanged text: find first stands at its own match, find next goes on.
        Controls(Localizar).BLocalPrim->click();
        QVERIFY(shows(peace));
        Controls(Localizar).BLocalPrim->click();
        QVERIFY(shows(peace));
        Controls(Localizar).BLocalProx->click();
        QVERIFY(shows(hit(second, peace)));
        QVERIFY(TakeCalls().empty());
    }

    void reopeningKeepsTextAndPlaceButResetsTheSearch() {
        Controls(Localizar).Edit1->setText(QStringLiteral("a"));
        Controls(Localizar).BLocalPrim->click();
        QVERIFY(Localizar->Search().SearchCursor > velumar::core::SearchCursorStart);
        Localizar->move(Localizar->pos() + QPoint(30, 20));
        const QPoint moved = Localizar->pos();

        Controls(Localizar).Button3->click();
        QVERIFY(!Localizar->isVisible());
        Localizar->Show();
        QVERIFY(QTest::qWaitForWindowActive(Localizar));
        QCOMPARE(Localizar->pos(), moved);
        QCOMPARE(Controls(Localizar).Edit1->text(), QStringLiteral("a"));
        QCOMPARE(Focused(), Controls(Localizar).Edit1);
        QCOMPARE(Localizar->Search().SearchCursor, velumar::core::SearchCursorStart);
        QCOMPARE(Localizar->Search().LastFirstHit, 0);

        // Showing a visible window only raises it: the search goes on.
        Controls(Localizar).BLocalPrim->click();
        const int cursor = Localizar->Search().SearchCursor;
        Localizar->Show();
        QCOMPARE(Localizar->Search().SearchCursor, cursor);
    }
};

VELUMAR_QTEST_MAIN(SearchDialogTest)
#include "search_window_test.moc"
