// The words of the message file window: its questions and captions, and
// what it tells the user about the file. Nothing here touches a widget.
#pragma once

#include "core/message_session.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace message_file_texts {

extern const QString kSaveQuestion;
extern const QString kSaveCaption;
extern const QString kDeleteQuestion;
extern const QString kDeleteCaption;
extern const QString kCreateFailed;
extern const QString kCreateFailedCaption;
extern const QString kFileFull;
extern const QString kFileFullCaption;
extern const QString kFileProblemCaption;
extern const QString kSubjectLimit;
extern const QString kTextLimit;

// The status line's tooltip: where the messages are kept (`path`, the
// data file's full path as the system writes it).
QString WhereKept(const QString& path);

// Why a step on the data file failed, in words a person can act on. The
// system's own message (English, and about a system call) never reaches
// the user.
QString Reason(const velumar::core::IoError& error);

// One notice for all that an insertion left out, on one line: the
// characters the file cannot hold, named by their codes (U+XXXX; at most
// three, each once), then how much the field's `limit` cut. Empty when
// nothing was left out.
QString LeftOut(const QStringList& unstorable, const QString& limit, int overLimit);

// What happened to the file when the compaction failed, and that nothing
// in it was lost: a damaged file (DamagedFileError) says what is wrong
// with it, any other failure why it could not be compacted.
QString CompactionFailed(const velumar::core::IoError& failed);

// A save that did not reach the file.
QString SaveFailed(const velumar::core::IoError& failed);
// A save that another copy of the program sent elsewhere (Moved or
// KeptAsNew); `position` is 1-based.
QString SavedElsewhere(velumar::core::MessageSession::Saved saved, int position, std::int64_t count);
// A deletion that another copy of the program got in the way of (Moved or
// Gone).
QString DeletedElsewhere(velumar::core::MessageSession::Deleted deleted);

}  // namespace message_file_texts
