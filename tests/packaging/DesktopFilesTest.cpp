// What the desktop learns from the package: which files are songs and albums, which program
// opens them, its icon and its AppStream entry.

#include "PackagingSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// File names looked up through PackagingPath: the shared MIME-info XML and the AppStream metainfo.
const QString kMimeFile = QStringLiteral("melvano.xml");
const QString kMetainfo = QStringLiteral("org.melvano.MelvanoManager.metainfo.xml");
const QString kChordPro = QStringLiteral("text/x-chordpro");

// Our types join the system's as the installed file would: the test program's data folder
// (a temporary one) is searched first, and read before anything asks for a type.
class MimeFileInstalled : public ::testing::Environment {
public:
    // Copies the MIME file into XDG_DATA_HOME/mime/packages, removing any earlier copy first,
    // because QFile::copy does not overwrite.
    void SetUp() override
    {
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/mime/packages");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::remove(folder + QLatin1Char('/') + kMimeFile);
        ASSERT_TRUE(QFile::copy(PackagingPath(kMimeFile), folder + QLatin1Char('/') + kMimeFile));
    }
};
// Registering at namespace scope adds the environment before any test runs, so the copy is in
// place before the first QMimeDatabase query; GoogleTest owns the object from here.
const auto* const kMimeEnvironment = ::testing::AddGlobalTestEnvironment(new MimeFileInstalled);

// The types the file declares.
QStringList DeclaredTypes()
{
    QFile file(PackagingPath(kMimeFile));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList types;
    // Collects the type attribute of each mime-type element, in document order.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("mime-type"))
            types << xml.attributes().value(QStringLiteral("type")).toString();
    // EXPECT instead of ASSERT because the function returns a value; a parse error fails the test,
    // but the types read so far are still returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return types;
}

// The keys of the desktop entry's main group.
QMap<QString, QString> DesktopEntryKeys()
{
    QMap<QString, QString> keys;
    bool main = false;
    // Only lines under [Desktop Entry] count, up to the next group header. A key is the text
    // before the first '=' and its value everything after it, both trimmed, and a later duplicate
    // overwrites an earlier one.
    for (const QString& line :
         QString::fromUtf8(ReadBytes(DataPath(QStringLiteral("melvano.desktop")))).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            main = line == QLatin1String("[Desktop Entry]");
        else if (main && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0).trimmed(), line.section(QLatin1Char('='), 1).trimmed());
    }
    return keys;
}

struct Probe {
    const char* Name;
    QByteArray Content;
    const char* Type;
};

// Each probe is written under its name and typed by QMimeDatabase, so both the file-name globs and
// the content rules take part.
TEST(MimeTypes, SongsAndAlbumsAreKnownByNameAndProOnlyByContent)
{
    // CRLF line ends and a title directive in braces.
    const QByteArray song = "{title: Amazing Grace}\r\n[G]Amazing [C]grace\r\n";
    // The .pro extension is shared, so only content decides. A brace directive, even after a
    // byte-order mark or after comment lines, gives chordpro, while a qmake project stays
    // text/plain. A .crd file needs no directive to be typed as chordpro.
    const Probe probes[] = {
        {"song.mlv", song, "text/x-melvano"},
        {"song.cho", song, "text/x-chordpro"},
        {"song.crd", "[C]no directive at all\n", "text/x-chordpro"},
        {"song.chopro", song, "text/x-chordpro"},
        {"song.chordpro", song, "text/x-chordpro"},
        {"UPPER.CHO", song, "text/x-chordpro"},
        {"song.pro", song, "text/x-chordpro"},
        {"short.pro", "{t: Short}\n[D]la\n", "text/x-chordpro"},
        {"bom.pro", "\xEF\xBB\xBF{title: With a mark}\r\n", "text/x-chordpro"},
        {"late.pro", "# written by hand\n\n{title: Later}\n", "text/x-chordpro"},
        {"qmake.pro", "TEMPLATE = app\nSOURCES += main.cpp\n", "text/plain"},
        {"song.txt", song, "text/plain"},
        {"set.abm", "song.mlv\r\nother.cho\r\n", "text/x-melvano-album"},
    };
    QTemporaryDir dir;
    const QMimeDatabase db;
    for (const Probe& p : probes) {
        const QString path = dir.filePath(QString::fromLatin1(p.Name));
        WriteBytes(path, p.Content);
        EXPECT_EQ(db.mimeTypeForFile(path).name().toStdString(), p.Type) << p.Name;
    }
    // Every declared type must resolve, derive from text/plain and carry a comment.
    for (const QString& type : DeclaredTypes()) {
        const QMimeType t = db.mimeTypeForName(type);
        ASSERT_TRUE(t.isValid()) << type.toStdString();
        EXPECT_TRUE(t.inherits(QStringLiteral("text/plain"))) << type.toStdString();
        EXPECT_FALSE(t.comment().isEmpty()) << type.toStdString();
    }
}

