#include "theory/ChordSymbol.h"

#include "base/TextCodec.h"
#include "QtPrinters.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Every bracketed item of the lyric lines of the real songs.
QStringList CorpusChords()
{
    QStringList chords;
    const QRegularExpression bracketed(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    for (const QString& sub : {QStringLiteral("cho"), QStringLiteral("sheets")}) {
        const QString dir = CorpusDir(sub);
        if (dir.isEmpty())
            continue;
        QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString text = DecodeText(ReadBytes(it.next())).Text;
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                if (line.trimmed().startsWith(QLatin1Char('{')))
                    continue;
                for (const auto& m : bracketed.globalMatch(line))
                    chords.append(m.captured(1));
            }
        }
    }
    chords.removeDuplicates();
    return chords;
}

} // namespace

// Respelling, transposing there and back, and showing in solfège and typing it back must
// never change a real chord.
TEST(CorpusChords, RespellTransposeAndSolfegeRoundTrips)
{
    const QStringList chords = CorpusChords();
    if (chords.isEmpty())
        GTEST_SKIP() << "no corpus on this machine";
    int valid = 0;
    for (const QString& text : chords) {
        if (IsTextLabel(text))
            continue;
        ++valid;
        SCOPED_TRACE(text.toStdString());
        const QString letters = ChordToText(ParseChord(text), "C");
        EXPECT_EQ(ChordToText(ParseChord(letters), "C"), letters);
        for (int n = 1; n <= 12; ++n) {
            ChordSymbol chord = ParseChord(letters);
            TransposeChord(chord, qint16(n));
            TransposeChord(chord, qint16(-n));
            EXPECT_EQ(ChordToText(chord, "C"), letters);
        }
        if (!ParseChord(text).Kind.contains(QLatin1Char('/'))) {
            EXPECT_EQ(ChordToLetters(ShownChord(letters, "Do"), "Do"), letters);
        }
    }
    // The small set in tests/data holds about fifty different chords, the full corpus hundreds.
    EXPECT_GT(valid, 40);
}
