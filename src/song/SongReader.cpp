#include "song/SongFormat.h"

#include "song/Directives.h"
#include "song/SongSource.h"

#include "platform/Messages.h"
#include "base/Numbers.h"
#include "base/TextLines.h"
#include "platform/TextFileReport.h"
#include "theory/ChordSymbol.h"
#include "theory/Instrument.h"
#include "theory/SheetConversion.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QChar kBlank = QLatin1Char(' ');

// Blanks are spaces only: tabs are expanded before anything is trimmed.

QStringList Words(const QString& s)
{
    return s.split(kBlank, Qt::SkipEmptyParts);
}

SongLine Marker(quint8 type, const char* caption)
{
    SongLine l;
    l.LineType = type;
    l.Text = QString::fromLatin1(caption);
    return l;
}

bool IsDefineKeyword(const QString& word)
{
    static const QStringList keywords = {
        QStringLiteral("base-fret"), QStringLiteral("frets"),  QStringLiteral("fingers"),
        QStringLiteral("keys"),      QStringLiteral("copy"),   QStringLiteral("copyall"),
        QStringLiteral("display"),   QStringLiteral("format"), QStringLiteral("diagram")};
    return keywords.contains(word.toLower());
}

// Past the value of "display" or "format": one word, or a quoted text of several.
qsizetype SkipQuotedValue(const QStringList& words, qsizetype i)
{
    if (i + 1 >= words.size())
        return i;
    ++i;
    if (!words[i].startsWith(QLatin1Char('"')))
        return i;
    if (words[i].size() > 1 && words[i].endsWith(QLatin1Char('"')))
        return i;
    while (i + 1 < words.size() && !words[i].endsWith(QLatin1Char('"')))
        ++i;
    return i;
}

// The frets of every string, from the lowest, each a number or x, after words[i] ("frets"); i
// ends on the last. False when they are no fingering this program draws.
bool ReadFrets(const QStringList& words, qsizetype& i, QList<qint16>& frets, int strings)
{
    while (i + 1 < words.size()) {
        const QString f = words[i + 1].toLower();
        bool ok = false;
        const int v = f.toInt(&ok);
        if (f == QLatin1String("x") || f == QLatin1String("n") || f == QLatin1String("-1") || f == QLatin1String("-"))
            frets.append(-1);
        else if (ok && v >= 0 && v <= 24)
            frets.append(qint16(v));
        else
            break;
        ++i;
    }
    // Letters or more strings than a guitar has.
    return !(i + 1 < words.size() && frets.size() < strings && !IsDefineKeyword(words[i + 1]));
}

// The keyword form: "G base-fret 1 frets 3 2 0 0 0 3 fingers 3 2 0 0 0 4", "Am/C copy Am",
// "X diagram false". The base fret is 1 when not given; fingers, keys, display and format
// are read past. Without frets the chord's diagram is found as any other's (or copied).
std::optional<ChordDef> ParseKeywordDefine(const QStringList& words, int strings)
{
    if (words.size() < 2)
        return std::nullopt;
    ChordDef def;
    def.Name = words[0];
    def.FromLine = true;
    int base = 1;
    QList<qint16> frets;
    bool sawFrets = false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString w = words[i].toLower();
        const bool hasValue = i + 1 < words.size();
        if (w == QLatin1String("base-fret")) {
            bool ok = false;
            base = hasValue ? words[i + 1].toInt(&ok) : 0;
            if (!ok || base < 0 || base > 24)
                return std::nullopt;
            // Songs from other programs write 0 for the nut, as 1.
            base = std::max(base, 1);
            ++i;
        } else if (w == QLatin1String("frets")) {
            if (sawFrets || !ReadFrets(words, i, frets, strings))
                return std::nullopt;
            sawFrets = true;
        } else if (w == QLatin1String("copy") || w == QLatin1String("copyall")) {
            if (!hasValue)
                return std::nullopt;
            def.CopyOf = words[++i];
        } else if (w == QLatin1String("diagram")) {
            if (hasValue) {
                const QString v = words[++i].toLower();
                def.Hidden = v == QLatin1String("false") || v == QLatin1String("off") || v == QLatin1String("0");
            }
        } else if (w == QLatin1String("display") || w == QLatin1String("format")) {
            i = SkipQuotedValue(words, i);
        } else if (w == QLatin1String("fingers") || w == QLatin1String("keys")) {
            // Kept in the line, not read: skip its values up to the next keyword.
            while (i + 1 < words.size() && !IsDefineKeyword(words[i + 1]))
                ++i;
        } else {
            return std::nullopt;
        }
    }
    if (sawFrets && frets.size() != strings)
        return std::nullopt;
    if (!sawFrets) {
        if (def.CopyOf.isEmpty())
            def.CopyOf = def.Name;
        return def;
    }
    def.BaseFret = qint16(base - 1);
    def.Strings = qint8(strings);
    for (int k = 0; k < strings; ++k)
        def.Frets[strings - k] = frets[k];
    return def;
}

