#pragma once

#include "TestSupport.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "song/Song.h"
#include "song/SongFile.h"
#include "theory/ChordType.h"

#include <QTemporaryDir>

// "[C]Hello [G]world" as a lyric line, so that cases read like songs.
SongLine LyricLine(const QString& bracketed);

// What loading and saving a song needs, without a program: recorded messages, settings in
// memory, a mode table and a fresh folder that holds the default song.
struct SongTestIo {
    RecordingMessages Msg;
    MemorySettingsStore Settings;
    ChordTypeTable ChordTypes;
    QTemporaryDir Folder;
    QString DefaultSongFile = Folder.filePath(QStringLiteral("Default.mlv"));

    QString Path(const QString& name) const { return Folder.filePath(name); }
    SongIo Io() { return SongIo{Msg, Settings, ChordTypes, DefaultSongFile}; }
};
