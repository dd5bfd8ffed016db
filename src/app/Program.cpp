#include "app/Program.h"

#include "midi/MidiPlayer.h"

#include <QDir>

namespace {
Program* gCurrent = nullptr;
}

Program::Program(const Services& services)
    : services_(services),
      player_(std::make_unique<MidiPlayer>(*services.Midi, *services.Time, *services.Msg, *services.Settings)),
      previous_(gCurrent)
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
