#pragma once

#include "album/Album.h"
#include "print/StageSheet.h"
#include "song/Song.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <memory>
#include <optional>

class Program;
class QPainter;

// One song of the evening: one loaded already (a song window's), or an album's entry read
// when its turn comes.
struct StageSong {
    QString Title;
    std::optional<Song> Loaded;
    AlbumEntry Entry;
};

// Playing from the screen: the song full screen, laid out as it prints in one column (or two
// pages side by side), turned a screenful at a time by the keys a foot pedal sends, scrolled at
// the song's pace, and stepped through the set list. Transposing here is for this performance
// only: the song and its file are never touched.
class StageWindow : public QWidget {
public:
    // Shows the songs full screen from song `first`; the window that opened it comes back
    // when it closes.
    static StageWindow* Open(Program& program, QList<StageSong> songs, int first, QWidget* returnTo);
    StageWindow(Program& program, QList<StageSong> songs, int first, QWidget* returnTo);
    ~StageWindow() override;

    // What the tests look at.
    double Top() const { return top_; }
    double View() const;
    // The window's top at the song's end.
    double LastTop() const;
    const StageSheet* Sheet() const { return sheet_.get(); }
    int Current() const { return current_; }
    int Songs() const { return int(songs_.size()); }
    const Song& Performed() const { return performed_; }
    bool Scrolling() const { return scrolling_; }
    bool CountingIn() const { return countIn_ > 0; }
    int Transposed() const { return transpose_; }
    int Capo() const { return capo_; }
    double Zoom() const { return zoom_; }
    bool Dark() const { return dark_; }
    bool TwoPages() const { return twoPages_; }
    bool KeysShown() const { return keysShown_; }
    bool DiagramsShown() const { return diagrams_; }
    int SpeedPercent() const { return speedPercent_; }
    QStringList CornerLines() const;
    // Ends a page turn's movement at once.
    void FinishMove();
    // One beat of the count-in or the metronome, as the beat timer gives it.
    void Beat();
    // Moves the auto-scroll on by this many milliseconds, as its timer does.
    void ScrollBy(qint64 ms);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadSong(int index);
    void LayOut();
    void MoveTo(double top);
    void PageForward();
    void PageBack();
    void StartOrPauseScrolling();
    void PauseScrolling();
    void Click(bool accent);
    void SetTranspose(int transpose, int capo);
    void SaveSetting(const QString& key, const QString& value);
    double RightPaneTop() const;
    double RightPaneTopAt(double top) const;
    double PixelsPerTwip() const { return zoom_ / 15.0; }
    void PaintPane(QPainter& painter, int x, int width, double top);

    Program& program_;
    QList<StageSong> songs_;
    int current_ = 0;
    QPointer<QWidget> returnTo_;
    Song original_, performed_;
    std::unique_ptr<StageSheet> sheet_;
    int transpose_ = 0, capo_ = 0;
    double zoom_ = 2;
    bool keysShown_ = false;
    bool dark_ = false, diagrams_ = true, twoPages_ = false, countInOn_ = false, metronomeOn_ = false;
    double top_ = 0, target_ = 0;
    QVariantAnimation move_;
    bool scrolling_ = false;
    int speedPercent_ = 100;
    QTimer scrollTimer_, beatTimer_;
    QElapsedTimer scrollClock_;
    double scrollCarry_ = 0;
    int countIn_ = 0, beat_ = 0;
    int panelPixels_ = 0;
    QImage panel_; // the diagrams, drawn once for a layout
};
