// A song's lines turned into page markup: directives and sections here, each line's own
// layout in LineLayout.

#include "print/SongLayout.h"

#include "song/SongInfo.h"
#include "theory/ChordSymbol.h"

#include "platform/Messages.h"
#include "platform/Surface.h"
#include "print/LineLayout.h"
#include "print/SongImages.h"
#include "song/Directives.h"
#include "song/SongFormat.h"

#include <QColor>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>

using namespace MarkupPieces;

namespace {

// Margins that leave less than two inches to print on, and font sizes too big for the paper,
// reduced in the song; what was reduced, in words.
QStringList FitToPaper(Song& song, double pageW, double pageH)
{
    QStringList reduced;
    if (pageW <= 0 || pageH <= 0)
        return reduced;
    // At least two inches of printable width and height; the margins shrink in proportion.
    // Some room is always kept for the section bars left of the text and the footer.
    constexpr int kMinPrintable = 2 * 1440;
    auto fit = [&](qint16& marginA, qint16& marginB, double page, int minA, int minB, const char* what) {
        const int oldA = marginA, oldB = marginB;
        int a = std::max(oldA, minA), b = std::max(oldB, minB);
        const double room = std::max(0.0, page - kMinPrintable);
        if (a + b > room) {
            const double f = room / (double(a) + b);
            a = std::max(int(a * f), std::min(minA, int(room / 2)));
            b = std::max(int(b * f), std::min(minB, int(room / 2)));
        }
        marginA = qint16(a);
        marginB = qint16(b);
        if (oldA > a || oldB > b)
            reduced << QStringLiteral("%1 margins %2 and %3 reduced to %4 and %5 twips")
                           .arg(QLatin1String(what))
                           .arg(oldA)
                           .arg(oldB)
                           .arg(a)
                           .arg(b);
    };
    fit(song.MarginLeft, song.MarginRight, pageW, 200, 0, "left and right");
    fit(song.MarginTop, song.MarginBottom, pageH, 0, 600, "top and bottom");
    if (!song.Styles)
        return reduced;
    // A font size of which a few letters fill the printable width is brought down to it.
    const double printable =
        std::min(pageW - song.MarginLeft - song.MarginRight, pageH - song.MarginTop - song.MarginBottom);
    const int maxSize = std::max(1, int(printable / 20 / 4));
    std::shared_ptr<TextStyles> styles;
    for (const TextStyle& style : song.Styles->Items) {
        if (style.Size <= maxSize)
            continue;
        if (!styles)
            styles = std::make_shared<TextStyles>(*song.Styles);
        (*styles)[style.Source].Size = qint16(maxSize);
        reduced << QStringLiteral("%1 font size %2 reduced to %3").arg(style.Source).arg(style.Size).arg(maxSize);
    }
    if (styles)
        song.Styles = styles;
    return reduced;
}

// Measuring leaves the surface's font as it found it.
class KeepFont {
public:
    explicit KeepFont(Surface& s)
        : s_(s), name_(s.FontName()), size_(s.FontSize()), bold_(s.FontBold()), italic_(s.FontItalic())
    {
    }
    ~KeepFont()
    {
        s_.SetFontName(name_);
        s_.SetFontSize(size_);
        s_.SetFontBold(bold_);
        s_.SetFontItalic(italic_);
    }

private:
    Surface& s_;
    QString name_;
    double size_;
    bool bold_, italic_;
};

// The lines a layout walks: the song's own, or, for a song read in outline, its text read
// again as the walk needs them, holding only those ahead of it.
class LineSource {
public:
    LineSource(const Song& song, const ChordTypeTable& modes) : lines_(song.Lines)
    {
        if (!song.LinesFromText.isEmpty())
            text_ = std::make_unique<SongTextLines>(song.LinesFromText, modes);
    }
    // Line i, at or after the first not let go; null past the end.
    const SongLine* At(qsizetype i)
    {
        if (!text_)
            return i < lines_.size() ? &lines_[i] : nullptr;
        while (i >= first_ + qsizetype(ahead_.size())) {
            SongLine line;
            if (!text_->Next(line))
                return nullptr;
            ahead_.push_back(std::move(line));
        }
        return &ahead_[size_t(i - first_)];
    }
    // The lines before i are done with.
    void LetGoBefore(qsizetype i)
    {
        while (text_ && first_ < i && !ahead_.empty()) {
            ahead_.pop_front();
            ++first_;
        }
    }

private:
    const QList<SongLine> lines_; // shares the song's lines: read only, never copied
    std::unique_ptr<SongTextLines> text_;
    std::deque<SongLine> ahead_;
    qsizetype first_ = 0; // the line ahead_ starts with
};

// One song laid out: the state of the walk through its lines.
class SongLayout {
public:
    SongLayout(const PrintContext& context, Surface& measure, const Song& song, bool keepLines);
    // Lays out the next line of the song (or the song's end); false once all are done.
    bool Step();
    SongMarkup Take()
    {
        while (Step()) {
        }
        return std::move(out_);
    }
    // The lines laid out and not taken yet.
    QList<MarkupLine>& Pending() { return out_.Lines; }

private:
    void AddLine(const SongLine& line);
    void AddLineAsShown(const SongLine& line);
    // Directive lines kept as written that print; false for the others.
    bool AddDirective(const SongLine& line);
    void AddSectionStart(DirectiveKind kind, const SongLine& line, const QString& label);
    // "{textfont: ...}", "{chordsize: 80%}", "{commentcolour: red}": the style changes for the
    // lines after it; without a value it is the song's own again.
    void ApplyStyleSetting(const StyleSetting& setting, const QString& value);
    std::optional<TextStyles> songStyles_; // the song's own, once a directive changed a copy
    void AddChorusAgain(const QString& label);
    void AddWrapped(const SongLine& line, double width);
    void AddCentred(const QString& style, const QString& text);
    // The run that places the titles: centred unless "{titles: left|right}" says otherwise.
    MarkupLine TitleAlignment() const;
    // -1 left, 0 centred, 1 flush right.
    int titlesAlign_ = 0;
    void AddInfoLine(const QString& info);
    double ColumnWidth() const { return twoColumns_ ? fullWidth_ / 2 - 200 : fullWidth_; }
    void Add(const MarkupLine& line)
    {
        if (keepLines_)
            out_.Lines << line;
    }

