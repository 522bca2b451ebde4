#include "framework/help_viewer.h"
#include "desktop/announcer.h"
#include "desktop/contrast.h"
#include "desktop/topmost.h"

#include "desktop/session.h"
#include "framework/application.h"
#include "framework/form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>

#ifndef VELUMAR_DATADIR
#define VELUMAR_DATADIR "/usr/share/velumar"
#endif

namespace framework {

namespace {

// A browser that never reaches outside the text it was given: no images,
// no style sheets, no other documents.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The viewer's window is a dialog of the program to assistive technology
// (a plain widget's role hides its title from a screen reader).
QAccessibleInterface* HelpWindowFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && object && object->isWidgetType() &&
        object->objectName() == QLatin1String("HelpViewer"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    return nullptr;
}

class HelpWindow : public QWidget {
public:
    static constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                              Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                              Qt::WindowCloseButtonHint | Qt::WindowFullscreenButtonHint;

    // The main window's own window, as the program's other windows are. A
    // dialog by type, since only a dialog is marked transient for its owner
    // on X11 (and so kept in front of it, with no taskbar entry of its own);
    // its title bar keeps an ordinary window's boxes.
    explicit HelpWindow(QWidget* owner) : QWidget(owner, kFlags) {
        static const bool registered = [] {
            QAccessible::installFactory(HelpWindowFactory);
            return true;
        }();
        (void)registered;
        setObjectName(QStringLiteral("HelpViewer"));
        setAccessibleName(QStringLiteral("Ajuda"));
        browser_ = new HelpBrowser(this);
        browser_->setObjectName(QStringLiteral("HelpText"));
        browser_->setAccessibleName(QStringLiteral("Texto da ajuda"));
        browser_->setOpenLinks(false);
        browser_->setOpenExternalLinks(false);
        browser_->document()->setDocumentMargin(12);
        connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Follow(url); });
        // A reader hears the link that Tab reached, and the heading the
        // caret came to (the toolkit tells it neither).
        announcer_ = new desktop::TAnnouncer(this);
        connect(browser_, &QTextEdit::cursorPositionChanged, this, [this] { TellWhereCaretIs(); });
        connect(browser_, &QTextEdit::selectionChanged, this, [this] { TellWhereCaretIs(); });
        browser_->installEventFilter(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser_);
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(esc, &QShortcut::activated, this, &QWidget::close);
        resize(620, 540);
    }

    void SetContent(const QString& html) {
        html_ = html;
        lastBlock_ = -1;
        browser_->document()->setDefaultStyleSheet(StyleSheet(palette()));
        browser_->setHtml(html);
        browser_->moveCursor(QTextCursor::Start);
        browser_->ensureCursorVisible();
    }

    void Present() {
        if (!shownOnce_) {
            shownOnce_ = true;
            // Centred on the main window's screen, and no bigger than its
            // free area, at any scale: the title bar and its close box
            // stay in reach. Not yet on the screen, the viewer takes the
            // frame the main window has.
            const QRect area = TForm::ScreenArea();
            const TForm* main = TForm::MainForm();
            const QMargins frame = main ? main->FrameMargins() : QMargins();
            resize(620, 540);
            PlaceInside(this, QPoint(), area, frame);
            CentreInside(this, area, frame);
        }
        desktop::session::TieToMainWindow(this, TForm::MainForm());
        BringToFront(this);
        // With a screen reader listening, the text has a caret, which the
        // reader follows line by line and word by word; without one, the
        // keys scroll as they always did.
        if (QAccessible::isActive())
            browser_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
        browser_->setFocus();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Enter on the link that Tab reached follows it.
        if (watched == browser_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Tab moves from link to link without a word to the caret's
            // watchers: look once it has moved.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                QTimer::singleShot(0, this, [this] { TellWhereCaretIs(); });
            const QString href = LinkAtCaret();
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !href.isEmpty()) {
                Follow(QUrl(href));
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        // The desktop's colours changed (a dark theme, say): the topic is
        // laid out again in colours that read on the new page. (The window
        // hears of a new palette before the browser in it does; the browser
        // takes its colours from the window.)
        if (event->type() == QEvent::PaletteChange && !html_.isEmpty()) {
            const int at = browser_->verticalScrollBar()->value();
            browser_->document()->setDefaultStyleSheet(StyleSheet(palette()));
            browser_->setHtml(html_);
            browser_->verticalScrollBar()->setValue(at);
        }
    }

private:
    // The link the caret selects (Tab moves it from link to link).
    QString LinkAtCaret() const {
        const QTextCursor cursor = browser_->textCursor();
        if (!cursor.hasSelection())
            return {};
        QTextCursor inside(browser_->document());
        inside.setPosition(cursor.selectionStart() + 1);
        return inside.charFormat().anchorHref();
    }

    // Only a jump inside the topic; any other address stays a word. The
    // caret goes to the place, so that reading goes on from there.
    void Follow(const QUrl& url) {
        if (!(url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment()))
            return;
        const QString name = url.fragment();
        for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().anchorNames().contains(name)) {
                    QTextCursor at(block);
                    browser_->setTextCursor(at);
                    browser_->scrollToAnchor(name);
                    const int level = block.blockFormat().headingLevel();
                    announcer_->Say(level > 0 ? QStringLiteral("Título nível %1: %2").arg(level).arg(block.text())
                                              : block.text());
                    lastBlock_ = block.blockNumber();
                    return;
                }
    }

