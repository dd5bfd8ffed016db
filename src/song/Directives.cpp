/*
 * Maps each directive kind to its long and short names and to its song line type, and answers
 * lookups in both directions. FindDirective hashes every name in kNames on first use, while NameOf
 * and ShortNameOf scan the table through EntryOf. A directive meant for one instrument is split at
 * its last dash by SplitInstrument, and LineWithoutInstrument turns it into a plain line.
 * StyleSettingOf depends on each style's font, size and colour kinds standing next to one another
 * in the enum.
 */
#include "song/Directives.h"

#include "song/Song.h"

#include <QHash>
#include <iterator>

namespace {

using K = DirectiveKind;

// Both the long and the short name of each row go into one hash, so a name repeated in a later row
// replaces the earlier one in lookups. Unknown has no row, so NameOf(Unknown) is empty.
const DirectiveName kNames[] = {
    {K::Title, "title", "t"},
    {K::SubTitle, "subtitle", "st"},
    {K::Comment, "comment", "c"},
    {K::CommentItalic, "comment_italic", "ci"},
    {K::CommentBox, "comment_box", ""},
    {K::StartOfChorus, "start_of_chorus", "soc"},
    {K::EndOfChorus, "end_of_chorus", "eoc"},
    {K::Chorus, "chorus", ""},
    {K::StartOfBridge, "start_of_bridge", "sob"},
    {K::EndOfBridge, "end_of_bridge", "eob"},
    {K::StartOfBlock, "start_of_block", "soblk"},
    {K::EndOfBlock, "end_of_block", "eoblk"},
    {K::StartOfVerse, "start_of_verse", "sov"},
    {K::EndOfVerse, "end_of_verse", "eov"},
    {K::StartOfPart, "start_of_part", "sop"},
    {K::EndOfPart, "end_of_part", "eop"},
    {K::StartOfTab, "start_of_tab", "sot"},
    {K::EndOfTab, "end_of_tab", "eot"},
    {K::StartOfGrid, "start_of_grid", "sog"},
    {K::EndOfGrid, "end_of_grid", "eog"},
    {K::StartOfAbc, "start_of_abc", ""},
    {K::EndOfAbc, "end_of_abc", ""},
    {K::StartOfLy, "start_of_ly", ""},
    {K::EndOfLy, "end_of_ly", ""},
    {K::StartOfSvg, "start_of_svg", ""},
    {K::EndOfSvg, "end_of_svg", ""},
    {K::StartOfTextblock, "start_of_textblock", ""},
    {K::EndOfTextblock, "end_of_textblock", ""},
    {K::TwoColumnOn, "two_column_on", "tcon"},
    {K::TwoColumnOff, "two_column_off", "tcoff"},
    {K::NewPage, "new_page", "np"},
    {K::ColumnBreak, "column_break", "cb"},
    {K::NewSong, "new_song", "ns"},
    {K::Define, "define", ""},
    {K::Chord, "chord", ""},
    {K::NewDefine, "new_define", ""},
    {K::OldDefine, "old_define", ""},
    {K::Mode, "mode", ""},
    {K::Font, "font", ""},
    {K::LeftMargin, "left_margin", ""},
    {K::RightMargin, "right_margin", ""},
    {K::TopMargin, "top_margin", ""},
    // Spelled as the files of earlier versions have it.
    {K::BottomMargin, "botton_margin", ""},
    {K::Orientation, "print_orientation", ""},
    {K::ChordsSize, "chords_size", ""},
    {K::ChordsPosition, "chords_position", ""},
    {K::PrintChords, "print_chords", ""},
    {K::PrintMajor, "print_major", ""},
    {K::PrintMinor, "print_minor", ""},
    {K::PrintSeventh, "print_seventh", ""},
    {K::PrintAccidentals, "print_bemol", ""},
    {K::PrintBassNotRoot, "print_bass_not_root", ""},
    {K::Meta, "meta", ""},
    {K::Tag, "tag", ""},
    {K::Titles, "titles", ""},
    {K::TextFont, "textfont", ""},
    {K::TextSize, "textsize", ""},
    {K::TextColour, "textcolour", "textcolor"},
    {K::ChordFont, "chordfont", ""},
    {K::ChordSize, "chordsize", ""},
    {K::ChordColour, "chordcolour", "chordcolor"},
    {K::TitleFont, "titlefont", ""},
    {K::TitleSize, "titlesize", ""},
    {K::TitleColour, "titlecolour", "titlecolor"},
    {K::CommentFont, "commentfont", ""},
    {K::CommentSize, "commentsize", ""},
    {K::CommentColour, "commentcolour", "commentcolor"},
    {K::TabFont, "tabfont", ""},
    {K::TabSize, "tabsize", ""},
    {K::TabColour, "tabcolour", "tabcolor"},
    {K::Columns, "columns", "col"},
    {K::Artist, "artist", ""},
    {K::Composer, "composer", ""},
    {K::Lyricist, "lyricist", ""},
    {K::Album, "album", ""},
    {K::Year, "year", ""},
    {K::Key, "key", ""},
    {K::Capo, "capo", ""},
    {K::Tempo, "tempo", ""},
    {K::Time, "time", ""},
    {K::Duration, "duration", ""},
    {K::Copyright, "copyright", ""},
    {K::Transpose, "transpose", ""},
    {K::NoGrid, "no_grid", "ng"},
    {K::Grid, "grid", "g"},
    {K::Diagrams, "diagrams", ""},
    {K::Image, "image", ""},
};

// Linear scan that returns the first row for the kind, or null for a kind without a row, such as
// Unknown.
const DirectiveName* EntryOf(DirectiveKind kind)
{
    for (const DirectiveName& d : kNames)
        if (d.Kind == kind)
            return &d;
    return nullptr;
}

struct LineTypeKind {
    int LineType;
    DirectiveKind Kind;
};

// Each line type and each kind appears only once here, so LineTypeOf and DirectiveOfLineType undo
// each other for these pairs.
const LineTypeKind kLineTypes[] = {
    {LtComment, K::Comment},           {LtStartBlock, K::StartOfBlock},   {LtEndBlock, K::EndOfBlock},
    {LtNewPage, K::NewPage},           {LtColumnBreak, K::ColumnBreak},   {LtStartChorus, K::StartOfChorus},
    {LtEndChorus, K::EndOfChorus},     {LtStartBridge, K::StartOfBridge}, {LtEndBridge, K::EndOfBridge},
    {LtStartTab, K::StartOfTab},       {LtEndTab, K::EndOfTab},           {LtTwoColumnOn, K::TwoColumnOn},
    {LtTwoColumnOff, K::TwoColumnOff},
};

} // namespace