    const PrintContext ctx_; // with the instrument the song names
    Surface& measure_;
    SongMarkup out_;
    LineLayout lines_;
    double fullWidth_ = 0;
    bool inTab_ = false;
    // Inside a chord grid: its columns, found from all its lines when it starts.
    std::optional<GridColumns> grid_;
    void StartGrid();
    void AddImage(const QString& value);
    // An ABC, LilyPond, SVG or text block section: how its lines print, and what ends it.
    enum class Verbatim { None, Preformatted, Plain, Hidden } verbatim_ = Verbatim::None;
    DirectiveKind verbatimEnd_ = DirectiveKind::Unknown;
    bool AddVerbatim(const SongLine& line);
    bool twoColumns_ = false;
    // The last whole chorus, for {chorus} to print again, and the one being read.
    qint16 transpose_ = 0; // set by "{transpose: N}" for the chords after it
    QList<SongLine> lastChorus_, chorus_;
    bool inChorus_ = false;
    bool replaying_ = false;   // a {chorus} inside the chorus it repeats prints its label only
    QList<SongLine> replayed_; // the chorus printed again, and the next of its lines
    qsizetype replayNext_ = 0;
    bool keepLines_ = true;
    LineSource source_;
    qsizetype next_ = 0;
    bool ended_ = false;
};

SongLayout::SongLayout(const PrintContext& context, Surface& measure, const Song& song, bool keepLines)
    : ctx_(context.ForSong(song)), measure_(measure), lines_(ctx_, out_.Printed, measure, out_.UsedChords),
      keepLines_(keepLines), source_(song, context.ChordTypes)
{
    out_.Printed = song;
    const QStringList reduced = FitToPaper(out_.Printed, measure.ScaleWidth(), measure.ScaleHeight());
    if (ctx_.Options.ReportReductions)
        for (const QString& r : reduced)
            ctx_.Msg.Show(out_.Printed.SongTitle + QStringLiteral(": ") + r);
    out_.Diagram = DiagramSizesFor(song.ChordSize, ctx_.Options.Piano());
    const Song& printed = out_.Printed;
    fullWidth_ = measure.ScaleWidth() - printed.MarginLeft - printed.MarginRight;

    // The titles print first: how they look is read from wherever the song says it.
    for (const SongLine& line : song.Lines) {
        const std::optional<DirectiveParts> d =
            line.LineType == LtDirective ? SplitDirective(line.Text) : std::optional<DirectiveParts>();
        const DirectiveKind kind = d ? FindDirective(d->Name) : DirectiveKind::Unknown;
        if (kind == DirectiveKind::Titles) {
            const QString v = d->Value.trimmed().toLower();
            titlesAlign_ = v == QLatin1String("left") ? -1 : v == QLatin1String("right") ? 1 : 0;
        }
        if (const std::optional<StyleSetting> s = StyleSettingOf(kind); s && s->Style == QLatin1String("Title"))
            ApplyStyleSetting(*s, d->Value);
    }
    out_.Title = song.SongTitle;
    AddCentred(QStringLiteral("Title"), out_.Title);
    out_.SubTitle = song.SongSubTitle;
    AddCentred(QStringLiteral("SubTitle"), out_.SubTitle);
    AddInfoLine(SongInfoLine(song));
    out_.Copyright = SongCopyright(song);
}

bool SongLayout::Step()
{
    if (const SongLine* at = source_.At(next_)) {
        const SongLine line = *at; // shared, not copied
        source_.LetGoBefore(++next_);
        AddLine(line);
        return true;
    }
    if (ended_)
        return false;
    // Closes a bar left open at the end of the song.
    Add(StyleRuns(out_.Printed, QStringLiteral("Comment")) + MarkupLine{Run(Kind::EndBlock)});
    ended_ = true;
    return true;
}

// Title and subtitle, centred; one wider than the column goes on in a line more.
void SongLayout::AddCentred(const QString& style, const QString& text)
{
    SongLine whole;
    whole.LineType = LtComment;
    whole.Text = text;
    const QList<SongLine> pieces = lines_.Wrap(whole, fullWidth_, style);
    for (const SongLine& piece : pieces) {
        const QString shown = pieces.size() > 1 ? piece.Text.trimmed() : piece.Text;
        Add(StyleRuns(out_.Printed, style) + TitleAlignment() + MarkupLine{Text(shown)} + NewLine());
    }
}

MarkupLine SongLayout::TitleAlignment() const
{
    if (titlesAlign_ < 0)
        return {};
    MarkupRun run = Run(Kind::Centre);
    run.Value = titlesAlign_;
    return {run};
}

// Artist, key, capo, tempo ...: in the subtitle's style, smaller.
void SongLayout::AddInfoLine(const QString& info)
{
    if (info.isEmpty())
        return;
    SongLine whole;
    whole.LineType = LtComment;
    whole.Text = info;
    const QList<SongLine> pieces = lines_.Wrap(whole, fullWidth_, QStringLiteral("SubTitle"));
    MarkupLine style = StyleRuns(out_.Printed, QStringLiteral("SubTitle"));
    for (MarkupRun& run : style)
        if (run.Type == Kind::FontSize)
            run.Value = std::round(InfoLineSize(run.Value));
    for (const SongLine& piece : pieces)
        Add(style + TitleAlignment() + MarkupLine{Text(piece.Text.trimmed())} + NewLine());
}

// ABC and LilyPond print as written, in the tablature's font; a text block as plain lines; an
// SVG's source not at all.
bool SongLayout::AddVerbatim(const SongLine& line)
{
    if (verbatim_ == Verbatim::None)
        return false;
    if (line.LineType == LtDirective) {
        const std::optional<DirectiveParts> d = SplitDirective(line.Text);
        if (d && FindDirective(d->Name) == verbatimEnd_) {
            verbatim_ = Verbatim::None;
            return true;
        }
    }
    SongLine plain;
    plain.Text = line.Text;
    if (verbatim_ == Verbatim::Preformatted)
        Add(lines_.Tab(plain, ColumnWidth()));
    else if (verbatim_ == Verbatim::Plain)
        AddWrapped(plain, ColumnWidth());
    return true;
}

void SongLayout::AddLine(const SongLine& line)
{
    // A chorus keeps every line, those of a verbatim section in it too, so that it prints
    // again whole and the section it opens is closed.
    if (inChorus_ && line.LineType != LtStartChorus)
        chorus_.append(line);
    if (AddVerbatim(line))
        return;
    if (line.Text.trimmed().startsWith(QLatin1Char('#')))
        return;
    if (line.LineType == LtStartChorus) {
        inChorus_ = true;
        chorus_ = {line};
    } else if (line.LineType == LtEndChorus && inChorus_) {
        inChorus_ = false;
        lastChorus_ = chorus_;
    }
    if (const std::optional<qint16> n = TransposeDirective(line)) {
        transpose_ = *n;
        return;
    }
    if (transpose_ != 0 && line.LineType == LtLyric && !inTab_ && !line.Chords.isEmpty()) {
        SongLine moved = line;
        for (ChordMark& mark : moved.Chords)
            mark.Chord = TransposedChordText(mark.Chord, transpose_);
        AddLineAsShown(moved);
        return;
    }
    AddLineAsShown(line);
}

void SongLayout::AddLineAsShown(const SongLine& line)
{
    switch (line.LineType) {
    case LtDirective: AddDirective(line); return;
    case LtStartTab:
    case LtEndTab: inTab_ = line.LineType == LtStartTab; return;
    case LtTwoColumnOn:
    case LtTwoColumnOff: twoColumns_ = line.LineType == LtTwoColumnOn; break;
    default: break;
    }
    if (line.LineType == LtLyric && inTab_ && grid_) {
        Add(lines_.GridRow(lines_.ShownGridWords(line.Text, transpose_, true), *grid_, ColumnWidth()));
        return;
    }
    if (line.LineType == LtLyric && inTab_) {
        Add(lines_.Tab(line, ColumnWidth()));
        return;
    }
    // Lyrics and comments wider than the column go on in the next markup line rather than off
    // the paper; tablature keeps its columns.
    if (line.LineType != LtLyric && line.LineType != LtComment) {
        Add(lines_.For(line, inTab_));
        return;
    }
    AddWrapped(line, ColumnWidth());
}

void SongLayout::AddWrapped(const SongLine& line, double width)
{
    if (line.LineType == LtLyric && !line.Chords.isEmpty() && ctx_.Options.ChordsOnly) {
        QStringList rows = lines_.ChordsOnlyRows(line, width);
        if (rows.isEmpty())
            rows << QString(); // chords without names still keep their row
        for (const QString& row : std::as_const(rows))
            Add(StyleRuns(out_.Printed, QStringLiteral("Chord")) + MarkupLine{Text(row)} + NewLine() +
                MarkupLine{Text(QStringLiteral(" "))});
        return;
    }
    // The lyric wraps, then each piece's chord row where it is still too wide.
    for (const SongLine& piece : lines_.Wrap(line, width)) {
        if (piece.Chords.size() < 2 || ctx_.Options.LyricsOnly || lines_.RowSurelyFits(piece, width)) {
            Add(lines_.For(piece, inTab_));
            continue;
        }
        for (const SongLine& part : lines_.WrapChordRow(piece, width))
            Add(lines_.For(part, inTab_));
    }
}

bool SongLayout::AddDirective(const SongLine& line)
{
    const std::optional<DirectiveParts> d = SplitDirective(line.Text);
    if (!d)
        return false;
    if (const InstrumentDirective i = SplitInstrument(d->Name); !i.Instrument.isEmpty()) {
        // Another instrument's directive is kept and not printed; this one's prints as its base.
        if (InstrumentMatches(i.Instrument, ctx_.Options.InstrumentName()))
            AddLine(LineWithoutInstrument(FindDirective(i.Name), d->Value));
        return true;
    }
    const DirectiveKind kind = FindDirective(d->Name);
    if (const std::optional<StyleSetting> s = StyleSettingOf(kind)) {
        if (s->Style != QLatin1String("Title"))
            ApplyStyleSetting(*s, d->Value);
        return true;
    }
    const MarkupLine comment = StyleRuns(out_.Printed, QStringLiteral("Comment"));
    switch (kind) {
    // The song's chord diagrams, whole song: the last of these lines decides.
    case DirectiveKind::NoGrid: out_.Printed.PrintChordsFlag = false; return true;
    case DirectiveKind::Grid: out_.Printed.PrintChordsFlag = true; return true;
    case DirectiveKind::Diagrams: {
        const QString value = d->Value.trimmed().toLower();
        if (value == QLatin1String("off") || value == QLatin1String("false") || value == QLatin1String("no"))
            out_.Printed.PrintChordsFlag = false;
        else if (value.isEmpty() || value == QLatin1String("on") || value == QLatin1String("true") ||
                 value == QLatin1String("yes"))
            out_.Printed.PrintChordsFlag = true;
        return true;
    }
    case DirectiveKind::CommentItalic: {
        SongLine text;
        text.LineType = LtComment;
        text.Text = d->Value;
        for (const SongLine& piece : lines_.Wrap(text, ColumnWidth()))
            Add(comment + MarkupLine{Run(Kind::Italic), Text(piece.Text)} + NewLine());
        return true;
    }
    case DirectiveKind::ColumnBreak:
        // "{cb: text}" is a boxed comment; a column break has no text and is read as one.
        if (d->Name != QLatin1String("cb"))
            return false;
        [[fallthrough]];
    case DirectiveKind::CommentBox: Add(comment + MarkupLine{{Kind::Box, d->Value, 0, false}} + NewLine()); return true;
    case DirectiveKind::StartOfChorus:
    case DirectiveKind::StartOfBridge:
    case DirectiveKind::StartOfVerse:
    case DirectiveKind::StartOfPart: AddSectionStart(kind, line, SectionLabel(d->Value)); return true;
    case DirectiveKind::EndOfVerse:
    case DirectiveKind::EndOfPart: Add(comment + MarkupLine{Run(Kind::EndBlock)} + NewLine()); return true;
    case DirectiveKind::StartOfTab:
    case DirectiveKind::StartOfGrid:
        inTab_ = true;
        if (kind == DirectiveKind::StartOfGrid)
            StartGrid();
        if (const QString label = SectionLabel(d->Value); !label.isEmpty())
            Add(comment + MarkupLine{Text(label)} + NewLine());
        return true;
    case DirectiveKind::EndOfGrid:
        inTab_ = false;
        grid_.reset();
        return true;
    // Two columns are what the page has: more print as two, one turns them off.
    case DirectiveKind::Columns: {
        bool ok = false;
        const int n = d->Value.trimmed().toInt(&ok);
        if (!ok || n < 1 || (n >= 2) == twoColumns_)
            return true;
        SongLine flow;
        flow.LineType = n >= 2 ? LtTwoColumnOn : LtTwoColumnOff;
        AddLineAsShown(flow);
        return true;
    }
    case DirectiveKind::StartOfAbc:
    case DirectiveKind::StartOfLy:
    case DirectiveKind::StartOfSvg:
    case DirectiveKind::StartOfTextblock:
        verbatim_ = kind == DirectiveKind::StartOfSvg         ? Verbatim::Hidden
                    : kind == DirectiveKind::StartOfTextblock ? Verbatim::Plain
                                                              : Verbatim::Preformatted;
        verbatimEnd_ = VerbatimSectionEnd(kind);
        if (const QString label = SectionLabel(d->Value); !label.isEmpty() && verbatim_ != Verbatim::Hidden)
            Add(comment + MarkupLine{Text(label)} + NewLine());
        return true;
    case DirectiveKind::Chorus: AddChorusAgain(d->Value); return true;
    case DirectiveKind::Image: AddImage(d->Value); return true;
    case DirectiveKind::NewSong:
        // Printing cuts the file into its songs; other runs show the break and titles.
        Add(comment + MarkupLine{Run(Kind::EndBlock), Run(Kind::NewPage)});
        return true;
    case DirectiveKind::Title:
    case DirectiveKind::SubTitle:
        AddCentred(kind == DirectiveKind::Title ? QStringLiteral("Title") : QStringLiteral("SubTitle"), d->Value);
        return true;
    default: return false;
    }
}

void SongLayout::AddImage(const QString& value)
{
    const Song& song = out_.Printed;
    // The page's room, less a line for what follows it.
    const double pageRoom =
        measure_.ScaleHeight() - song.MarginTop - song.MarginBottom - 2 * measure_.TextHeight(QStringLiteral("Hola"));
    const SongImage image = PlanSongImage(value, song.Folder, ColumnWidth(), std::max(1.0, pageRoom));
    const MarkupLine comment = StyleRuns(song, QStringLiteral("Comment"));
    if (!image.Problem.isEmpty()) {
        if (ctx_.Options.ReportReductions)
            ctx_.Msg.Show(song.SongTitle + QStringLiteral(": ") + image.Problem);
        Add(comment + MarkupLine{{Kind::Box, image.Problem, 0, false}} + NewLine());
        return;
    }
    // The picture and its caption stand alike: left, centred or flush right.
    MarkupLine placed = comment;
    if (image.Align >= 0) {
        MarkupRun align = Run(Kind::Centre);
        align.Value = image.Align;
        placed << align;
    }
    MarkupRun picture{Kind::Image, image.Path, image.Height, false};
    picture.Width = image.Width;
    Add(placed + MarkupLine{picture} + NewLine());
    if (!image.Title.isEmpty())
        Add(placed + MarkupLine{Run(Kind::Italic), Text(image.Title)} + NewLine());
}

void SongLayout::StartGrid()
{
    // The grid's lines follow this one, in the song or in the chorus printed again.
    GridColumns columns;
    for (qsizetype i = replaying_ ? replayNext_ : next_;; ++i) {
        const SongLine* line = replaying_ ? (i < replayed_.size() ? &replayed_[i] : nullptr) : source_.At(i);
        if (!line || line->LineType != LtLyric)
            break;
        lines_.WidenGridColumns(lines_.ShownGridWords(line->Text, transpose_, false), columns);
    }
    grid_ = columns;
}

void SongLayout::ApplyStyleSetting(const StyleSetting& setting, const QString& value)
{
    // The song's styles may be shared with its window: the print works on its own copy.
    if (!songStyles_) {
        songStyles_ = *out_.Printed.Styles;
        out_.Printed.Styles = std::make_shared<TextStyles>(*songStyles_);
    }
    TextStyle* style = out_.Printed.Styles->Find(setting.Style);
    const TextStyle* own = songStyles_->Find(setting.Style);
    if (!style || !own)
        return;
    const QString v = value.trimmed();
    switch (setting.What) {
    case StyleSetting::Part::Font:
        // A font file's path names its family by the file's name.
        style->Name = v.isEmpty() ? own->Name : v.contains(QLatin1Char('/')) ? QFileInfo(v).completeBaseName() : v;
        break;
    case StyleSetting::Part::Size: {
        bool ok = false;
        const double n = (v.endsWith(QLatin1Char('%')) ? v.chopped(1) : v).toDouble(&ok);
        const double size = v.isEmpty()                    ? own->Size
                            : !ok                          ? style->Size
                            : v.endsWith(QLatin1Char('%')) ? own->Size * n / 100
                                                           : n;
        style->Size = qint16(std::clamp(std::lround(size), 1L, 200L));
        break;
    }
    case StyleSetting::Part::Colour: {
        const QColor c = QColor::fromString(v);
        style->Color = v.isEmpty() || !c.isValid() ? (v.isEmpty() ? own->Color : style->Color)
                                                   : quint32(c.red() | c.green() << 8 | c.blue() << 16);
        break;
    }
    }
}

// Labelled sections print their label as the chorus does; a verse without one prints as plain
// lyrics.
void SongLayout::AddSectionStart(DirectiveKind kind, const SongLine& line, const QString& label)
{
    if (kind == DirectiveKind::StartOfChorus) {
        inChorus_ = true;
        chorus_ = {line};
    }
    if (!label.isEmpty())
        Add(StyleRuns(out_.Printed, QStringLiteral("Comment")) + MarkupLine{{Kind::StartBlock, label, 0, false}} +
            NewLine());
}

void SongLayout::AddChorusAgain(const QString& label)
{
    const MarkupLine comment = StyleRuns(out_.Printed, QStringLiteral("Comment"));
    if (ctx_.Options.ChorusLabelOnly || lastChorus_.isEmpty() || replaying_) {
        const QString shown = label.isEmpty() ? QStringLiteral("Chorus") : label;
        Add(comment + MarkupLine{{Kind::StartBlock, shown, 0, false}} + NewLine());
        Add(comment + MarkupLine{Run(Kind::EndBlock)} + NewLine());
        return;
    }
    QList<SongLine> again = lastChorus_;
    // "{chorus: Refrain 2}" prints the chorus under the label it gives.
    if (!label.isEmpty()) {
        again[0].LineType = LtDirective;
        again[0].Text = QStringLiteral("{soc: ") + label + QLatin1Char('}');
        again[0].Chords.clear();
    }
    const QList<SongLine> original = lastChorus_;
    replaying_ = true;
    replayed_ = again;
    for (replayNext_ = 0; replayNext_ < replayed_.size();)
        AddLine(replayed_[replayNext_++]);
    replaying_ = false;
    lastChorus_ = original;
}

} // namespace

