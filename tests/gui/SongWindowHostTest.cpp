// A song window reaches its host only through SongWindowHost: a stand-in host is enough.
#include "TestProgram.h"
#include "gui/song/SongWindow.h"
#include "gui/song/SongWindowHost.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

class FakeHost : public SongWindowHost {
public:
    QAction Cascade{QStringLiteral("&Cascade")};
    QStringList SaveAnswers;
    QStringList Proposed;
    QStringList Noted;
    QList<SongWindow*> Closed;
    int ToolbarShown = 0;
    int ButtonsShown = 0;

    QList<QAction*> SongMenuEntries(const QString& menuName) const override
    {
        if (menuName == QLatin1String("mnuWindow"))
            return {const_cast<QAction*>(&Cascade), nullptr};
        return {};
    }
    void ButtonsShow() override { ++ButtonsShown; }
    void ShowToolbar() override { ++ToolbarShown; }
    QString AskSaveFileName(const QString& proposed) override
    {
        Proposed << proposed;
        return SaveAnswers.isEmpty() ? QString() : SaveAnswers.takeFirst();
    }
    QString AskPdfFileName(const QString&) override { return QString(); }
    QString AskExportFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return QString();
    }
    void NoteRecentFile(const QString& path) override { Noted << path; }
    SystemPrinter* Printer() override { return nullptr; }
    QString MessageTitle() const override { return QStringLiteral("Host"); }
    void SongWindowClosed(SongWindow* song) override { Closed << song; }
};

QStringList Names(const QMenu* menu)
{
    QStringList names;
    for (const QAction* action : menu->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return names;
}

} // namespace

TEST(SongWindowHost, TheWindowShowsTheHostsEntriesAndCallsBackThroughIt)
{
    TestProgram t;
    FakeHost host;
    SongWindow song(*t.P, &host);
    // The host's entries, separators where it asks for them; the Edit and Insert menus are
    // the window's own.
    ASSERT_EQ(song.Menus().size(), 8);
    EXPECT_EQ(song.Menus()[5]->title(), QStringLiteral("&Tools"));
    EXPECT_EQ(Names(song.Menus()[6]), (QStringList{QStringLiteral("&Cascade"), QStringLiteral("-")}));
    EXPECT_TRUE(song.Menus()[0]->actions().isEmpty());
    EXPECT_EQ(song.Menus()[1]->title(), QStringLiteral("&Album"));
    EXPECT_TRUE(song.Menus()[1]->actions().isEmpty());
    EXPECT_FALSE(song.Menus()[2]->actions().isEmpty());
    EXPECT_FALSE(song.Menus()[3]->actions().isEmpty());
    // Loading shows the song buttons and the toolbar.
    song.LoadHandler();
    EXPECT_EQ(host.ButtonsShown, 1);
    EXPECT_EQ(host.ToolbarShown, 1);
    // Save As asks the host for the name and has it note the file.
    song.SetWindowNumber(1);
    const QString path = t.Path(QStringLiteral("saved.mlv"));
    host.SaveAnswers << path;
    song.FileSaveAs();
    EXPECT_EQ(host.Proposed, QStringList{QStringLiteral("Untitled.mlv")});
    EXPECT_EQ(host.Noted, QStringList{path});
    // The close question carries the host's title; the host hears of the close.
    song.Model().Modified = true;
    t.Msg.Clear();
    t.Msg.ScriptAnswer(Messages::Answer::No);
    EXPECT_TRUE(song.close());
    ASSERT_EQ(t.Msg.All().size(), 1);
    EXPECT_EQ(t.Msg.All().first().Title, QStringLiteral("Host"));
    EXPECT_EQ(host.Closed, QList<SongWindow*>{&song});
}
