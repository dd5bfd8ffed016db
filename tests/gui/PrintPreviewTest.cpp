// The page setup dialog and the print preview window, driven as a user would.
#include "WindowFixture.h"

#include "gui/dictionary/ChordTypesDialog.h"
#include "gui/print/OptionsDialog.h"
#include "gui/print/PageSetupDialog.h"
#include "gui/print/PrintPreviewWindow.h"
#include "gui/print/SongPreviewWindow.h"

#include <QAction>
#include <QPointer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <climits>
#include <functional>

namespace {

// The text of each page of a PDF file; empty when pdftotext is missing.
QStringList PdfPages(const QString& path)
{
    // Returns nothing on a 60 second timeout, on a failed start or on a nonzero exit. pdftotext
    // separates pages with a form feed, and the output ends with one, so the blank pieces at the
    // end are dropped to make the list length equal the page count.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<int> LineNumbers(const QString& text)
{
    QList<int> numbers;
    static const QRegularExpression re(QStringLiteral("verse line (\\d+)"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        numbers << it.next().captured(1).toInt();
    return numbers;
}

QString LongSong(int lines)
{
    QString text = QStringLiteral("{t:Long Road}\n{st:Somebody}\n");
    for (int i = 1; i <= lines; ++i) {
        if (i % 7 == 0)
            text += QStringLiteral("[C]verse line %1 [G]with [Am]chords\n").arg(i);
        else
            text += QStringLiteral("verse line %1\n").arg(i);
        if (i == 30)
            text += QStringLiteral("{np}\n");
    }
    return text;
}

// The preview is looked up as a child of the song window; null means the command opened none, and
// callers assert on it. Exposure is waited for only when a window was found.
PrintPreviewWindow* OpenPreview(SongWindow* song)
{
    song->Action(QStringLiteral("mnuFPrintPreview"))->trigger();
    auto* preview = song->findChild<PrintPreviewWindow*>();
    if (preview) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(preview));
    }
    return preview;
}

// Runs the action while the modal dialog it opens is handled by the given steps.
template <class Steps>
void WithPageSetup(QAction* action, Steps steps)
{
    WithModal<PageSetupDialog>(action, steps, "the page setup dialog");
}

} // namespace

// Margins are held in units of 1440 to the inch: 800 shows as 800 / 1440 = 0.555, rounded to 0.56.
TEST(PageSetupDialog, MarginBoxesCheckWhatIsTypedAndApplyRefusesInvalidValues)
{
    TestProgram t;
    PageSetupValues initial;
    initial.MarginLeft = 800;
    PageSetupDialog dialog(initial, t.Msg);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Page Setup"));
    EXPECT_EQ(dialog.MarginBox(0)->text(), QStringLiteral("0.56 inch."));
    EXPECT_TRUE(dialog.Portrait()->isChecked());
    QList<PageSetupValues> applied;
    // Each Apply or OK that passes validation adds the values to this list, so its size counts how
    // many times values were applied.
    dialog.OnApply = [&](const PageSetupValues& v) { applied << v; };

    // Typed and left: rewritten in inches, or "Invalid Value" with the text kept.
    const struct {
        const char* Typed;
        const char* Shown;
        bool Invalid;
    } cases[] = {{"0,75", "0.75 inch.", false},
                 {"20 mm", "0.79 inch.", false},
                 {"3", "3", true},
                 {"abc", "abc", true},
                 {"0.26", "0.26 inch.", false}};
    for (const auto& c : cases) {
        t.Msg.Clear();
        // Box 2 is the top margin, as the message names it; box 1 is the right margin and box 0
        // the left.
        QLineEdit* box = dialog.MarginBox(2);
        box->setFocus();
        box->setText(QString::fromLatin1(c.Typed));
        // The check runs when the box loses focus, so moving the focus elsewhere is what triggers
        // the rewrite or the message.
        dialog.MarginBox(3)->setFocus(); // leaves the box
        EXPECT_EQ(box->text(), QString::fromLatin1(c.Shown)) << c.Typed;
        EXPECT_EQ(t.Msg.Texts(), c.Invalid ? QStringList{QStringLiteral("Invalid Value: the top margin must be from "
                                                                        "0.26 to 2.77 inches (or the same in mm or "
                                                                        "cm, as \"20 mm\").")}
                                           : QStringList())
            << c.Typed;
    }

    // An invalid margin: Apply says so again, puts the focus there and applies nothing.
    dialog.MarginBox(1)->setText(QStringLiteral("-1"));
    t.Msg.Clear();
    dialog.ApplyButton()->click();
    EXPECT_TRUE(applied.isEmpty());
    ASSERT_FALSE(t.Msg.Texts().isEmpty());
    EXPECT_TRUE(t.Msg.Texts().last().startsWith(QStringLiteral("Invalid Value: the right margin ")));
    EXPECT_TRUE(dialog.MarginBox(1)->hasFocus());
    // OK runs the same validation as Apply, so it neither applies nor closes while the right
    // margin holds -1.
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.isVisible()) << "OK does not close over an invalid margin";

