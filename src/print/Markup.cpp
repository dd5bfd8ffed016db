/*
 * Converts a page's markup line between its run list and its tag text, in both directions. Writing
 * turns each text run into escaped text and every other run into a "<" name ":" argument ">" tag.
 * The tag's name comes from kTags by kind, and its argument is chosen per kind by Argument.
 * Reading scans for "<" and ">" and splits the name from the argument at the first colon. It looks
 * the name up under either spelling and fills the run's fields per kind. The write switch and the
 * read switch must agree on each kind's argument form, or a line will not survive being written
 * and read back.
 */
#include "print/Markup.h"

#include "base/Numbers.h"

#include <QUrl>
#include <array>
#include <cmath>

namespace {

using Kind = MarkupRun::Kind;

// One entry per kind that has a tag. Text has none, so a lookup by kind gives null for it.
struct TagName {
    Kind Type;
    const char* Short;
    const char* Long; // another spelling the reader takes, or null
};

// The names in the order of Kind; the first is the one written.
constexpr std::array<TagName, 22> kTags{{
    {Kind::FontName, "FN", "FONTNAME"},
    {Kind::FontColor, "FC", "FONTCOLOR"},
    {Kind::FontSize, "FS", "FONTSIZE"},
    {Kind::Bold, "B", nullptr},
    {Kind::Italic, "I", nullptr},
    {Kind::Subscript, "S-", "SUBSCRIPT"},
    {Kind::Superscript, "S+", "SUPERSCRIPT"},
    {Kind::Centre, "C", "CENTER"},
    {Kind::CarriageReturn, "CR", nullptr},
    {Kind::LineFeed, "LF", nullptr},
    {Kind::NewPage, "NP", nullptr},
    {Kind::ColumnBreak, "CB", nullptr},
    {Kind::TwoColumnOn, "TCOn", nullptr},
    {Kind::TwoColumnOff, "TCOff", nullptr},
    {Kind::StartChorus, "SOC", nullptr},
    {Kind::EndChorus, "EOC", nullptr},
    {Kind::StartBridge, "SOB", nullptr},
    {Kind::EndBridge, "EOB", nullptr},
    {Kind::StartBlock, "SOBLK", nullptr},
    {Kind::EndBlock, "EOBLK", nullptr},
    {Kind::Box, "BOX", nullptr},
    {Kind::Image, "IMG", "IMAGE"},
}};

// A linear search through the table. A null result makes MarkupLineText drop the run.
const TagName* FindTag(Kind kind)
{
    for (const TagName& t : kTags)
        if (t.Type == kind)
            return &t;
    return nullptr;
}

// Compares the name case-insensitively against both spellings, in table order, so "fs", "FS" and
// "FontSize" all give FontSize.
const TagName* FindTag(QStringView name)
{
    for (const TagName& t : kTags) {
        if (name.compare(QLatin1String(t.Short), Qt::CaseInsensitive) == 0 ||
            (t.Long && name.compare(QLatin1String(t.Long), Qt::CaseInsensitive) == 0))
            return &t;
    }
    return nullptr;
}

// Whole values are written without a decimal point, so 12.0 gives "12". The bound stays below
// 2^53, where every whole double is exact and fits a qint64.
QString NumberText(double v)
{
    if (v == std::floor(v) && std::abs(v) < 9e15)
        return QString::number(qint64(v));
    return QString::number(v);
}

// An empty result writes no colon. A plain or closing line feed writes nothing, and the reader
// takes empty as 1 and closing as 0. In an image, everything in the file name but "/" is
// percent-encoded, so a ">" or ":" in it cannot end the tag or split its argument.
QString Argument(const MarkupRun& run)
{
    switch (run.Type) {
    case Kind::FontName: return run.Text;
    case Kind::StartBlock:
    case Kind::Box: return EscapeMarkupText(run.Text);
    case Kind::FontColor:
    case Kind::FontSize: return NumberText(run.Value);
    case Kind::LineFeed: return run.Closing || run.Value == 1.0 ? QString() : NumberText(run.Value);
    case Kind::Centre: return run.Value == 0 ? QString() : NumberText(run.Value);
    case Kind::Image:
        return NumberText(run.Width) + QLatin1Char(',') + NumberText(run.Value) + QLatin1Char(':') +
               QString::fromLatin1(QUrl::toPercentEncoding(run.Text, "/"));
    default: return QString();
    }
}

} // namespace

