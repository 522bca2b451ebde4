#include "controls/message_memo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

#include <utility>

namespace controls {

bool TMessageMemo::IsBreak(QChar c) {
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

TMessageMemo::TMessageMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box itself paints the field's colour under its frame, and the
    // text area inside lets it through: at a fractional scale (font DPI
    // 144, say) the text area, rounded up to whole pixels, would otherwise
    // paint over the frame's bottom line.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    viewport()->setAutoFillBackground(false);
    // No scroll bar while the text fits; one where it does not, or the
    // lines below would be there with no sign of them.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        QString now = Text();
        if (now == last_)
            return;
        last_ = std::move(now);
        emit Changed();
    });
}

QString TMessageMemo::Text() const {
    QString out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (b != document()->begin())
            out += u'\n';
        out += b.text();
    }
    out.replace(QChar::LineSeparator, u'\n');
    return out;
}

void TMessageMemo::SetRule(std::function<bool(QChar)> storable, int byteBudget) {
    storable_ = std::move(storable);
    budget_ = byteBudget;
}

int TMessageMemo::StoredLength() const {
    const QString t = Text();
    return int(t.size() + t.count(u'\n'));
}

int TMessageMemo::Room() const {
    const QString selected = textCursor().selectedText();
    int selectedLength = 0;
    for (QChar c : selected)
        selectedLength += IsBreak(c) ? 2 : 1;
    return budget_ - (StoredLength() - selectedLength);
}

QString TMessageMemo::Storable(const QString& text, const std::function<bool(QChar)>& storable,
                               QStringList* leftOut, QList<qsizetype>* gaps) {
    // A letter and its combining accent, as some programs copy them, are
    // one letter that code page 1252 may well hold.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString kept;
    kept.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size();) {
        const char32_t code = composed.at(i).isHighSurrogate() && i + 1 < composed.size() &&
                                      composed.at(i + 1).isLowSurrogate()
                                  ? QChar::surrogateToUcs4(composed.at(i), composed.at(i + 1))
                                  : composed.at(i).unicode();
        const qsizetype units = code > 0xFFFF ? 2 : 1;
        const QChar unit = composed.at(i);
        const bool keep = units == 1 && !unit.isSurrogate() && (IsBreak(unit) || unit == u'\r' || !storable ||
                                                               storable(unit));
        if (keep) {
            kept += unit;
        } else {
            if (gaps && (gaps->isEmpty() || gaps->last() != kept.size()))
                gaps->append(kept.size());
            const QString character = composed.mid(i, units);
            if (leftOut && !leftOut->contains(character))
                leftOut->append(character);
        }
        i += units;
    }
    return kept;
}

int TMessageMemo::CharacterCount(const QString& text) {
    return int(text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); }));
}

namespace {

bool IsBlank(QChar c) { return c == u' '; }

// A left-out character between two blanks leaves them together: one goes
// (the one after the gap, where it is part of the insertion). With
// `trimEdges`, a gap at the very start or end of the field takes the
// blank beside it. Gaps are taken from the last, so that earlier places
// stay valid.
void CloseGaps(QString& text, const QList<qsizetype>& gaps, const Landing& landing) {
    for (auto it = gaps.crbegin(); it != gaps.crend(); ++it) {
        const qsizetype at = *it;
        const bool leftInText = at > 0;
        const bool rightInText = at < text.size();
        const QChar left = leftInText ? text[at - 1] : landing.before;
        const QChar right = rightInText ? text[at] : landing.after;
        if (IsBlank(left) && IsBlank(right)) {
            if (rightInText)
                text.remove(at, 1);
            else if (leftInText)
                text.remove(at - 1, 1);
        } else if (landing.trimEdges && left.isNull() && rightInText && IsBlank(right)) {
            text.remove(at, 1);
        } else if (landing.trimEdges && right.isNull() && leftInText && IsBlank(left)) {
            text.remove(at - 1, 1);
        }
    }
}

}  // namespace

Admission Admit(const QString& offered, const std::function<bool(QChar)>& storable, int room, Breaks breaks,
                const Landing& landing) {
    Admission out;
    out.offered = TMessageMemo::CharacterCount(offered);
    // Line breaks first, one character each, so that the places where
    // something was left out stay places in the text that goes in.
    QString broken = offered;
    if (breaks == Breaks::Kept) {
        broken.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        broken.replace(u'\r', u'\n');
        broken.replace(QChar::ParagraphSeparator, u'\n');
        broken.replace(QChar::LineSeparator, u'\n');
    } else {
        for (QChar& c : broken)
            if (c == u'\r' || TMessageMemo::IsBreak(c))
                c = u' ';
    }
    QList<qsizetype> gaps;
    QString text = TMessageMemo::Storable(broken, storable, &out.unstorable, &gaps);
    CloseGaps(text, gaps, landing);
    int used = 0;
    qsizetype taken = 0;
    for (; taken < text.size(); ++taken) {
        const int cost = text[taken] == u'\n' ? 2 : 1;
        if (used + cost > room)
            break;
        used += cost;
    }
    out.overLimit = int(text.size() - taken);
    text.truncate(taken);
    out.text = std::move(text);
    return out;
}

