// The system printer surface over QPrinter, sent to a PDF file instead of a print queue:
// the whole page in twips, the job started by drawing and ended by EndDoc.
#include "TestProgram.h"
#include "app/ProgramPrint.h"
#include "gui/common/SystemPrinter.h"
#include "print/PrintRun.h"
#include "song/Song.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(SystemPrinter, PrintsTheWholePage)
{
    // The test reads the PDF back with the pdfinfo and pdftotext tools, so it is skipped where
    // they are not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) not installed";
    TestProgram t;
    const QString path = t.Path(QStringLiteral("printer.pdf"));
    SystemPrinter printer;
    printer.Printer().setOutputFormat(QPrinter::PdfFormat);
    printer.Printer().setOutputFileName(path);
    printer.Printer().setPageSize(QPageSize(QPageSize::Letter));
    // Tells the printer wrapper that the page size has changed, so that its scale is recomputed.
    // Letter is 8.5 by 11 inches, which at 1440 twips per inch is 12240 by 15840.
    printer.PageLayoutChanged();
    EXPECT_NEAR(printer.ScaleWidth(), 12240, 1);
    EXPECT_NEAR(printer.ScaleHeight(), 15840, 1);

    Song song;
    song.SongTitle = QStringLiteral("Title");
    song.Lines.append(LyricLine(QStringLiteral("[C]On paper [G]at last")));
    PrintSong(PrintContextFor(*t.P), printer, song);
    EXPECT_FALSE(printer.BeginFailed());

    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    // At 72 points per inch, Letter is 612 by 792 points. Checking this shows that the wrapper's
    // twips scale matches the page QPrinter wrote.
    EXPECT_EQ(QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+ x [\\d.]+) pts")).match(info).captured(1),
              "612 x 792");
    QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                                         QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // All whitespace is removed before the check, because the chords and the spacing on the page
    // can split the lyric in pdftotext's output.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(text.contains(QLatin1String("Onpaperatlast"))) << text.toStdString();
}
