// Velumar: start-up. Reads no settings; the one argument is the reminder's.
#include "forms/reminder.h"
#include "forms/startup.h"

int main(int argc, char** argv) {
    // The reminder at login decides before anything of the toolkit exists.
    if (reminder::Asked(argc, argv))
        return reminder::Run(argc, argv);
    return startup::Run(argc, argv);
}
