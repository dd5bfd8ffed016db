// Any bytes as a chords-over-lyrics sheet, converted as the convert command converts it: the
// sheet becomes song text, which is read into a song with the program's chord types and
// written as a song file. The song text keeps its promises (LF line ends, tabs expanded, no
// trailing blanks, counts that add up), and the file written reads back to the same song and
// the same bytes.
#include "FuzzSupport.h"

#include "convert/SheetToSong.h"
#include "platform/SettingsStore.h"
#include "song/SongFile.h"

#include <memory>

using fuzz::Check;

namespace {

// A song as the convert command starts one: page setup and styles from the settings.
const Song& LoadDefaults()
{
    static const Song* song = [] {
        MemorySettingsStore settings;
        auto* s = new Song;
        ResetToLoadDefaults(*s, settings);
        return s;
    }();
    return *song;
}

Song FreshSong()
{
    Song song = LoadDefaults();
    // The styles are shared between copies; a song's {font:} lines must not reach the next.
    song.Styles = std::make_shared<TextStyles>(*song.Styles);
    return song;
}

void CheckSongText(const SheetToSong::Conversion& c)
{
    const QString& text = c.SongText;
    Check(text.endsWith(QLatin1Char('\n')), "song text ends with a line end");
    Check(!text.contains(QLatin1Char('\r')), "song text lines end with LF alone");
    Check(!text.contains(QLatin1Char('\t')), "tabs expanded");
    Check(c.ChordLines >= 0 && c.MergedLines >= 0 && c.MergedLines <= c.ChordLines, "merged lines counted");
    Check(c.Chords >= 0 && c.Headings >= 0, "counts");
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Every chord line and heading wrote a line of its own.
    Check(lines.size() - 1 >= c.ChordLines + c.Headings, "a line for each chord line and heading");
    for (const QString& line : lines)
        Check(!line.endsWith(QLatin1Char(' ')), "no trailing blank");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Dictionary& dict = fuzz::Shipped();
    Messages& msg = fuzz::Quiet();
    const DecodedText sheet = DecodeText(fuzz::Bytes(data, size));

    const SheetToSong::Conversion c = SheetToSong::Convert(sheet.Text);
    CheckSongText(c);

    // The song may add modes; the shared table stays as it was.
    ChordTypeTable types = dict.Types;
    Song song = FreshSong();
    song.Encoding = sheet.Encoding;
    ReadSongText(song, c.SongText, types, msg);
    const QByteArray bytes = SongFileTextOf(song, types).Bytes();

    // The file the command wrote, opened again.
    const DecodedText reread = DecodeText(bytes);
    ChordTypeTable typesAgain = types;
    Song again = FreshSong();
    again.Encoding = reread.Encoding;
    ReadSongText(again, reread.Text, typesAgain, msg);
    Check(fuzz::SameSong(song, again), "converted song read back");
    Check(SongFileTextOf(again, typesAgain).Bytes() == bytes, "converted song written twice");
    return 0;
}
