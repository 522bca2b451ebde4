// Every text of ours readable on what lies behind it, on a light desktop,
// a dark one and a high-contrast one: each window is rendered offscreen
// with the desktop's palette set on the application, and the contrast of
// its text pixels against their background is measured.
#include "gui_test.h"

#include "forms/main_window.h"
#include "forms/search_window.h"
#include "forms/about_box.h"
#include "forms/message_file_window.h"
#include "desktop/contrast.h"
#include "framework/help_viewer.h"

#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

// A dark desktop, as a dark GTK theme gives it: light text on dark grey,
// fields a little darker, a mid-blue link.
QPalette Dark() {
    const QColor window(0x35, 0x35, 0x35), text(0xee, 0xee, 0xec), base(0x2d, 0x2d, 0x2d);
    QPalette p(text, window, window.lighter(140), window.darker(160), window.darker(120), text, Qt::white, base,
               window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    return p;
}

// A high-contrast desktop: white on black, yellow links.
QPalette HighContrast() {
    const QColor white(Qt::white), black(Qt::black);
    QPalette p(white, black, white, white, QColor(Qt::gray), white, white, black, black);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, Qt::yellow);
    return p;
}

// Text sitting in `area` of a picture: its background is the colour most
// of the area has; its ink, the pixel that stands out most from that.
struct Ink {
    double ratio = 1;
    QColor text, background;
};

Ink Measure(const QImage& image, QRect area) {
    area &= image.rect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    Ink ink;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ink.background = QColor::fromRgb(it.key());
        }
    ink.text = ink.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double r = desktop::Contrast(QColor::fromRgb(it.key()), ink.background);
        if (r > ink.ratio) {
            ink.ratio = r;
            ink.text = QColor::fromRgb(it.key());
        }
    }
    return ink;
}

// One place where text of ours stands: a widget and the part of it that
// holds the text (no frame, bevel or picture).
struct Place {
    QString what;
    QWidget* widget;
    QRect area;  // in the widget's coordinates
};

Place Inside(const QString& what, QWidget* w, int margin) {
    return {what, w, w->rect().adjusted(margin, margin, -margin, -margin)};
}

// Text rendered somewhat lighter than its colour (the edges of thin
// strokes are blended with the background) still has to reach this.
void CheckPlaces(QWidget* window, const QList<Place>& places) {
    const QImage shot = window->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    for (const Place& p : places) {
        QVERIFY2(p.widget->isVisible(), qPrintable(p.what));
        const QRect inWindow(p.widget->mapTo(window, p.area.topLeft()), p.area.size());
        const QRect pixels(QPoint(qRound(inWindow.left() * dpr), qRound(inWindow.top() * dpr)),
                           QSize(qRound(inWindow.width() * dpr), qRound(inWindow.height() * dpr)));
        const Ink ink = Measure(shot, pixels);
        QVERIFY2(ink.ratio >= desktop::kReadable,
                 qPrintable(QStringLiteral("%1: %2 on %3, contrast %4")
                                .arg(p.what, ink.text.name(), ink.background.name())
                                .arg(ink.ratio, 0, 'f', 2)));
    }
}

QTextBrowser* HelpBrowser() {
    QWidget* window = framework::HelpViewer::Window();
    return window ? window->findChild<QTextBrowser*>(QStringLiteral("HelpText")) : nullptr;
}

}  // namespace

class ContrastTest : public QObject {
    Q_OBJECT
    QPalette light_;

    void ShowEverything() {
        // Something in every field and panel that holds text.
        // (No row of the tree chosen: a chosen row is drawn in the
        // desktop's own selection colours, which are not ours to judge.)
        FormPrincipal->SetMemoText("Que a alegria deste dia dure o ano inteiro.");
        FormPrincipal->SetStatusText(" Amizade:  1");
        Localizar->Show();
        Controls(Localizar).Edit1->setText(QStringLiteral("Mães"));
        FormArq->Show();
        Controls(FormArq).ComboBox1->setEditText(QStringLiteral("Aniversário"));
        Controls(FormArq).memoLembrete->setPlainText(QStringLiteral("Parabéns, “tudo” de bom — sempre…"));
        CaixaSobre->Show();
        Application->HelpContext(1);
    }

private slots:
    void initTestCase() {
        light_ = QApplication::palette();
        QVERIFY(QFile::copy(QStringLiteral(VELUMAR_SOURCE_RESOURCES "/help/vl32demo.hlp"), Application->HelpFile));
        startup::CreateForms(true);
        ShowEverything();
    }

    void cleanupTestCase() {
        QApplication::setPalette(light_);
        startup::DestroyForms();
    }

