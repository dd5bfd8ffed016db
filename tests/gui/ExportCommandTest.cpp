// The song window's File › Export commands and the album's web page: the file named in the
// save dialog holds what the share functions make of the song, and nothing is written where
// it must not be.
#include "MenuLetters.h"
#include "WindowFixture.h"

#include "app/ProgramPrint.h"
#include "gui/album/AlbumCommands.h"
#include "gui/album/AlbumWindow.h"
#include "share/ChordProExport.h"
#include "share/HtmlExport.h"
#include "share/TextExport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <functional>
#include <vector>

namespace {

// Also keeps what each save dialog was shown with.
class RecordingDialog : public ScriptedDialog {
public:
    // Titles, Filters and Suffixes each grow by one entry per save dialog shown, in call order, so
    // a test reads the latest one with last().
    QStringList Titles;
    QStringList Filters;
    QStringList Suffixes;

    // This records the arguments and then defers to ScriptedDialog, which supplies the answer the
    // test queued. The proposed name is read through Dialog rather than recorded here.
    QString ShowSave(const QString& title, const QString& proposed, const QString& folder, const QString& filter,
                     const QString& suffix) override
    {
        Titles << title;
        Filters << filter;
        Suffixes << suffix;
        // Recording happens before the call, so a cancelled dialog is still counted.
        return ScriptedDialog::ShowSave(title, proposed, folder, filter, suffix);
    }
};

struct ExportFixture : WindowFixture {
    RecordingDialog* Saves = nullptr;

    // The fixture's dialog is replaced. Saves keeps a raw pointer for the recorded lists, Dialog
    // points at the same object so queued answers reach it, and Main takes ownership through
    // SetFileDialogs.
    ExportFixture()
    {
        auto dialog = std::make_unique<RecordingDialog>();
        // The pointer is taken before std::move, which leaves dialog empty.
        Saves = dialog.get();
        Dialog = Saves;
        Main->SetFileDialogs(std::move(dialog));
    }

