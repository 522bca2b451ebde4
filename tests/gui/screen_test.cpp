// The windows on screens of every size and scale: each lies wholly inside
// the screen's free area, and at larger text nothing covers anything.
//
// The screen is the offscreen platform's, of the size VELUMAR_TEST_SCREEN
// gives in pixels ("WxH"); QT_FONT_DPI becomes its resolution, as the X11
// platform takes it, and QT_SCALE_FACTOR scales on top of that. CTest runs
// this at font DPI 96, 120 and 144, at scale 1 and 2, on a large screen,
// and at scale 1 and 2 on a small one.
#include "gui_test.h"

#include "forms/card_window.h"

#include "forms/main_window.h"
#include "forms/search_window.h"
#include "forms/about_box.h"
#include "forms/message_file_window.h"
#include "framework/help_viewer.h"
#include "controls/panel.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

namespace {

QList<QWidget*> OwnWindows() { return {FormArq, Localizar, CaixaSobre, framework::HelpViewer::Window(), FormCartao}; }

QString Describe(const QWidget* w) {
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

// The text a control shows, without its access-key marks.
QString Caption(const QWidget* w) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (auto* panel = qobject_cast<const controls::TPanel*>(w))
        text = panel->Caption();
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// Where a control shows something, in its parent: a label its text (the
// layout lets label boxes overlap, never their texts), any other control
// its whole box.
QRect Occupied(const QWidget* w) {
    auto* label = qobject_cast<const QLabel*>(w);
    if (!label || label->text().isEmpty())
        return w->geometry();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect text = label->fontMetrics().boundingRect(label->contentsRect(), flags, Caption(label));
    return text.translated(label->pos());
}

}  // namespace

class ScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        startup::CreateForms(true);
        QVERIFY(QTest::qWaitForWindowExposed(FormPrincipal));
        FormArq->Show();
        Localizar->Show();
        CaixaSobre->Show();
        Application->HelpContext(1);
        TFormCartao::Instance()->ShowFor(QStringLiteral("Feliz aniversário!"),
                                         QString::fromUtf8("Aniversário \\ Geral"));
        for (QWidget* w : OwnWindows()) {
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
    }

    // Every window, frame included, lies inside the free area of the main
    // window's screen; one of fixed size that is bigger than the screen at
    // least keeps its title bar and its close box on it.
    // The message box's frame shows on all four sides, at a fractional
    // scale too, where the text area inside it, rounded to whole pixels,
    // once painted over the bottom line.
    void theMessageBoxKeepsItsFrame() {
        QWidget* box = Controls(FormArq).memoLembrete;
        // As the window shows it: the box at its place in the window.
        const QImage image = FormArq->grab().toImage();
        const qreal scale = image.devicePixelRatio();
        // The frame's line is neither the field's colour nor the window's.
        const QColor field = box->palette().color(QPalette::Base);
        const QColor face = FormArq->palette().color(QPalette::Window);
        const QRect r = box->geometry();
        const int band = int(std::ceil(scale)) + 1;  // one line of the frame, rounded either way
        const int left = int(r.left() * scale), right = int((r.right() + 1) * scale) - 1;
        const int top = int(r.top() * scale), bottom = int((r.bottom() + 1) * scale) - 1;
        const int midX = (left + right) / 2, midY = (top + bottom) / 2;
        auto lineNear = [&](QPoint from, QPoint step) {
            for (int i = 0; i < band; ++i)
                if (const QColor c = image.pixelColor(from + i * step); c != field && c != face)
                    return true;
            return false;
        };
        QVERIFY2(lineNear({midX, top}, {0, 1}), "no frame on the top side");
        QVERIFY2(lineNear({midX, bottom}, {0, -1}),
                 qPrintable(QStringLiteral("no frame on the bottom side at scale %1").arg(scale)));
        QVERIFY2(lineNear({left, midY}, {1, 0}), "no frame on the left side");
        QVERIFY2(lineNear({right, midY}, {-1, 0}), "no frame on the right side");
    }

