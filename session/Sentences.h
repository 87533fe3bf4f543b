#pragma once

#include <QByteArray>
#include <QString>

// What the program says on standard error while it starts: one line each,
// after the program's name, as command-line tools do.

// The program's name for those lines, from the path it was started by.
void SetProgramName(const char* path);

void Say(const QString& line);

// "PROGRAM: cannot open the window: REASON.", with its line end.
QByteArray CannotOpenWindowLine(const QString& reason);

// Ends a start that cannot give a window with one sentence and exit code 1,
// where Qt would abort with a core dump. Called with the toolkit half built
// too, so it runs no destructors or exit handlers.
[[noreturn]] void CannotOpenWindow(const QString& reason);
