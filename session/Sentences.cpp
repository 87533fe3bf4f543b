#include "Sentences.h"

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray& Name()
{
    static QByteArray name;
    return name;
}

}  // namespace

void SetProgramName(const char* path)
{
    Name() = QFileInfo(QString::fromLocal8Bit(path)).fileName().toLocal8Bit();
}

const QByteArray& ProgramName()
{
    return Name();
}

void Say(const QString& line)
{
    std::fprintf(stderr, "%s: %s\n", Name().constData(), qPrintable(line));
}

QByteArray CannotOpenWindowLine(const QString& reason)
{
    return Name() + ": cannot open the window: " + reason.toLocal8Bit() + ".\n";
}

void CannotOpenWindow(const QString& reason)
{
    std::fputs(CannotOpenWindowLine(reason).constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}