DirectiveKind FindDirective(QStringView name)
{
    // Built once, on the first call, from every row in kNames.
    static const QHash<QString, DirectiveKind> byName = [] {
        QHash<QString, DirectiveKind> names;
        for (const DirectiveName& d : kNames) {
            names.insert(QString::fromLatin1(d.Name), d.Kind);
            // An empty abbreviation is skipped, so the empty text never maps to a kind.
            if (*d.Short)
                names.insert(QString::fromLatin1(d.Short), d.Kind);
        }
        return names;
    }();
    // The match is exact and case-sensitive: "Title" is Unknown while "title" and "t" are Title.
    return byName.value(name.toString(), K::Unknown);
}

QString NameOf(DirectiveKind kind)
{
    const DirectiveName* d = EntryOf(kind);
    return d ? QString::fromLatin1(d->Name) : QString();
}

QString ShortNameOf(DirectiveKind kind)
{
    const DirectiveName* d = EntryOf(kind);
    // Falls back to the long name, so CommentBox gives "comment_box" while Comment gives "c".
    return d ? QString::fromLatin1(*d->Short ? d->Short : d->Name) : QString();
}

int LineTypeOf(DirectiveKind kind)
{
    for (const LineTypeKind& l : kLineTypes)
        if (l.Kind == kind)
            return l.LineType;
    // No LineKind has the value 0, so 0 means that the kind has no line type of its own.
    return 0;
}

DirectiveKind DirectiveOfLineType(int lineType)
{
    for (const LineTypeKind& l : kLineTypes)
        if (l.LineType == lineType)
            return l.Kind;
    return K::Unknown;
}

DirectiveKind VerbatimSectionEnd(DirectiveKind start)
{
    switch (start) {
    case K::StartOfAbc: return K::EndOfAbc;
    case K::StartOfLy: return K::EndOfLy;
    case K::StartOfSvg: return K::EndOfSvg;
    case K::StartOfTextblock: return K::EndOfTextblock;
    default: return K::Unknown;
    }
}

InstrumentDirective SplitInstrument(const QString& name)
{
    // The last dash splits the name: in "textsize-keyboard" the dash is at index 8, the known
    // "textsize" is the name and "keyboard" is the instrument. A dash at index 0 or at the end, no
    // dash at all, or an unknown prefix gives an empty result.
    const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
    if (dash <= 0 || dash + 1 >= name.size() || FindDirective(name.left(dash)) == K::Unknown)
        return {};
    // Only the instrument is lowered; the name keeps its case, and it has already passed the
    // case-sensitive FindDirective check.
    return {name.mid(dash + 1).toLower(), name.left(dash)};
}

SongLine LineWithoutInstrument(DirectiveKind kind, const QString& value)
{
    SongLine line;
    line.Text = value;
    // A comment always keeps its value as the line's text. A section or flow kind becomes its own
    // line type only when it carries no value.
    if (kind == K::Comment)
        line.LineType = LtComment;
    else if (const int type = LineTypeOf(kind); type != 0 && value.isEmpty())
        line.LineType = quint8(type);
    else {
        // Everything else, including a section directive that has a value, is rebuilt under its
        // long name: Title with "Hi" gives "{title: Hi}".
        line.LineType = LtDirective;
        line.Text = QLatin1Char('{') + NameOf(kind) + QStringLiteral(": ") + value + QLatin1Char('}');
    }
    return line;
}

bool InstrumentMatches(const QString& selector, const QString& instrument)
{
    // Piano answers to "keyboard" or "piano", custom answers to "guitar" or "custom", and any
    // other instrument needs an exact, case-sensitive match.
    if (instrument == QLatin1String("piano"))
        return selector == QLatin1String("keyboard") || selector == QLatin1String("piano");
    // A tuning of one's own is still a guitar's, as far as a song can tell.
    return selector == instrument || (instrument == QLatin1String("custom") && selector == QLatin1String("guitar"));
}

std::optional<StyleSetting> StyleSettingOf(DirectiveKind kind)
{
    struct Row {
        DirectiveKind Font;
        const char* Style;
    };
    static const Row rows[] = {{K::TextFont, "Lyric"},
                               {K::ChordFont, "Chord"},
                               {K::TitleFont, "Title"},
                               {K::CommentFont, "Comment"},
                               {K::TabFont, "Tablature"}};
    for (const Row& r : rows) {
        // Offset from the row's font kind: ChordColour is ChordFont+2, which gives Part::Colour. A
        // row's kind that lies 3 or more places past the font kind, or any kind before it, falls
        // to the next row. So TextFont+3, which is ChordFont, is matched by the Chord row.
        const int offset = int(kind) - int(r.Font);
        if (offset >= 0 && offset < 3)
            return StyleSetting{QString::fromLatin1(r.Style), StyleSetting::Part(offset)};
    }
    return std::nullopt;
}
