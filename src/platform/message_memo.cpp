/*
 * A plain text editor that takes in only what its storage rule allows: characters accepted by a
 * predicate, within a byte budget where a line break costs two. Typed keys, input method commits,
 * and pasted or dropped text each pass through Admit() before they reach the document. Admit()
 * measures the space left with Room(), which counts the current selection as free because the new
 * text replaces it. Refused or shortened input beeps and is reported by signal, except for a
 * single key over budget, which only beeps.
 */
#include "platform/message_memo.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include <utility>

namespace platform {

bool TMessageMemo::IsBreak(QChar c) {
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

TMessageMemo::TMessageMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        QString now = Text();
        // Qt also emits textChanged when only the formatting changes, so Changed() goes out only
        // if the text itself differs from the last one seen.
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
    // A block can hold soft line breaks of its own; they become '\n' too, so callers meet a single
    // kind of line end.
    out.replace(QChar::LineSeparator, u'\n');
    return out;
}

void TMessageMemo::SetRule(std::function<bool(QChar)> storable, int byteBudget) {
    storable_ = std::move(storable);
    budget_ = byteBudget;
}

int TMessageMemo::StoredLength() const {
    const QString t = Text();
    // Each '\n' is counted once in the size and once more here, as it is stored as CR LF: "a\nb"
    // gives 3 + 1 = 4.
    return int(t.size() + t.count(u'\n'));
}

int TMessageMemo::Room() const {
    // selectedText() marks block ends with U+2029 instead of '\n', hence IsBreak(). With a budget
    // of 10, text "a\nb" and only the break selected, the room is 10 - (4 - 2) = 8.
    const QString selected = textCursor().selectedText();
    int selectedLength = 0;
    for (QChar c : selected)
        selectedLength += IsBreak(c) ? 2 : 1;
    return budget_ - (StoredLength() - selectedLength);
}

QString TMessageMemo::Admit(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    // One character that can't be stored refuses the whole text, not just that character. Without
    // a predicate every character passes.
    for (QChar c : text)
        if (c != u'\n' && storable_ && !storable_(c)) {
            QApplication::beep();
            emit Refused();
            return {};
        }
    const int room = Room();
    int used = 0;
    qsizetype taken = 0;
    // With room 3, "a\nbc" keeps "a\n" (1 + 2) and CutShort reports 2 characters. A break is never
    // split: with room 1 it is left out whole.
    for (; taken < text.size(); ++taken) {
        const int cost = text[taken] == u'\n' ? 2 : 1;
        if (used + cost > room)
            break;
        used += cost;
    }
    if (taken < text.size()) {
        QApplication::beep();
        // One typed key too many only beeps; a longer text that was cut
        // short says how much of it was left out.
        if (text.size() > 1)
            emit CutShort(int(text.size() - taken));
    }
    return text.left(taken);
}

bool TMessageMemo::IsMissedAccessKey(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Alt with Ctrl is let through, because AltGr can arrive as that pair and types ordinary
    // characters on many keyboards.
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
        // Text admitted whole goes on to the base class, which types it as usual. Otherwise the
        // admitted part is inserted here and the event ends, so the base class can't insert the
        // full text.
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
            // The event is passed on even when nothing was admitted, with its preedit text and
            // replacement range kept, so that the composition still ends properly in the editor.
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

}  // namespace platform
