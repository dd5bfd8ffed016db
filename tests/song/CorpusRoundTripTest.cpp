/*
 * Loads every file in the cho and sheets corpus folders, saves it, and loads the saved bytes back.
 * The two songs must agree, and saving the reloaded song must give identical bytes and keep the
 * encoding. ExpectSameSong compares lines, titles, chord definitions and styles, plus chosen
 * number and flag fields reached through member pointers. The test is skipped when no corpus file
 * is found.
 */
#include "SongTestSupport.h"

#include "QtPrinters.h"
#include "base/TextFile.h"
#include "song/SongFile.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Encodes with the song's own Encoding, so the encoding is part of what the round trip checks.
QByteArray SavedBytes(const Song& song, SongTestIo& t)
{
    return TextFileBytes(WriteSongText(song, t.ChordTypes, WriterSwitches{}), song.Encoding);
}

void ExpectSameSong(const Song& a, const Song& b)
{
    EXPECT_EQ(a.Lines, b.Lines);
    EXPECT_EQ(a.SongTitle, b.SongTitle);
    EXPECT_EQ(a.SongSubTitle, b.SongSubTitle);
    EXPECT_EQ(a.ChordDefs, b.ChordDefs);
    EXPECT_EQ(*a.Styles, *b.Styles);
    // Member pointers let one loop compare each listed qint16 field; a Song field left out of
    // these lists goes unchecked.
    const qint16 Song::*numbers[] = {&Song::MarginLeft,   &Song::MarginRight,      &Song::MarginTop,
                                     &Song::MarginBottom, &Song::PrintOrientation, &Song::ChordSize,
                                     &Song::ChordPosition};
    for (auto field : numbers)
        EXPECT_EQ(a.*field, b.*field);
    const bool Song::*flags[] = {&Song::PrintChordsFlag,  &Song::PrintMajorFlag,       &Song::PrintMinorFlag,
                                 &Song::PrintSeventhFlag, &Song::PrintAccidentalsFlag, &Song::PrintBassNotRootFlag};
    for (auto field : flags)
        EXPECT_EQ(a.*field, b.*field);
}

} // namespace

// Every real song: saving it and reading the result gives the same song, and saving that
// gives the same bytes.
TEST(CorpusRoundTrip, EverySongReadsBackAndFormatsIdempotently)
{
    QStringList files;
    for (const char* sub : {"cho", "sheets"}) {
        const QString dir = CorpusDir(QString::fromLatin1(sub));
        if (dir.isEmpty())
            continue;
        for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name))
            files << QDir(dir).filePath(name);
    }
    if (files.isEmpty())
        GTEST_SKIP() << "no corpus on this machine";

    SongTestIo t;
    // One scratch file is overwritten for each song.
    const QString copy = t.Path("formatted.mlv");
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // The chord type table is cleared before each load, so types read from one file cannot
        // carry over into the next song or its saved bytes.
        t.ChordTypes.Clear();
        Song original;
        ASSERT_TRUE(LoadFile(original, file, t.Io()));
        const QByteArray first = SavedBytes(original, t);
        WriteBytes(copy, first);

        t.ChordTypes.Clear();
        Song again;
        ASSERT_TRUE(LoadFile(again, copy, t.Io()));
        ExpectSameSong(again, original);
        EXPECT_EQ(SavedBytes(again, t), first);
        EXPECT_EQ(again.Encoding, original.Encoding);
    }
    RecordProperty("songs", int(files.size()));
}