// A {define:} or {chord:} argument; nothing when invalid.
std::optional<ChordDef> ParseDefine(const QString& argument, bool orderNew, int strings)
{
    const QString a = TrimBlanks(argument);
    {
        const QStringList words = Words(a);
        for (qsizetype k = 1; k < words.size(); ++k)
            if (IsDefineKeyword(words[k]))
                return ParseKeywordDefine(words, strings);
    }
    const qsizetype space = a.indexOf(kBlank);
    if (space < 0)
        return std::nullopt;
    QList<qint16> values;
    for (const QString& word : Words(a.mid(space + 1))) {
        const QString w = word.toLower();
        if (w.contains(QLatin1String("fret")))
            continue;
        values.append(w == QLatin1String("x") ? qint16(-1) : NumberToInt16(w));
        if (values.size() > strings + 1)
            return std::nullopt;
    }
    if (values.size() != strings + 1)
        return std::nullopt;
    ChordDef def;
    def.Name = a.left(space);
    def.Strings = qint8(strings);
    const int base = orderNew ? values[strings] : values[0];
    const int first = orderNew ? 0 : 1; // values[first] is the lowest string
    def.BaseFret = ClampToInt16(qint64(base) - 1);
    for (int k = 0; k < strings; ++k)
        def.Frets[strings - k] = values[first + k];
    return def;
}

// A {mode:} argument: "names" "description" intervals. Nothing when invalid.
struct ModeDef {
    QStringList Names;
    QString Description;
    std::array<qint16, 8> Intervals{-1, -1, -1, -1, -1, -1, -1, -1};
};

std::optional<ModeDef> ParseModeDef(const QString& argument)
{
    const QString a = TrimBlanks(argument);
    if (!a.startsWith(QLatin1Char('"')))
        return std::nullopt;
    const qsizetype q1 = a.indexOf(QLatin1Char('"'), 1);
    if (q1 < 0)
        return std::nullopt;
    ModeDef def;
    def.Names = Words(a.mid(1, q1 - 1).toLower());
    if (def.Names.isEmpty())
        return std::nullopt;
    const QString rest = TrimBlanks(a.mid(q1 + 1));
    if (!rest.startsWith(QLatin1Char('"')))
        return std::nullopt;
    const qsizetype q2 = rest.indexOf(QLatin1Char('"'), 1);
    if (q2 < 0)
        return std::nullopt;
    def.Description = rest.mid(1, q2 - 1);
    const QStringList words = Words(rest.mid(q2 + 1));
    for (int k = 0; k < words.size() && k < 8; ++k) {
        def.Intervals[k] = InvParse(words[k]);
        if (def.Intervals[k] < 0)
            return std::nullopt;
    }
    return def;
}

class Reader {
public:
    Reader(Song& song, ChordTypeTable& modes, Messages& messages) : song_(song), modes_(modes), msg_(messages) {}

    // The directive the last line set in the song (Unknown when it became a line).
    DirectiveKind Taken() const { return taken_; }
    const QString& TakenArgument() const { return takenArgument_; }