    void everyTextReadable_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("the style's own") << QApplication::style()->standardPalette();
        QTest::newRow("dark") << Dark();
        QTest::newRow("high contrast") << HighContrast();
    }

    void everyTextReadable() {
        QFETCH(QPalette, palette);
        // Set while the windows are open, as when the desktop's theme changes.
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();

        TFormPrincipal* m = FormPrincipal;
        QList<Place> main;
        for (controls::TPanel* p :
             {Controls(m).StatusLine, Controls(m).PanelCopia, Controls(m).PanelLoc, Controls(m).Panel2})
            main << Inside(p->objectName(), p, 5);
        main << Place{QStringLiteral("Memo1"), Controls(m).Memo1->viewport(), Controls(m).Memo1->viewport()->rect()};
        for (int i = 0; i < 4; ++i) {
            QTreeWidgetItem* item = Controls(m).Outline1->topLevelItem(i);
            const QRect row = Controls(m).Outline1->visualItemRect(item);
            // The row's text, after its picture.
            const int textLeft = row.left() + Controls(m).Outline1->iconSize().width() + 6;
            main << Place{QStringLiteral("tree: ") + item->text(0), Controls(m).Outline1->viewport(),
                          QRect(textLeft, row.top(), row.right() - textLeft, row.height())};
        }
        for (QToolButton* b : {Controls(m).SBMenu, Controls(m).SBArq})
            main << Place{b->objectName(), b, b->rect().adjusted(b->iconSize().width() + 8, 4, -2, -4)};
        CheckPlaces(m, main);

        TLocalizar* s = Localizar;
        CheckPlaces(s, {Inside(QStringLiteral("StaticText1"), Controls(s).StaticText1, 0),
                        Inside(QStringLiteral("Edit1"), Controls(s).Edit1, 4),
                        Inside(QStringLiteral("BLocalPrim"), Controls(s).BLocalPrim, 5),
                        Inside(QStringLiteral("BLocalProx"), Controls(s).BLocalProx, 5),
                        Inside(QStringLiteral("Button3"), Controls(s).Button3, 5)});

        TFormArq* a = FormArq;
        QList<Place> arq{Inside(QStringLiteral("Label1"), Controls(a).Label1, 0),
                         Inside(QStringLiteral("Label2"), Controls(a).Label2, 0),
                         Inside(QStringLiteral("subject"), Controls(a).ComboBox1->lineEdit(), 1),
                         Place{QStringLiteral("memoLembrete"), Controls(a).memoLembrete->viewport(),
                               Controls(a).memoLembrete->viewport()->rect()},
                         Inside(QStringLiteral("panelStatus"), Controls(a).panelStatus, 4)};
        for (QPushButton* b : Controls(a).panelTools->findChildren<QPushButton*>())
            if (b->isEnabled())  // a disabled button is greyed on purpose
                arq << Inside(b->objectName(), b, 5);
        CheckPlaces(a, arq);

        TCaixaSobre* c = CaixaSobre;
        QList<Place> about;
        for (QLabel* l : c->findChildren<QLabel*>())
            about << Inside(l->objectName(), l, 0);
        // The button's text, beside its picture.
        about << Place{QStringLiteral("OKButton"), Controls(c).OKButton,
                       Controls(c).OKButton->rect().adjusted(26, 5, -5, -5)};
        CheckPlaces(c, about);

        CheckHelp();
    }

private:
    // Each run of text in the help topic (headings, paragraphs, list items,
    // table headers and cells, links), measured where it stands on the page.
    void CheckHelp() {
        QTextBrowser* browser = HelpBrowser();
        QVERIFY(browser);
        QWidget* window = browser->window();
        QTextDocument* doc = browser->document();
        int runs = 0;
        browser->verticalScrollBar()->setValue(0);
        QList<Place> places;
        const auto flush = [&] {
            if (!places.isEmpty())
                CheckPlaces(window, places);
            places.clear();
        };
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.text().trimmed().size() < 2)
                    continue;
                QTextCursor at(doc);
                at.setPosition(fragment.position());
                if (!browser->viewport()->rect().contains(browser->cursorRect(at))) {
                    // Measure what is on show, then bring the rest up.
                    flush();
                    if (QTest::currentTestFailed())
                        return;
                    browser->setTextCursor(at);
                    browser->ensureCursorVisible();
                }
                QTextCursor end(doc);
                end.setPosition(fragment.position() + fragment.length());
                const QRect first = browser->cursorRect(at);
                QRect last = browser->cursorRect(end);
                if (last.top() != first.top()) {
                    // Runs on to the next line: its part on this one.
                    end = at;
                    end.movePosition(QTextCursor::EndOfLine);
                    last = browser->cursorRect(end);
                }
                const QRect area(first.topLeft(), QPoint(last.left(), first.bottom()));
                if (area.width() < 4 || !browser->viewport()->rect().contains(area))
                    continue;
                places << Place{QStringLiteral("help: ") + fragment.text().left(30), browser->viewport(), area};
                ++runs;
            }
        }
        flush();
        QVERIFY2(runs > 100, qPrintable(QString::number(runs)));
    }
};

VELUMAR_QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
