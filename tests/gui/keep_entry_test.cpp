// A catalogue entry made the user's own from the text area's menu, and
// sent by mail: the menus as a right click opens them, the message file
// window it fills, and the data file read back byte by byte.
#include "gui_test.h"

#include "catalogue/catalogue.h"
#include "core/own_message.h"
#include "core/record.h"
#include "desktop/mail.h"
#include "forms/card_window.h"
#include "forms/main_window.h"
#include "forms/search_window.h"
#include "forms/message_file_texts.h"
#include "forms/message_file_window.h"
#include "forms/text.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <QUrlQuery>

#include <cstring>
#include <functional>

using framework::testing::QueueAnswer;
using framework::testing::TakeCalls;

namespace {

constexpr int kRecord = 228;
const QString kKeep = QStringLiteral("Guardar como minha mensagem");
const QString kMail = QStringLiteral("Enviar por e-mail");
const QString kWhatsApp = QStringLiteral("Enviar pelo WhatsApp");
const QString kCard = QStringLiteral("Criar cartão…");

QByteArray Record(const QByteArray& subject, const QByteArray& text) {
    QByteArray r(kRecord, 0);
    r[0] = char(subject.size());
    std::memcpy(r.data() + 1, subject.constData(), size_t(subject.size()));
    r[26] = char(text.size());
    std::memcpy(r.data() + 27, text.constData(), size_t(text.size()));
    return r;
}

const QByteArray kTwoRecords = Record("Festa", "Venha!") + Record("Natal", "Boas festas");

void WriteData(const QByteArray& bytes) {
    QFile f(QStringLiteral("VL32.DAT"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray ReadData() {
    QFile f(QStringLiteral("VL32.DAT"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// What the records say: each record's counted subject and text and its
// mark, the bytes past the counts left out (they keep whatever the writer's
// record buffer held before).
QList<QByteArray> Counted(const QByteArray& file) {
    QList<QByteArray> out;
    for (qsizetype at = 0; at + kRecord <= file.size(); at += kRecord) {
        const QByteArray r = file.mid(at, kRecord);
        out << r.mid(0, 1 + quint8(r[0])) + '|' + r.mid(26, 1 + quint8(r[26])) + '|' + r.right(1);
    }
    if (file.size() % kRecord)
        out << "partial";
    return out;
}

QByteArray Bytes(std::string_view cp1252) { return QByteArray(cp1252.data(), qsizetype(cp1252.size())); }
QString Entry(int id) { return text::FromCp1252(velumar::catalogue::EntryText(id)); }

void ClickNode(const QString& path) {
    auto* tree = Controls(FormPrincipal).Outline1;
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        if (tree->FullPath(*it) == path)
            break;
    QVERIFY2(*it, qPrintable(path));
    if ((*it)->parent())
        (*it)->parent()->setExpanded(true);
    tree->scrollToItem(*it);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
}

// The lines of a menu, mnemonics and shortcuts left out; a disabled line
// in brackets.
QStringList Lines(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const QString text = a->text().section(u'\t', 0, 0).remove(u'&');
        out << (a->isEnabled() ? text : u'[' + text + u']');
    }
    return out;
}

QAction* Line(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text().remove(u'&') == text)
            return a;
    return nullptr;
}

// A right click on the text box `box` (its middle), as the window system
// sends it: the menu that opened, still open.
QMenu* RightClick(QAbstractScrollArea* box) {
    QWidget* target = box->viewport();
    const QPoint at = target->rect().center();
    QTest::mouseClick(target, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    (void)QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; });
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Chooses `text` in the menu a right click on `box` opens.
void Choose(QAbstractScrollArea* box, const QString& text) {
    QMenu* menu = nullptr;
    QVERIFY((menu = RightClick(box)));
    QAction* line = Line(menu, text);
    QVERIFY2(line && line->isEnabled(), qPrintable(Lines(menu).join(u'|')));
    menu->hide();
    line->trigger();
}

// What the user sees of the message file window, and what was asked.
struct Seen {
    QString subject, text, status, buttons, asked;
    QByteArray file;
};

Seen Look() {
    Seen s;
    s.subject = Controls(FormArq).ComboBox1->currentText();
    s.text = Controls(FormArq).memoLembrete->Text();
    s.status = Controls(FormArq).panelStatus->Caption();
    s.buttons = Buttons(FormArq);
    for (const auto& call : TakeCalls())
        s.asked += call.Caption + u':' + call.Text + u';';
    s.file = ReadData();
    return s;
}

// Takes every mailto: address the desktop is handed.
class MailRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

QString Body(const QUrl& url) {
    return QUrlQuery(url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
}

}  // namespace

class KeepEntryTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        WriteData(kTwoRecords);
        startup::CreateForms(true);
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        TakeCalls();
    }

    void cleanup() {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        TakeCalls();
        startup::DestroyForms();
        framework::testing::ForgetTermination();
    }

    // The text area's own menu: Qt's lines in Portuguese, then ours,
    // enabled only while an entry is on show; the options menu keeps its
    // ten items and the window gains no key.
    void theTextAreasMenu() {
        const int windowActions = FormPrincipal->actions().size();
        QMenu* menu = nullptr;
        QVERIFY((menu = RightClick(Controls(FormPrincipal).Memo1)));
        QCOMPARE(Lines(menu),
                 QStringList({QStringLiteral("[Copiar]"), QStringLiteral("[Selecionar tudo]"), u'[' + kKeep + u']',
                              u'[' + kMail + u']', u'[' + kWhatsApp + u']', u'[' + kCard + u']'}));
        menu->hide();
        ClickNode(QString::fromUtf8("Natal"));  // a group: nothing on show
        QVERIFY((menu = RightClick(Controls(FormPrincipal).Memo1)));
        QCOMPARE(Lines(menu).mid(2),
                 QStringList({u'[' + kKeep + u']', u'[' + kMail + u']', u'[' + kWhatsApp + u']', u'[' + kCard + u']'}));
        menu->hide();
        ClickNode(QString::fromUtf8("Aniversário \\ Geral"));
        QVERIFY((menu = RightClick(Controls(FormPrincipal).Memo1)));
        QCOMPARE(Lines(menu), QStringList({QStringLiteral("[Copiar]"), QStringLiteral("Selecionar tudo"), kKeep, kMail,
                                           kWhatsApp, kCard}));
        // The new lines show their keys, which are the window's.
        QCOMPARE(Line(menu, kWhatsApp)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+W")));
        QCOMPARE(Line(menu, kCard)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        QVERIFY(FormPrincipal->actions().contains(Line(menu, kWhatsApp)));
        QVERIFY(FormPrincipal->actions().contains(Line(menu, kCard)));
        QVERIFY(!Controls(FormPrincipal).PopupMenu1->isVisible());
        menu->hide();
        QCOMPARE(Controls(FormPrincipal).PopupMenu1->actions().size(), 10);
        QCOMPARE(FormPrincipal->actions().size(), windowActions);

        // The menu key where the text has the keyboard (a click puts it there).
        QTest::mouseClick(Controls(FormPrincipal).Memo1->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Controls(FormPrincipal).Memo1));
        // What the window system makes of the menu key, for the window.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), FormPrincipal->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(FormPrincipal->windowHandle(), &key);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != Controls(FormPrincipal).PopupMenu1);
        QVERIFY(Line(menu, kKeep));
    }

    // The text area's commands by their keys, with the keyboard in the tree
    // or on the arrows; Shift+F10 opens the text area's menu there with its
    // first line that can be chosen active; the keys show in the menu.
    void theTextAreasCommandsByTheirKeys() {
        MailRecorder desktop;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "open");
        ClickNode(QStringLiteral("Casamento"));
        auto* tree = Controls(FormPrincipal).Outline1;
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != Controls(FormPrincipal).PopupMenu1);
        QTRY_VERIFY(menu->activeAction());
        QCOMPARE(menu->activeAction()->text().remove(u'&'), QStringLiteral("Selecionar tudo"));
        QCOMPARE(Line(menu, kKeep)->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
        QCOMPARE(Line(menu, kMail)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+E")));
        menu->hide();
        QCOMPARE(Controls(FormPrincipal).PopupMenu1->actions().size(), 10);

        auto* spin = Controls(FormPrincipal).SpinButton1;
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Down);  // 242
        QTest::keyClick(spin, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(desktop.urls.size(), 1);
        QCOMPARE(Body(desktop.urls.at(0)), Entry(242));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowActive(FormArq));
        QCOMPARE(Look().subject, QStringLiteral("Casamento"));
        QCOMPARE(Controls(FormArq).memoLembrete->Text(), Entry(242));

        // The message file's own "Enviar por e-mail", from its subject. (The
        // window must have the keyboard: the main window's key would send
        // the same text, and offscreen the main window stays active.)
        QApplication::setActiveWindow(FormArq);
        Controls(FormArq).ComboBox1->setFocus();
        QTest::keyClick(Controls(FormArq).ComboBox1, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(desktop.urls.size(), 2);
        QCOMPARE(Body(desktop.urls.at(1)), Entry(242));
        // Shift+F10 from the subject opens the text box's menu there, its
        // first line that can be chosen active.
        QTest::keyClick(Controls(FormArq).ComboBox1, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(Line(menu, kMail) && !Line(menu, kKeep), qPrintable(Lines(menu).join(u'|')));
        QTRY_VERIFY(menu->activeAction());
        menu->hide();

        // With nothing on show the keys do nothing.
        QApplication::setActiveWindow(FormPrincipal);
        ClickNode(QString::fromUtf8("Natal"));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(desktop.urls.size(), 2);
        QCOMPARE(TakeCalls().size(), size_t(0));
    }

    // Browse to an entry and keep it: a new message with the category as
    // its subject and the entry as its text, unsaved until "Salvar", which
    // appends exactly those bytes.
    void browseAndKeep() {
        ClickNode(QString::fromUtf8("Aniversário \\ Geral"));
        QTest::mouseClick(Controls(FormPrincipal).SpinButton1->DownHalf(), Qt::LeftButton);  // 202
        Choose(Controls(FormPrincipal).Memo1, kKeep);
        QVERIFY(FormArq->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(FormArq));
        const Seen seen = Look();
        QCOMPARE(seen.subject, QStringLiteral("Geral"));
        QCOMPARE(seen.text, Entry(202));
        QCOMPARE(seen.status, QStringLiteral(" Mensagem: 3 / 2"));
        QCOMPARE(seen.buttons, QStringLiteral("--SA-"));
        QCOMPARE(seen.asked, QString());
        QCOMPARE(seen.file, kTwoRecords);
        QVERIFY(!QToolTip::isVisible());
        // Hidden and shown again, it is still there and still unsaved.
        Controls(FormArq).buttonSair->click();
        Controls(FormPrincipal).SBArq->click();
        QCOMPARE(ReadData(), kTwoRecords);
        QTest::mouseClick(Controls(FormArq).buttonRec, Qt::LeftButton);
        QCOMPARE(Counted(ReadData()),
                 Counted(kTwoRecords + Record("Geral", Bytes(velumar::catalogue::EntryText(202)))));
        QCOMPARE(ReadData().left(2 * kRecord), kTwoRecords);
        QCOMPARE(Look().status, QStringLiteral(" Mensagem: 3 / 3"));
    }

    // A search match is kept the same way, under its own category.
    void searchMatchKept() {
        ClickNode(QStringLiteral("Casamento"));
        Localizar->Show();
        Controls(Localizar).Edit1->setText(Entry(861).left(30));
        QTest::mouseClick(Controls(Localizar).BLocalPrim, Qt::LeftButton);
        QCOMPARE(Controls(FormPrincipal).Memo1->toPlainText(), Entry(861));
        Choose(Controls(FormPrincipal).Memo1, kKeep);
        const Seen seen = Look();
        QCOMPARE(seen.subject, QStringLiteral("Vida"));
        QCOMPARE(seen.text, Entry(861));
        QCOMPARE(seen.buttons, QStringLiteral("--SA-"));
        QCOMPARE(seen.file, kTwoRecords);
        QVERIFY(Controls(FormArq).buttonRec->isEnabled());
        Controls(FormArq).buttonRec->click();
        QCOMPARE(Counted(ReadData()), Counted(kTwoRecords + Record("Vida", Bytes(velumar::catalogue::EntryText(861)))));
        // Text that is no entry (the search left nothing on show) cannot be kept.
        FormPrincipal->SetMemoText("texto qualquer");
        QMenu* menu = nullptr;
        QVERIFY((menu = RightClick(Controls(FormPrincipal).Memo1)));
        QVERIFY(!Line(menu, kKeep)->isEnabled());
        menu->hide();
    }

    // A text longer than a message holds keeps its first 200 characters (a
    // line break counts two), and the window says so as for a paste too
    // long. (No entry of the catalogue is that long.)
    void aLongTextIsCutAndSaid() {
        const std::string text = std::string(150, 'a') + "\n" + std::string(60, 'b');
        FormArq->Include(velumar::core::OwnMessageFrom("Natal \\ Geral", text));
        QCOMPARE(Controls(FormArq).memoLembrete->Text(), QString(150, u'a') + u'\n' + QString(48, u'b'));
        QCOMPARE(Controls(FormArq).memoLembrete->StoredLength(), 200);
        const QString notice = Controls(FormArq).panelStatus->toolTip().section(u'\n', 0, 0);
        QCOMPARE(notice, message_file_texts::LeftOut({}, message_file_texts::kTextLimit, 12));
        QVERIFY2(notice.endsWith(QStringLiteral("12 ficaram de fora.")), qPrintable(notice));
        // On the status line, where it stays until the next edit.
        QVERIFY(Controls(FormArq).panelStatus->Caption().startsWith(u' ' + notice.left(20)));
        QCOMPARE(Buttons(FormArq), QStringLiteral("--SA-"));
    }

    // With unsaved changes in the window, keeping an entry asks first, and
    // each answer does what "Incluir" does; then the entry fills the new
    // message. Run once through "Incluir" and once through the menu.
    void unsavedChangesAskFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Sim") << int(framework::IDYES);
        QTest::newRow("Não") << int(framework::IDNO);
    }
    void unsavedChangesAskFirst() {
        QFETCH(int, answer);
        auto edited = [] {
            Controls(FormPrincipal).SBArq->click();
            QVERIFY(QTest::qWaitForWindowActive(FormArq));
            Controls(FormArq).memoLembrete->setFocus();
            Controls(FormArq).memoLembrete->moveCursor(QTextCursor::End);
            QTest::keyClicks(Controls(FormArq).memoLembrete, QStringLiteral(" Logo"));
            QCOMPARE(Buttons(FormArq), QStringLiteral("IES-P"));
            TakeCalls();
        };
        edited();
        QueueAnswer(answer);
        QTest::mouseClick(Controls(FormArq).buttonAdd, Qt::LeftButton);
        const Seen byIncluir = Look();
        QVERIFY(byIncluir.asked.startsWith(QStringLiteral("Confirmar:Salvar alterações na mensagem?")));
        QCOMPARE(byIncluir.file, answer == framework::IDYES
                                     ? Record("Festa", "Venha! Logo") + Record("Natal", "Boas festas")
                                     : kTwoRecords);

        // The same again from the start, through the main window's menu.
        cleanup();
        init();
        edited();
        Controls(FormArq).buttonSair->click();  // the window hidden, the change kept
        ClickNode(QStringLiteral("Casamento"));
        QueueAnswer(answer);
        Choose(Controls(FormPrincipal).Memo1, kKeep);
        QVERIFY(FormArq->isVisible());
        const Seen byKeep = Look();
        QCOMPARE(byKeep.asked, byIncluir.asked);
        QCOMPARE(byKeep.file, byIncluir.file);
        QCOMPARE(byKeep.status, byIncluir.status);
        QCOMPARE(byKeep.buttons, QStringLiteral("--SA-"));
        QCOMPARE(byKeep.subject, QStringLiteral("Casamento"));
        QCOMPARE(byKeep.text, Entry(241));
    }

    // The status line names where the messages are, in full.
    void statusLineSaysWhereTheMessagesAre() {
        Controls(FormPrincipal).SBArq->click();
        const QString path = QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("VL32.DAT")));
        QVERIFY(QDir::isAbsolutePath(QDir::fromNativeSeparators(path)));
        QCOMPARE(Controls(FormArq).panelStatus->toolTip(),
                 QStringLiteral("Suas mensagens ficam no arquivo ") + path +
                     QStringLiteral("; as datas (janela Datas), em DATAS.VCF na mesma pasta"));
    }

    // The address the desktop gets: the body alone, every character that
    // could mean something else percent-encoded, a break as CR LF.
    void mailAddress_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("plain") << QStringLiteral("Oi") << QByteArray("mailto:?body=Oi");
        QTest::newRow("delimiters") << QStringLiteral("a b+c&d=e#f%g?h/i")
                                    << QByteArray("mailto:?body=a%20b%2Bc%26d%3De%23f%25g%3Fh%2Fi");
        QTest::newRow("accents, a break") << QStringLiteral("Parabéns!\nAté já")
                                          << QByteArray("mailto:?body=Parab%C3%A9ns%21%0D%0AAt%C3%A9%20j%C3%A1");
        QTest::newRow("typographic") << QStringLiteral("“Sim” — 5€")
                                     << QByteArray("mailto:?body=%E2%80%9CSim%E2%80%9D%20%E2%80%94%205%E2%82%AC");
    }
    void mailAddress() {
        QFETCH(QString, body);
        QFETCH(QByteArray, encoded);
        const QUrl url = desktop::MailUrl(body);
        QCOMPARE(url.toEncoded(), encoded);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QString());
        QCOMPARE(Body(url), QString(body).replace(u'\n', QStringLiteral("\r\n")));
    }

