#pragma once

#include <QImage>
#include <QString>

// A picture a song names ("{image: src=score.png width=50% center=0 title="Intro"}"), planned
// for the page: its file, the size it prints at in twips, where it stands, and its caption.
struct SongImage {
    QString Path;     // the file, found beside the song when its name is relative
    double Width = 0; // twips
    double Height = 0;
    int Align = 0; // -1 left, 0 centred, 1 right
    QString Title;
    QString Problem; // why it cannot print; the page shows a placeholder instead
};

// The directive's value read: ChordPro's attributes (src, width and height in points or a
// percentage of the column, scale, center, align, title), or a file name alone. The size keeps
// the picture's proportions and fits the column and the page's height.
SongImage PlanSongImage(const QString& value, const QString& songFolder, double columnWidth, double pageHeight);

// The picture decoded at a resolution fit for its printed size (300 dots an inch at most), kept
// for the pages and songs that show it again; null when it cannot be read.
QImage PrintableImage(const QString& path, double widthTwips, double heightTwips);
