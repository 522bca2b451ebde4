// The personal message file window: one record of "VL32.DAT" at a time,
// a subject and a text, with the buttons to add, delete, save and page.
#pragma once

#include "platform/form.h"

#include <QPlainTextEdit>

#include <cstdint>

namespace velumar::core {
class IoError;
class DamagedFileError;
class FileOperation;
}  // namespace velumar::core

// The message box of the window. It holds what the data file can hold: at
// most TextMax code page 1252 bytes, a line break stored as CR LF (two of
// them). Typing, pasting, dropping and input methods all pass through the
// same check: a character the code page cannot hold is refused (Refused is
// emitted), and text beyond the limit is not taken (an insertion of more
// than one character that is cut short emits CutShort).
class TMessageMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMessageMemo(QWidget* parent = nullptr);

    // Alt with a letter that no button takes is an access key that missed,
    // not text to insert (AltGr, which arrives as Ctrl+Alt on some systems,
    // still types).
    static bool IsMissedAccessKey(const QKeyEvent* event);

    // Bytes the text takes in the data file.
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

    QString last_;
};

#include "ui_mensarq.h"

class TFormArq : public platform::TForm, public Ui::TFormArq {
    Q_OBJECT
public:
    TFormArq();

    // The index of the record shown; equal to the record count while a new
    // record is shown. Sixteen bits, like the files this program shares.
    std::uint16_t RecordIndex = 0;

    // Creation handler: compacts the data file and shows record 0.
    void FormCreate() override;

    void DataChange();
    void buttonAddClick();
    void buttonDelClick();
    void buttonRecClick();
    void buttonPrevClick();
    void buttonNextClick();
    void buttonSairClick();

    void ShowRecord(std::uint16_t i);
    void SaveRecord(std::uint16_t i);
    void RecordToFields();
    void FieldsToRecord();
    void ClearFields();
    void ShowStatus();
    void UpdateButtons();

    // Opens the data file (creating it when missing) for one operation;
    // closed when the operation ends.
    velumar::core::FileOperation OpenMessageFile();
    void CompactFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Compaction with the wait cursor, then record 0.
    void Compaction();
    // Before leaving the record shown: offer to save pending changes.
    void SaveQuestion();
    // The short notice for a character the data file cannot hold.
    void NoticeRefused(QWidget* field);
    // The same kind of notice for an insertion that did not fit.
    void NoticeCutShort(QWidget* field, const QString& limit, int leftOut);
    // The data file can be neither opened nor created: say so, end the program.
    void CreationFailed();
    // The record count now, for a notice given after the file was closed.
    std::int64_t CountNow();
    // After a compaction that failed: record 0 as the file holds it.
    void ShowAfterFailedCompaction();
    void ExplainCompactionFailure(const velumar::core::DamagedFileError* damaged,
                                  const velumar::core::IoError* failed);

    // The window shows a new record, not yet in the file. Saved, it goes to
    // the end of the file as it is then (another copy of the program may
    // have added records since "&Incluir"), never over someone's record.
    bool newRecord_ = false;
    // The subject's list has just closed: an "activated" now is a pick.
    bool listJustClosed_ = false;

    // Set while our own routines fill or clear the fields: only the user's
    // changes count as edits.
    int filling_ = 0;
};

extern TFormArq* FormArq;