    void ReadLine(const QString& original)
    {
        taken_ = DirectiveKind::Unknown;
        QString line = original;
        ExpandTabs(line);
        const QString trimmed = TrimBlanks(line);
        if (verbatimEnd_ != DirectiveKind::Unknown) {
            ReadVerbatimLine(line, original);
            return;
        }
        if (trimmed.startsWith(QLatin1Char('{'))) {
            if (!ReadDirective(line)) {
                Append(Marker(LtDirective, ""), original);
                NoteKeptDirective(line);
            }
            return;
        }
        // A line that holds brackets already is a lyric with bar signs, not a line of
        // bar-separated chords: rewriting it would bracket its lyrics and chords again.
        if (!song_.InTabSection && trimmed.startsWith(QLatin1Char('|')) && !line.contains(QLatin1Char('[')) &&
            IsBarNotationLine(trimmed))
            line = BarLineToChords(line);
        if (song_.InTabSection) {
            SongLine l;
            l.Text = line;
            song_.Lines.append(std::move(l));
        } else {
            song_.Lines.append(ParseLyricLine(line));
        }
    }

private:
    // Inside an ABC, LilyPond, SVG or text block section only its end is a directive; every
    // other line is text as it stands, never chords.
    void ReadVerbatimLine(const QString& line, const QString& original)
    {
        if (DirectiveNameOf(line) == verbatimEnd_) {
            verbatimEnd_ = DirectiveKind::Unknown;
            Append(Marker(LtDirective, ""), original);
            return;
        }
        SongLine l;
        l.Text = line;
        song_.Lines.append(std::move(l));
    }

    static DirectiveKind DirectiveNameOf(const QString& line)
    {
        const QString trimmed = TrimBlanks(line);
        if (!trimmed.startsWith(QLatin1Char('{')))
            return DirectiveKind::Unknown;
        const QString body = TrimBlanks(trimmed.mid(1));
        qsizetype end = 0;
        while (end < body.size() && (body[end].isLetterOrNumber() || body[end] == QLatin1Char('_')))
            ++end;
        return FindDirective(body.left(end).toLower());
    }

    void Append(SongLine line, const QString& text)
    {
        line.Text = text;
        song_.Lines.append(std::move(line));
    }

    // Directives kept as written that still change how the lines after them are read: a
    // grid's lines keep their bars as typed, and after a new song its titles are its own.
    void NoteKeptDirective(const QString& line)
    {
        const DirectiveKind kind = DirectiveNameOf(line);
        verbatimEnd_ = VerbatimSectionEnd(kind);
        switch (kind) {
        // A labelled tab section ({start_of_tab: Intro}) is read as tablature all the same.
        case DirectiveKind::StartOfGrid:
        case DirectiveKind::StartOfTab: song_.InTabSection = true; break;
        case DirectiveKind::EndOfGrid: song_.InTabSection = false; break;
        case DirectiveKind::NewSong: afterNewSong_ = true; break;
        default: break;
        }
    }