SongMarkup LayOutSong(const PrintContext& context, Surface& measure, const Song& song, bool withLines)
{
    KeepFont keep(measure);
    return SongLayout(context, measure, song, withLines).Take();
}

struct SongLayoutStream::Impl {
    static PrintContext Quiet(PrintContext context)
    {
        context.Options.ReportReductions = false;
        return context;
    }
    Impl(const PrintContext& context, Surface& measure, const Song& song)
        : Context(Quiet(context)), Measure(measure), Layout(Context, measure, song, true)
    {
    }
    PrintContext Context; // the layout keeps a reference
    Surface& Measure;
    SongLayout Layout;
};

SongLayoutStream::SongLayoutStream(const PrintContext& context, Surface& measure, const Song& song)
{
    KeepFont keep(measure);
    impl_ = std::make_unique<Impl>(context, measure, song);
}

SongLayoutStream::~SongLayoutStream() = default;

bool SongLayoutStream::Next(MarkupLine& line)
{
    QList<MarkupLine>& pending = impl_->Layout.Pending();
    if (pending.isEmpty()) {
        // The printer draws between the steps: its font stays as the drawing left it.
        KeepFont keep(impl_->Measure);
        while (pending.isEmpty() && impl_->Layout.Step()) {
        }
    }
    if (pending.isEmpty())
        return false;
    line = pending.takeFirst();
    return true;
}
