/*
 * Builds and writes the start-up lines, prefixed with programName, which is empty until
 * SetProgramName() runs, so that call comes first.
 */
#include "Sentences.h"

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {
QByteArray programName;
}

void SetProgramName(const char* path)
{
    programName = QFileInfo(QString::fromLocal8Bit(path)).fileName().toLocal8Bit();
}

void Say(const QString& line)
{
    std::fprintf(stderr, "%s: %s\n", programName.constData(), qPrintable(line));
}

QByteArray CannotOpenWindowLine(const QString& reason)
{
    return programName + ": cannot open the window: " + reason.toLocal8Bit() + ".\n";
}

void CannotOpenWindow(const QString& reason)
{
    std::fputs(CannotOpenWindowLine(reason).constData(), stderr);
    // Flushed by hand, since _Exit() need not write out stdio buffers.
    std::fflush(stderr);
    std::_Exit(1);
}
