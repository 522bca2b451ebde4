#include "forms/message_file_errors.h"

#include "core/io_error.h"
#include "core/message_session.h"
#include "forms/message_file_texts.h"
#include "framework/application.h"
#include "framework/message_box.h"

using namespace message_file_texts;

void TellFileStepFailed(QWidget* window, FileStep kind, const std::exception_ptr& error) {
    constexpr unsigned kErrorFlags = framework::MB_TASKMODAL | framework::MB_ICONERROR | framework::MB_OK;
    try {
        std::rethrow_exception(error);
    } catch (const velumar::core::DataFileUnavailable&) {
        framework::MessageBoxA(window, kCreateFailed, kCreateFailedCaption, kErrorFlags);
        if (Application)
            Application->Terminate();
    } catch (const velumar::core::IoError& failed) {
        // Before the error handler's fixed notice, which says nothing of
        // the file.
        if (kind == FileStep::Compaction)
            framework::MessageBoxA(window, CompactionFailed(failed), kFileProblemCaption, kErrorFlags);
        else if (kind == FileStep::Save)
            framework::MessageBoxA(window, SaveFailed(failed), kFileProblemCaption, kErrorFlags);
    } catch (...) {
    }
}