    dialog.MarginBox(1)->setText(QStringLiteral("2 cm"));
    dialog.Landscape()->setChecked(true);
    dialog.ColorPrinting()->setChecked(true);
    dialog.OkButton()->click();
    ASSERT_EQ(applied.size(), 1);
    // Worked values: left stays 800; right is 2 cm = 2 / 2.54 * 1440 = 1133.9, rounded to 1134;
    // top is the last typed 0.26 * 1440 = 374.4, rounded to 374. Landscape is stored as 2.
    EXPECT_EQ(applied[0].MarginLeft, 800);
    EXPECT_EQ(applied[0].MarginRight, 1134);
    EXPECT_EQ(applied[0].MarginTop, 374);
    EXPECT_EQ(applied[0].Orientation, 2);
    EXPECT_TRUE(applied[0].ColorPrinting);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PageSetupDialog, TheSongWindowsCommandStoresMarginsMarksTheSongAndSavesColorPrinting)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Margins}\nsome [C]words\n"));
    ASSERT_NE(song, nullptr);
    // The flag is reset after loading, so the checks below see only what the dialog changes.
    song->Model().Modified = false;
    QAction* setup = song->Action(QStringLiteral("mnuFPageSetup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->text(), QStringLiteral("Pa&ge Setup ..."));

    // Cancel leaves everything as it was.
    WithPageSetup(setup, [](PageSetupDialog& d) {
        d.MarginBox(0)->setText(QStringLiteral("1"));
        d.CancelButton()->click();
    });
    // Cancel drops the typed "1", so the left margin keeps the default of 800 and the song stays
    // unmarked.
    EXPECT_EQ(song->Model().MarginLeft, 800);
    EXPECT_FALSE(song->Model().Modified);

    // Apply with nothing changed does not mark the song.
    WithPageSetup(setup, [](PageSetupDialog& d) { d.ApplyButton()->click(); });
    EXPECT_FALSE(song->Model().Modified);

    WithPageSetup(setup, [](PageSetupDialog& d) {
        d.MarginBox(0)->setText(QStringLiteral("0,75"));
        d.Landscape()->setChecked(true);
        d.ColorPrinting()->setChecked(true);
        d.OkButton()->click();
    });
    // 0.75 inch * 1440 = 1080.
    EXPECT_EQ(song->Model().MarginLeft, 1080);
    EXPECT_EQ(song->Model().PrintOrientation, 2);
    EXPECT_TRUE(song->Model().Modified) << "closing unsaved would lose the new margins";
    EXPECT_TRUE(song->isWindowModified());
    // Colour printing is stored as a program setting in the Printer group, not in the song, unlike
    // the margins and orientation.
    EXPECT_TRUE(w.T.P->ColorPrintingFlag);
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Printer"), QStringLiteral("ColorPrintingFlag"), QString()),
              QStringLiteral("true"));
}

