// Velumar: start-up. Reads no command line and no settings.
#include "forms/startup.h"

int main(int argc, char** argv) { return startup::Run(argc, argv); }
