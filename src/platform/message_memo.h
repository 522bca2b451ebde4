#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include <functional>
#include <limits>

namespace platform {

// A multi-line text box that holds only what its owner can store: the
// characters a predicate accepts, within a byte budget in which a line break
// counts two (it is stored as CR LF). Typing, pasting, dropping and input
// methods all pass through the same check: what can be stored goes in, the
// characters the predicate refuses are left out, and so is text beyond the
// budget; LeftOut says what was left out.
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

    // What of `text` can be stored: composed where a character and its
    // accent can be one (NFC), without the characters `storable` refuses.
    // Those go to `leftOut`, each once, in the order met; a character
    // outside the Basic Multilingual Plane (an emoji) is one character
    // there, never half of one, and is never storable. Line breaks stay.
    static QString Storable(const QString& text, const std::function<bool(QChar)>& storable,
                            QStringList* leftOut);
    // Characters, not UTF-16 units: an emoji counts one.
    static int CharacterCount(const QString& text);

    // What the box may hold; until told, anything, without limit.
    void SetRule(std::function<bool(QChar)> storable, int byteBudget);

    // Bytes the text takes when stored.
    int StoredLength() const;
    // The text with every line break as '\n'; unlike toPlainText() it keeps
    // no-break spaces as they are (cp1252 has them).
    QString Text() const;

signals:
    // An insertion was not taken whole: `unstorable` are the characters
    // the box cannot hold (each once), `overLimit` how many characters of
    // the rest did not fit (0 for one typed key too many, which only beeps).
    void LeftOut(const QStringList& unstorable, int overLimit);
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
    // What of `text` may go in: what can be stored, as much as fits, whole
    // line breaks only; LeftOut says what was not taken.
    QString Admit(QString text);

    std::function<bool(QChar)> storable_;
    int budget_ = std::numeric_limits<int>::max();
    QString last_;
};

}  // namespace platform
