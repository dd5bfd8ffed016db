#pragma once

#include "app/AlbumPrint.h"

#include <QList>
#include <QString>
#include <optional>

class Program;

// "album" (false) or "alphabetical" (true); nothing for another word.
std::optional<bool> ContentsOrderName(const QString& name);
// Writes the book and reports on standard error; the exit status (1 when a song was left
// out or nothing was written).
int WriteSongbookCommand(Program& p, const QList<AlbumEntry>& songs, const SongbookOptions& options,
                         const QString& out);
