// The program's own start-up, word for word, with the benchmark's paint
// probe watching from before the first window exists: it reports the first
// paint of the main window and then ends the program.
#include "forms/startup.h"
#include "paint_probe.h"
#include "framework/application.h"

int main(int argc, char** argv) {
    return startup::Run(argc, argv, [](framework::TApplication& app) {
        app.installEventFilter(new bench::PaintProbe([] { Application->Terminate(); }, &app));
    });
}
