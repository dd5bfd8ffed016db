#pragma once

#include "QtPrinters.h"
#include "TestSupport.h"
#include "platform/RecordingSurface.h"
#include "app/Program.h"
#include "song/Song.h"

#include <QString>
#include <initializer_list>
#include <ostream>

// A song with the default styles and one line per text: "{soc}" style markers become
// marker lines, anything else a lyric line whose "[X]" are chord marks.
Song MakeSong(std::initializer_list<QString> lines, const QString& title = QStringLiteral("Title"),
              const QString& subtitle = QStringLiteral("Sub"));
// The chord types of the shipped dictionary that the tests lean on.
void AddBasicModes(Program& p);
// A style of the song set to one face and size, for predictable recorded metrics.
void SetStyle(Song& song, const QString& name, const QString& face, int size, quint32 color = 0, bool bold = false,
              bool italic = false);
