#pragma once

#include <QPlainTextEdit>

#include <functional>
#include <limits>

namespace platform {

// A multi-line text box that holds only what its owner can store: the
// characters a predicate accepts, within a byte budget in which a line break
// counts two (it is stored as CR LF). Typing, pasting, dropping and input
// methods all pass through the same check: a character the predicate
// refuses is not taken (Refused is emitted), and text beyond the budget is
// not taken (an insertion of more than one character that is cut short
// emits CutShort).
class TMessageMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMessageMemo(QWidget* parent = nullptr);

    // Alt with a letter that no button takes is an access key that missed,
    // not text to insert (AltGr, which arrives as Ctrl+Alt on some systems,
    // still types).
    static bool IsMissedAccessKey(const QKeyEvent* event);
    // A line break as the screen holds it (stored as CR LF).
    static bool IsBreak(QChar c);

    // What the box may hold; until told, anything, without limit.
    void SetRule(std::function<bool(QChar)> storable, int byteBudget);

    // Bytes the text takes when stored.
    int StoredLength() const;
    // The text with every line break as '\n'; unlike toPlainText() it keeps
    // no-break spaces as they are (cp1252 has them).
    QString Text() const;

signals:
    void Refused();
    // A paste, drop or input method's text did not fit: `leftOut` of its
    // characters were not taken.
    void CutShort(int leftOut);
    // The text has really changed (textChanged also fires for an input
    // method's no-op and for formatting).
    void Changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Room left for an insertion that replaces the current selection.
    int Room() const;
    // What of `text` may go in: nothing when a character cannot be stored
    // (and Refused is emitted), else as much as fits, whole line breaks only.
    QString Admit(QString text);

    std::function<bool(QChar)> storable_;
    int budget_ = std::numeric_limits<int>::max();
    QString last_;
};

}  // namespace platform