    void everyWindowLiesOnTheScreen() {
        const QRect area = FormPrincipal->screen()->availableGeometry();
        for (QWidget* w : QList<QWidget*>{FormPrincipal} + OwnWindows()) {
            const QRect outer = w->frameGeometry();
            const QByteArray what = QStringLiteral("%1 at %2,%3 %4x%5 on %6x%7")
                                        .arg(Describe(w))
                                        .arg(outer.x())
                                        .arg(outer.y())
                                        .arg(outer.width())
                                        .arg(outer.height())
                                        .arg(area.width())
                                        .arg(area.height())
                                        .toUtf8();
            const bool fixed = w->minimumSize() == w->maximumSize();
            if (fixed && (outer.width() > area.width() || outer.height() > area.height()))
                QVERIFY2(area.contains(outer.topLeft()), what.constData());
            else
                QVERIFY2(area.contains(outer), what.constData());
        }
    }

    // No control covers a sibling, and every caption shows whole, in each
    // of the four windows.
    void nothingCoversAnything_data() {
        QTest::addColumn<QWidget*>("window");
        QTest::newRow("main") << static_cast<QWidget*>(FormPrincipal);
        QTest::newRow("message file") << static_cast<QWidget*>(FormArq);
        QTest::newRow("search") << static_cast<QWidget*>(Localizar);
        QTest::newRow("about") << static_cast<QWidget*>(CaixaSobre);
        QTest::newRow("card") << static_cast<QWidget*>(FormCartao);
    }

    void nothingCoversAnything() {
        QFETCH(QWidget*, window);
        QStringList faults;
        QList<QWidget*> parents{window};
        for (QWidget* w : window->findChildren<QWidget*>())
            if (!w->isWindow() && w->isVisible() && w->window() == window)
                parents << w;
        for (QWidget* parent : parents) {
            QList<QWidget*> controls;
            for (QObject* o : parent->children()) {
                auto* w = qobject_cast<QWidget*>(o);
                // Only the layout's own controls: not a control's inner parts
                // (a scroll area's viewport and bars, a combo box's field).
                if (w && !w->isWindow() && w->isVisible() && !w->objectName().isEmpty() &&
                    !w->objectName().startsWith(QLatin1String("qt_")))
                    controls << w;
            }
            for (qsizetype i = 0; i < controls.size(); ++i) {
                for (qsizetype j = i + 1; j < controls.size(); ++j)
                    if (Occupied(controls[i]).intersects(Occupied(controls[j])))
                        faults << QStringLiteral("%1 covers %2").arg(Describe(controls[i]), Describe(controls[j]));
                // Inside its parent, whole.
                if (!parent->rect().contains(controls[i]->geometry()))
                    faults << QStringLiteral("%1 reaches past %2").arg(Describe(controls[i]), Describe(parent));
            }
        }
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != window)
                continue;
            const QString caption = Caption(w);
            if (caption.isEmpty())
                continue;
            const QFontMetrics metrics = w->fontMetrics();
            const QRect room = w->contentsRect();
            auto* label = qobject_cast<QLabel*>(w);
            if (label && label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    faults << QStringLiteral("%1: \"%2\" is cut at the bottom").arg(Describe(w), caption);
                continue;
            }
            // Buttons keep room for their picture and their frame.
            int needed = metrics.horizontalAdvance(caption);
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                needed += 8 + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            if (needed > room.width() || metrics.height() > room.height())
                faults << QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                              .arg(Describe(w), caption)
                              .arg(needed)
                              .arg(metrics.height())
                              .arg(room.width())
                              .arg(room.height());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    }
};

int main(int argc, char** argv) {
    // The offscreen screen, as the environment describes it.
    const QByteArray size = qgetenv("VELUMAR_TEST_SCREEN").isEmpty() ? QByteArray("2560x1600")
                                                                      : qgetenv("VELUMAR_TEST_SCREEN");
    const QList<QByteArray> wh = size.split('x');
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    QTemporaryFile config;
    if (wh.size() != 2 || !config.open()) {
        fprintf(stderr, "screen_test: no screen to describe (VELUMAR_TEST_SCREEN '%s', %s)\n", size.constData(),
                qPrintable(config.errorString()));
        return 2;
    }
    config.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,
                                    "logicalDpi": %3, "logicalBaseDpi": 96, "dpr": 1.0}]})")
                     .arg(wh[0].toInt())
                     .arg(wh[1].toInt())
                     .arg(dpi > 0 ? dpi : 96)
                     .toUtf8());
    config.close();
    // The platform's arguments are split at every colon, so on Windows the
    // file goes without its drive letter (the test stays on that drive).
    QString path = config.fileName();
    if (path.size() > 2 && path[1] == u':')
        path.remove(0, 2);
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    return velumar_test::Run<ScreenTest>(argc, argv);
}

#include "screen_test.moc"
