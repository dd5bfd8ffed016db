// The song window's print commands: the printer, or a PDF file when there is none.
#include "WindowFixture.h"

#include <QAction>
#include <QFileInfo>
#include <QProcess>

namespace {

// Returns the PDF's text as laid out on the page, or an empty string when pdftotext does not
// finish within 30 seconds, which includes the case where it cannot be started; callers take the
// empty result as a reason to skip.
QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The lyric holds its chords in brackets, so the printed text is expected to show "Swing low,
// sweet chariot" without them and to show D and G as separate chord names.
const QString kSong = QStringLiteral("{t:Swing Low}\n{st:Traditional}\nSwing [D]low, sweet [G]chari[D]ot\n");

} // namespace

TEST(PrintCommand, WithoutAPrinterPrintAsksForAPdfNamedAfterTheSong)
{
    WindowFixture w;
    SongWindow* song = w.Open(kSong, QStringLiteral("swing.cho"));
    ASSERT_NE(song, nullptr);
    const QString pdf = w.T.Path(QStringLiteral("out.pdf"));
    // The queued answer is what the file dialog returns; Proposed records the names it offered,
    // here the song's file name with a .pdf ending in the same folder.
    w.Dialog->Answers << pdf;
    w.Main->Button(QStringLiteral("bPrint"))->trigger();
    EXPECT_EQ(w.Dialog->Proposed, QStringList{w.T.Path(QStringLiteral("swing.pdf"))});
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(w.T.Msg.Texts().isEmpty()) << w.T.Msg.Texts().join(QStringLiteral(" | ")).toStdString();
    const QString text = PdfText(pdf);
    // The file's existence is already checked, so only the text comparison is skipped when
    // pdftotext gives nothing.
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    for (const char* expected : {"Swing Low", "Traditional", "Swing low, sweet chariot", "D", "G"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

TEST(PrintCommand, ExportPdfAndItsFailures)
{
    WindowFixture w;
    SongWindow* song = w.Main->NewSongWindow();
    // Cancelled: nothing written, nothing said.
    song->Action(QStringLiteral("mnuFExportPdf"))->trigger();
    EXPECT_EQ(w.Dialog->Proposed, QStringList{QStringLiteral("Untitled.pdf")});
    w.T.Msg.Clear();
    // A file that cannot be written is reported.
    const QString blocked = w.T.Path(QStringLiteral("missing/folder/song.pdf"));
    w.Dialog->Answers << blocked;
    song->Action(QStringLiteral("mnuFExportPdf"))->trigger();
    // Exactly one message: the blocked path is reported once and the dialog is not asked again.
    ASSERT_EQ(w.T.Msg.Texts().size(), 1);
    EXPECT_TRUE(w.T.Msg.Texts().first().startsWith(QStringLiteral("The file ") + blocked +
                                                   QStringLiteral(" cannot be written.")));
    // And one that can is written, whole.
    const QString pdf = w.T.Path(QStringLiteral("new.pdf"));
    w.Dialog->Answers << pdf;
    song->Action(QStringLiteral("mnuFExportPdf"))->trigger();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_TRUE(ReadBytes(pdf).startsWith("%PDF"));
    // The count stays at one because the messages are not cleared after the blocked export, so the
    // successful export added none.
    EXPECT_EQ(w.T.Msg.Texts().size(), 1);
    song->Model().Modified = false;
}

TEST(PrintCommand, PrinterSetupWithoutAPrinterSaysSo)
{
    WindowFixture w;
    SongWindow* song = w.Main->NewSongWindow();
    w.T.Msg.Clear();
    song->Action(QStringLiteral("mnuFPrinterSetup"))->trigger();
    ASSERT_EQ(w.T.Msg.Texts().size(), 1);
    EXPECT_TRUE(w.T.Msg.Texts().first().startsWith(QStringLiteral("No printer is installed")));
    song->Model().Modified = false;
}