TEST(DesktopEntry, OpensTheSongTypesWithTheIcon)
{
    const QMap<QString, QString> entry = DesktopEntryKeys();
    // MimeType is a list separated by ';', so empty parts, such as the one after a trailing ';',
    // are dropped.
    const QStringList listed = entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QMimeDatabase db;
    // Every song extension, and the album, lands on a type the entry opens.
    for (const char* name : {"a.mlv", "a.cho", "a.crd", "a.chopro", "a.chordpro", "a.abm"})
        EXPECT_TRUE(listed.contains(db.mimeTypesForFileName(QString::fromLatin1(name)).value(0).name())) << name;
    const QStringList declared = DeclaredTypes();
    // In the other direction, every type the entry lists must be declared in the MIME file.
    for (const QString& type : listed)
        EXPECT_TRUE(declared.contains(type)) << type.toStdString() << " is declared nowhere";
    // %f hands one file path to the program.
    EXPECT_TRUE(entry.value(QStringLiteral("Exec")).endsWith(QLatin1String(" %f")));
    // Icon is a name without an extension, and an SVG of that name must exist under DataPath.
    EXPECT_TRUE(QFile::exists(DataPath(entry.value(QStringLiteral("Icon")) + QStringLiteral(".svg"))));
}

// The validator's verdict: exit status 0 and nothing said. Skipped where it is not installed.
void ExpectValid(const QString& tool, const QStringList& args)
{
    // GTEST_SKIP returns only from this helper, so a caller must have nothing after the call.
    const QString path = ToolPath(tool);
    if (path.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is not installed";
    QProcess p;
    p.start(path, args);
    // Waits up to 60 seconds; a run that is still going then fails the test instead of holding it.
    ASSERT_TRUE(p.waitForFinished(60000));
    // Both output streams go into the failure text, so the validator's own complaint is shown.
    EXPECT_EQ(p.exitCode(), 0) << (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
}

TEST(DesktopEntry, Validates)
{
    ExpectValid(QStringLiteral("desktop-file-validate"), {DataPath(QStringLiteral("melvano.desktop"))});
}

TEST(AppStream, Validates)
{
    ExpectValid(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
                 QStringLiteral("--explain"), PackagingPath(kMetainfo)});
}

TEST(AppStream, NamesBothProgramsTheEntryAndThisRelease)
{
    QFile file(PackagingPath(kMetainfo));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList binaries, releases, launchables;
    // Collects the text of each binary and launchable element and the version attribute of each
    // release, in file order.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("binary"))
            binaries << xml.readElementText();
        else if (xml.name() == QLatin1String("launchable"))
            launchables << xml.readElementText();
        else if (xml.name() == QLatin1String("release"))
            releases << xml.attributes().value(QStringLiteral("version")).toString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(binaries, (QStringList{QStringLiteral("melvano"), QStringLiteral("melvano-cli")}));
    EXPECT_EQ(launchables, QStringList{QStringLiteral("melvano.desktop")});
    ASSERT_FALSE(releases.isEmpty());
    // The first release in the file counts as the newest. Its version must begin with the build's
    // version followed by a dot, and the dot keeps a version X from matching X0.
    EXPECT_TRUE(releases[0].startsWith(QStringLiteral(MELVANO_VERSION ".")))
        << "the newest release is " << releases[0].toStdString();
}

TEST(Icon, DrawsAtEverySize)
{
    // Reading SVG needs the Qt SVG image plug-in; without it the test is skipped.
    if (!QImageReader::supportedImageFormats().contains("svg"))
        GTEST_SKIP() << "no SVG image plug-in (libqt6svg6)";
    for (int size : {16, 32, 64, 256}) {
        QImageReader reader(DataPath(QStringLiteral("melvano.svg")));
        // The icon is drawn at each size from the SVG itself, so small sizes are checked as
        // rendered, not downscaled.
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        // Ink on a card: dark and light pixels both, and transparent corners.
        int dark = 0, light = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Mostly opaque pixels (alpha above 200) count as dark below lightness 90 and as
                // light above 200; mid tones and see-through pixels count as neither.
                if (c.alpha() > 200 && c.lightness() < 90)
                    ++dark;
                if (c.alpha() > 200 && c.lightness() > 200)
                    ++light;
            }
        // At 64 pixels this asks for more than 102 dark pixels (4096/40) and more than 1024 light
        // ones (4096/4).
        EXPECT_GT(dark, size * size / 40) << size;
        EXPECT_GT(light, size * size / 4) << size;
        // The top-left corner must be fully transparent.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << size;
    }
}

} // namespace