    // False when the line is not taken in: unknown, malformed or invalid.
    bool ReadDirective(const QString& line)
    {
        // Blanks after the closing brace are no part of it. A brace that does not open the line,
        // or text after the closing one, makes the line no directive: it is kept as written.
        QString whole = line;
        while (whole.endsWith(kBlank))
            whole.chop(1);
        if (!whole.startsWith(QLatin1Char('{')) ||
            (!whole.endsWith(QLatin1Char('}')) && whole.contains(QLatin1Char('}'))))
            return false;
        const QString text =
            TrimBlanks(whole.endsWith(QLatin1Char('}')) ? whole.mid(1, whole.size() - 2) : whole.mid(1));
        qsizetype colon = text.indexOf(QLatin1Char(':'));
        // "{define G base-fret 1 frets ...}" without its colon.
        const qsizetype blank = text.indexOf(kBlank);
        if (blank > 0 && (colon < 0 || colon > blank)) {
            const QString first = text.left(blank).toLower();
            if (first == QLatin1String("define") || first == QLatin1String("chord")) {
                const QString rest = TrimBlanks(text.mid(blank));
                if (!rest.startsWith(QLatin1Char(':')))
                    colon = blank;
            }
        }
        QString name = (colon < 0 ? text : TrimBlanks(text.left(colon))).toLower();
        // Guitar fingerings are this program's: "{define-guitar: ...}" is a definition. The line
        // stays as written (the keyword form) or its fingering is saved in the program's form.
        if (const InstrumentDirective i = SplitInstrument(name); i.Instrument == QLatin1String("guitar")) {
            const DirectiveKind base = FindDirective(i.Name);
            if (base == DirectiveKind::Define || base == DirectiveKind::Chord)
                name = i.Name;
        } else if (!i.Instrument.isEmpty()) {
            // Another instrument's fingering is read for when the song prints for it; the line
            // stays as written.
            const DirectiveKind base = FindDirective(i.Name);
            const std::optional<Instrument> other = FindInstrument(i.Instrument);
            if ((base == DirectiveKind::Define || base == DirectiveKind::Chord) && other && !other->Piano()) {
                const QString value = colon < 0 ? QString() : TrimBlanks(text.mid(colon + 1));
                if (std::optional<ChordDef> def = ParseDefine(value, base == DirectiveKind::Chord, other->Strings())) {
                    def->Instrument = other->Name;
                    def->FromLine = true;
                    song_.InstrumentDefs.append(*def);
                }
            }
        }
        const QString arg = colon < 0 ? QString() : TrimBlanks(text.mid(colon + 1));
        const DirectiveKind found = FindDirective(name);
        if (found == DirectiveKind::Unknown)
            return false;
        // Forms of other programs that the directive's own form would lose: a labelled
        // section ({soc: Refrain}), a boxed comment ({cb: text}), the titles of a second song.
        // They stay lines as written, and printing reads them.
        switch (found) {
        case DirectiveKind::StartOfChorus:
        case DirectiveKind::StartOfBridge:
        case DirectiveKind::StartOfTab:
        case DirectiveKind::ColumnBreak:
            if (!arg.isEmpty())
                return false;
            break;
        case DirectiveKind::Title:
            if (afterNewSong_)
                return false;
            break;
        // A second subtitle is a line of its own where it stands.
        case DirectiveKind::SubTitle:
            if (afterNewSong_ || sawSubTitle_)
                return false;
            // An empty one is not written back, so it does not make the next one a line.
            sawSubTitle_ = !arg.isEmpty();
            break;
        default: break;
        }
        if (!Apply(found, arg))
            return false;
        taken_ = found;
        takenArgument_ = arg;
        return true;
    }

