#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QComboBox>
#include <QValidator>

#include <functional>
#include <limits>

namespace controls {

// What an insertion into one of the message fields brings in: the one rule
// of both fields for what is refused and what is cut short.
struct Admission {
    QString text;            // what goes in
    QStringList unstorable;  // the characters the owner cannot store, each once
    int overLimit = 0;       // characters of the rest that did not fit
    int offered = 0;         // characters offered (an emoji counts one)

    bool CutShort() const { return !unstorable.isEmpty() || overLimit > 0; }
    // One typed key too many only beeps; whatever else is left out is told.
    bool Told() const { return !unstorable.isEmpty() || (overLimit > 0 && offered > 1); }
    int ToldOverLimit() const { return offered > 1 ? overLimit : 0; }
};

// How a field takes line breaks: kept (as '\n', stored as CR LF, two of the
// field's bytes), or each made a blank (a one-line field).
enum class Breaks { Kept, AsBlanks };

// Where an insertion lands: the characters just before and after it (null
// where there is none), and whether it begins or ends a one-line field,
// whose edges take no blank that a left-out character leaves behind.
struct Landing {
    QChar before;
    QChar after;
    bool trimEdges = false;
};

// What of `offered` goes into a field with `room` bytes left: the
// characters `storable` accepts, as many as fit, never half a line break.
// Where leaving characters out puts two blanks together (in the text or
// against the field's text at `landing`), one goes; with `trimEdges`, a
// blank it leaves at the start or the end of the field goes too.
Admission Admit(const QString& offered, const std::function<bool(QChar)>& storable, int room, Breaks breaks,
                const Landing& landing = {});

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
    // `gaps`, when given, gets the places in the result where something
    // was left out (each place once).
    static QString Storable(const QString& text, const std::function<bool(QChar)>& storable,
                            QStringList* leftOut, QList<qsizetype>* gaps = nullptr);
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
    // What of `text` may go in (see controls::Admit); LeftOut says what was
    // not taken.
    QString Admit(const QString& text);

    std::function<bool(QChar)> storable_;
    int budget_ = std::numeric_limits<int>::max();
    QString last_;
};

// The one-line field's counterpart of TMessageMemo's rule, for a line edit
// (an editable combo box's, say): what an edit brings in passes the same
// rule, breaks made blanks, within `limit` characters. The limit is kept
// here rather than by the line edit's own maximum, which cuts a paste short
// without a word: here we know how much was left out.
class TLineRule : public QValidator {
public:
    using LeftOut = std::function<void(const QStringList& unstorable, int overLimit)>;
    TLineRule(QObject* parent, std::function<bool(QChar)> storable, int limit, LeftOut leftOut);

    // The text as it stands (the line edit reports every change, its own
    // and its owner's): what an edit brings in is what differs from it.
    void Remember(const QString& text) { last_ = text; }

    State validate(QString& input, int& cursor) const override;

private:
    std::function<bool(QChar)> storable_;
    int limit_;
    LeftOut leftOut_;
    QString last_;
};

// Tells of every edit the user makes to an editable combo box's text:
// typing, and a pick from its list, even of the item that already stands in
// the field (that changes nothing there, yet the user chose). The box also
// says "activated" when the focus leaves a text that equals an item; that is
// no edit, so only an "activated" straight after the list closed counts.
class TComboEdits : public QObject {
public:
    TComboEdits(QComboBox* box, std::function<void()> edited);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* box_;
    std::function<void()> edited_;
    bool listJustClosed_ = false;
};

}  // namespace controls
