// The exports as other programs read them: ChordSheetJS parses the ChordPro, and Chromium
// lays out the web page at a phone's, a tablet's and a desktop's width.

#include "PrintTestSupport.h"
#include "share/ChordProExport.h"
#include "share/HtmlExport.h"
#include "song/SongFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kScripts = QStringLiteral(MELVANO_SOURCE_DIR "/tests/share/js");

// Runs one of the checking scripts with Node.js and gives the JSON it prints.
QJsonObject RunScript(const QString& script, const QStringList& args)
{
    QProcess node;
    node.start(QStringLiteral("node"), QStringList{QDir(kScripts).filePath(script)} + args);
    if (!node.waitForFinished(120000)) {
        node.kill();
        ADD_FAILURE() << "node did not finish: " << qPrintable(script);
        return {};
    }
    const QByteArray err = node.readAllStandardError();
    EXPECT_EQ(node.exitCode(), 0) << err.constData();
    QJsonParseError problem;
    const QJsonDocument doc = QJsonDocument::fromJson(node.readAllStandardOutput(), &problem);
    EXPECT_EQ(problem.error, QJsonParseError::NoError) << err.constData();
    return doc.object();
}

// Installed by scripts/install-deps.sh; a machine without them fails here, saying so.
bool HaveNodeAnd(const QString& module)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) {
        ADD_FAILURE() << "node is not installed: run scripts/install-deps.sh";
        return false;
    }
    if (!QFileInfo::exists(QDir(kScripts).filePath(QStringLiteral("node_modules/") + module))) {
        ADD_FAILURE() << qPrintable(module) << " is not installed: run scripts/install-deps.sh";
        return false;
    }
    return true;
}

struct PeerFixture : ::testing::Test {
    PrintTables t;
    void SetUp() override { ASSERT_TRUE(t.LoadShippedDictionary()); }
    Song Read(const QString& text) { return t.Read(text); }
};

// A line as two readers must agree on it: blanks are the reader's to keep or drop, "[*...]"
// annotations are not chords, and an escaped bracket is a bracket.
QString Comparable(QString line)
{
    static const QRegularExpression annotation(QStringLiteral(R"(\[\*[^\]]*\])"));
    line.remove(annotation);
    line.replace(QStringLiteral("\\["), QStringLiteral("[")).replace(QStringLiteral("\\]"), QStringLiteral("]"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s)"), QRegularExpression::UseUnicodePropertiesOption);
    line.remove(blanks);
    return line;
}

// The lines a ChordPro reader shows as lyrics with chords: not those of tablature, grids or
// other notations, nor "#" comments. (ChordSheetJS shows a text block's lines as lyrics.)
QStringList LyricLines(const Song& song)
{
    static const QRegularExpression verbatimStart(QStringLiteral(R"(^\{start_of_(tab|grid|abc|ly|svg)\b)"));
    static const QRegularExpression verbatimEnd(QStringLiteral(R"(^\{end_of_(tab|grid|abc|ly|svg)\b)"));
    QStringList out;
    bool verbatim = false;
    for (const QString& line : SongToChordPro(song).split(QLatin1Char('\n'))) {
        if (verbatimStart.match(line).hasMatch())
            verbatim = true;
        else if (verbatimEnd.match(line).hasMatch())
            verbatim = false;
        else if (!verbatim && !line.startsWith(QLatin1Char('{')) && !line.startsWith(QLatin1Char('#')) &&
                 !line.trimmed().isEmpty())
            out << Comparable(line);
    }
    return out;
}

} // namespace

TEST_F(PeerFixture, ChordSheetJsReadsTheChordProExportWithoutAWarning)
{
    if (!HaveNodeAnd(QStringLiteral("chordsheetjs")))
        return;
    QTemporaryDir dir;
    QStringList paths = LicensedCorpusSongs();
    const QString odd = t.Path(QStringLiteral("odd.mlv"));
    WriteBytes(odd, QStringLiteral("{title: Odd & <b>}\n{chord: Dsus 1 x x 0 2 3 3}\n{sob}\n[G]a [x\n{sot}\ne|--\n"
                                   "{eot}\n[C]more] y\n{eob}\n{eoc}\n{soblk: Intro}\n[Dsus]la\n{eoblk}\n{tcon}\n")
                        .toUtf8());
    paths << odd;
    for (const QString& path : std::as_const(paths)) {
        const Song song = Read(QString::fromUtf8(ReadBytes(path)));
        const QString exported = dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".cho"));
        WriteBytes(exported, SongToChordPro(song).toUtf8());
        const QJsonObject read = RunScript(QStringLiteral("read-chordpro.js"), {exported});
        EXPECT_EQ(read[QStringLiteral("warnings")].toArray().size(), 0)
            << qPrintable(path) << ": "
            << QJsonDocument(read[QStringLiteral("warnings")].toArray()).toJson().constData();
        EXPECT_EQ(read[QStringLiteral("title")].toString(), song.SongTitle.trimmed()) << qPrintable(path);
        QStringList lines;
        for (const QJsonValue& v : read[QStringLiteral("lines")].toArray())
            lines << Comparable(v.toString());
        lines.removeAll(QString());
        // ChordSheetJS ends a directive at the brace of a "%{key}" in its value and shows the
        // rest as a line of lyrics: its own fault, not the file's.
        lines.removeAll(QStringLiteral("}"));
        QStringList expected = LyricLines(song);
        expected.removeAll(QString());
        EXPECT_EQ(lines, expected) << qPrintable(path);
    }
}