    bool Apply(DirectiveKind d, const QString& arg)
    {
        Song& s = song_;
        switch (d) {
        case DirectiveKind::Title: s.SongTitle = arg; return true;
        case DirectiveKind::SubTitle: s.SongSubTitle = arg; return true;
        case DirectiveKind::Comment: Append(Marker(LtComment, ""), arg); return true;
        case DirectiveKind::StartOfBlock: Append(Marker(LtStartBlock, ""), arg); return true;
        case DirectiveKind::StartOfChorus: s.Lines.append(Marker(LtStartChorus, "Start of Chorus")); return true;
        case DirectiveKind::EndOfChorus: s.Lines.append(Marker(LtEndChorus, "End of Chorus")); return true;
        case DirectiveKind::StartOfBridge: s.Lines.append(Marker(LtStartBridge, "Start of Bridge")); return true;
        case DirectiveKind::EndOfBridge: s.Lines.append(Marker(LtEndBridge, "End of Bridge")); return true;
        case DirectiveKind::EndOfBlock: s.Lines.append(Marker(LtEndBlock, "End of Block")); return true;
        case DirectiveKind::StartOfTab:
            s.Lines.append(Marker(LtStartTab, "Start of Tab"));
            s.InTabSection = true;
            return true;
        case DirectiveKind::EndOfTab:
            s.Lines.append(Marker(LtEndTab, "End of Tab"));
            s.InTabSection = false;
            return true;
        case DirectiveKind::TwoColumnOn: s.Lines.append(Marker(LtTwoColumnOn, "Two Column On")); return true;
        case DirectiveKind::TwoColumnOff: s.Lines.append(Marker(LtTwoColumnOff, "Two Column Off")); return true;
        case DirectiveKind::NewPage: s.Lines.append(Marker(LtNewPage, "New Page")); return true;
        case DirectiveKind::ColumnBreak: s.Lines.append(Marker(LtColumnBreak, "Column Break")); return true;
        case DirectiveKind::Chord: s.DefineOrderNew = true; return Define(arg);
        case DirectiveKind::Define: return Define(arg);
        case DirectiveKind::NewDefine: s.DefineOrderNew = true; return true;
        case DirectiveKind::OldDefine: s.DefineOrderNew = false; return true;
        case DirectiveKind::Mode: return Mode(arg);
        case DirectiveKind::Font: return FontFromStr(*s.Styles, arg, msg_);
        case DirectiveKind::LeftMargin: s.MarginLeft = NumberToInt16(arg); return true;
        case DirectiveKind::RightMargin: s.MarginRight = NumberToInt16(arg); return true;
        case DirectiveKind::TopMargin: s.MarginTop = NumberToInt16(arg); return true;
        case DirectiveKind::BottomMargin: s.MarginBottom = NumberToInt16(arg); return true;
        case DirectiveKind::Orientation: s.PrintOrientation = NumberToInt16(arg); return true;
        case DirectiveKind::ChordsSize: s.ChordSize = NumberToInt16(arg); return true;
        case DirectiveKind::ChordsPosition: s.ChordPosition = NumberToInt16(arg); return true;
        case DirectiveKind::PrintChords: s.PrintChordsFlag = arg == QLatin1String("yes"); return true;
        case DirectiveKind::PrintMajor: s.PrintMajorFlag = arg == QLatin1String("yes"); return true;
        case DirectiveKind::PrintMinor: s.PrintMinorFlag = arg == QLatin1String("yes"); return true;
        case DirectiveKind::PrintSeventh: s.PrintSeventhFlag = arg == QLatin1String("yes"); return true;
        case DirectiveKind::PrintAccidentals: s.PrintAccidentalsFlag = arg == QLatin1String("yes"); return true;
        case DirectiveKind::PrintBassNotRoot: s.PrintBassNotRootFlag = arg == QLatin1String("yes"); return true;
        // Known to printing, kept as lines here.
        default: return false;
        }
    }

    bool Define(const QString& arg)
    {
        const std::optional<ChordDef> def = ParseDefine(arg, song_.DefineOrderNew, 6);
        if (!def) {
            msg_.Show(QStringLiteral("Invalid Define: ") + arg);
            return false;
        }
        // The names go to LastChords once the whole text is read.
        song_.ChordDefs.append(*def);
        // The keyword form stays a line as written; the fingering is read from it.
        return !def->FromLine;
    }

    bool Mode(const QString& arg)
    {
        const std::optional<ModeDef> def = ParseModeDef(arg);
        if (!def) {
            msg_.Show(QStringLiteral("Invalid Mode: ") + arg);
            return false;
        }
        // The table keeps one mode per name: the first definition wins, the line stays.
        // A dictionary holds thousands: the names taken are looked up, not searched for.
        if (!modeNames_) {
            modeNames_.emplace();
            for (const ChordType& mode : std::as_const(modes_.Modes))
                modeNames_->insert(mode.Name.toCaseFolded());
        }
        const QString key = def->Names[0].toCaseFolded();
        if (modeNames_->contains(key))
            return false;
        modeNames_->insert(key);
        ChordType& mode = modes_.AddMode(def->Names[0], def->Description, def->Intervals);
        for (qsizetype k = 1; k < def->Names.size(); ++k)
            mode.AddSynonym(def->Names[k]);
        return true;
    }

    Song& song_;
    ChordTypeTable& modes_;
    Messages& msg_;
    bool afterNewSong_ = false;
    bool sawSubTitle_ = false;
    DirectiveKind taken_ = DirectiveKind::Unknown;
    QString takenArgument_;
    DirectiveKind verbatimEnd_ = DirectiveKind::Unknown;
    // The case-folded names of the table's modes, gathered at the first {mode:}.
    std::optional<QSet<QString>> modeNames_;
};

