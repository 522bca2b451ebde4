// The personal message file window: one record of "VL32.DAT" at a time,
// a subject and a text, with the buttons to add, delete, save and page.
#pragma once

#include "core/message_session.h"
#include "core/own_message.h"
#include "forms/message_file_errors.h"
#include "framework/form.h"

#include <cstdint>
#include <exception>
#include <memory>

class TTextCommands;

namespace desktop {
class TSettledLine;
}

namespace Ui {
class TFormArq;
}

class TFormArq : public framework::TForm {
    Q_OBJECT
public:
    TFormArq();
    ~TFormArq() override;

    // The index of the record shown; equal to the record count while a new
    // record is shown. Sixteen bits, like the files this program shares.
    std::uint16_t RecordIndex() const { return session_.RecordIndex(); }

    // Creation handler: compacts the data file and shows record 0.
    void FormCreate() override;
    // The controls, made once, at the first showing at the latest.
    void BuildControls();
    void BeforeShow() override;

    // A new record, as "&Incluir" makes it (the save question first), with
    // `own` in its fields, unsaved: the window shows it in front.
    void Include(const velumar::core::OwnMessage& own);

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DataChange();
    void buttonAddClick();
    void buttonDelClick();
    void buttonRecClick();
    void buttonPrevClick();
    void buttonNextClick();
    void buttonSairClick();
    // The next or the previous record, the save question first.
    void Page(bool forward);

    // Changes not yet saved ("&Salvar" enabled).
    bool PendingChanges() const;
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

    // Compaction (with the wait cursor when it takes long), then record 0.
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
    // BuildControls()'s parts, by what each makes.
    void MakeFaces();
    void MakeSubject();
    void MakeText();
    void ConnectButtons();

    // A step of the session, which fails as a whole: what the user is told
    // of a failure depends on the kind of step (message_file_errors.h).
    template <class Step>
    auto OnFile(FileStep kind, Step step) -> decltype(step());
    // The one place where a failed step on the data file is told, and the
    // window set right after it; the error then goes on to the
    // application's error handler.
    void FileStepFailed(FileStep kind, const std::exception_ptr& error);

    // Made by BuildControls(); none before.
    std::unique_ptr<Ui::TFormArq> ui;
    // Mail, WhatsApp and card, on the text box's text, with its own menu.
    TTextCommands* textCommands_ = nullptr;
    // The data file, the record buffer and the record on show, and what a
    // save or a deletion does to them.
    velumar::core::MessageSession session_;
    // A record to read and show once the controls exist.
    bool recordPending_ = false;
    // The status panel tells what an insertion left out (until the next
    // edit); the edit that insertion makes is still to come.
    bool noticeShown_ = false;
    bool noticeFresh_ = false;
    // The status line's tip: where the message file is, in full.
    QString whereKept_;

    // What a reader is told of the record on show: subject, place, and
    // whether it is saved; said once the reader has settled, as the window
    // comes back or a message is put in it.
    QString RecordSummary() const;
    desktop::TSettledLine* settled_ = nullptr;

    // Set while our own routines fill or clear the fields: only the user's
    // changes count as edits.
    bool filling_ = false;
};

extern TFormArq* FormArq;