    void TellWhereCaretIs() {
        const QTextCursor cursor = browser_->textCursor();
        const QString href = LinkAtCaret();
        if (!href.isEmpty()) {
            announcer_->Say(cursor.selectedText() + QStringLiteral(", link"));
            return;
        }
        if (cursor.hasSelection() || cursor.blockNumber() == lastBlock_)
            return;
        lastBlock_ = cursor.blockNumber();
        // The reader reads the line itself; what it is goes after.
        // A topic opening on its heading: the heading in full.
        if (const int level = cursor.block().blockFormat().headingLevel(); level > 0)
            announcer_->Say(cursor.position() == 0
                                ? QStringLiteral("Título nível %1: %2").arg(level).arg(cursor.block().text())
                                : QStringLiteral("título nível %1").arg(level));
    }

    // Headings in navy, the table's header row a shade of blue, where they
    // read on the page; on a dark page the palette's own colours, and a
    // header row that is a shade of the page with the page's text on it.
    static QString StyleSheet(const QPalette& palette) {
        const QColor page = palette.color(QPalette::Base);
        const QColor text = palette.color(QPalette::Text);
        const QColor link = palette.color(QPalette::Link);
        const QColor heading = desktop::Legible({QColor(0x00, 0x00, 0x80), link, text}, page);
        QColor header(0xe8, 0xe8, 0xf4);
        if (desktop::Contrast(text, header) < desktop::kReadable || desktop::Contrast(header, page) > 3.0)
            header = desktop::Mix(page, text, 0.12);
        return QStringLiteral(
                   "h1 { color: %1; font-size: x-large; }"
                   "h2 { color: %1; font-size: large; margin-top: 14px; }"
                   "th { background-color: %2; color: %3; }"
                   "a { color: %4; }")
            .arg(heading.name(), header.name(), desktop::Legible({text}, header).name(),
                 desktop::Legible({link, text}, page).name());
    }

    HelpBrowser* browser_ = nullptr;
    desktop::TAnnouncer* announcer_ = nullptr;
    int lastBlock_ = -1;
    QString html_;
    bool shownOnce_ = false;
};

QPointer<HelpWindow> viewer;

QString Caption() {
    const QString title = Application ? Application->Title : QString();
    return title.isEmpty() ? QStringLiteral("Ajuda") : QStringLiteral("Ajuda - ") + title;
}

QString Message(const QString& heading, const QString& body) {
    return QStringLiteral("<h1>%1</h1>%2<p>O programa continua funcionando normalmente; "
                          "feche esta janela com Esc.</p>")
        .arg(heading.toHtmlEscaped(), body);
}

QString Quoted(const QString& text) { return QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped()); }