    // "Enviar por e-mail" hands the desktop the message on show, and the
    // text typed in the message file window; where nothing takes the
    // address, a box says so.
    void sendByMail() {
        MailRecorder desktop;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "open");
        ClickNode(QStringLiteral("Casamento"));
        Choose(Controls(FormPrincipal).Memo1, kMail);
        QCOMPARE(desktop.urls.size(), 1);
        QCOMPARE(Body(desktop.urls.at(0)), Entry(241));

        Controls(FormPrincipal).SBArq->click();
        QMenu* menu = nullptr;
        QVERIFY((menu = RightClick(Controls(FormArq).memoLembrete)));
        QVERIFY(Line(menu, kMail));
        QCOMPARE(Lines(menu).mid(Lines(menu).size() - 3),
                 QStringList({kMail, kWhatsApp, kCard}));  // the record on show: "Venha!"
        menu->hide();
        Controls(FormArq).memoLembrete->clear();
        QVERIFY((menu = RightClick(Controls(FormArq).memoLembrete)));
        QCOMPARE(Lines(menu).mid(Lines(menu).size() - 3),
                 QStringList({u'[' + kMail + u']', u'[' + kWhatsApp + u']', u'[' + kCard + u']'}));  // nothing to send
        menu->hide();
        Controls(FormArq).memoLembrete->setFocus();
        QTest::keyClicks(Controls(FormArq).memoLembrete, QStringLiteral("Ate logo"));
        QTest::keyClick(Controls(FormArq).memoLembrete, Qt::Key_Return);
        QTest::keyClicks(Controls(FormArq).memoLembrete, QStringLiteral("Beijos"));
        Choose(Controls(FormArq).memoLembrete, kMail);
        QCOMPARE(desktop.urls.size(), 2);
        QCOMPARE(Body(desktop.urls.at(1)), QStringLiteral("Ate logo\r\nBeijos"));
        QCOMPARE(TakeCalls().size(), size_t(0));

