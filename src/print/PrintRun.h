#pragma once

#include "print/PrintOptions.h"

#include <QString>
#include <functional>

class PrinterSurface;
class Song;

// Called before song i (from 1) of n is printed; false cancels the job.
using SongProgress = std::function<bool(int i, int n)>;

// A print job: songs printed one after the other into one printer document, each from a
// new page, as the print command prints one song and an album prints its list.
class PrintRun {
public:
    // Discards whatever the printer had pending and sets its colour mode.
    PrintRun(const PrintContext& context, PrinterSurface& printer);
    // The song's pages, in its own orientation, from a new page unless it is the first.
    void AddSong(const Song& song);
    // Ends the document: the pages go to the printer or the file.
    void Finish();
    int Songs() const { return songs_; }

private:
    PrintContext ctx_;
    PrinterSurface& printer_;
    int songs_ = 0;
};

// The print command of a song window.
void PrintSong(const PrintContext& context, PrinterSurface& printer, const Song& song);