QString TMessageMemo::Admit(const QString& text) {
    const QTextCursor cursor = textCursor();
    Landing landing;
    landing.before = document()->characterAt(cursor.selectionStart() - 1);
    landing.after = document()->characterAt(cursor.selectionEnd());
    Admission admitted = controls::Admit(text, storable_, Room(), Breaks::Kept, landing);
    if (admitted.CutShort()) {
        QApplication::beep();
        if (admitted.Told())
            emit LeftOut(admitted.unstorable, admitted.ToldOverLimit());
    }
    return admitted.text;
}

bool TMessageMemo::IsMissedAccessKey(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

void TMessageMemo::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (IsMissedAccessKey(event)) {
        QApplication::beep();
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool command = mods & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !command) {
        // A line break, with or without Shift, is one CR LF in the file.
        if (!Admit(QStringLiteral("\n")).isEmpty())
            insertPlainText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    const QString text = event->text();
    bool typed = !text.isEmpty() && !(mods & (Qt::ControlModifier | Qt::MetaModifier));
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            typed = false;  // Backspace, Delete, Tab, Esc: editing, not text
    if (typed) {
        const QString admitted = Admit(text);
        if (admitted != text) {
            if (!admitted.isEmpty())
                insertPlainText(admitted);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMessageMemo::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (!commit.isEmpty() && !isReadOnly()) {
        const QString admitted = Admit(commit);
        if (admitted != commit) {
            QInputMethodEvent changed(event->preeditString(), event->attributes());
            changed.setCommitString(admitted, event->replacementStart(), event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&changed);
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TMessageMemo::insertFromMimeData(const QMimeData* source) {
    // Paste and drop: plain text only, and only what the file can hold.
    if (!source || !source->hasText() || isReadOnly())
        return;
    const QString admitted = Admit(source->text());
    if (admitted.isEmpty())
        return;
    QMimeData plain;
    plain.setText(admitted);
    QPlainTextEdit::insertFromMimeData(&plain);
}

TLineRule::TLineRule(QObject* parent, std::function<bool(QChar)> storable, int limit, LeftOut leftOut)
    : QValidator(parent), storable_(std::move(storable)), limit_(limit), leftOut_(std::move(leftOut)) {}

QValidator::State TLineRule::validate(QString& input, int& cursor) const {
    const QString& old = last_;
    qsizetype head = 0;
    while (head < old.size() && head < input.size() && old[head] == input[head])
        ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < input.size() - head &&
           old[old.size() - 1 - tail] == input[input.size() - 1 - tail])
        ++tail;
    // Never split an emoji between the kept text and the new part.
    if (head > 0 && input[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && input[input.size() - tail].isLowSurrogate())
        --tail;
    const QString offered = input.mid(head, input.size() - head - tail);
    if (offered.isEmpty())
        return Acceptable;  // only removed: nothing to look at

    const int room = int(std::max<qsizetype>(qsizetype(limit_) - head - tail, 0));
    Landing landing;
    landing.before = head > 0 ? input[head - 1] : QChar();
    landing.after = tail > 0 ? input[input.size() - tail] : QChar();
    landing.trimEdges = true;
    const Admission admitted = Admit(offered, storable_, room, Breaks::AsBlanks, landing);
    if (admitted.Told() && leftOut_)
        leftOut_(admitted.unstorable, admitted.ToldOverLimit());
    // Nothing of it can go in: the field stays as it was, a selection it
    // would have replaced included (the line edit beeps).
    if (admitted.text.isEmpty())
        return Invalid;
    if (admitted.CutShort())
        QApplication::beep();
    const qsizetype cut = offered.size() - admitted.text.size();
    input = input.left(head) + admitted.text + input.right(tail);
    cursor = int(std::clamp<qsizetype>(cursor - cut, 0, input.size()));
    return Acceptable;
}

TComboEdits::TComboEdits(QComboBox* box, std::function<void()> edited)
    : QObject(box), box_(box), edited_(std::move(edited)) {
    connect(box, &QComboBox::editTextChanged, this, [this](const QString&) { edited_(); });
    box->view()->window()->installEventFilter(this);
    connect(box, &QComboBox::activated, this, [this](int) {
        if (listJustClosed_)
            edited_();
        listJustClosed_ = false;
    });
}

bool TComboEdits::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == box_->view()->window() && !listJustClosed_) {
        // A pick is reported straight after the list closes; anything later
        // is not one.
        listJustClosed_ = true;
        QTimer::singleShot(0, this, [this] { listJustClosed_ = false; });
    }
    return false;
}

}  // namespace controls
