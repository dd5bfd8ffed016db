/*
 * Holds the song's font styles: the fixed list of nine style names with their built-in defaults,
 * and a collection looked up by source name without regard to case. Lookups return the first
 * match; the non-const operator[] adds a style when none is found, while the const one returns a
 * shared static style.
 */
#include "song/TextStyle.h"

void TextStyle::Create(const QString& pSource, const QString& pName, qint16 pSize, bool pBold, bool pItalic,
                       quint32 pColor)
{
    Source = pSource;
    Name = pName;
    Size = pSize;
    Bold = pBold;
    Italic = pItalic;
    Color = pColor;
}

const QStringList& StyleNames()
{
    static const QStringList names{QStringLiteral("Title"),  QStringLiteral("SubTitle"), QStringLiteral("Lyric"),
                                   QStringLiteral("Chord"),  QStringLiteral("Comment"),  QStringLiteral("Tablature"),
                                   QStringLiteral("Header"), QStringLiteral("Footer"),   QStringLiteral("Control")};
    return names;
}

// A linear search; of two styles whose sources differ only in case, the first wins.
TextStyle* TextStyles::Find(const QString& source)
{
    for (TextStyle& f : Items)
        if (f.Source.compare(source, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const TextStyle* TextStyles::Find(const QString& source) const
{
    // Reuses the non-const search, which only reads the collection.
    return const_cast<TextStyles*>(this)->Find(source);
}

TextStyle& TextStyles::operator[](const QString& source)
{
    if (TextStyle* f = Find(source))
        return *f;
    // Every style the program asks for is created at load; an unknown one is made empty
    // rather than crashing on a damaged collection.
    TextStyle f;
    // The new style has the asked-for source, face Arial and the other defaults; the returned
    // reference points into Items and can be invalidated when Items grows.
    f.Source = source;
    f.Name = QStringLiteral("Arial");
    Items.append(f);
    return Items.last();
}

const TextStyle& TextStyles::operator[](const QString& source) const
{
    if (const TextStyle* f = Find(source))
        return *f;
    // Its empty source matches no style name, and every failed const lookup shares it.
    static const TextStyle fallback{QString(), QStringLiteral("Arial"), 10, false, false, 0};
    return fallback;
}

const QList<StyleDefault>& StyleDefaults()
{
    static const QList<StyleDefault> defaults{
        {"Title", "Comic Sans MS", 20, true, false, 0},
        {"SubTitle", "Comic Sans MS", 16, true, false, 0},
        {"Lyric", "Comic Sans MS", 10, false, false, 0},
        {"Chord", "Arial", 8, false, true, 255},
        {"Comment", "Comic Sans MS", 8, false, false, 16711680},
        {"Tablature", "Courier New", 10, false, false, 25600}, // dark green: reads on screen and paper
        {"Header", "Comic Sans MS", 10, true, false, 0},
        {"Footer", "Comic Sans MS", 10, true, false, 0},
        {"Control", "MS Sans Serif", 8, false, false, 16711680},
    };
    return defaults;
}