TEST(PrintPreview, PagesAreThePdfsPages)
{
    WindowFixture w;
    SongWindow* song = w.Open(LongSong(140));
    ASSERT_NE(song, nullptr);
    const QString pdf = w.T.Path(QStringLiteral("long.pdf"));
    // The PDF is made from the same song before the preview opens, so both come from one layout.
    ASSERT_TRUE(song->PrintToPdf(pdf));
    const QStringList pdfPages = PdfPages(pdf);
    if (pdfPages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_GE(pdfPages.size(), 3);

    PrintPreviewWindow* preview = OpenPreview(song);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_EQ(preview->PageCount(), pdfPages.size());
    for (int k = 1; k <= pdfPages.size(); ++k) {
        const QStringList shown = preview->PageTexts(k);
        const QList<int> previewLines = LineNumbers(shown.join(QLatin1Char('\n')));
        const QList<int> pdfLines = LineNumbers(pdfPages[k - 1]);
        // Every PDF page must hold some numbered lines, so an empty preview page cannot match by
        // accident.
        ASSERT_FALSE(pdfLines.isEmpty()) << k;
        EXPECT_EQ(previewLines, pdfLines) << "page " << k;
        // value(0) gives 0 for an empty list, so this check reports the page whose first line
        // differs, separately from the whole list.
        EXPECT_EQ(previewLines.value(0), pdfLines.value(0)) << "first line of page " << k;
    }
    preview->close();
}

TEST(PrintPreview, PagingZoomAndTheKeyboard)
{
    WindowFixture w;
    SongWindow* song = w.Open(LongSong(140));
    ASSERT_NE(song, nullptr);
    PrintPreviewWindow* preview = OpenPreview(song);
    ASSERT_NE(preview, nullptr);
    const int pages = preview->PageCount();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(preview->Page(), 1);
    EXPECT_EQ(preview->PageLabel()->text(), QStringLiteral("Page 1 of %1").arg(pages));

    // Pg Up on page 1 changes nothing; Pg Down walks to the last page and stops there.
    QTest::keyClick(preview, Qt::Key_PageUp);
    EXPECT_EQ(preview->Page(), 1);
    // This presses Pg Down as many times as there are pages, one more than needed to reach the
    // last page, to show that it stops there.
    for (int k = 2; k <= pages + 1; ++k)
        QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->Page(), pages);
    EXPECT_TRUE(preview->LastPageShown());
    EXPECT_EQ(preview->PageLabel()->text(), QStringLiteral("Page %1 of %1").arg(pages));
    // The footer shows the preview's page number.
    EXPECT_TRUE(preview->PageTexts(pages).join(QLatin1Char('|')).contains(QString::number(pages)));

    // Zoom on the last page: same page, twice the picture; the scroll bars move it.
    const QSize fitted = preview->Area()->size();
    const QImage before = preview->PageImage();
    // Something is drawn on the page, not only paper.
    int ink = 0;
    // Every second pixel in each direction is sampled, and pixels with a gray level under 128
    // count as ink.
    for (int y = 0; y < before.height(); y += 2)
        for (int x = 0; x < before.width(); x += 2)
            ink += qGray(before.pixel(x, y)) < 128;
    EXPECT_GT(ink, 50);
    // A click on the page area toggles between fitted size and double size and keeps the current
    // page.
    QTest::mouseClick(preview->Area(), Qt::LeftButton);
    EXPECT_EQ(preview->Zoom(), 2);
    EXPECT_EQ(preview->Page(), pages);
    EXPECT_EQ(preview->Area()->size(), fitted * 2);
    EXPECT_EQ(preview->PageImage().size(), before.size() * 2);
    EXPECT_TRUE(preview->VScroll()->isVisible());
    // For example, a fitted height of 600 becomes 1200 when zoomed; steps of 200 move the page to
    // y = -400 at value 2, two thirds of 600.
    preview->VScroll()->setValue(2);
    // Two steps of a sixth, twice as large: two thirds of the fitted height up.
    EXPECT_NEAR(preview->Area()->y(), -2.0 * fitted.height() / 3, 1.0);
    preview->Button(QStringLiteral("bPageUp"))->click();
    EXPECT_EQ(preview->Page(), pages - 1);
    // Zooming back to fitted size also resets the scroll offset, so the page returns to the
    // origin.
    QTest::mouseClick(preview->Area(), Qt::LeftButton);
    EXPECT_EQ(preview->Zoom(), 1);
    EXPECT_EQ(preview->Area()->size(), fitted);
    EXPECT_EQ(preview->Area()->pos(), QPoint(0, 0));
    QTest::keyClick(preview, Qt::Key_Home);
    EXPECT_EQ(preview->Page(), 1);
    // Escape closes it.
    const QPointer<PrintPreviewWindow> open = preview;
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_TRUE(!open || !open->isVisible());
}

