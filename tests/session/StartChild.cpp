// A program that starts as the calculator does, in the same stages, with an
// empty form of its own, for StartTest to start. What it does is set by its
// environment:
//
//   START_BOUND       the bound on its start, in seconds
//   START_STALL       the stage it stalls at for 30 s: toolkit, window, or
//                     loop (the event loop, once the window is shown)
//   START_NO_PAINT    the window is shown but never painted, as a window
//                     manager that keeps it out of sight leaves it
//   START_EXIT_AFTER  milliseconds after which its message loop ends (0)
//   START_EXIT_CODE   the code it ends with (0)
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>

#include "Session.h"
#include "TApplication.h"
#include "TForm.h"

namespace {

// Says when static destructors run: an ending that must not run them shows
// whether it did.
struct DestructorWitness {
    ~DestructorWitness() { std::fputs("static destructors ran\n", stderr); }
} witness;

void StallAt(const char* stage)
{
    if (qEnvironmentVariable("START_STALL") == QLatin1String(stage))
        std::this_thread::sleep_for(std::chrono::seconds(30));
}

}  // namespace

int main(int /*argc*/, char* argv[])
{
    OpenStandardDescriptors();
    StartBound start(std::chrono::seconds(qEnvironmentVariableIntValue("START_BOUND")));
    SetProgramName(argv[0]);
    PrepareSessionForWindow();

    start.Reach(StartStage::Toolkit);
    StartToolkit([argv] {
        Application->Initialize(argv);
        StallAt("toolkit");
    });

    start.Reach(StartStage::Window);
    TForm* form = nullptr;
    Application->CreateForm(form);
    StallAt("window");
    if (qEnvironmentVariableIsSet("START_NO_PAINT")) form->setUpdatesEnabled(false);

    start.FinishAtFirstPaint(*form);
    QTimer::singleShot(0, [] { StallAt("loop"); });
    QTimer::singleShot(qEnvironmentVariableIntValue("START_EXIT_AFTER"), [] {
        QCoreApplication::exit(qEnvironmentVariableIntValue("START_EXIT_CODE"));
    });
    return Application->Run();
}
