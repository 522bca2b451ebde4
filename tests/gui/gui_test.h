// Shared set-up of the window tests: our application object on the
// offscreen platform, message boxes answered through the seam, and a fresh
// temporary folder as the current directory (the data file lands there).
#pragma once

#include "forms/startup.h"
#include "framework/application.h"
#include "framework/message_box.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace velumar_test {

// The application as the program sets it up, in a fresh folder.
template <class TestClass>
int Run(int argc, char** argv) {
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    framework::TApplication app(argc, argv);
    framework::testing::InstallSeam();
    startup::ConfigureApplication();
    TestClass tc;
    return QTest::qExec(&tc, argc, argv);
}

}  // namespace velumar_test

#define VELUMAR_QTEST_MAIN(TestClass)                                   \
    int main(int argc, char** argv) {                                   \
        qputenv("QT_QPA_PLATFORM", "offscreen");                        \
        return velumar_test::Run<TestClass>(argc, argv);                \
    }

// The same on whatever display the environment names (a real X server),
// for what the offscreen platform cannot show.
#define VELUMAR_QTEST_MAIN_ON_DISPLAY(TestClass)                        \
    int main(int argc, char** argv) { return velumar_test::Run<TestClass>(argc, argv); }