TEST(SongPreview, FullScreenViewShowsTheMarkupAsOneScrolledText)
{
    WindowFixture w;
    SongWindow* song = w.Open(LongSong(60));
    ASSERT_NE(song, nullptr);
    QAction* view = w.Main->Button(QStringLiteral("bView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->toolTip(), QStringLiteral("Full Screen View"));
    view->trigger();
    auto* preview = song->findChild<SongPreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Preview"));
    EXPECT_GT(preview->LineCount(), 60);
    // Counts the image rows holding at least one dark pixel, sampling every second column, as a
    // measure of how much text is visible.
    auto inkRows = [](const QImage& image) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); x += 2)
                if (qGray(image.pixel(x, y)) < 128) {
                    ++rows;
                    break;
                }
        return rows;
    };
    const QImage top = preview->grab().toImage();
    EXPECT_GT(inkRows(top), 50);
    // Scrolled to the last line: little is left to show.
    preview->VScroll()->setValue(preview->VScroll()->maximum());
    const QImage end = preview->grab().toImage();
    EXPECT_LT(inkRows(end), inkRows(top));
    // When the environment variable names a file, the first view is saved there as an image;
    // otherwise nothing is written.
    if (!qEnvironmentVariableIsEmpty("MELVANO_SHOT"))
        top.save(qEnvironmentVariable("MELVANO_SHOT"));
    preview->close();
}

namespace {

// Each line's song and number ("second song line 4" is {2, 4}), in reading order.
QList<QPair<int, int>> SongLines(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("(first|second|third) song line (\\d+)"));
    static const QStringList songs{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
    QList<QPair<int, int>> lines;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        lines.append({int(songs.indexOf(m.captured(1))) + 1, m.captured(2).toInt()});
    }
    return lines;
}

// The number printed after "Page " in a page's texts; 0 when none.
int FooterNumber(const QStringList& texts)
{
    // The footer is expected as separate pieces, with "Page " followed by the number; {"Page ",
    // "2"} gives 2. A missing "Page ", a "Page " at the end, or a piece that is not a number gives
    // 0.
    const qsizetype at = texts.indexOf(QStringLiteral("Page "));
    return at >= 0 && at + 1 < texts.size() ? texts[at + 1].toInt() : 0;
}

// Twelve different chords a line: the text is short, the diagrams many.
QString ManyChordsSong(int chords)
{
    // Chord i takes root i % 12 and kind (i / 12) % 8, and from 96 on it adds a bass of (i / 96 +
    // i) % 12. So 13 is "C#m", 100 is "E/F" and 192 is "C/D". The bass keeps the 240 chords
    // distinct even though root and kind repeat after 96.
    static const char* const roots[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    static const char* const kinds[] = {"", "m", "7", "m7", "maj7", "dim", "aug", "sus4"};
    QString text = QStringLiteral("{t:Many Chords}\n");
    for (int i = 0; i < chords; ++i) {
        QString chord = QString::fromLatin1(roots[i % 12]) + QString::fromLatin1(kinds[(i / 12) % 8]);
        if (i >= 96)
            chord += QLatin1Char('/') + QString::fromLatin1(roots[(i / 96 + i) % 12]);
        text += QStringLiteral("[%1]la%2 ").arg(chord).arg(i);
        // A line ends after every twelfth chord, so 240 chords make 20 short lyric lines.
        if (i % 12 == 11)
            text += QLatin1Char('\n');
    }
    return text + QLatin1Char('\n');
}

} // namespace

