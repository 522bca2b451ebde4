// The help viewer: the shipped help's first topic, and a clear message in
// the viewer's own window for whatever it cannot show.
#include "gui_test.h"

#include "desktop/announcer.h"
#include "framework/help_viewer.h"

#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>

class HelpTest : public QObject {
    Q_OBJECT

    static QTextBrowser* Browser() {
        // Looked up afresh on each call; the result is null until the viewer has a window, so
        // callers show a topic first.
        QWidget* window = framework::HelpViewer::Window();
        return window ? window->findChild<QTextBrowser*>(QStringLiteral("HelpText")) : nullptr;
    }

    // Truncates, so a file left under the same name is replaced whole. A failed check marks the
    // test as failed but returns only from this helper.
    static void Write(const QString& name, const QByteArray& bytes) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

private slots:
    void initTestCase() { startup::CreateForms(false); }

    void showsTheShippedTopicOneFromTheCurrentFolder() {
        // The shipped file, found in the current (temporary) folder.
        QVERIFY(QFile::copy(QStringLiteral(VELUMAR_SOURCE_RESOURCES "/help/vl32demo.hlp"),
                            Application->HelpFile));
        Application->HelpContext(1);
        QWidget* window = framework::HelpViewer::Window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Ajuda - Velumar 2.5"));
        const QString text = Browser()->toPlainText();
        QVERIFY2(text.startsWith(QStringLiteral("Como usar o Velumar")), qPrintable(text.left(80)));
        for (const char* key : {"Ctrl+E", "Ctrl+R", "Ctrl+C", "Ctrl+M", "Ctrl+A", "Ctrl+Q", "F1", "Alt+O", "Alt+I",
                                "Alt+E", "Alt+S", "Alt+P", "Alt+R", "Esc", "Ctrl+G", "Ctrl+Shift+E", "Shift+F10"})
            QVERIFY2(text.contains(QLatin1String(key)), key);
        QVERIFY(!text.contains(QLatin1String("help file")));  // the file's own notes stay hidden

        // Asked again: the same one window, brought forward.
        window->hide();
        Application->HelpContext(1);
        QCOMPARE(framework::HelpViewer::Window(), window);
        QVERIFY(window->isVisible());
        int viewers = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            viewers += w->objectName() == QLatin1String("HelpViewer");
        QCOMPARE(viewers, 1);
    }

    void saysWhatItCannotShow_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");  // a null array: no such file
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notShown");