// Every chord's box starts at its syllable's left edge and stands above it, at every width,
// wrapped or not; nothing is wider than the screen; the dark scheme applies; the page asks the
// network for nothing. Screenshots of each width are kept in the build's artifacts folder.
TEST_F(PeerFixture, WebPageInChromiumAtThreeWidths)
{
    if (!HaveNodeAnd(QStringLiteral("playwright-core")))
        return;
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        << "chromium is not installed: run scripts/install-deps.sh";
    QList<Song> songs;
    for (const QString& path : LicensedCorpusSongs().mid(0, 12))
        songs << Read(QString::fromUtf8(ReadBytes(path)));
    songs << Read(QStringLiteral(
        "{title: Crowded & <Narrow>}\n{artist: Ann}\n"
        "[Cmaj7]Hal[Dsus4]le[G]lu[Em7]jah [F#m7b5]su[B7]per[Em]ca[A7sus4]li[Dmaj9]fra[G6]gi[C]lis[D]tic\n"
        "[C]日本[G]語の[Am]歌を[F]歌う[G]日本語の歌を歌う日本語の歌を歌う\n"
        "Averyveryverylongwordthatmustwrapsomewhereonanarrowphonescreenwithoutoverflowing[G]now\n"
        "<script>alert(1)</script> [G]& more\n{sot}\n"
        "e|-----0-----0-----0-----0-----0-----0-----0-----0-----0-----0-----0-----0-----0-----|\n{eot}\n"));
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("songs.html"));
    WriteBytes(page, SongsToHtml(t.Context(), songs, {true, QStringLiteral("Songs")}).toUtf8());
    const QString artifacts = QStringLiteral(MELVANO_ARTIFACT_DIR);
    QDir().mkpath(artifacts);

    struct View {
        int Width;
        const char* Scheme;
        const char* Background;
    } views[] = {{360, "light", "rgb(255, 255, 255)"},
                 {768, "light", "rgb(255, 255, 255)"},
                 {1280, "light", "rgb(255, 255, 255)"},
                 {360, "dark", "rgb(18, 18, 18)"}};
    for (const View& v : views) {
        const QString shot = QDir(artifacts).filePath(QStringLiteral("web-page-%1-%2.png").arg(v.Width).arg(v.Scheme));
        QFile::remove(shot);
        const QJsonObject r = RunScript(QStringLiteral("check-web-page.js"),
                                        {page, QString::number(v.Width), QString::fromLatin1(v.Scheme), shot});
        const QByteArray all = QJsonDocument(r).toJson(QJsonDocument::Compact);
        EXPECT_GT(r[QStringLiteral("chords")].toInt(), 200) << v.Width << all.constData();
        EXPECT_EQ(r[QStringLiteral("misplaced")].toArray().size(), 0) << v.Width << all.left(2000).constData();
        EXPECT_EQ(r[QStringLiteral("overflow")].toArray().size(), 0) << v.Width << all.left(2000).constData();
        EXPECT_EQ(r[QStringLiteral("scripts")].toInt(), 0) << v.Width;
        EXPECT_EQ(r[QStringLiteral("requests")].toArray().size(), 0) << v.Width << all.constData();
        EXPECT_GT(r[QStringLiteral("diagrams")].toInt(), 10) << v.Width;
        EXPECT_EQ(r[QStringLiteral("dark")].toBool(), QByteArray(v.Scheme) == "dark") << v.Width;
        EXPECT_EQ(r[QStringLiteral("background")].toString(), QLatin1String(v.Background)) << v.Width;
        EXPECT_GT(QFileInfo(shot).size(), 10000) << qPrintable(shot);
    }
}