    // Lists the temporary folder's files, hidden ones included and sorted by name. Two calls
    // compare equal only if no file was added or removed; subfolders are left out.
    QStringList Files() const { return QDir(T.Folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

// Describes one export command: its action name, what its save dialog should show, and how the
// written file is judged.
struct Format {
    QString Action;
    QString Title;
    QString Filter;
    QString Extension;
    // Builds the exact expected output from the share function the command should use, given the
    // test's Program and the window's song model.
    std::function<QString(Program&, const Song&)> Expected;
    // Present holds substrings the written file must contain; Absent holds ones it must not.
    QStringList Present; // in the file written from kSong
    QStringList Absent;
};

// Rebuilt on each call, in the order the Export submenu lists its entries.
std::vector<Format> Formats()
{
    return {
        {QStringLiteral("mnuFExportHtml"),
         QStringLiteral("Export Web Page"),
         QStringLiteral("Web Pages (*.html *.htm)"),
         QStringLiteral("html"),
         [](Program& p, const Song& s) { return SongsToHtml(PrintContextFor(p), {s}); },
         {QStringLiteral("<h1>Rock &amp; Roll &lt;Blues&gt;</h1>"), QStringLiteral("<span class=\"c\">G</span>")},
         {QStringLiteral("<Blues>")}},
        {QStringLiteral("mnuFExportText"),
         QStringLiteral("Export Text"),
         QStringLiteral("Text Files (*.txt)"),
         QStringLiteral("txt"),
         [](Program& p, const Song& s) { return SongToText(PrintContextFor(p), s); },
         {QStringLiteral("Rock & Roll <Blues>\n"), QStringLiteral("Swing low, sweet chariot\n")},
         {QStringLiteral("[G]")}},
        {QStringLiteral("mnuFExportChordPro"),
         QStringLiteral("Export ChordPro"),
         QStringLiteral("ChordPro Files (*.cho *.chordpro *.chopro *.pro)"),
         QStringLiteral("cho"),
         [](Program&, const Song& s) { return SongToChordPro(s); },
         {QStringLiteral("{title: Rock & Roll <Blues>}\n"), QStringLiteral("Swing [D]low, sweet [G]chari[D]ot\n")},
         {}},
    };
}

// The ampersand and angle brackets test escaping: the web page must show them as &amp;, &lt; and
// &gt;, while text and ChordPro keep them as typed. The bracketed chords must vanish from text and
// stay in ChordPro.
const QString kSong = QStringLiteral("{t:Rock & Roll <Blues>}\n{st:Traditional}\nSwing [D]low, sweet [G]chari[D]ot\n");

} // namespace

TEST(ExportCommand, TheExportSubmenuFollowsExportPdfInTheSongsFileMenuOnly)
{
    ExportFixture w;
    // No frame-level menu may carry the Export submenu; it belongs to song windows.
    for (QMenu* menu : w.Main->MainMenus())
        for (QAction* action : menu->actions())
            EXPECT_NE(action->objectName(), QStringLiteral("mnuFExport"));
    SongWindow* song = w.Main->NewSongWindow();
    const QList<QAction*> file = song->FileMenu()->actions();
    // pdf stays -1 if there is no Export PDF entry, and the assertion below then stops before
    // file[pdf + 1] is read.
    qsizetype pdf = -1;
    for (qsizetype i = 0; i < file.size(); ++i)
        if (file[i]->objectName() == QLatin1String("mnuFExportPdf"))
            pdf = i;
    ASSERT_GE(pdf, 0);
    // If Export PDF is the last entry, nothing follows it and the index would run past the end.
    ASSERT_LT(pdf + 1, file.size());
    QAction* exportEntry = file[pdf + 1];
    EXPECT_EQ(exportEntry->objectName(), QStringLiteral("mnuFExport"));
    EXPECT_EQ(exportEntry->text(), QStringLiteral("&Export"));
    ASSERT_NE(exportEntry->menu(), nullptr);
    QStringList names;
    QStringList captions;
    for (QAction* entry : exportEntry->menu()->actions()) {
        names << entry->objectName();
        captions << entry->text();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("mnuFExportHtml"), QStringLiteral("mnuFExportText"),
                                  QStringLiteral("mnuFExportChordPro")}));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Web Page ..."), QStringLiteral("&Text ..."),
                                     QStringLiteral("&ChordPro ...")}));
    // An empty list means MenuLetterFaults reports neither a missing letter nor a clash in the
    // song's File menu.
    EXPECT_EQ(MenuLetterFaults(song->FileMenu(), QStringLiteral("File")), QStringList());
}

TEST(ExportCommand, EachFormatWritesWhatTheShareFunctionMakesOfTheSong)
{
    ExportFixture w;
    SongWindow* song = w.Open(kSong, QStringLiteral("rock.mlv"));
    ASSERT_NE(song, nullptr);
    for (const Format& f : Formats()) {
        SCOPED_TRACE(f.Action.toStdString());
        // Messages are cleared per format, so one left by an earlier format cannot decide this
        // one.
        w.T.Msg.Clear();
        const QString target = w.T.Path(QStringLiteral("out.") + f.Extension);
        // Queues the path the next save dialog returns.
        w.Dialog->Answers << target;
        song->Action(f.Action)->trigger();
        EXPECT_EQ(w.Saves->Titles.last(), f.Title);
        EXPECT_EQ(w.Saves->Filters.last(), f.Filter);
        EXPECT_EQ(w.Saves->Suffixes.last(), f.Extension);
        // The proposal is the song's base name with the format's extension, in the song's folder:
        // rock.mlv gives rock.html, rock.txt and rock.cho.
        EXPECT_EQ(w.Dialog->Proposed.last(), w.T.Path(QStringLiteral("rock.") + f.Extension));
        EXPECT_TRUE(w.T.Msg.Texts().isEmpty()) << w.T.Msg.Texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_TRUE(QFileInfo::exists(target));
        const QString written = QString::fromUtf8(ReadBytes(target));
        // Exact equality ties the command to the share function, while the Present and Absent
        // checks pin down what that output itself must hold. A wrong command or a wrong share
        // function each fails here.
        EXPECT_EQ(written, f.Expected(*w.T.P, song->Model()));
        for (const QString& present : f.Present)
            EXPECT_TRUE(written.contains(present)) << present.toStdString() << "\n" << written.toStdString();
        for (const QString& absent : f.Absent)
            EXPECT_FALSE(written.contains(absent)) << absent.toStdString() << "\n" << written.toStdString();
        // Writing a copy elsewhere leaves the song as it was.
        EXPECT_FALSE(song->Document().Modified());
        // The song's file on disk still holds the bytes it was opened with.
        EXPECT_EQ(ReadBytes(song->Document().Path()), kSong.toUtf8());
    }
}

