#pragma once

#include "print/PrintOptions.h"
#include "song/Song.h"

#include <QList>
#include <QString>

struct HtmlExportOptions {
    // A list of links to the songs at the top; always there for more than one song.
    bool Contents = false;
    // The page's title; the first song's title when empty.
    QString Title;
};

// Songs as one web page that needs nothing else: its style inside, no script, no network.
// Chords stand over their syllables and stay there when a line wraps on a narrow screen; the
// chord diagrams are drawn as the print draws them, as inline SVG; a dark scheme and a print
// style are built in. Every text of a song is escaped: none of it becomes markup.
QString SongsToHtml(const PrintContext& context, const QList<Song>& songs, const HtmlExportOptions& options = {});
