// The personal message file window: one record of "VL32.DAT" at a time,
// a subject and a text, with the buttons to add, delete, save and page.
#pragma once

#include "core/message_session.h"
#include "core/own_message.h"
#include "framework/form.h"
#include "controls/message_memo.h"
#include "ui_mensarq.h"

#include <cstdint>

class TFormArq : public framework::TForm, public Ui::TFormArq {
    Q_OBJECT
public:
    TFormArq();

    // The index of the record shown; equal to the record count while a new
    // record is shown. Sixteen bits, like the files this program shares.
    std::uint16_t RecordIndex() const { return session_.RecordIndex(); }

    // Creation handler: compacts the data file and shows record 0.
    void FormCreate() override;
    // The controls, made once, at the first showing at the latest.
    void BuildControls();
    void BeforeShow() override;

    void DataChange();
    void buttonAddClick();
    void buttonDelClick();
    void buttonRecClick();
    void buttonPrevClick();
    void buttonNextClick();
    void buttonSairClick();

    // A new record, as "&Incluir" makes it (the save question first), with
    // `own` in its fields, unsaved: the window shows it in front.
    void Include(const velumar::core::OwnMessage& own);

    // Changes not yet saved ("&Salvar" enabled).
    bool PendingChanges() const;
    // What the end of the program would lose: pending changes, unless they
    // leave a new message with neither subject nor text (nothing to keep).
    bool WorkToLose() const;
    // The program is about to end: with pending changes, show the window
    // and ask whether to save them. True when the program may end (saved,
    // or the user let them go); false when it stays (Cancelar, or the save
    // did not reach the file).
    bool EndQuery();

    // Reads record i (past the last one: a new record) and shows it.
    void ShowRecord(std::uint16_t i);
    // Saves the fields into the record shown, and says where it went when
    // another copy of the program had moved or changed it.
    void SaveRecord();
    void RecordToFields();
    velumar::core::MessageSession::Fields FieldsToRecord() const;
    void ClearFields();
    void ShowStatus();
    // Say the status line after a step of the user's, with the record
    // shown before it when the step brought another record.
    void SayStatus(bool withRecord);
    void UpdateButtons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Compaction with the wait cursor, then record 0.
    void Compaction();
    // The record the session has just read (or the new one) into the
    // fields, the status and the buttons.
    void RecordShown();
    // "&Incluir": false when no new record could be started.
    bool StartNewRecord();
    // Before leaving the record shown: offer to save pending changes.
    void SaveQuestion();
    // The short notice for what an insertion left out: characters the data
    // file cannot hold, and characters beyond the field's limit.
    void NoticeLeftOut(const QStringList& unstorable, const QString& limit, int overLimit);
    // The text box's own menu, with "Enviar por e-mail".
    void MemoMenu(const QPoint& at);
    // The data file can be neither opened nor created: say so, end the program.
    void CreationFailed();
    // After a compaction that failed: record 0 as the file holds it.
    void ShowAfterFailedCompaction();
    void ExplainCompactionFailure(const velumar::core::DamagedFileError* damaged,
                                  const velumar::core::IoError* failed);

    // The data file, the record buffer and the record on show, and what a
    // save or a deletion does to them.
    velumar::core::MessageSession session_;
    // A record to read and show once the controls exist.
    bool recordPending_ = false;
    // The subject's list has just closed: an "activated" now is a pick.
    bool listJustClosed_ = false;
    // The status panel tells what an insertion left out (until the next
    // edit); the edit that insertion makes is still to come.
    bool noticeShown_ = false;
    bool noticeFresh_ = false;
    // The status line's tip: where the message file is, in full.
    QString whereKept_;

    // Set while our own routines fill or clear the fields: only the user's
    // changes count as edits.
    bool filling_ = false;
};

extern TFormArq* FormArq;
