/*
 * Tests reading and writing song text files through ReadTextFile and WriteTextFile, and the
 * DecodeText and EncodeText functions that choose and apply an encoding. Each problem is reported
 * once through the RecordingMessages object passed in, and the tests read back its texts. A read
 * detects UTF-8 or Windows-1252, with or without a leading byte-order mark, and writing back in
 * the detected encoding must give the same bytes. The failure cases cover a folder, a missing
 * parent folder, missing permission, a special file and a file over kMaxTextFileBytes. The message
 * must carry the system's reason, and the existing file must be left as it was.
 */
#include "TestSupport.h"
#include "platform/Messages.h"

#include "base/TextCodec.h"
#include "platform/TextFileReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every byte value from 0 to 255 once, in order, so one case covers the whole byte range.
QByteArray AllBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

} // namespace

TEST(TextFile, MissingFileReadsEmptyAndIsCreated)
{
    QTemporaryDir dir;
    RecordingMessages msg;
    const QString path = dir.filePath(QStringLiteral("new.mlv"));
    // A missing file is not an error: the read creates it empty and returns no text and no
    // message.
    const TextFile f = ReadTextFile(path, msg);
    EXPECT_TRUE(f.Ok);
    EXPECT_TRUE(f.Text.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_TRUE(msg.All().isEmpty());
}

TEST(TextFile, LargeFilesAreReadWholeUpToTheLimit)
{
    QTemporaryDir dir;
    RecordingMessages msg;
    const QString path = dir.filePath(QStringLiteral("long.mlv"));
    QByteArray bytes;
    // Lines are added until the text passes 100000 bytes, so it always ends with a whole line.
    for (int i = 0; bytes.size() < 100000; ++i)
        bytes += "[C]line " + QByteArray::number(i) + "\r\n";
    WriteBytes(path, bytes);
    const TextFile f = ReadTextFile(path, msg);
    ASSERT_TRUE(f.Ok);
    // The text is all ASCII, so toLatin1 gives back exactly the bytes on disk.
    EXPECT_EQ(f.Text.toLatin1(), bytes); // the tail is not lost
    EXPECT_TRUE(msg.All().isEmpty());
}

// Files of the system report no size and still hold text: the reader grows its buffer.
TEST(TextFile, FileLargerThanItsMeasuredSizeIsReadWhole)
{
    RecordingMessages msg;
    const QString path = QStringLiteral("/proc/self/status");
    // The case needs a file that reports size 0 yet has content. Without one, the test is skipped.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() != 0)
        GTEST_SKIP() << "no file that reports a size of 0";
    const TextFile f = ReadTextFile(path, msg);
    ASSERT_TRUE(f.Ok);
    EXPECT_TRUE(f.Text.startsWith(QStringLiteral("Name:")));
    EXPECT_TRUE(f.Text.contains(QStringLiteral("\nPid:")));
    EXPECT_TRUE(f.Text.endsWith(QLatin1Char('\n'))); // the tail is not lost
    EXPECT_TRUE(msg.All().isEmpty());
}

TEST(TextFile, TooLargeIsRefusedAndNothingIsCreated)
{
    QTemporaryDir dir;
    RecordingMessages msg;
    const QString path = dir.filePath(QStringLiteral("huge.mlv"));
    WriteBytes(path, QByteArray(kMaxTextFileBytes + 1, 'a'));
    const TextFile f = ReadTextFile(path, msg);
    EXPECT_FALSE(f.Ok);
    EXPECT_TRUE(f.Text.isEmpty());
    EXPECT_EQ(msg.Texts(), QStringList{QStringLiteral("The file is too large to open.")});
    // The refused file stays on disk at its full size.
    EXPECT_EQ(QFileInfo(path).size(), kMaxTextFileBytes + 1);
}

TEST(TextFile, FolderAndUnreadableFileAreReported)
{
    QTemporaryDir dir;
    RecordingMessages msg;
    // The temporary folder's own path is a folder, so the read must refuse it.
    EXPECT_FALSE(ReadTextFile(dir.path(), msg).Ok);
    ASSERT_EQ(msg.All().size(), 1);
    EXPECT_TRUE(msg.All()[0].Text.contains(QStringLiteral("is a folder")));

    // The skip comes after the folder check, so that check still runs as root.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const QString path = dir.filePath(QStringLiteral("locked.mlv"));
    WriteBytes(path, "x");
    // With only the owner's write bit set, the file cannot be opened for reading.
    QFile(path).setPermissions(QFileDevice::WriteOwner);
    // The messages are cleared so the next count holds only the new message.
    msg.Clear();
    EXPECT_FALSE(ReadTextFile(path, msg).Ok);
    ASSERT_EQ(msg.All().size(), 1);
    EXPECT_TRUE(msg.All()[0].Text.contains(QStringLiteral("Permission denied")));
}

TEST(TextFile, WriteEndsWithExactlyOneCrLf)
{
    QTemporaryDir dir;
    RecordingMessages msg;
    const QString path = dir.filePath(QStringLiteral("out.mlv"));
    struct Case {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"A", "A\r\n"}, {"A\r\n", "A\r\n"}, {"A\r\n\r\n", "A\r\n\r\n"}, {"", "\r\n"}, {"A\n", "A\n\r\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteTextFile(path, QString::fromLatin1(c.text), TextEncoding::Utf8, msg));
        EXPECT_EQ(ReadBytes(path), QByteArray(c.bytes)) << c.text;
    }
    // Read and written again, a song does not grow.
    const TextFile again = ReadTextFile(path, msg);
    ASSERT_TRUE(WriteTextFile(path, again.Text, again.Encoding, msg));
    EXPECT_EQ(ReadBytes(path), QByteArray("A\n\r\n"));
    EXPECT_TRUE(msg.All().isEmpty());
}

TEST(TextFile, FailedWriteIsReportedAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    RecordingMessages msg;
    // A folder in the way: the write cannot replace it, whoever runs the test.
    const QString folder = dir.filePath(QStringLiteral("song.mlv"));
    // A folder stands where the file should go, and it holds a file that must survive the failed
    // write.
    QDir().mkdir(folder);
    WriteBytes(folder + QStringLiteral("/inside.txt"), "keep");
    EXPECT_FALSE(WriteTextFile(folder, QStringLiteral("text"), TextEncoding::Utf8, msg));
    ASSERT_EQ(msg.All().size(), 1);
    EXPECT_TRUE(
        msg.All()[0].Text.startsWith(QStringLiteral("The file ") + folder + QStringLiteral(" cannot be written: ")));
    EXPECT_EQ(ReadBytes(folder + QStringLiteral("/inside.txt")), QByteArray("keep"));

    // A file whose folder does not exist.
    msg.Clear();
    // A path whose parent folders do not exist gives exactly one message.
    EXPECT_FALSE(
        WriteTextFile(dir.filePath(QStringLiteral("no/such/dir/x.mlv")), QStringLiteral("t"), TextEncoding::Utf8, msg));
    EXPECT_EQ(msg.All().size(), 1);
}

TEST(TextFile, EncodingsRoundTripByteForByte)
{
    QTemporaryDir dir;
    RecordingMessages msg;
    const QString path = dir.filePath(QStringLiteral("enc.mlv"));
    // Each case pairs the bytes of a file with the encoding the read must detect.
    struct Case {
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        {QByteArray("Canci\xC3\xB3n [Am]coraz\xC3\xB3n \xE2\x82\xAC\r\n"), TextEncoding::Utf8},
        {QByteArray("\xEF\xBB\xBF{t:Ni\xC3\xB1o}\r\n"), TextEncoding::Utf8Bom},
        {QByteArray("Canci\xF3n [Am]coraz\xF3n \x80\r\n"), TextEncoding::Windows1252},
        {AllBytes() + "\r\n", TextEncoding::Windows1252},
        {QByteArray("plain ascii\r\n"), TextEncoding::Utf8},
        {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFtwo marks\r\n"), TextEncoding::Utf8Bom},
        {QByteArray("over\xC0\xAFlong\r\n"), TextEncoding::Windows1252},
        // A mark before text that is not all UTF-8 stays a mark.
        {QByteArray("\xEF\xBB\xBF{t:Song}\r\n[C]caf\xE9\r\n"), TextEncoding::Windows1252Bom},
        {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\x80\r\n"), TextEncoding::Windows1252Bom},
    };
    // The cases include every byte value, and two marks in a row, where only the first is read as
    // the mark. They also include a byte sequence UTF-8 rejects, which makes the file
    // Windows-1252.
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        const TextFile f = ReadTextFile(path, msg);
        ASSERT_TRUE(f.Ok);
        // The bytes are shown in hex, so a failure shows which case broke.
        EXPECT_EQ(f.Encoding, c.encoding) << c.bytes.toHex().constData();
        ASSERT_TRUE(WriteTextFile(path, f.Text, f.Encoding, msg));
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.bytes.toHex().constData();
    }
}

TEST(TextFile, ByteOrderMarkIsNotPartOfTheText)
{
    // A single leading mark is removed from the text.
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBF{t:x}")).Text, QStringLiteral("{t:x}"));
    // A second mark is text.
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx")).Text, QString(QChar(0xFEFF)) + QStringLiteral("x"));
    // Whatever the rest is read as.
    const DecodedText stray = DecodeText(QByteArray("\xEF\xBB\xBF{t:Song}\r\n[C]caf\xE9"));
    // After the mark the rest is read as Windows-1252, so byte 0xE9 becomes U+00E9.
    EXPECT_EQ(stray.Text, QString::fromUtf8("{t:Song}\r\n[C]caf\u00e9"));
    // The mark is kept in the encoding rather than in the text, so it can be written back.
    EXPECT_EQ(stray.Encoding, TextEncoding::Windows1252Bom);
    // Text the Windows encoding cannot hold keeps the mark as UTF-8 does.
    EXPECT_EQ(EncodeText(QString::fromUtf16(u"caf\u00e9 \u304b"), TextEncoding::Windows1252Bom),
              QByteArray("\xEF\xBB\xBF") + QString::fromUtf16(u"caf\u00e9 \u304b").toUtf8());
}

// A text that begins with U+FEFF (an album's first line once the blank lines before it are
// gone) would read back without it, the reader taking it for a byte-order mark.
TEST(TextFile, TextBeginningWithTheMarkCharacterReadsBackWhole)
{
    // The text starts with U+FEFF, the same character a reader strips as a byte-order mark.
    const QString text = QString(QChar(0xFEFF)) + QStringLiteral(" b.cho\r\n");
    for (TextEncoding e :
         {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Windows1252, TextEncoding::Windows1252Bom})
        EXPECT_EQ(DecodeText(EncodeText(text, e)).Text, text) << int(e);
    // Elsewhere the character is text like any other, and no mark is added.
    EXPECT_EQ(EncodeText(QStringLiteral("a\r\n") + text, TextEncoding::Utf8),
              (QStringLiteral("a\r\n") + text).toUtf8());
}

TEST(TextFile, Windows1252KeepsItsUndefinedBytes)
{
    // The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D must read as the code points with the same
    // numbers, so that writing back restores them. Byte 0x80 reads as U+20AC.
    const DecodedText d = DecodeText(QByteArray("\x81\x8D\x8F\x90\x9D\x80\xE9", 7));
    EXPECT_EQ(d.Encoding, TextEncoding::Windows1252);
    EXPECT_EQ(d.Text, QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D\u20AC\u00E9"));
}

TEST(TextFile, TextThatWindows1252CannotHoldIsWrittenAsUtf8)
{
    const QString text = QString::fromUtf16(u"caf\u00e9 \u304b\u3093");
    // The text holds characters with no Windows-1252 byte.
    EXPECT_FALSE(FitsWindows1252(text));
    const QByteArray bytes = EncodeText(text, TextEncoding::Windows1252);
    // Windows-1252 was asked for, but the whole text comes out as UTF-8.
    EXPECT_EQ(bytes, text.toUtf8());
    // A text that fits is written one byte per character.
    EXPECT_EQ(EncodeText(QString::fromUtf16(u"caf\u00e9"), TextEncoding::Windows1252), QByteArray("caf\xE9"));
    // A new song is UTF-8.
    EXPECT_EQ(EncodeText(QString::fromUtf16(u"caf\u00e9"), TextEncoding::Utf8), QByteArray("caf\xC3\xA9"));
}

// A FIFO would block the reader and a device never ends; renaming over either would turn it
// into a plain file.
TEST(TextFile, SpecialFilesAreNeitherReadNorReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("song.fifo"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const auto type = [](const QString& path) {
        struct stat st {};
        // stat gives the file-type bits of the path, or 0 when stat fails. A path that was
        // replaced or removed would therefore show up.
        return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    };
    const struct {
        QString Path;
        mode_t Type;
    } cases[] = {
        {fifo, S_IFIFO},
        {QStringLiteral("/dev/full"), S_IFCHR},
        {QStringLiteral("/dev/zero"), S_IFCHR},
    };
    for (const auto& c : cases) {
        const QString expected = c.Path + QStringLiteral(" is not a regular file.");
        RecordingMessages msg;
        // The read is refused with Why set to NotRegular, and the message names the path.
        const TextFile read = ReadTextFile(c.Path, msg);
        EXPECT_FALSE(read.Ok);
        EXPECT_EQ(read.Why, TextFile::Failure::NotRegular);
        EXPECT_EQ(msg.Texts(), QStringList{expected});

        msg.Clear();
        // The write is refused with the same message as the read.
        EXPECT_FALSE(WriteTextFile(c.Path, QStringLiteral("text"), TextEncoding::Utf8, msg));
        EXPECT_EQ(msg.Texts(), QStringList{expected});
        // The path keeps its type: still a FIFO or a character device, not turned into a regular
        // file.
        EXPECT_EQ(type(c.Path), c.Type) << c.Path.toStdString();
    }
    // QDir::System also lists the FIFO, so a count of one means the writes left no other file in
    // the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 1);
}

// The system's reason reaches the message, not the "Unknown error" of a closed file.
TEST(TextFile, FailedWriteGivesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.mlv"));
    WriteBytes(path, "old\r\n");
    const struct {
        QString Path;
        const char* Reason;
    } cases[] = {
        {path + QStringLiteral("/inside.mlv"), "Not a directory"},
        {dir.filePath(QStringLiteral("no/such/x.mlv")), "No such file or directory"},
    };
    // A path under a regular file fails with "Not a directory", and a path through missing folders
    // fails with "No such file or directory". The message must carry each of these.
    for (const auto& c : cases) {
        RecordingMessages msg;
        EXPECT_FALSE(WriteTextFile(c.Path, QStringLiteral("text"), TextEncoding::Utf8, msg));
        ASSERT_EQ(msg.All().size(), 1);
        EXPECT_TRUE(msg.All()[0].Text.contains(QLatin1String(c.Reason))) << msg.All()[0].Text.toStdString();
    }
    // Neither failed write touched the existing file.
    EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));
}
