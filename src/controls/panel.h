// A panel with a centred caption and the two bevels of the classic look
// (inner and outer, each raised, lowered or none), usable as a button:
// it reports a click (left button released over it) and the raw mouse
// button going down and up.
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

namespace controls {

enum class Bevel { None, Lowered, Raised };

class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE setCaption)
public:
    explicit TPanel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void setCaption(const QString& caption) { SetCaption(caption); }  // for the layout loader

    void SetBevels(Bevel inner, Bevel outer, int borderWidth = 0);
    // A window's status line: a status bar to assistive technology, named
    // by what it says (a screen reader's "read status bar" reads the name);
    // the panel's own accessible name becomes its description.
    void SetStatusLine(bool on) { statusLine_ = on; }
    bool IsStatusLine() const { return statusLine_; }
    void SetAlignment(Qt::Alignment a) { alignment_ = a; update(); }

    QColor Color() const;
    void SetColor(const QColor& c);
    QColor FontColor() const;
    void SetFontColor(const QColor& c);

signals:
    void Click();
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
    Bevel inner_ = Bevel::None;
    Bevel outer_ = Bevel::Raised;
    int borderWidth_ = 0;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    Qt::MouseButtons held_;
    bool statusLine_ = false;
};

}  // namespace controls