        // No mail program: the offscreen desktop takes no address.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        Choose(Controls(FormArq).memoLembrete, kMail);
        const auto calls = TakeCalls();
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].Caption, kMail);
        QVERIFY(calls[0].Text.contains(QStringLiteral("nenhum está configurado")));
        QCOMPARE(calls[0].Owner, static_cast<QWidget*>(FormArq));
        QCOMPARE(calls[0].Flags, unsigned(framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK));
    }

    // "Enviar pelo WhatsApp" hands the desktop the message's click-to-chat
    // address, from the menu and by its key with the keyboard in the tree,
    // and from the message file window; "Criar cartão" by its key opens
    // the card of the message on show.
    void sendByWhatsAppAndMakeACard() {
        MailRecorder desktop;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &desktop, "open");
        const auto text = [](const QUrl& url) {
            return QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        };
        ClickNode(QStringLiteral("Casamento"));
        Choose(Controls(FormPrincipal).Memo1, kWhatsApp);
        QCOMPARE(desktop.urls.size(), 1);
        QCOMPARE(desktop.urls.at(0).host(), QStringLiteral("wa.me"));
        QCOMPARE(text(desktop.urls.at(0)), Entry(241));

        auto* tree = Controls(FormPrincipal).Outline1;
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);  // the next category
        QTest::keyClick(tree, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(desktop.urls.size(), 2);
        QCOMPARE(text(desktop.urls.at(1)), Entry(261));
        QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(FormCartao && FormCartao->isVisible());
        QCOMPARE(Child<QLabel>(FormCartao, "Previa")->accessibleName(), Entry(261));
        Child<QPushButton>(FormCartao, "BotaoFechar")->click();
        QVERIFY(!FormCartao->isVisible());

        // Nothing on show: the keys do nothing.
        ClickNode(QString::fromUtf8("Natal"));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(desktop.urls.size(), 2);
        QVERIFY(!FormCartao->isVisible());

        // The message file window's text, by the menu and by the key with
        // the keyboard in the text box.
        Controls(FormPrincipal).SBArq->click();
        QVERIFY(QTest::qWaitForWindowActive(FormArq));
        Controls(FormArq).memoLembrete->clear();
        Controls(FormArq).memoLembrete->setFocus();
        QTest::keyClicks(Controls(FormArq).memoLembrete, QStringLiteral("50% + 50% = 100% & #amor"));
        QTest::keyClick(Controls(FormArq).memoLembrete, Qt::Key_Return);
        QTest::keyClicks(Controls(FormArq).memoLembrete, QStringLiteral("Beijos"));
        Choose(Controls(FormArq).memoLembrete, kWhatsApp);
        QCOMPARE(desktop.urls.size(), 3);
        QCOMPARE(text(desktop.urls.at(2)), QStringLiteral("50% + 50% = 100% & #amor\nBeijos"));
        QApplication::setActiveWindow(FormArq);  // offscreen, the menu left the main window active
        QTest::keyClick(Controls(FormArq).memoLembrete, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(FormCartao->isVisible());
        QCOMPARE(Child<QLabel>(FormCartao, "Previa")->accessibleName(),
                 QStringLiteral("50% + 50% = 100% & #amor\nBeijos"));
        QCOMPARE(TakeCalls().size(), size_t(0));

        // Nothing takes the address: a box says so.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        Choose(Controls(FormArq).memoLembrete, kWhatsApp);
        const auto calls = TakeCalls();
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].Caption, kWhatsApp);
        QCOMPARE(calls[0].Owner, static_cast<QWidget*>(FormArq));
        QCOMPARE(calls[0].Flags, unsigned(framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK));
    }
};

VELUMAR_QTEST_MAIN(KeepEntryTest)
#include "keep_entry_test.moc"
