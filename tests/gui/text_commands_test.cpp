// The text's commands as any window gets them: their names and keys, greyed
// while there is no text, acting from wherever the keyboard is in the
// window (also over a text box that claims the key for itself), and the
// text's own menu, which names no key that the window takes for something
// else.
#include "gui_test.h"

#include "forms/card_window.h"
#include "forms/text_commands.h"
#include "framework/form.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

using velumar_test::Child;

namespace {

class Recorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// A window with a text box, a one-line field and the commands on the box's
// text, as the windows of the program hold them.
class TextWindow : public framework::TForm {
public:
    explicit TextWindow(const TTextCommands::Options& options, bool keep) {
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        box = new QPlainTextEdit(this);
        layout->addWidget(field);
        layout->addWidget(box);
        // A window key that a text box takes for itself.
        copyAll = new QAction(QStringLiteral("Copiar tudo"), this);
        copyAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        addAction(copyAll);
        TTextCommands::Source source;
        source.text = [this] { return box->toPlainText(); };
        source.category = [] { return QString::fromUtf8("Natal \\ Geral"); };
        if (keep)
            source.keep = [this] { ++kept; };
        commands = new TTextCommands(
            this, box, [this](const QPoint& at) { return box->createStandardContextMenu(at); }, std::move(source),
            options);
        connect(box, &QPlainTextEdit::textChanged, commands, &TTextCommands::Update);
        KeysToWindow(this);
    }
    QLineEdit* field;
    QPlainTextEdit* box;
    QAction* copyAll;
    TTextCommands* commands;
    int kept = 0;
};

QStringList Lines(const QMenu* menu) {
    QStringList lines;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            lines << QString(a->isEnabled() ? a->text() : u'[' + a->text() + u']').remove(u'&');
    return lines;
}

}  // namespace

class TextCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        delete FormCartao;
    }

    // Each window's names, which tests and readers know, and only the
    // commands it asks for.
    void namesAndKeys_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("menuKey");
        QTest::newRow("main window") << QStringLiteral("1") << true << true;
        QTest::newRow("no menu key") << QString() << false << false;
    }
    void namesAndKeys() {
        QFETCH(QString, suffix);
        QFETCH(bool, keep);
        QFETCH(bool, menuKey);
        TextWindow w({suffix, menuKey, false}, keep);
        QStringList names;
        for (const QAction* a : w.actions())
            if (a != w.copyAll)
                names << a->objectName() + u' ' + a->shortcut().toString();
        QStringList expected;
        if (keep)
            expected << QStringLiteral("GuardarMensagem%1 Ctrl+G").arg(suffix);
        expected << QStringLiteral("EnviarEmail%1 Ctrl+Shift+E").arg(suffix)
                 << QStringLiteral("EnviarWhatsApp%1 Ctrl+Shift+W").arg(suffix)
                 << QStringLiteral("CriarCartao%1 Ctrl+Shift+C").arg(suffix);
        if (menuKey)
            expected << QStringLiteral("MenuTexto%1 Shift+F10").arg(suffix);
        QCOMPARE(names, expected);
        QCOMPARE(bool(w.commands->Keep()), keep);
    }

    // Greyed while there is no text; the key then does nothing, and acts
    // once there is one, from the other field too; a window key that the
    // text box claims for itself still goes to the window.
    void keysActOnTheText() {
        TextWindow w({}, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Recorder desktop;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "open");
        for (QAction* a : {w.commands->Keep(), w.commands->Mail(), w.commands->WhatsApp(), w.commands->Card()})
            QVERIFY(!a->isEnabled());
        w.field->setFocus();
        QTest::keyClick(w.field, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(desktop.urls.isEmpty());

        w.box->setPlainText(QStringLiteral("Feliz Natal, & boas festas"));
        for (QAction* a : {w.commands->Keep(), w.commands->Mail(), w.commands->WhatsApp(), w.commands->Card()})
            QVERIFY(a->isEnabled());
        QTest::keyClick(w.field, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(desktop.urls.size(), 1);
        QCOMPARE(QUrlQuery(desktop.urls.at(0)).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("Feliz Natal, & boas festas"));
        QTest::keyClick(w.field, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(w.kept, 1);

        QSignalSpy copied(w.copyAll, &QAction::triggered);
        w.box->setFocus();
        QTest::keyClick(w.box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(copied.size(), 1);

        // The card: the text, its design chosen by the category.
        QTest::keyClick(w.box, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(FormCartao && FormCartao->isVisible());
        QVERIFY(Child<QLabel>(FormCartao, "Previa")->accessibleName().contains(QStringLiteral("boas festas")));
        QCOMPARE(FormCartao->SuggestedName(), QStringLiteral("cartao-natal-geral.png"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    // The text's menu: Qt's lines without the key the window takes, then
    // the commands; by Shift+F10 from the other field, with its first line
    // active where the window asks for that.
    void theTextsMenu() {
        TextWindow w({QStringLiteral("1"), true, true}, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.box->setPlainText(QStringLiteral("Parabéns"));
        w.field->setFocus();
        QTest::keyClick(w.field, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        const QStringList lines = Lines(menu);
        QVERIFY2(lines.contains(QStringLiteral("[Copiar]")), qPrintable(lines.join(u'|')));
        QVERIFY(!lines.join(u'|').contains(QStringLiteral("Ctrl+C")));
        QCOMPARE(lines.mid(lines.size() - 3),
                 QStringList({QStringLiteral("Enviar por e-mail"), QStringLiteral("Enviar pelo WhatsApp"),
                              QString::fromUtf8("Criar cartão…")}));
        QTRY_VERIFY(menu->activeAction());
    }
};

VELUMAR_QTEST_MAIN(TextCommandsTest)
#include "text_commands_test.moc"
