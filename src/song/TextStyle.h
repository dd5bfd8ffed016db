#pragma once

#include <QList>
#include <QString>

// A named font style ("Title", "Lyric", "Chord" ...).
class TextStyle {
public:
    QString Source;
    QString Name;
    qint16 Size = 10;
    bool Bold = false;
    bool Italic = false;
    quint32 Color = 0; // red in the lowest byte

    void Create(const QString& pSource, const QString& pName, qint16 pSize, bool pBold, bool pItalic, quint32 pColor);

    bool operator==(const TextStyle&) const = default;
};

// The nine style names, in the order songs hold and write them.
const QStringList& StyleNames();

// The built-in defaults of the nine styles, in their order.
struct StyleDefault {
    const char* Source;
    const char* Face;
    qint16 Size;
    bool Bold;
    bool Italic;
    quint32 Color;
};
const QList<StyleDefault>& StyleDefaults();

// A song's styles, keyed by Source without regard to case, in creation order.
class TextStyles {
public:
    QList<TextStyle> Items;

    TextStyle* Find(const QString& source);
    const TextStyle* Find(const QString& source) const;
    // The style of that name; the names used by the program always exist.
    TextStyle& operator[](const QString& source);
    const TextStyle& operator[](const QString& source) const;
    void Clear() { Items.clear(); }
    void Add(const TextStyle& style) { Items.append(style); }

    bool operator==(const TextStyles&) const = default;
};
