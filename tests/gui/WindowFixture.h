#pragma once

#include "QtPrinters.h"
#include "TestProgram.h"
#include "gui/song/SongWindow.h"
#include "gui/song/LineBox.h"
#include "platform/CommonDialog.h"
#include "gui/main/MainWindow.h"

#include <QApplication>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

// Runs the steps on the modal window of type W as soon as it shows; *ran tells whether it did.
template <class W>
void WhenModal(std::function<void(W*)> steps, bool* ran)
{
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [steps, ran, poll](int triesLeft) {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            *ran = true;
            steps(w);
            return;
        }
        if (triesLeft > 0)
            QTimer::singleShot(10, [poll, triesLeft] { (*poll)(triesLeft - 1); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(300); });
}

// Triggers the action and runs the steps on the modal window of type W it opens, which is
// closed after them if they left it open.
template <class W, class Steps>
void WithModal(QAction* action, Steps steps, const char* what)
{
    bool seen = false;
    WhenModal<W>(
        [&steps](W* w) {
            steps(*w);
            if (w->isVisible())
                w->reject();
        },
        &seen);
    action->trigger();
    EXPECT_TRUE(seen) << what << " was not shown";
}

// File dialogs that answer from a script; an unscripted dialog is cancelled.
class ScriptedDialog : public CommonDialog {
public:
    QStringList Answers;
    QStringList Proposed; // the names the save dialogs proposed
    QStringList Folders;  // and where they started
    int Opens = 0;
    QStringList OpenFolders; // where the open dialogs started
    QStringList OpenFilters;

    QString ShowOpen(const QString&, const QString& folder, const QString& filter) override
    {
        ++Opens;
        OpenFolders << folder;
        OpenFilters << filter;
        return Answers.isEmpty() ? QString() : Answers.takeFirst();
    }
    // One answer holds the files chosen together, one per line.
    QStringList ShowOpenMany(const QString&, const QString&, const QString&) override
    {
        ++Opens;
        return Answers.isEmpty() ? QStringList() : Answers.takeFirst().split(QLatin1Char('\n'));
    }
    QString ShowSave(const QString&, const QString& proposed, const QString& folder, const QString&,
                     const QString&) override
    {
        Proposed << proposed;
        Folders << folder;
        return Answers.isEmpty() ? QString() : Answers.takeFirst();
    }
};

// A main window on a test program, shown and active, with scripted file dialogs.
struct WindowFixture {
    TestProgram T;
    std::unique_ptr<MainWindow> Main;
    ScriptedDialog* Dialog = nullptr;

    explicit WindowFixture(QSize size = QSize(1000, 800))
    {
        Main = std::make_unique<MainWindow>(*T.P);
        auto dialog = std::make_unique<ScriptedDialog>();
        Dialog = dialog.get();
        Main->SetFileDialogs(std::move(dialog));
        Main->DisableSystemPrinters(); // tests never print on paper
        Main->resize(size);
        Main->show();
        Main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }

    ~WindowFixture()
    {
        // Nothing asks questions while the test program goes away.
        for (SongWindow* song : Main->SongWindows())
            song->Model().Modified = false;
    }

    QString Write(const QString& name, const QString& text)
    {
        WriteBytes(T.Path(name), text.toUtf8());
        return T.Path(name);
    }

    // Opens a song with the given text, maximized in the frame, and lets it settle. A text
    // without a title would make the window offer the notepad's conversion; only the tests
    // of that question want it.
    SongWindow* Open(const QString& text, const QString& name = QStringLiteral("song.mlv"),
                     bool offerConversion = false)
    {
        SongWindow* song = Main->OpenSongFile(Write(name, text));
        if (song && !offerConversion)
            song->Model().LooksLikeSong = true;
        if (song) {
            Main->SubWindowOf(song)->showMaximized();
            Settle();
        }
        return song;
    }

    // Lets the posted events run and every song window's pending repaint happen.
    static void Settle()
    {
        QCoreApplication::processEvents();
        (void)QTest::qWaitFor(
            [] {
                for (QWidget* widget : QApplication::allWidgets())
                    if (auto* song = dynamic_cast<SongWindow*>(widget); song && song->Timer()->isActive())
                        return false;
                return true;
            },
            2000);
        QCoreApplication::processEvents();
    }
};

// Records the addresses the program hands to the browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl& url) { Urls << url; }
};

// Twips on the page of a song window, as the tests reckon them.
inline int Px(const SongWindow* song, double twips)
{
    return song->ToPixels(twips);
}
