#include "SongTestSupport.h"

#include "QtPrinters.h"
#include "song/SongFormat.h"
#include "song/SongInfo.h"

#include <gtest/gtest.h>

namespace {

Song ReadText(const QString& text)
{
    Song song;
    ChordTypeTable modes;
    RecordingMessages messages;
    ReadSongText(song, text, modes, messages);
    return song;
}

} // namespace

TEST(SongInfo, KeysAreReadAndNamed)
{
    struct Case {
        const char* Text;
        int Tonic; // -1: not a key
        bool Minor;
        bool Flats;
        const char* Name;
    } cases[] = {
        {"G", 7, false, false, "G"},       {"Bb", 10, false, true, "Bb"}, {" F#m ", 6, true, false, "F#m"},
        {"Ebmin", 3, true, true, "Ebmin"}, {"Dm", 2, true, true, "Dm"},   {"C", 0, false, false, "C"},
        {"Gb", 6, false, true, "Gb"},      {"Cb", 11, false, false, "B"}, {"A#m", 10, true, true, "Bbm"},
        {"Am", 9, true, false, "Am"},      {"", -1, false, false, ""},    {"H", -1, false, false, ""},
        {"lively", -1, false, false, ""},  {"g", -1, false, false, ""},   {"G7", -1, false, false, ""},
        {"Gmaj", -1, false, false, ""},
    };
    // Tonic counts semitones up from C (G is 7, Bb is 10); Cb gives 11 and the name B, A#m becomes
    // Bbm with flats, Ebmin keeps its spelling, and lowercase, H, a seventh or a maj suffix is not
    // a key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<MusicalKey> key = ParseKey(QString::fromUtf8(c.Text));
        // has_value must match whether a tonic is expected; only then are the fields checked.
        ASSERT_EQ(key.has_value(), c.Tonic >= 0);
        if (!key)
            continue;
        EXPECT_EQ(key->Tonic, c.Tonic);
        EXPECT_EQ(key->Minor, c.Minor);
        EXPECT_EQ(key->UsesFlats(), c.Flats);
        EXPECT_EQ(key->Name(), QString::fromUtf8(c.Name));
    }
}

TEST(SongInfo, KeysAsMusiciansTypeThem)
{
    // Typed input is more forgiving: lowercase letters are raised, major or maj is dropped, minor
    // is kept as a word, while h, g7 or a bare mode still give nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"gm", "Gm"},           {"bb", "Bb"},           {"f#m", "F#m"},
        {"g minor", "G minor"}, {"G minor", "G minor"}, {"g", "G"},
        {"G major", "G"},       {"ebmaj", "Eb"},        {"C", "C"},
        {"h", nullptr},         {"lively", nullptr},    {"", nullptr},
        {"major", nullptr},     {"g7", nullptr},
    };
    for (const auto& [typed, key] : cases) {
        const std::optional<QString> got = TypedKey(QString::fromUtf8(typed));
        EXPECT_EQ(got.has_value(), key != nullptr) << typed;
        // When no key is expected, only its absence is checked.
        if (got && key) {
            EXPECT_EQ(*got, QString::fromUtf8(key)) << typed;
        }
    }
}

TEST(SongInfo, DirectivesAreTakenApart)
{
    struct Case {
        const char* Line;
        const char* Name;
        const char* Value;
    } cases[] = {
        {"{key: G}", "key", "G"},
        {"  {Artist:The Band }", "artist", "The Band"},
        {"{meta: composer Jo Smith}", "meta", "composer Jo Smith"},
        {"{capo 2}", "capo", "2"},
        {"{tempo}", "tempo", ""},
        {"{key: G", "key", "G"},
    };
    // Names come out lowercased and trimmed and values trimmed, a blank can stand in for the
    // colon, and a missing closing brace is tolerated.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const QString line = QString::fromUtf8(c.Line);
        const std::optional<DirectiveParts> d = SplitDirective(line);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->Name, QString::fromUtf8(c.Name));
        EXPECT_EQ(d->Value, QString::fromUtf8(c.Value));
        // ValueStart indexes the original line, so mid from it gives back the value; in "{key: G}"
        // it is 6.
        EXPECT_EQ(line.mid(d->ValueStart, d->Value.size()), d->Value);
    }
    EXPECT_FALSE(SplitDirective(QStringLiteral("no brace")).has_value());
    // A line with no brace, or an empty directive, gives nothing.
    EXPECT_FALSE(SplitDirective(QStringLiteral("{}")).has_value());
}

TEST(SongInfo, InfoLineGathersTheMetadataInItsOwnOrder)
{
    struct Case {
        const char* Text;
        const char* Info;
    } cases[] = {
        {"{title: T}\n{tempo: 96}\n{capo: 2}\n{key: G}\n{artist: Artist}\n[G]la",
         "Artist \u00B7 Key G \u00B7 Capo 2 \u00B7 96 bpm"},
        {"{composer: A}\n{lyricist: B}\n{album: C}\n{year: 1999}\n{time: 3/4}\n{duration: 3:10}",
         "A \u00B7 B \u00B7 C \u00B7 1999 \u00B7 3/4 \u00B7 3:10"},
        {"{meta: artist Meta Man}\n{meta: key Bb}\n{meta: lonely}", "Meta Man \u00B7 Key Bb"},
        // Values that make no sense are shown as written, quoted; a capo of 0 is no capo.
        {"{key: lively}\n{capo: -3}\n{tempo: fast}", "Key \"lively\" \u00B7 Capo \"-3\" \u00B7 fast"},
        {"{capo: 500}", "Capo \"500\""},
        {"{capo: 0}\n{artist:}\n{copyright: 2020 Me}", ""},
        {"{artist: Same}\n{artist: Same}\n{artist: Other}", "Same \u00B7 Other"},
        {"[C]no metadata here", ""},
        // Other fields by their name, then the tags; sort keys and the program's own are not shown.
        {"{meta: arranger Jo}\n{tag: Folk}\n{meta: tags Irish, Waltz}\n{artist: A}\n{meta: sorttitle X}\n"
         "{meta: _private 1}\n{tag: Folk}",
         "A \u00B7 Arranger: Jo \u00B7 #Folk #Irish #Waltz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const Song song = ReadText(QString::fromUtf8(c.Text));
        EXPECT_EQ(SongInfoLine(song), QString::fromUtf8(c.Info));
    }
    EXPECT_EQ(SongCopyright(ReadText("{copyright: 2020 Me}\n{copyright: later}")), "2020 Me");
    EXPECT_EQ(SongCopyright(ReadText("{meta: copyright (c) Us}")), "(c) Us");
    EXPECT_EQ(SongCopyright(ReadText("{artist: x}")), "");
}

TEST(SongInfo, MetadataLinesAreWrittenBackAsTheyStood)
{
    const QString text = "{title: T}\r\n{artist:  Odd  Spacing }\r\n{ key : Bbm }\r\n{capo: 500}\r\n"
                         "{tempo: fast}\r\n{meta: label Some Label}\r\n{copyright: (c) 1999}\r\n[C]la\r\n";
    Song song;
    ChordTypeTable modes;
    RecordingMessages messages;
    ReadSongText(song, text, modes, messages);
    // Odd spacing, a key with blanks, a capo of 500 and a tempo in words all come back unchanged
    // from the artist line on, and reading them posts no message.
    const QString written = WriteSongText(song, modes, {true, false, false});
    EXPECT_TRUE(written.endsWith(text.mid(text.indexOf("{artist")))) << written.toStdString();
    EXPECT_TRUE(messages.Texts().isEmpty());
}