bool IsSettingDirective(DirectiveKind kind)
{
    return kind >= DirectiveKind::LeftMargin && kind <= DirectiveKind::PrintBassNotRoot;
}

// What one line read gave the song, for saving it back as it stood.
void NoteSourceLine(SourceLine& line, const Reader& reader, const Song& song, qsizetype linesBefore, int& ownDefs)
{
    const DirectiveKind kind = reader.Taken();
    if (song.Lines.size() > linesBefore) {
        line.What = SourceLine::Role::Body;
        line.Index = int(song.Lines.size() - 1);
    } else if (kind == DirectiveKind::Title) {
        line.What = SourceLine::Role::Title;
    } else if (kind == DirectiveKind::SubTitle) {
        line.What = SourceLine::Role::SubTitle;
    } else if (kind == DirectiveKind::Define || kind == DirectiveKind::Chord) {
        line.What = SourceLine::Role::Definition;
        line.Index = ownDefs++;
    } else if (kind == DirectiveKind::Font) {
        line.What = SourceLine::Role::Setting;
        if (const TextStyle* style = song.Styles->Find(FontStyleSourceOf(reader.TakenArgument())))
            line.Key = FontSettingKey(style->Source);
    } else if (IsSettingDirective(kind)) {
        line.What = SourceLine::Role::Setting;
        line.Key = NameOf(kind);
    }
}

// Stores a value that must fit; false when it does not.
template <class T>
bool FitNumber(const QString& field, T& out)
{
    const double r = std::nearbyint(ReadNumber(field));
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        return false;
    out = T(r);
    return true;
}

} // namespace

namespace {

// The same chord name as a string already made: a song names a few chords thousands of times,
// and each mark then shares one string. Bounded, for a text that names many.
QString SharedChordName(QStringView name)
{
    thread_local QSet<QString> names;
    const auto known = names.constFind(name.toString());
    if (known != names.cend())
        return *known;
    if (names.size() >= 4096)
        names.clear();
    return *names.insert(name.toString());
}

} // namespace

SongLine ParseLyricLine(const QString& line)
{
    SongLine result;
    const qsizetype marks = line.count(QLatin1Char('['));
    if (marks == 0) {
        result.Text = line;
        return result;
    }
    result.Chords.reserve(marks);
    result.Text.reserve(line.size());
    qsizetype chordStart = -1;
    int p = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (chordStart < 0) {
            if (c == QLatin1Char('[')) {
                chordStart = i + 1;
            } else {
                result.Text.append(c);
                ++p;
            }
        } else if (c == QLatin1Char(']')) {
            // Positions are 16-bit; chords beyond that stand at the last position.
            result.Chords.append(
                ChordMark{SharedChordName(QStringView(line).sliced(chordStart, i - chordStart)), ClampToInt16(p)});
            chordStart = -1;
        }
    }
    if (chordStart >= 0) // an unclosed "[" keeps its text
        result.Text += QStringView(line).sliced(chordStart - 1);
    result.Text.squeeze();
    result.Chords.squeeze();
    return result;
}

namespace {

// A {font:} argument may start with the style's old number: past it.
QString FontFields(const QString& text)
{
    return QStringLiteral("012345678").contains(FirstField(text)) ? RestField(text) : text;
}

} // namespace

QString FontStyleSourceOf(const QString& argument)
{
    return FirstField(FontFields(argument));
}

bool FontFromStr(TextStyles& styles, const QString& text, Messages& messages)
{
    QString rest = FontFields(text);
    auto take = [&rest]() {
        const QString field = FirstField(rest);
        rest = RestField(rest);
        return field;
    };
    const QString source = take();
    const QString name = take();
    const QString size = take();
    const QString color = take();
    const QString bold = take();
    const QString italic = take();
    TextStyle* style = styles.Find(source);
    if (!style) {
        messages.Show(QStringLiteral("Invalid Font ") + source);
        return false;
    }
    style->Name = name;
    if (!FitNumber(size, style->Size))
        return true;
    qint32 c = 0;
    if (!FitNumber(color, c))
        return true;
    style->Color = quint32(c);
    style->Bold = bold == QLatin1String("true");
    style->Italic = italic == QLatin1String("true");
    return true;
}

