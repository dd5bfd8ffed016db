/*
 * Builds songs, chord tables and a dictionary for the print tests without a running program.
 * MakeSong assembles a song line by line, turning exact marker strings and "{c:" or "{soblk:"
 * prefixes into typed lines and everything else into lyric lines. Read instead parses full song
 * text against the tables' chord types. AddBasicModes fills a ChordTypeTable with a small fixed
 * set of modes, and the tests call it before laying out songs whose chords name them.
 */
#include "PrintTestSupport.h"

#include "song/SongFile.h"
#include "song/SongFormat.h"

#include <QDir>
#include <QFile>

bool PrintTables::LoadShippedDictionary()
{
    const QString path = Path(QStringLiteral("Chords.dat"));
    // QFile::copy does not overwrite an existing file, so a second call on the same tables fails
    // the copy; the && then skips loading and returns false.
    return QFile::copy(QStringLiteral(MELVANO_SOURCE_DATA_DIR "/Chords.dat"), path) &&
           LoadDictionary(GlobalDictionary, path, Io());
}

Song PrintTables::Read(const QString& text)
{
    // Empty title and subtitle, so only names given in the text set them.
    Song song = MakeSong({}, QString(), QString());
    // Messages raised while reading go to this local recorder and are dropped; the tables' own Msg
    // never sees them.
    RecordingMessages messages;
    ReadSongText(song, text, ChordTypes, messages);
    return song;
}

QStringList LicensedCorpusSongs()
{
    const QDir dir(TestDataPath(QStringLiteral("corpus/cho")));
    QStringList paths;
    // Sorted by name, so the order of the corpus is the same on every run.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

Song MakeSong(std::initializer_list<QString> lines, const QString& title, const QString& subtitle)
{
    static const struct {
        const char* Key;
        quint8 Kind;
    } markers[] = {{"{soc}", LtStartChorus},  {"{eoc}", LtEndChorus},     {"{sob}", LtStartBridge},
                   {"{eob}", LtEndBridge},    {"{eoblk}", LtEndBlock},    {"{np}", LtNewPage},
                   {"{cb}", LtColumnBreak},   {"{sot}", LtStartTab},      {"{eot}", LtEndTab},
                   {"{tcon}", LtTwoColumnOn}, {"{tcoff}", LtTwoColumnOff}};
    Song song;
    song.SongTitle = title;
    song.SongSubTitle = subtitle;
    for (const QString& text : lines) {
        SongLine line;
        bool marker = false;
        // A marker must equal the whole string, case included: "{SOC}" or "{soc }" becomes a lyric
        // line.
        for (const auto& m : markers)
            if (text == QLatin1String(m.Key)) {
                line.LineType = m.Kind;
                marker = true;
            }
        if (!marker && text.startsWith(QLatin1String("{c:"))) {
            line.LineType = LtComment;
            // Drops the three-character prefix and the last character, e.g. "{c:Repeat twice}" (16
            // characters) gives mid(3, 12) = "Repeat twice".
            line.Text = text.mid(3, text.size() - 4);
        } else if (!marker && text.startsWith(QLatin1String("{soblk:"))) {
            line.LineType = LtStartBlock;
            // Same cut for the seven-character prefix: "{soblk: Solo 1 }" keeps " Solo 1 ", spaces
            // included.
            line.Text = text.mid(7, text.size() - 8);
        } else if (!marker) {
            line = LyricLine(text);
        }
        song.Lines.append(line);
    }
    return song;
}

void AddBasicModes(ChordTypeTable& types)
{
    auto add = [&](const char* name, std::initializer_list<qint16> intervals,
                   std::initializer_list<const char*> synonyms = {}) {
        // The table takes eight interval cells; cells past the given intervals stay -1.
        std::array<qint16, 8> cells{-1, -1, -1, -1, -1, -1, -1, -1};
        int i = 0;
        for (qint16 v : intervals)
            cells[i++] = v;
        types.AddMode(QString::fromLatin1(name), QString(), cells);
        for (const char* s : synonyms)
            types.AddModeSynonym(QString::fromLatin1(s), QString::fromLatin1(name));
    };
    // Intervals are semitones above the root, e.g. 0, 4, 7 is the major triad.
    add("maj", {0, 4, 7}, {"major"});
    // Each synonym is registered against the mode name, so "min" and "-" both stand for "m".
    add("m", {0, 3, 7}, {"min", "-"});
    add("7", {0, 4, 7, 10});
    add("m7", {0, 3, 7, 10});
    add("maj7", {0, 4, 7, 11});
    add("dim", {0, 3, 6});
    add("aug", {0, 4, 8});
    add("sus4", {0, 5, 7});
}

void SetStyle(Song& song, const QString& name, const QString& face, int size, quint32 color, bool bold, bool italic)
{
    // Sets every field of the named style at once, the size narrowed to qint16.
    TextStyle& f = (*song.Styles)[name];
    f.Name = face;
    f.Size = qint16(size);
    f.Color = color;
    f.Bold = bold;
    f.Italic = italic;
}
