#include "controls/panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <utility>

namespace controls {
namespace {

// What assistive technology reads from a panel: its name, and its caption
// as its text, which a screen reader reads out when it changes (the status
// line changes at every step). The text interface is what carries it: a
// description or a value alone is neither read as text nor announced.
class PanelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PanelAccessible(TPanel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        if (Panel()->IsStatusLine())
            return QAccessible::StatusBar;
        // A panel without a text of its own that holds controls only groups
        // them: a reader must not read its name as a text of the window.
        if (Caption().isEmpty() && !Panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            return QAccessible::Grouping;
        return QAccessible::StaticText;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            if (Panel()->IsStatusLine() && !Caption().trimmed().isEmpty())
                return Caption();
            return Panel()->accessibleName().isEmpty() ? Caption() : Panel()->accessibleName();
        case QAccessible::Value:
            return Caption();
        case QAccessible::Description:
            return Panel()->IsStatusLine() ? Panel()->accessibleName() : Caption();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The text interface: read-only text, no selection, no caret.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Caption().mid(start, end - start); }
    int characterCount() const override { return int(Caption().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The run holding any offset: the whole text, without attributes.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    TPanel* Panel() const { return static_cast<TPanel*>(widget()); }
    QString Caption() const { return Panel()->Caption(); }
};

QAccessibleInterface* PanelFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("controls::TPanel") && object && object->isWidgetType())
        return new PanelAccessible(static_cast<TPanel*>(object));
    return nullptr;
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    static const bool registered = [] {
        QAccessible::installFactory(PanelFactory);
        return true;
    }();
    (void)registered;
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
}

void TPanel::SetCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    const QString before = std::exchange(caption_, caption);
    update();
    if (QAccessible::isActive()) {
        // The whole text replaced: a screen reader reads the new one.
        QAccessibleTextUpdateEvent changed(this, 0, before, caption_);
        QAccessible::updateAccessibility(&changed);
        // A status line is named by its text: a reader that keeps names
        // must fetch the new one.
        if (statusLine_) {
            QAccessibleEvent renamed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
}

void TPanel::SetBevels(Bevel inner, Bevel outer, int borderWidth) {
    inner_ = inner;
    outer_ = outer;
    borderWidth_ = borderWidth;
    update();
}

QColor TPanel::Color() const { return palette().color(QPalette::Window); }
void TPanel::SetColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}
QColor TPanel::FontColor() const { return palette().color(QPalette::WindowText); }
void TPanel::SetFontColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

static void DrawBevel(QPainter& p, QRect& r, Bevel bevel, const QPalette& pal) {
    if (bevel == Bevel::None)
        return;
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    const QColor topLeft = bevel == Bevel::Raised ? light : dark;
    const QColor bottomRight = bevel == Bevel::Raised ? dark : light;
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    r.adjust(1, 1, -1, -1);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Window));
    DrawBevel(p, r, outer_, palette());
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    DrawBevel(p, r, inner_, palette());
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(r.adjusted(2, 0, -2, 0), int(alignment_ | Qt::AlignVCenter) & ~Qt::AlignTop,
                   caption_);
    }
}

void TPanel::mousePressEvent(QMouseEvent* event) {
    held_ |= event->button();
    emit MouseDown(event->button());
    event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    held_ &= ~event->button();
    emit MouseUp(event->button());
    // A click is the left button released over the panel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    event->accept();
}

}  // namespace controls
