// A program made of the application object alone, for ApplicationTest to
// start: it shows an empty form and ends its message loop at once with the
// exit code START_EXIT_CODE gives.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "TApplication.h"
#include "TForm.h"

namespace {

// Says when static destructors run: an ending that must not run them shows
// whether it did.
struct DestructorWitness {
    ~DestructorWitness() { std::fputs("static destructors ran\n", stderr); }
} witness;

}  // namespace

int main(int /*argc*/, char* argv[])
{
    Application->Initialize(argv);
    TForm* form = nullptr;
    Application->CreateForm(form);
    QTimer::singleShot(
        0, [] { QCoreApplication::exit(qEnvironmentVariableIntValue("START_EXIT_CODE")); });
    return Application->Run();
}
