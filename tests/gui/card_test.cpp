// The card a message goes out as, and the WhatsApp address: what the
// receiving end decodes, how the words sit on the card, the picture's size
// at any screen scale, the design each kind of message gets, and a save
// that cannot be made leaving nothing behind.
#include "gui_test.h"

#include "catalogue/catalogue.h"
#include "desktop/contrast.h"
#include "desktop/whatsapp.h"
#include "forms/card_window.h"
#include "forms/text.h"
#include "framework/save_dialog.h"
#include "pictures/card.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

using framework::testing::TakeCalls;
using pictures::CardDesign;

Q_DECLARE_METATYPE(CardDesign)

namespace {

QString Entry(int id) { return text::FromCp1252(velumar::catalogue::EntryText(id)); }

// The longest entry of the catalogue.
QString LongestEntry() {
    QString longest;
    for (int id = velumar::catalogue::FirstEntryId; id <= velumar::catalogue::LastEntryId; ++id)
        if (Entry(id).size() > longest.size())
            longest = Entry(id);
    return longest;
}

// 200 characters over five lines, words of every length.
QString LongPersonalMessage() {
    QString m = QStringLiteral(
        "Querida amiga,\n\nQue este dia seja cheio de alegria, paz e muitas risadas. "
        "Obrigada por tudo!\nUm abraço apertado e até breve, com todo o meu carinho e "
        "saudade. Felicidades");
    m += QString(200 - m.size(), u'!');
    return m;
}

const QString kForty = QStringLiteral("Maria Aparecida dos Santos Albuquerque X");
const QString kFortyToo = QStringLiteral("Joaquim Fernandes de Oliveira Magalhães ");

QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); }

}  // namespace

class CardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The pictures folder the save dialog opens in, in a home of the
        // test's own (where the system keeps it elsewhere, there).
        if (QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).startsWith(QDir::homePath()))
            qputenv("HOME", home_.path().toLocal8Bit());
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
    }

    void init() {
        startup::CreateForms(true);
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        framework::testing::InstallSaveSeam();
        TakeCalls();
    }

    void cleanup() {
        framework::testing::RemoveSaveSeam();
        TakeCalls();
        startup::DestroyForms();
        QVERIFY(!FormCartao);  // went with the main window, pointer and all
    }

    // What WhatsApp decodes from the address is the message, character for
    // character: no "+" taken for a space, no "&" or "#" ending the text.
    void whatsAppAddress_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("accents") << QStringLiteral("Parabéns, João! Ação de graças à mãe, avô e irmã.")
                                 << QStringLiteral("Parabéns, João! Ação de graças à mãe, avô e irmã.");
        QTest::newRow("line breaks") << QStringLiteral("Oi\nTudo bem?\r\nBeijos\rTchau")
                                     << QStringLiteral("Oi\nTudo bem?\nBeijos\nTchau");
        QTest::newRow("reserved") << QStringLiteral("Pão & vinho #festa 1+1=2 100% a=b?c/d")
                                  << QStringLiteral("Pão & vinho #festa 1+1=2 100% a=b?c/d");
        QTest::newRow("escape-like") << QStringLiteral("%20 %2B %ZZ %") << QStringLiteral("%20 %2B %ZZ %");
        QTest::newRow("200 characters") << LongPersonalMessage() << LongPersonalMessage();
        QTest::newRow("longest entry") << LongestEntry() << LongestEntry();
    }
    void whatsAppAddress() {
        QFETCH(QString, message);
        QFETCH(QString, decoded);
        const QByteArray address = desktop::WhatsAppUrl(message).toEncoded();
        const QByteArray prefix = "https://wa.me/?text=";
        QVERIFY2(address.startsWith(prefix), address.constData());
        const QByteArray text = address.mid(prefix.size());
        // Nothing a receiver could read as a separator or a space.
        for (char c : {'&', '#', '+', ' ', '\n', '?'})
            QVERIFY2(!text.contains(c), text.constData());
        QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(text)), decoded);
        QCOMPARE(QUrl(QString::fromLatin1(address)).host(), QStringLiteral("wa.me"));
    }

    // The words stay inside the card's margins and the face stays large,
    // for the longest entry and the longest message of the user's own,
    // each with two names of 40 characters; nothing is left out.
    void layoutFits_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("leastFace");
        QTest::newRow("short, no names") << QStringLiteral("Feliz Natal!") << QString() << QString()
                                         << pictures::kCardLargestFace;
        QTest::newRow("longest entry, two names") << LongestEntry() << kForty << kFortyToo << pictures::kCardLeastFace;
        QTest::newRow("200 characters, line breaks, two names")
            << LongPersonalMessage() << kForty << kFortyToo << pictures::kCardLeastFace;
        QTest::newRow("one unbroken word") << QString(60, u'W') << QString() << QString() << 8;
        // The most lines 200 characters can make: a word and a line break
        // each, and only line breaks.
        QString lines;
        while (lines.size() + 3 <= 200)
            lines += QStringLiteral("Oi\r\n");
        QTest::newRow("66 short lines, two names") << lines << kForty << kFortyToo << pictures::kCardSmallestFace;
        QTest::newRow("a word among 196 line breaks")
            << QStringLiteral("\r\n").repeated(49) + QStringLiteral("Oi") + QStringLiteral("\r\n").repeated(49)
            << kForty << kFortyToo << pictures::kCardLeastFace;
    }
    void layoutFits() {
        QFETCH(QString, message);
        QFETCH(QString, to);
        QFETCH(QString, from);
        QFETCH(int, leastFace);
        const pictures::CardWords words{to, message, from};
        const pictures::CardLayout layout = pictures::LayOutCard(words);
        const QRectF inside(pictures::kCardMargin, pictures::kCardMargin,
                            pictures::kCardSide - 2 * pictures::kCardMargin,
                            pictures::kCardSide - 2 * pictures::kCardMargin);
        QVERIFY2(inside.contains(layout.TextBox), qPrintable(QStringLiteral("text box %1,%2 %3x%4")
                                                                 .arg(layout.TextBox.x())
                                                                 .arg(layout.TextBox.y())
                                                                 .arg(layout.TextBox.width())
                                                                 .arg(layout.TextBox.height())));
        QVERIFY2(layout.FacePixels >= leastFace, qPrintable(QString::number(layout.FacePixels)));
        QVERIFY(layout.FacePixels <= pictures::kCardLargestFace);

        // What is drawn keeps to the box: between the plain design's border
        // and the text box, only the card's own colour.
        const QImage card = pictures::DrawCard(words, CardDesign::Plain);
        const QRgb face = pictures::CardPanelColour(CardDesign::Plain).rgb();
        const QRect box = layout.TextBox.toAlignedRect().adjusted(-2, -2, 2, 2);
        int strays = 0;
        for (int y = 60; y < pictures::kCardSide - 60; y += 2)
            for (int x = 60; x < pictures::kCardSide - 60; x += 2)
                if (!box.contains(x, y) && card.pixel(x, y) != face)
                    ++strays;
        QCOMPARE(strays, 0);
        // And the words are there, in the box.
        int inked = 0;
        for (int y = box.top(); y <= box.bottom(); y += 2)
            for (int x = box.left(); x <= box.right(); x += 2)
                inked += card.pixel(x, y) != face;
        QVERIFY2(inked > 200, qPrintable(QString::number(inked)));
    }

    // Every design's words read on what lies behind them, by the rule the
    // windows' texts keep; the panel is really that colour where no word is.
    void designsAreReadable() {
        QVERIFY(pictures::CardDesigns().size() >= 5);
        for (CardDesign d : pictures::CardDesigns()) {
            const QString name = pictures::CardDesignName(d);
            QVERIFY2(desktop::Contrast(pictures::CardTextColour(d), pictures::CardPanelColour(d)) >= desktop::kReadable,
                     qPrintable(name));
            const QImage card = pictures::DrawCard({QString(), QStringLiteral("Oi"), QString()}, d);
            for (QPoint at : {QPoint(150, 150), QPoint(930, 150), QPoint(150, 930), QPoint(930, 930)})
                QVERIFY2(card.pixelColor(at) == pictures::CardPanelColour(d), qPrintable(name));
        }
    }

    // The card window opens with the design that fits the message's
    // category, and suggests a file name from it.
    void designForCategory_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<CardDesign>("design");
        QTest::addColumn<QString>("file");
        QTest::newRow("birthday") << 201 << CardDesign::Birthday << QStringLiteral("cartao-aniversario-geral.png");
        QTest::newRow("Christmas") << 401 << CardDesign::Christmas << QStringLiteral("cartao-natal-geral.png");
        QTest::newRow("wedding") << 241 << CardDesign::Love << QStringLiteral("cartao-casamento.png");
        QTest::newRow("thought") << 861 << CardDesign::Thoughts << QStringLiteral("cartao-pensamentos-vida.png");
        QTest::newRow("thanks") << 101 << CardDesign::Plain << QStringLiteral("cartao-agradecimentos.png");
    }
    void designForCategory() {
        QFETCH(int, entry);
        QFETCH(CardDesign, design);
        QFETCH(QString, file);
        const auto path = velumar::catalogue::CategoryPathOf(entry);
        QVERIFY(path);
        TFormCartao::Instance()->ShowFor(Entry(entry), text::FromCp1252(*path));
        QCOMPARE(Child<QComboBox>(FormCartao, "ComboModelo")->currentData().toInt(), int(design));
        QCOMPARE(FormCartao->SuggestedName(), file);
    }

    // The card is 1080 x 1080 pixels whatever the screen's scale (the test
    // runs at scale 1 and 2), on the clipboard and in the file; the preview
    // is drawn for the screen; the names follow each keystroke; the window
    // says what it did.
    void copyAndSave() {
        TFormCartao::Instance()->ShowFor(Entry(201), QString::fromUtf8("Aniversário \\ Geral"));
        QVERIFY(QTest::qWaitForWindowActive(FormCartao));
        QApplication::setActiveWindow(FormCartao);  // for its keys (offscreen keeps the main window active)
        auto* to = Child<QLineEdit>(FormCartao, "EditPara");
        QCOMPARE(FormCartao->focusWidget(), static_cast<QWidget*>(to));
        QTest::keyClicks(to, QStringLiteral("Ana"));
        QTest::keyClick(to, Qt::Key_Tab);
        QTest::keyClicks(FormCartao->focusWidget(), QStringLiteral("Maria"));
        auto* preview = Child<QLabel>(FormCartao, "Previa");
        QCOMPARE(preview->accessibleName(), QStringLiteral("Para Ana\n%1\nCom carinho, Maria").arg(Entry(201)));
        QCOMPARE(preview->pixmap().devicePixelRatio(), FormCartao->devicePixelRatioF());
        QCOMPARE(preview->pixmap().width(), qRound(340 * FormCartao->devicePixelRatioF()));

        Child<QPushButton>(FormCartao, "BotaoCopiar")->click();
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(1080, 1080));
        QCOMPARE(FormCartao->Announced(), QStringLiteral("Cartão copiado"));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("para a Ana.png"));
        framework::testing::QueueSaveName(path);
        Child<QPushButton>(FormCartao, "BotaoSalvar")->click();
        const auto asked = framework::testing::TakeSaveCalls();
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked[0].Suggested, QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
                                         .filePath(QStringLiteral("cartao-aniversario-geral.png")));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage saved = reader.read();
        QCOMPARE(saved.size(), QSize(1080, 1080));
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), FormCartao->Card());
        QCOMPARE(FilesIn(folder.path()), QStringList({QStringLiteral("para a Ana.png")}));
        QCOMPARE(FormCartao->Announced(), QStringLiteral("Cartão salvo em %1").arg(QDir::toNativeSeparators(path)));
        QCOMPARE(TakeCalls().size(), size_t(0));

        // The next card is offered the folder the last one went to; a
        // cancelled dialog saves nothing.
        Child<QPushButton>(FormCartao, "BotaoSalvar")->click();
        QCOMPARE(framework::testing::TakeSaveCalls().at(0).Suggested,
                 QDir(folder.path()).filePath(QStringLiteral("cartao-aniversario-geral.png")));
        QCOMPARE(FilesIn(folder.path()).size(), 1);

        // Esc hides the window, which keeps the names for the next card.
        QTest::keyClick(FormCartao->focusWidget(), Qt::Key_Escape);
        QVERIFY(!FormCartao->isVisible());
        TFormCartao::Instance()->ShowFor(Entry(401), QString::fromUtf8("Natal \\ Geral"));
        QCOMPARE(preview->accessibleName(), QStringLiteral("Para Ana\n%1\nCom carinho, Maria").arg(Entry(401)));
    }

    // A card that cannot be written whole leaves no file, not even a
    // partial one, and a box says where and why.
    void failedSaveLeavesNothing_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("no such folder") << QStringLiteral("missing");