        QTest::newRow("missing file") << "sem_ajuda.hlp" << QByteArray() << 1
                                      << "não foi encontrado" << "";
        // The file exists but holds topic 1 only; asking for 7 must not fall back to showing "Um".
        QTest::newRow("topic missing") << "um.hlp" << QByteArray("<!-- topic 1 -->\n<p>Um</p>\n") << 7
                                       << "não contém o tópico número 7" << "Um";
        // The bytes FF and FE never occur in valid UTF-8, and not even the readable word after
        // them may appear.
        QTest::newRow("damaged") << "ruim.hlp" << QByteArray("<!-- topic 1 -->\n<p>\xff\xfe quebrado</p>\n")
                                 << 1 << "está danificado" << "quebrado";
        // This row succeeds: topic 1 is shown and stops at the next marker, even with mixed LF and
        // CR LF line ends.
        QTest::newRow("topic ends at next marker")
            << "dois.hlp" << QByteArray("notes\n<!-- topic 1 -->\n<p>Um</p>\r\n<!-- topic 2 -->\r\n<p>Dois</p>\n")
            << 1 << "Um" << "Dois";
    }

    void saysWhatItCannotShow() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, context);
        QFETCH(QString, shown);
        QFETCH(QString, notShown);
        if (!content.isNull())
            Write(name, content);
        framework::HelpViewer::Show(name, context);
        QVERIFY(framework::HelpViewer::Window()->isVisible());
        const QString text = Browser()->toPlainText();
        QVERIFY2(text.contains(shown), qPrintable(text));
        // QString::contains is true for an empty argument, so an empty notShown has to skip the
        // check.
        if (!notShown.isEmpty())
            QVERIFY2(!text.contains(notShown), qPrintable(text));
        if (content.isNull()) {
            // Names every place it looked, in the order it looked.
            const QStringList places = framework::HelpViewer::SearchPaths(name);
            const QString appDir = QCoreApplication::applicationDirPath();
            // cleanPath resolves ".." parts: /a/bin/../share/x becomes /a/share/x.
            QCOMPARE(places, (QStringList{appDir + '/' + name,
                                          QDir::cleanPath(appDir + "/" VELUMAR_RELATIVE_DATADIR "/" + name),
                                          QDir::cleanPath(QDir(QStringLiteral(VELUMAR_DATADIR)).absoluteFilePath(name)),
                                          QDir::currentPath() + '/' + name}));
            // Starting at -1 lets a match at index 0 pass, while a place not found gives -1 and
            // fails. Positions 40, 95, 150 pass; 40, 150, 95 fail at the third.
            qsizetype at = -1;
            for (const QString& place : places) {
                const qsizetype next = text.indexOf(place);
                QVERIFY2(next > at, qPrintable(place));
                at = next;
            }
        }
    }

    // Tab goes from link to link and says each; Enter follows the link to
    // its place, the caret with it, and says the heading it came to.
    void linksByTheKeyboard() {
        QByteArray filler;
        for (int i = 0; i < 80; ++i)
            filler += "<p>linha " + QByteArray::number(i) + "</p>";
        Write(QStringLiteral("saltos.hlp"),
              "<!-- topic 1 -->\n<h1>Topo</h1><p><a href=\"#um\">Primeira</a> "
              "<a href=\"#dois\">Segunda</a></p>" +
                  filler + "<h2><a name=\"dois\"></a>Parte dois</h2><p>fim</p>\n");
        framework::HelpViewer::Show(QStringLiteral("saltos.hlp"), 1);
        QWidget* window = framework::HelpViewer::Window();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTextBrowser* browser = Browser();
        auto* said = window->findChild<desktop::TAnnouncer*>();
        QVERIFY(said);
        QCOMPARE(said->Text(), QStringLiteral("Título nível 1: Topo"));
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
        QTest::keyClick(browser, Qt::Key_Tab);
        QCOMPARE(browser->textCursor().selectedText(), QStringLiteral("Primeira"));
        QTest::keyClick(browser, Qt::Key_Tab);
        QCOMPARE(browser->textCursor().selectedText(), QStringLiteral("Segunda"));
        QTRY_COMPARE(said->Text(), QStringLiteral("Segunda, link"));
        QTest::keyClick(browser, Qt::Key_Return);
        QCOMPARE(browser->textCursor().block().text(), QStringLiteral("Parte dois"));
        QCOMPARE(browser->textCursor().block().blockFormat().headingLevel(), 2);
        QVERIFY(browser->verticalScrollBar()->value() > 0);
        QCOMPARE(said->Text(), QStringLiteral("Título nível 2: Parte dois"));
        QVERIFY(window->isVisible());
    }

    void nothingOutsideTheTopicIsReached() {
        // The target really exists in the current folder, so a blocked link or image cannot pass
        // merely because the file is absent.
        Write(QStringLiteral("segredo.txt"), "segredo");
        Write(QStringLiteral("links.hlp"), "<!-- topic 1 -->\n<p><a href=\"segredo.txt\">arquivo</a> "
                                           "<a href=\"https://example.com/\">rede</a> "
                                           "<img src=\"segredo.txt\"></p>\n");
        framework::HelpViewer::Show(QStringLiteral("links.hlp"), 1);
        QTextBrowser* browser = Browser();
        const QString before = browser->toHtml();
        // Emitting the signal runs its connected handlers without locating the link on screen. The
        // "file:" form is not in the topic; it tries an explicit scheme.
        for (const char* link : {"segredo.txt", "https://example.com/", "file:segredo.txt"})
            emit browser->anchorClicked(QUrl(QLatin1String(link)));
        QCOMPARE(browser->toHtml(), before);
        QVERIFY(browser->source().isEmpty());
        // Asks for the image as the document would while laying out the page; a null result means
        // no content was handed over.
        QVERIFY(browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("segredo.txt"))).isNull());
    }
};

VELUMAR_QTEST_MAIN(HelpTest)
#include "help_test.moc"