// The text of topic `context`, or nothing when the file has no such topic.
// The first topic with a number wins.
std::optional<QString> TopicOf(const QString& text, int context) {
    static const QRegularExpression marker(QStringLiteral(R"(^\s*<!--\s*topic\s+(\d+)\s*-->\s*$)"));
    QString topic;
    bool inside = false;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QRegularExpressionMatch m = marker.match(line);
        if (m.hasMatch()) {
            if (inside)
                return topic;
            bool ok = false;
            inside = m.capturedView(1).toInt(&ok) == context && ok;
            continue;
        }
        if (inside) {
            topic += line;
            topic += u'\n';
        }
    }
    if (inside)
        return topic;
    return std::nullopt;
}

QString Content(const QString& fileName, int context) {
    const QStringList places = HelpViewer::SearchPaths(fileName);
    if (places.isEmpty())
        return Message(QStringLiteral("Ajuda não disponível"),
                       QStringLiteral("<p>Nenhum arquivo de ajuda foi definido para este programa.</p>"));

    QString found;
    for (const QString& place : places)
        if (QFileInfo(place).isFile()) {
            found = place;
            break;
        }
    if (found.isEmpty()) {
        QString list;
        for (const QString& place : places)
            list += QStringLiteral("<li>%1</li>").arg(place.toHtmlEscaped());
        return Message(QStringLiteral("Arquivo de ajuda não encontrado"),
                       QStringLiteral("<p>O arquivo de ajuda %1 não foi encontrado. "
                                      "Ele foi procurado nestes lugares, nesta ordem:</p><ul>%2</ul>"
                                      "<p>Reinstale o programa ou copie o arquivo para uma dessas pastas.</p>")
                           .arg(Quoted(QFileInfo(fileName).fileName()), list));
    }

    QFile file(found);
    if (!file.open(QIODevice::ReadOnly))
        return Message(QStringLiteral("Arquivo de ajuda ilegível"),
                       QStringLiteral("<p>O arquivo de ajuda %1 foi encontrado, mas não pôde ser lido: %2.</p>")
                           .arg(Quoted(found), file.errorString().toHtmlEscaped()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Message(QStringLiteral("Arquivo de ajuda ilegível"),
                       QStringLiteral("<p>O arquivo de ajuda %1 não pôde ser lido até o fim: %2.</p>")
                           .arg(Quoted(found), file.errorString().toHtmlEscaped()));

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || bytes.contains('\0'))
        return Message(QStringLiteral("Arquivo de ajuda danificado"),
                       QStringLiteral("<p>O arquivo de ajuda %1 está danificado e não pode ser mostrado. "
                                      "Reinstale o programa para recuperá-lo.</p>")
                           .arg(Quoted(found)));

    if (std::optional<QString> topic = TopicOf(text, context))
        return *topic;
    return Message(QStringLiteral("Tópico de ajuda não encontrado"),
                   QStringLiteral("<p>O arquivo de ajuda %1 não contém o tópico número %2.</p>")
                       .arg(Quoted(found))
                       .arg(context));
}

}  // namespace

void HelpViewer::Show(const QString& fileName, int context) {
    if (!viewer) {
        viewer = new HelpWindow(TForm::MainForm());
        // It goes when the loop ends (or with the main window, before that).
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer.data(), [] { delete viewer.data(); });
    }
    viewer->setWindowTitle(Caption());
    if (TForm* main = TForm::MainForm())
        viewer->setWindowIcon(main->windowIcon());
    viewer->SetContent(Content(fileName, context));
    // Above the main window when that one is kept above all others.
    if (TForm* main = TForm::MainForm())
        desktop::SetTopmost(viewer, desktop::IsTopmost(main));
    viewer->Present();
}

QStringList HelpViewer::SearchPaths(const QString& fileName) {
    if (fileName.isEmpty())
        return {};
    if (QFileInfo(fileName).isAbsolute())
        return {QDir::cleanPath(fileName)};
    // Installed under another prefix than the one built for, the data
    // folder still stands in the same place relative to the program.
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList folders = {appDir, QDir(appDir).filePath(QStringLiteral(VELUMAR_RELATIVE_DATADIR)),
                                 QStringLiteral(VELUMAR_DATADIR), QDir::currentPath()};
    QStringList paths;
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(fileName));
        if (!paths.contains(path))
            paths << path;
    }
    return paths;
}

QWidget* HelpViewer::Window() { return viewer.data(); }

}  // namespace framework