#ifndef _WIN32
        QTest::newRow("read-only folder") << QStringLiteral("read-only");
        QTest::newRow("full disk") << QStringLiteral("full");
        QTest::newRow("disk full at the last bytes") << QStringLiteral("full at the end");
#endif
    }
    void failedSaveLeavesNothing() {
        QFETCH(QString, fault);
        QTemporaryDir folder;
        QString target = folder.filePath(QStringLiteral("cartao.png"));
        TFormCartao::Instance()->ShowFor(LongPersonalMessage(), QString());
        bool saved = true;
        if (fault == QLatin1String("missing")) {
            target = folder.filePath(QStringLiteral("nao-existe/cartao.png"));
            saved = FormCartao->SaveTo(target);
        }
#ifndef _WIN32
        if (fault == QLatin1String("read-only")) {
            // Permission bits do not stop root: the save runs as nobody.
            QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                     QFileDevice::ReadOther | QFileDevice::ExeOther);
            const uid_t was = ::geteuid();
            if (was == 0)
                QVERIFY(::seteuid(65534) == 0);
            saved = FormCartao->SaveTo(target);
            if (was == 0)
                QVERIFY(::seteuid(0) == 0);
            QFile::setPermissions(folder.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        if (fault.startsWith(QLatin1String("full"))) {
            // A disk with room for 4 KB of the card, or for all of it but
            // its last bytes (the ones written when the file is closed): a
            // file-size limit makes the write fail as a full disk does.
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(FormCartao->Card().save(&buffer, "PNG"));
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit was {};
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &was) == 0);
            struct rlimit small = was;
            small.rlim_cur = fault == QLatin1String("full") ? 4096 : rlim_t(png.size() - 100);
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
            saved = FormCartao->SaveTo(target);
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &was) == 0);
        }