TEST(PrintPreview, DiagramsThatNeedASecondPageShowOnItAsInThePdf)
{
    WindowFixture w;
    SongWindow* song = w.Open(ManyChordsSong(240));
    ASSERT_NE(song, nullptr);
    const QString pdf = w.T.Path(QStringLiteral("diagrams.pdf"));
    ASSERT_TRUE(song->PrintToPdf(pdf));
    const QStringList pdfPages = PdfPages(pdf);
    if (pdfPages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(pdfPages.size(), 2) << "the text fits one page, the diagrams need a second";
    // Matches lyric words such as "la37" and not chord names, which tells the text page from the
    // diagram page.
    static const QRegularExpression lyric(QStringLiteral("\\bla\\d+"));
    EXPECT_TRUE(pdfPages[0].contains(lyric));
    EXPECT_FALSE(pdfPages[1].contains(lyric)) << "only diagrams on the second page";

    PrintPreviewWindow* preview = OpenPreview(song);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageCount(), 2);
    EXPECT_EQ(preview->PageLabel()->text(), QStringLiteral("Page 1 of 2"));
    EXPECT_FALSE(preview->LastPageShown());
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->Page(), 2);
    EXPECT_TRUE(preview->LastPageShown());
    EXPECT_EQ(preview->PageLabel()->text(), QStringLiteral("Page 2 of 2"));
    const QStringList second = preview->PageTexts(2);
    EXPECT_FALSE(second.join(QLatin1Char('\n')).contains(lyric));
    EXPECT_EQ(FooterNumber(second), 2);
    // The diagram names of the PDF's second page, as the preview draws them.
    QStringList names;
    // Keeps only the preview's texts that also appear on the PDF's second page, which are the
    // diagram names that both draw.
    for (const QString& text : second)
        if (!text.trimmed().isEmpty() && pdfPages[1].contains(text.trimmed()))
            names << text.trimmed();
    EXPECT_GT(names.size(), 10);
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->Page(), 2) << "Pg Down is inert on the diagram page";
    preview->close();
}

TEST(PrintPreview, AFileOfSeveralSongsPagesAsItPrints)
{
    QString text = QStringLiteral("{t:First Song}\n{st:Ann}\n");
    for (int i = 1; i <= 80; ++i)
        text += i % 5 == 0 ? QStringLiteral("[C]first song line %1 [G]la\n").arg(i)
                           : QStringLiteral("first song line %1\n").arg(i);
    // {ns} and {new_song} each start a new song; the test expects both forms to be recognised,
    // giving three songs.
    text += QStringLiteral("{ns}\n{t:Second Song}\n");
    for (int i = 1; i <= 9; ++i)
        text += QStringLiteral("[Am]second song line %1 [F]la\n").arg(i);
    text += QStringLiteral("{new_song}\n{t:Third Song}\n{st:Bob}\n");
    for (int i = 1; i <= 60; ++i)
        text += QStringLiteral("[D]third song line %1 [E7]la\n").arg(i);

    WindowFixture w;
    SongWindow* song = w.Open(text, QStringLiteral("three.cho"));
    ASSERT_NE(song, nullptr);
    const QString pdf = w.T.Path(QStringLiteral("three.pdf"));
    ASSERT_TRUE(song->PrintToPdf(pdf));
    const QStringList pdfPages = PdfPages(pdf);
    if (pdfPages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_GE(pdfPages.size(), 4);

    PrintPreviewWindow* preview = OpenPreview(song);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->SongCount(), 3);
    ASSERT_EQ(preview->PageCount(), pdfPages.size());
    QStringList titles;
    for (int k = 1; k <= pdfPages.size(); ++k) {
        SCOPED_TRACE(k);
        const QStringList shown = preview->PageTexts(k);
        const auto previewLines = SongLines(shown.join(QLatin1Char('\n')));
        const auto pdfLines = SongLines(pdfPages[k - 1]);
        ASSERT_FALSE(pdfLines.isEmpty());
        EXPECT_EQ(previewLines.value(0), pdfLines.value(0)) << "the page's first line";
        EXPECT_EQ(previewLines, pdfLines);
        // The page numbers run on across songs instead of restarting at 1 for each one.
        EXPECT_EQ(FooterNumber(shown), k) << "the footers count through the file, as printed";
        // Each song's chords over its lines and in its diagrams, no other song's.
        for (const char* chord : {"C", "G", "Am", "F", "D", "E7"}) {
            // The chord must not be preceded by a word character or '#', and must not be followed
            // by a word character, '#' or '/'. This keeps "C" from matching inside "C#" or "C/G",
            // and "D" from matching inside "Dm".
            const QRegularExpression word(QStringLiteral("(?<![\\w#])%1(?![\\w#/])").arg(QString::fromLatin1(chord)));
            EXPECT_EQ(shown.join(QLatin1Char(' ')).count(word), pdfPages[k - 1].count(word)) << chord;
        }
        for (const char* title : {"First Song", "Second Song", "Third Song"})
            if (shown.contains(QString::fromLatin1(title)))
                titles << QString::fromLatin1(title);
    }
    EXPECT_EQ(titles, (QStringList{"First Song", "Second Song", "Third Song"})) << "each song its own title";

    // Paged through with the keys, the caption follows.
    QTest::keyClick(preview, Qt::Key_PageDown);
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->PageLabel()->text(), QStringLiteral("Page 3 of %1").arg(pdfPages.size()));
    for (int k = 3; k <= pdfPages.size(); ++k)
        QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->Page(), pdfPages.size());
    EXPECT_TRUE(preview->LastPageShown());
    preview->close();
}

