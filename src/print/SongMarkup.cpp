/*
 * Reads one of a song's named text styles and passes it on: as a line of markup runs, as that
 * line's text, or set straight on a surface's font and colour.
 */
#include "print/SongMarkup.h"

#include "platform/Surface.h"

const TextStyle& StyleOf(const Song& song, const QString& name)
{
    static const TextStyles empty;
    // A song without styles reads from one static default table, so the reference returned stays
    // valid after the call.
    return song.Styles ? std::as_const(*song.Styles)[name] : empty[name];
}

MarkupLine StyleRuns(const Song& song, const QString& styleName)
{
    using Kind = MarkupRun::Kind;
    const TextStyle& f = StyleOf(song, styleName);
    MarkupRun bold = MarkupRun::Of(Kind::Bold), italic = MarkupRun::Of(Kind::Italic);
    // A style that is not bold still gets a bold run, marked closing, so each style line turns
    // bold and italic explicitly off or on.
    bold.Closing = !f.Bold;
    italic.Closing = !f.Italic;
    return {{Kind::FontName, f.Name, 0, false},
            {Kind::FontColor, QString(), double(f.Color), false},
            {Kind::FontSize, QString(), double(f.Size), false},
            bold,
            italic};
}

QString StyleTag(const Song& song, const QString& styleName)
{
    return MarkupLineText(StyleRuns(song, styleName));
}

void ApplyStyle(Surface& surface, const Song& song, const QString& styleName)
{
    const TextStyle& f = StyleOf(song, styleName);
    surface.SetFontName(f.Name);
    surface.SetFontSize(f.Size);
    surface.SetFontBold(f.Bold);
    surface.SetFontItalic(f.Italic);
    surface.SetForeColor(f.Color);
}