qint16 InvParse(const QString& text)
{
    static const QHash<QString, qint16> table = [] {
        QHash<QString, qint16> t;
        const char* const also[24] = {
            "", "#1 2b b2", "", "2# #2 b3",   "", "", "4# #4 b5",    "", "#5 6b b6",    "", "6# #6 b7",    "",
            "", "8# #8 b9", "", "#9 10b b10", "", "", "#11 12b b12", "", "12# #12 b13", "", "#13 14b b14", ""};
        for (qint16 v = 0; v < 24; ++v) {
            t.insert(IntervalName(v), v);
            for (const QString& w : QString::fromLatin1(also[v]).split(kBlank, Qt::SkipEmptyParts))
                t.insert(w, v);
        }
        return t;
    }();
    return table.value(TrimBlanks(text).toLower(), -1);
}

namespace {

// The fingering of a kept "{define G base-fret 1 frets ...}" line, colon or not.
std::optional<ChordDef> KeywordFingeringOf(const SongLine& line)
{
    if (line.LineType != LtDirective)
        return std::nullopt;
    QString text = TrimBlanks(line.Text);
    if (!text.startsWith(QLatin1Char('{')))
        return std::nullopt;
    text = TrimBlanks(text.mid(1, text.endsWith(QLatin1Char('}')) ? text.size() - 2 : -1));
    qsizetype end = 0;
    while (end < text.size() && text[end].isLetter())
        ++end;
    const QString name = text.left(end).toLower();
    if (name != QLatin1String("define") && name != QLatin1String("chord"))
        return std::nullopt;
    QString argument = TrimBlanks(text.mid(end));
    if (argument.startsWith(QLatin1Char(':')))
        argument = argument.mid(1);
    std::optional<ChordDef> def = ParseDefine(argument, false, 6);
    if (!def || !def->FromLine)
        return std::nullopt;
    return def;
}

} // namespace

int DropStaleFingeringLines(Song& song)
{
    QList<ChordDef> kept;
    for (const ChordDef& def : std::as_const(song.ChordDefs))
        if (def.FromLine)
            kept.append(def);
    int dropped = 0;
    for (qsizetype i = 0; i < song.Lines.size();) {
        const std::optional<ChordDef> def = KeywordFingeringOf(song.Lines[i]);
        if (!def) {
            ++i;
            continue;
        }
        // Each fingering in the list accounts for one line, so a deleted duplicate goes too.
        const qsizetype k = kept.indexOf(*def);
        if (k >= 0) {
            kept.removeAt(k);
            ++i;
            continue;
        }
        song.Lines.removeAt(i);
        ++dropped;
    }
    if (dropped > 0)
        song.Modified = true;
    return dropped;
}

namespace {

void ReadSongTextAs(Song& song, const QString& text, ChordTypeTable& modeTable, Messages& messages, SongSource* source,
                    bool outline);

} // namespace

void ReadSongText(Song& song, const QString& text, ChordTypeTable& modeTable, Messages& messages, SongSource* source)
{
    ReadSongTextAs(song, text, modeTable, messages, source, false);
}

void ReadSongOutline(Song& song, const QString& text, ChordTypeTable& modeTable, Messages& messages)
{
    ReadSongTextAs(song, text, modeTable, messages, nullptr, true);
    song.LinesFromText = text;
}

struct SongTextLines::Impl {
    Impl(const QString& text, const ChordTypeTable& modes)
        : Text(text), Modes(modes), Cursor(Text), Read(Scratch, Modes, Quiet)
    {
        Scratch.InTabSection = false;
    }
    QString Text;
    ChordTypeTable Modes; // a definition read again adds nothing to the program's table
    SilentMessages Quiet; // the first reading showed the messages
    Song Scratch;
    LineSpanCursor Cursor;
    Reader Read;
    qsizetype Taken = 0; // lines of Scratch already handed out
};

