// "velumar --lembrete": the run the reminder at login starts. On a day
// with nothing it ends at once, before any of the toolkit exists; on a
// day with something it posts one desktop notification, whose "Escrever"
// opens the program at that day.
#pragma once

namespace reminder {

// Whether the command line asks for the reminder's run.
bool Asked(int argc, char** argv);
// The whole run; its exit status.
int Run(int argc, char** argv);

}  // namespace reminder