#endif
        QVERIFY(!saved);
        QCOMPARE(FilesIn(folder.path()), QStringList());
        const auto calls = TakeCalls();
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].Caption, QStringLiteral("Salvar imagem"));
        QVERIFY2(calls[0].Text.contains(QDir::toNativeSeparators(target)), qPrintable(calls[0].Text));
        QVERIFY(calls[0].Text.contains(QStringLiteral("Nenhum arquivo foi gravado")));
        QCOMPARE(calls[0].Flags, unsigned(framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK));
        QCOMPARE(calls[0].Owner, static_cast<QWidget*>(FormCartao));
        if (fault.startsWith(QLatin1String("full")))
            QVERIFY2(calls[0].Text.contains(QStringLiteral("espaço")), qPrintable(calls[0].Text));
        // Written again where it can be, the card is whole.
        const QString good = folder.filePath(QStringLiteral("de novo.png"));
        QVERIFY(FormCartao->SaveTo(good));
        QCOMPARE(QImage(good).size(), QSize(1080, 1080));
    }

    // One of the main window's own windows, made on first use only.
    void ownWindowMadeOnDemand() {
        QVERIFY(!FormCartao);
        TFormCartao::Instance()->ShowFor(Entry(101), QStringLiteral("Agradecimentos"));
        QCOMPARE(FormCartao->parentWidget(), static_cast<QWidget*>(FormPrincipal));
        QVERIFY(FormCartao->isWindow());
        QVERIFY(!FormCartao->isModal());
        QCOMPARE(FormCartao->windowTitle(), QStringLiteral("Cartão - Velumar 2.5"));
        // Tab: Para, De, the designs, the photo, the buttons ("Sem foto"
        // only while there is a photo to drop).
        QStringList order;
        for (int i = 0; i < 7; ++i) {
            order << FormCartao->focusWidget()->objectName();
            QTest::keyClick(FormCartao->focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order,
                 QStringList({"EditPara", "EditDe", "ComboModelo", "BotaoFoto", "BotaoCopiar", "BotaoSalvar",
                              "BotaoImprimir"}));
        // Each Alt+letter reaches one control (two of a letter would only
        // move the focus between them).
        QStringList letters;
        for (QWidget* w : FormCartao->findChildren<QWidget*>()) {
            QString text;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                text = b->text();
            else if (auto* l = qobject_cast<QLabel*>(w))
                text = l->text();
            const qsizetype at = text.indexOf(u'&');
            if (at >= 0 && at + 1 < text.size())
                letters << text.mid(at + 1, 1).toLower();
        }
        QVERIFY2(letters.size() == QSet<QString>(letters.begin(), letters.end()).size(), qPrintable(letters.join(u' ')));
        QVERIFY(letters.contains(QStringLiteral("f")) && letters.contains(QStringLiteral("i")));
    }

private:
    QTemporaryDir home_;
};

VELUMAR_QTEST_MAIN(CardTest)
#include "card_test.moc"
