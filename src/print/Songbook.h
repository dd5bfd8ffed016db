#pragma once

#include "print/PrintRun.h"

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>

class Song;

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
// The order of titles in alphabetical contents: accents sort with their letter, case is
// ignored and numbers count as numbers, the same in every locale.
QList<int> AlphabeticalOrder(const QStringList& titles);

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

// The songs of a book, read one at a time as the book prints.
struct SongbookSongs {
    QStringList Paths; // each song's file, in book order
    // The songs expected to read (their files are there): the contents keep a row for each.
    int Expected = 0;
    // Reads song i (from 0); false when it cannot be printed, the reader saying why.
    std::function<bool(int i, Song& song)> Load;
};

// A songbook PDF: an optional title page, the contents with each song's first page (a
// click on an entry goes to the song), page numbers running through the whole book, and
// an outline entry per song. Songs that cannot be printed are left out. The front pages are
// printed after the songs, once their pages are known, and the writer puts them first: the
// book is written in one pass. The file is replaced only when the whole book was written.
SongbookResult WriteSongbook(const PrintContext& context, const SongbookSongs& songs, const SongbookOptions& options,
                             const QString& outPath, const SongProgress& progress = {});
