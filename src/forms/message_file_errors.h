// What the message file window tells the user of a step on the data file
// that failed, and whether the program goes on: one box for each kind of
// failure, saying what happened to the file and that nothing in it was lost.
#pragma once

#include <exception>

class QWidget;

enum class FileStep { Compaction, Save, Other };

// Shows the box for `error` over `window`. Without a data file at all
// there is nothing the program can do: it says so once and ends.
void TellFileStepFailed(QWidget* window, FileStep kind, const std::exception_ptr& error);
