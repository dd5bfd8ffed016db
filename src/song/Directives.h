#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Every directive the program knows, by what it does. The reader, the writer, the layout and
// the song's information line all look names up here, so a new directive is added once.
enum class DirectiveKind {
    Unknown,
    // Titles and comments.
    Title,
    SubTitle,
    Comment,
    CommentItalic,
    CommentBox,
    // Sections.
    StartOfChorus,
    EndOfChorus,
    Chorus, // the last chorus again
    StartOfBridge,
    EndOfBridge,
    StartOfBlock,
    EndOfBlock,
    StartOfVerse,
    EndOfVerse,
    StartOfPart,
    EndOfPart,
    StartOfTab,
    EndOfTab,
    StartOfGrid,
    EndOfGrid,
    // Sections whose lines are another notation or plain text, read and kept verbatim.
    StartOfAbc,
    EndOfAbc,
    StartOfLy,
    EndOfLy,
    StartOfSvg,
    EndOfSvg,
    StartOfTextblock,
    EndOfTextblock,
    // Page flow.
    TwoColumnOn,
    TwoColumnOff,
    NewPage,
    ColumnBreak,
    NewSong,
    // Fingerings, chord types and styles.
    Define,
    Chord,
    NewDefine,
    OldDefine,
    Mode,
    Font,
    // Page setup and print options.
    LeftMargin,
    RightMargin,
    TopMargin,
    BottomMargin,
    Orientation,
    ChordsSize,
    ChordsPosition,
    PrintChords,
    PrintMajor,
    PrintMinor,
    PrintSeventh,
    PrintAccidentals,
    PrintBassNotRoot,
    // Metadata, shown in the information line.
    Meta,
    Artist,
    Composer,
    Lyricist,
    Album,
    Year,
    Key,
    Capo,
    Tempo,
    Time,
    Duration,
    Copyright,
    Tag,
    // A style's font, size or colour from here on; without a value, back to the song's own.
    TextFont,
    TextSize,
    TextColour,
    ChordFont,
    ChordSize,
    ChordColour,
    TitleFont,
    TitleSize,
    TitleColour,
    CommentFont,
    CommentSize,
    CommentColour,
    TabFont,
    TabSize,
    TabColour,
    // How the titles stand: "left", "center" or "right".
    Titles,
    // The number of columns the song prints in.
    Columns,
    // Chords from here on print moved by this many semitones; the file's chords stay.
    Transpose,
    // The chord diagrams off ("no_grid", "diagrams: off") or on ("grid", "diagrams: on").
    NoGrid,
    Grid,
    Diagrams,
    // A picture from a file: "{image: src=score.png width=300 center=0}".
    Image,
};

struct DirectiveName {
    DirectiveKind Kind;
    const char* Name;  // the long name, as the writer spells it
    const char* Short; // the abbreviation, or empty
};

// The directive a name (long or short, lower case) stands for; Unknown when none. "cb" is
// the column break: a kept "{cb: text}" line prints as a boxed comment.
DirectiveKind FindDirective(QStringView name);
// The long and the short name of a kind (the short one is the long one when there is none).
QString NameOf(DirectiveKind kind);
QString ShortNameOf(DirectiveKind kind);

// What a style directive sets: the style's name ("Lyric" for text, "Tablature" for tab) and
// which of its font, size and colour. Empty for other directives.
struct StyleSetting {
    enum class Part { Font, Size, Colour };
    QString Style;
    Part What = Part::Font;
};
std::optional<StyleSetting> StyleSettingOf(DirectiveKind kind);

// "c-guitar", "define-ukulele", "textsize-keyboard": a directive meant for one instrument.
// The instrument's name, and the directive without it; an empty instrument for any other.
struct InstrumentDirective {
    QString Instrument;
    QString Name;
};
InstrumentDirective SplitInstrument(const QString& name);
// The line a directive meant for one instrument is read as without its instrument: a comment,
// a section line, or the directive line under its plain name.
struct SongLine;
SongLine LineWithoutInstrument(DirectiveKind kind, const QString& value);
// Whether a directive for the selector's instrument ("textfont-ukulele") applies to the one
// printing, named as PrintOptions::InstrumentName names it (keyboard or piano for the piano).
bool InstrumentMatches(const QString& selector, const QString& instrument);

// The directive that ends a verbatim section (ABC, LilyPond, SVG, text block) that this one
// starts; Unknown for any other.
DirectiveKind VerbatimSectionEnd(DirectiveKind start);

// The line type a section or flow directive becomes in the song, and back; 0 and Unknown
// when there is none.
int LineTypeOf(DirectiveKind kind);
DirectiveKind DirectiveOfLineType(int lineType);