// "&" is replaced before "<", so the "&" that "&lt;" brings is not escaped again: "a<b&c" gives
// "a&lt;b&amp;c". ">" stays as it is, because the reader finds tags only by their "<".
QString EscapeMarkupText(const QString& text)
{
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('&')))
        return text;
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return out;
}

QString UnescapeMarkupText(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out = text;
    // "&lt;" first: "&amp;lt;" is an escaped "&lt;" and must come back as that.
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

// A closing run gets a "/", so a back-up line feed is written "</LF>".
QString MarkupLineText(const MarkupLine& line)
{
    QString out;
    for (const MarkupRun& run : line) {
        if (run.Type == Kind::Text) {
            out += EscapeMarkupText(run.Text);
            continue;
        }
        const TagName* tag = FindTag(run.Type);
        if (!tag)
            continue;
        out += QLatin1Char('<');
        if (run.Closing)
            out += QLatin1Char('/');
        out += QLatin1String(tag->Short);
        const QString arg = Argument(run);
        if (!arg.isEmpty())
            out += QLatin1Char(':') + arg;
        out += QLatin1Char('>');
    }
    return out;
}

// An unclosed "<" is dropped and scanning goes on after it, so "a<b" gives two text runs, "a" and
// "b". An unknown tag is skipped together with its argument.
MarkupLine ParseMarkupLine(const QString& text, bool* wellFormed)
{
    MarkupLine line;
    bool ok = true;
    QStringView s(text);
    auto addText = [&line](QStringView t) {
        if (!t.isEmpty())
            line.append(MarkupRun::TextRun(UnescapeMarkupText(t.toString())));
    };
    qsizetype open;
    while ((open = s.indexOf(QLatin1Char('<'))) >= 0) {
        addText(s.left(open));
        const qsizetype close = s.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0) {
            ok = false;
            s = s.mid(open + 1);
            continue;
        }
        // Blanks around the tag's content, name and argument are ignored: "< fs : 12 >" reads as
        // FontSize 12.
        QStringView content = s.mid(open + 1, close - open - 1).trimmed();
        s = s.mid(close + 1);
        const bool closing = content.startsWith(QLatin1Char('/'));
        if (closing)
            content = content.mid(1);
        const qsizetype colon = content.indexOf(QLatin1Char(':'));
        const QStringView name = (colon < 0 ? content : content.left(colon)).trimmed();
        // The argument is everything after the first colon, so an image's "w,h:file" keeps its
        // second colon for the split below.
        const QString arg = colon < 0 ? QString() : content.mid(colon + 1).trimmed().toString();
        const TagName* tag = FindTag(name);
        if (!tag)
            continue;
        MarkupRun run = MarkupRun::Of(tag->Type);
        run.Closing = closing;
        switch (tag->Type) {
        case Kind::FontName: run.Text = arg; break;
        case Kind::StartBlock:
        case Kind::Box: run.Text = UnescapeMarkupText(arg); break;
        case Kind::Centre:
        case Kind::FontColor:
        case Kind::FontSize: run.Value = ReadNumber(arg); break;
        case Kind::LineFeed: run.Value = closing ? 0 : arg.isEmpty() ? 1.0 : ReadNumber(arg); break;
        case Kind::Image: {
            const QString size = arg.section(QLatin1Char(':'), 0, 0);
            run.Width = ReadNumber(size.section(QLatin1Char(','), 0, 0));
            run.Value = ReadNumber(size.section(QLatin1Char(','), 1, 1));
            // section(':', 1) takes every field from the second on, so a decoded name keeps any
            // colons it had.
            run.Text = QUrl::fromPercentEncoding(arg.section(QLatin1Char(':'), 1).toLatin1());
            break;
        }
        default: break;
        }
        line.append(run);
    }
    addText(s);
    if (wellFormed)
        *wellFormed = ok;
    return line;
}