TEST(ExportCommand, AnUntitledSongProposesUntitledAndACancelWritesNothing)
{
    ExportFixture w;
    SongWindow* song = w.Main->NewSongWindow();
    // A snapshot taken before any export, compared after each cancelled one.
    const QStringList before = w.Files();
    for (const Format& f : Formats()) {
        SCOPED_TRACE(f.Action.toStdString());
        w.T.Msg.Clear();
        // No answer is queued, so the scripted dialog cancels and nothing may be written.
        song->Action(f.Action)->trigger();
        // An untitled song has no folder, so the proposal is a bare file name.
        EXPECT_EQ(w.Dialog->Proposed.last(), QStringLiteral("Untitled.") + f.Extension);
        EXPECT_TRUE(w.T.Msg.Texts().isEmpty()) << w.T.Msg.Texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(w.Files(), before);
    }
}

TEST(ExportCommand, AChordProSongIsNeverOfferedAsItsOwnExport)
{
    ExportFixture w;
    SongWindow* song = w.Open(kSong, QStringLiteral("rock.cho"));
    ASSERT_NE(song, nullptr);
    song->Action(QStringLiteral("mnuFExportChordPro"))->trigger();
    // A ChordPro export of a .cho song would otherwise propose the song's own path, so " (export)"
    // goes before the extension. Other formats keep the plain name.
    EXPECT_EQ(w.Dialog->Proposed.last(), w.T.Path(QStringLiteral("rock (export).cho")));
    song->Action(QStringLiteral("mnuFExportHtml"))->trigger();
    EXPECT_EQ(w.Dialog->Proposed.last(), w.T.Path(QStringLiteral("rock.html")));
}

TEST(ExportCommand, TheSongsOwnFileAndAnUnwritableTargetAreRefused)
{
    ExportFixture w;
    SongWindow* song = w.Open(kSong, QStringLiteral("rock.mlv"));
    ASSERT_NE(song, nullptr);
    const QString own = song->Document().Path();
    const QString missing = w.T.Path(QStringLiteral("missing/folder/out.txt"));
    struct Refusal {
        const char* What;
        QString Target;
        // When Exact is true, the whole message must equal Start. Otherwise Start is a prefix and
        // the rest must be a reason, whose wording the test leaves open.
        QString Start; // of the one message
        bool Exact;
    };
    const Refusal refusals[] = {
        {"the song's own file", own, own + QStringLiteral(" is also an input; choose another output file."), true},
        {"a missing folder", missing, QStringLiteral("The file ") + missing + QStringLiteral(" cannot be written. "),
         false},
    };
    for (const Format& f : Formats()) {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(f.Action.toStdString() + " into " + r.What);
            w.T.Msg.Clear();
            w.Dialog->Answers << r.Target;
            song->Action(f.Action)->trigger();
            // Exactly one message is expected: the refusal, with no second error from a write
            // attempt.
            ASSERT_EQ(w.T.Msg.All().size(), 1);
            const RecordingMessages::Shown& shown = w.T.Msg.All().first();
            if (r.Exact) {
                EXPECT_EQ(shown.Text, r.Start);
            } else {
                EXPECT_TRUE(shown.Text.startsWith(r.Start)) << shown.Text.toStdString();
                EXPECT_GT(shown.Text.size(), r.Start.size()) << "no reason given";
            }
            EXPECT_EQ(shown.IconKind, Messages::Icon::Exclamation);
            // Neither refusal may touch the song's file or create the missing folder.
            EXPECT_EQ(ReadBytes(own), kSong.toUtf8());
            EXPECT_FALSE(QFileInfo::exists(missing));
            EXPECT_FALSE(song->Document().Modified());
        }
    }
}