SongTextLines::SongTextLines(const QString& text, const ChordTypeTable& modeTable)
    : impl_(std::make_unique<Impl>(text, modeTable))
{
}

SongTextLines::~SongTextLines() = default;

bool SongTextLines::Next(SongLine& line)
{
    Impl& d = *impl_;
    while (d.Taken >= d.Scratch.Lines.size()) {
        d.Scratch.Lines.clear();
        d.Taken = 0;
        LineSpan span;
        if (!d.Cursor.Next(span))
            return false;
        d.Read.ReadLine(d.Text.mid(span.Start, span.Length));
    }
    line = d.Scratch.Lines[d.Taken++];
    return true;
}

namespace {

void ReadSongTextAs(Song& song, const QString& text, ChordTypeTable& modeTable, Messages& messages, SongSource* source,
                    bool outline)
{
    QList<SourceLine> raw = source ? SplitSourceLines(text) : QList<SourceLine>();
    song.Lines.clear();
    if (!outline)
        song.Lines.reserve(source ? raw.size() : text.count(QLatin1Char('\n')) + 1);
    song.InTabSection = false;
    song.InstrumentDefs.clear(); // read again from their lines
    const qsizetype defsBefore = song.ChordDefs.size();
    Reader reader(song, modeTable, messages);
    int ownDefs = 0;
    for (SourceLine& line : raw) {
        const qsizetype linesBefore = song.Lines.size();
        reader.ReadLine(line.Raw);
        NoteSourceLine(line, reader, song, linesBefore, ownDefs);
    }
    // Taken from the text one at a time: a long song is not held twice while it is read.
    if (!source) {
        LineSpanCursor lines(text);
        for (LineSpan span; lines.Next(span);) {
            const qsizetype before = song.Lines.size();
            reader.ReadLine(text.mid(span.Start, span.Length));
            if (!outline)
                continue;
            qsizetype kept = before;
            for (qsizetype k = before; k < song.Lines.size(); ++k)
                if (song.Lines[k].LineType != LtLyric) {
                    if (kept != k)
                        song.Lines[kept] = std::move(song.Lines[k]);
                    ++kept;
                }
            song.Lines.resize(kept);
        }
    }
    // Saving writes the definitions it owns before the body and leaves the kept lines where
    // they stand; ordering them so now makes a saved song read back the same.
    const auto first = song.ChordDefs.begin() + defsBefore;
    if (std::any_of(first, song.ChordDefs.end(), [](const ChordDef& d) { return d.FromLine; }))
        std::stable_partition(first, song.ChordDefs.end(), [](const ChordDef& d) { return !d.FromLine; });
    QStringList names;
    names.reserve(song.ChordDefs.size() - defsBefore);
    for (qsizetype k = defsBefore; k < song.ChordDefs.size(); ++k)
        names.append(song.ChordDefs[k].Name);
    song.LastChordsAdd(names);
    if (source)
        NoteSource(*source, std::move(raw), song, defsBefore);
}

} // namespace

QList<ChordDef> ReadInstrumentDictionary(const QString& text, int strings, const QString& instrument)
{
    QList<ChordDef> defs;
    for (const QStringView raw : QStringView(text).split(QLatin1Char('\n'))) {
        QString line = TrimBlanks(raw.toString());
        if (!line.startsWith(QLatin1Char('{')) || !line.endsWith(QLatin1Char('}')))
            continue;
        line = TrimBlanks(line.mid(1, line.size() - 2));
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString name = TrimBlanks(line.left(colon)).toLower();
        const bool chord = name == QLatin1String("chord");
        if (!chord && name != QLatin1String("define"))
            continue;
        if (std::optional<ChordDef> def = ParseDefine(line.mid(colon + 1), chord, strings)) {
            def->Instrument = instrument;
            def->FromLine = false;
            defs << *def;
        }
    }
    return defs;
}
