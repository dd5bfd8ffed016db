#include "app/Program.h"

#include <QDir>

namespace {
Program* gCurrent = nullptr;
}

Program::Program(const Services& services) : services_(services), previous_(gCurrent)
{
    gCurrent = this;
}

Program::~Program()
{
    if (gCurrent == this)
        gCurrent = previous_;
}

Program* Program::Current()
{
    return gCurrent;
}

QString Program::DefaultSongFile() const
{
    return QDir(ProgramFolder).filePath(QStringLiteral("Default.mlv"));
}

QString Program::DictionaryFile() const
{
    return QDir(ProgramFolder).filePath(QStringLiteral("Chords.dat"));
}

Program& Prog()
{
    Q_ASSERT(gCurrent);
    return *gCurrent;
}