TEST(ExportCommand, AnAlbumBecomesOnePageWithItsContentsLeavingOutUnreadableSongs)
{
    ExportFixture w;
    w.Write(QStringLiteral("one.mlv"), QStringLiteral("{t:Black & White}\r\n[Am]la la\r\n"));
    w.Write(QStringLiteral("two.mlv"), QStringLiteral("{t:Blue Moon}\r\n[C]la la\r\n"));
    // The album lists gone.mlv, which is never written, so one of its three entries cannot be
    // read.
    const QString album = w.Write(QStringLiteral("Campfire.abm"), QStringLiteral("one.mlv\r\ngone.mlv\r\ntwo.mlv\r\n"));
    const QString page = w.T.Path(QStringLiteral("campfire.html"));
    bool shown = false;
    // The checks run in the show callback, while the album window exists. OpenAlbum is expected to
    // call it, and shown proves that it ran.
    w.Main->Albums().SetShow([&](AlbumWindow& a) {
        shown = true;
        a.show();
        const QMenu* menu = a.findChild<QMenu*>(QStringLiteral("mnuAlbum"));
        // A failed ASSERT here returns from the lambda only, so the window stays open and the page
        // checks after OpenAlbum fail as well.
        ASSERT_NE(menu, nullptr);
        // Only clashes count: "Export Songbook PDF ..." has no letter of its own.
        QStringList clashes;
        for (const QString& fault : MenuLetterFaults(menu, QStringLiteral("Album")))
            if (!fault.endsWith(QStringLiteral(": no letter")))
                clashes << fault;
        EXPECT_EQ(clashes, QStringList());

        // One of the album's songs as the target is refused.
        const QString one = w.T.Path(QStringLiteral("one.mlv"));
        w.T.Msg.Clear();
        // one.mlv is an input of the album, so it is refused just as a song's own file is.
        w.Dialog->Answers << one;
        a.Action(QStringLiteral("mnuAExportHtml"))->trigger();
        EXPECT_EQ(w.T.Msg.Texts(), QStringList{one + QStringLiteral(" is also an input; choose another output file.")});
        EXPECT_TRUE(ReadBytes(one).startsWith("{t:Black & White}"));

        w.T.Msg.Clear();
        w.Dialog->Answers << page;
        a.Action(QStringLiteral("mnuAExportHtml"))->trigger();
        EXPECT_EQ(w.Saves->Titles.last(), QStringLiteral("Export Web Page"));
        EXPECT_EQ(w.Saves->Filters.last(), QStringLiteral("Web Pages (*.html *.htm)"));
        // The proposal is the album file's base name with no folder.
        EXPECT_EQ(w.Dialog->Proposed.last(), QStringLiteral("Campfire.html"));
        // The page is still written; the unreadable song is reported by name and left out.
        EXPECT_EQ(w.T.Msg.Texts(), QStringList{QStringLiteral("gone.mlv file not found")});
        // The album is marked unchanged so that close is not held up by unsaved changes.
        w.Main->Albums().Current().Modified = false;
        a.close();
    });
    w.Main->Albums().OpenAlbum(album);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QFileInfo::exists(page));
    const QString html = QString::fromUtf8(ReadBytes(page));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Campfire</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<nav class=\"contents\">")));
    // Anchors number only the readable songs, in album order: two.mlv is third in the list but
    // gets song-2 because gone.mlv is skipped.
    for (const char* entry : {"<a href=\"#song-1\">Black &amp; White</a>", "<a href=\"#song-2\">Blue Moon</a>",
                              "<h1>Black &amp; White</h1>", "<h1>Blue Moon</h1>"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(entry))) << entry;
    // There is one article per readable song and none for gone.mlv.
    EXPECT_EQ(html.count(QStringLiteral("<article class=\"song\"")), 2);
}
