#pragma once

#include "QtPrinters.h"
#include "SongTestSupport.h"
#include "TestSupport.h"
#include "platform/RecordingSurface.h"
#include "print/PrintOptions.h"
#include "song/Song.h"
#include "theory/ChordType.h"

#include <QString>
#include <initializer_list>
#include <ostream>

// What a print run reads, without a program: the mode table, a global dictionary, the
// options and recorded messages (SongTestIo).
struct PrintTables : SongTestIo {
    Song GlobalDictionary;
    PrintOptions Options;

    PrintContext Context() { return PrintContext{Options, ChordTypes, GlobalDictionary.ChordDefs, Msg, nullptr}; }
    // The shipped "Chords.dat": its modes and its fingerings.
    bool LoadShippedDictionary();
    // A song read from its text with the default styles; no title or subtitle unless it names them.
    Song Read(const QString& text);
};

// The licensed real songs of tests/data/corpus/cho, by name.
QStringList LicensedCorpusSongs();

// A song with the default styles and one line per text: "{soc}" style markers become
// marker lines, anything else a lyric line whose "[X]" are chord marks.
Song MakeSong(std::initializer_list<QString> lines, const QString& title = QStringLiteral("Title"),
              const QString& subtitle = QStringLiteral("Sub"));
// The chord types of the shipped dictionary that the tests lean on.
void AddBasicModes(ChordTypeTable& types);
// A style of the song set to one face and size, for predictable recorded metrics.
void SetStyle(Song& song, const QString& name, const QString& face, int size, quint32 color = 0, bool bold = false,
              bool italic = false);
