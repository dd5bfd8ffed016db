#pragma once

#include "album/Album.h"
#include "app/AlbumPrint.h"

#include <QList>
#include <QPageSize>
#include <QString>

class Program;

struct SongbookOptions {
    QString Title;             // the title page's text; no title page when empty
    bool Alphabetical = false; // contents by title instead of book order
    QPageSize PageSize = QPageSize(QPageSize::A4);
};

struct SongbookEntry {
    QString Title;
    int FirstPage = 0; // in the whole book, from 1
};

struct SongbookResult {
    bool Written = false;
    bool Cancelled = false;
    QString Error;              // why nothing was written
    QList<SongbookEntry> Songs; // in book order
    int FrontPages = 0;         // title page and contents
    int Pages = 0;              // the whole book
    int Skipped = 0;
};

// The title a song has in the contents: its own title, else its file's name.
QString ContentsTitle(const QString& songTitle, const QString& path);

// Lines of the contents, each (entry index in book order) on a page, for a page size.
struct ContentsLayout {
    struct Row {
        int Entry;
        int Page;   // from 0, among the contents pages
        double Top; // twips from the top of the page
    };
    QList<Row> Rows;
    int Pages = 1;
    double RowHeight = 0;
};

// A songbook PDF: an optional title page, the contents with each song's first page (a
// click on an entry goes to the song), page numbers running through the whole book, and
// an outline entry per song. Entries that cannot be printed are reported and left out.
// The file is replaced only when the whole book was written.
SongbookResult WriteSongbook(Program& p, const QList<AlbumEntry>& songs, const SongbookOptions& options,
                             const QString& outPath, const SongProgress& progress = {});