TEST(PrintPreview, DisplayAndPlayChordsShowsTheSongsChordsInAGridBesideEitherPreview)
{
    // The song's own C (G in the bass) is the one shown and played.
    const QString text = QStringLiteral("{t:Grid}\n{define: C base-fret 1 frets 3 3 2 0 1 0}\n"
                                        "[C]one [Am]two [G7]three [C]again\n{ns}\n{t:Next}\n[Dm]four [C]five\n");
    enum class Window { Print, Song };
    for (Window which : {Window::Print, Window::Song}) {
        SCOPED_TRACE(which == Window::Print ? "print preview" : "song preview");
        WindowFixture w;
        SongWindow* song = w.Open(text);
        ASSERT_NE(song, nullptr);
        QWidget* preview = nullptr;
        // Hides which window type owns the grid, so the checks below serve both previews.
        std::function<ChordGridWindow*()> grid;
        if (which == Window::Print) {
            PrintPreviewWindow* print = OpenPreview(song);
            preview = print;
            grid = [print] { return print->ChordGrid(); };
        } else {
            w.Main->Button(QStringLiteral("bView"))->trigger();
            auto* view = song->findChild<SongPreviewWindow*>();
            preview = view;
            grid = [view] { return view->ChordGrid(); };
        }
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
        auto* button = preview->findChild<QPushButton*>(QStringLiteral("bModes"));
        ASSERT_NE(button, nullptr);
        // The '&' marks a keyboard shortcut letter and is removed before the text is compared.
        EXPECT_EQ(button->text().remove(QLatin1Char('&')), QStringLiteral("Display and Play Chords"));
        EXPECT_EQ(grid(), nullptr);
        button->click();
        ChordGridWindow* shown = grid();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        EXPECT_FALSE(shown->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the preview stays usable";
        QStringList names;
        for (const ChordSymbol& chord : shown->Chords())
            names << ChordToText(chord, QStringLiteral("C"));
        // C appears twice in the first song and once in the second but is listed once, in the
        // order of first use across both songs.
        EXPECT_EQ(names, (QStringList{"C", "Am", "G7", "Dm"})) << "each chord once, in the order sung";
        // Once painted, the diagrams and what they play are decided.
        (void)QTest::qWaitFor([&] { return shown->Decisions().size() == 4; }, 2000);
        ASSERT_EQ(shown->Decisions().size(), 4);
        const QList<qint16> notes = shown->Decisions()[0].Notes;
        qint16 lowest = SHRT_MAX;
        // Negative entries are skipped when looking for the lowest note.
        for (qint16 n : notes)
            if (n >= 0)
                lowest = std::min(lowest, n);
        EXPECT_EQ(lowest, 7) << "the song's own C, with G in the bass";
        button->click();
        EXPECT_EQ(grid(), shown) << "the open grid comes back, no second one";

        // The QPointer turns null if the grid is deleted, so the check below accepts either a
        // deleted grid or a hidden one.
        QPointer<ChordGridWindow> watch = shown;
        preview->close();
        (void)QTest::qWaitFor([&] { return watch.isNull() || !watch->isVisible(); }, 2000);
        EXPECT_TRUE(watch.isNull() || !watch->isVisible()) << "the grid closes with its preview";
    }
}

TEST(PrintPreview, TheChorusLabelOptionPrintsAndPreviewsTheLabelOnly)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Again}\n{soc}\nsing [C]along\n{eoc}\na [G]verse\n{chorus}\n"));
    ASSERT_NE(song, nullptr);
    // Returns how often "along" appears on the preview's first page and in the PDF, with -1 for a
    // preview that did not open or a PDF whose text could not be read.
    auto countSung = [&] {
        PrintPreviewWindow* preview = OpenPreview(song);
        const int shown =
            preview ? int(preview->PageTexts(1).join(QLatin1Char('\n')).count(QStringLiteral("along"))) : -1;
        if (preview)
            preview->close();
        // Flushes pending deletions, so the closed preview no longer sits among the song window's
        // children when OpenPreview next looks one up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the next preview is a new one
        const QString pdf = w.T.Path(QStringLiteral("again.pdf"));
        const QStringList pages = song->PrintToPdf(pdf) ? PdfPages(pdf) : QStringList();
        return QPair<int, int>(shown, pages.isEmpty() ? -1 : int(pages.join(QString()).count(QStringLiteral("along"))));
    };
    const QPair<int, int> before = countSung();
    if (before.second < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    // Once inside the chorus block and once more where {chorus} repeats it.
    EXPECT_EQ(before, (QPair<int, int>(2, 2))) << "{chorus} sings the chorus again";

    bool ran = false;
    // The handler runs on the modal dialog the next command opens; ran shows that it did run.
    WhenModal<OptionsDialog>(
        [](OptionsDialog* d) {
            EXPECT_FALSE(d->ChorusLabel()->isChecked());
            EXPECT_EQ(d->ChorusLabel()->parentWidget()->property("title").toString(), QStringLiteral("Output Options"));
            d->ChorusLabel()->setChecked(true);
            d->Button(QStringLiteral("cmdOK"))->click();
        },
        &ran);
    song->Action(QStringLiteral("mnuTOptions"))->trigger();
    ASSERT_TRUE(ran);
    // The option is stored in the Public settings group, so it applies to later previews and PDFs.
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Public"), QStringLiteral("ChorusLabelOnly"), QString()),
              QStringLiteral("true"));
    EXPECT_EQ(countSung(), (QPair<int, int>(1, 1))) << "only the label stands for the repeated chorus";

    // The dialog shows the stored choice again.
    ran = false;
    WhenModal<OptionsDialog>(
        [](OptionsDialog* d) {
            EXPECT_TRUE(d->ChorusLabel()->isChecked());
            // Rejecting leaves the stored choice as it was.
            d->reject();
        },
        &ran);
    song->Action(QStringLiteral("mnuTOptions"))->trigger();
    EXPECT_TRUE(ran);
}

TEST(PrintPreview, ExportOntoTheSongsOwnFileIsRefused)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Mine}\r\n[C]Hello\r\n"), QStringLiteral("mine.cho"));
    ASSERT_NE(song, nullptr);
    const QString path = w.T.Path(QStringLiteral("mine.cho"));
    // The file is compared byte for byte, including its CRLF line ends, to show that the refused
    // export wrote nothing.
    const QByteArray before = ReadBytes(path);
    EXPECT_FALSE(song->PrintToPdf(path));
    EXPECT_EQ(ReadBytes(path), before);
    ASSERT_EQ(w.T.Msg.Texts().size(), 1);
    EXPECT_EQ(w.T.Msg.Texts()[0], path + QStringLiteral(" is also an input; choose another output file."));
}
