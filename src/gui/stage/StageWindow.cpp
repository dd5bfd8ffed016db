/*
 * Shows a set of songs full screen for performance. Each song is read, or replaced by a single
 * comment line if it cannot be read. It is then transposed into performed_, laid out as a
 * StageSheet to the window's width, and painted as one or two text panes beside an optional panel
 * of chord diagrams. The position top_, in twips, moves toward target_ by animated page turns, or
 * by auto-scroll on a timer that may follow a count-in and metronome clicks. Keys drive every
 * action, and the display choices are saved in the "Stage" settings section. LayOut must run again
 * after any change of size, zoom, transposition or display switch, because sheet_ and panel_
 * depend on all of these.
 */
#include "gui/stage/StageWindow.h"

#include "app/AlbumPrint.h"
#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "editing/Transpose.h"
#include "midi/MidiPlayer.h"
#include "platform/Messages.h"
#include "platform/PainterSurface.h"
#include "platform/SettingsStore.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

const QString kSection = QStringLiteral("Stage");
constexpr int kMoveMs = 150; // a page turn's movement, well under the eye's 200 ms
constexpr int kTickMs = 16;  // auto-scroll at the display's rate
constexpr int kDefaultTempo = 100;

// Dim stages: dark text turns light, light backgrounds dark; colours keep their hue, made light
// enough to read on black.
quint32 DarkColour(quint32 rgb)
{
    // rgb holds red in the low byte and blue in bits 16 to 23. The result is packed the same way.
    const QColor c(int(rgb & 0xff), int((rgb >> 8) & 0xff), int((rgb >> 16) & 0xff));
    float h, s, l;
    c.getHslF(&h, &s, &l);
    const QColor out =
        s < 0.1f ? QColor::fromHslF(h < 0 ? 0 : h, s, 1.0f - l) : QColor::fromHslF(h, s, std::max(l, 0.7f));
    return quint32(out.red() | out.green() << 8 | out.blue() << 16);
}

} // namespace

StageWindow* StageWindow::Open(Program& program, QList<StageSong> songs, int first, QWidget* returnTo)
{
    // The window deletes itself when closed. The returned pointer is valid only until then.
    auto* stage = new StageWindow(program, std::move(songs), first, returnTo);
    stage->setAttribute(Qt::WA_DeleteOnClose);
    stage->showFullScreen();
    stage->activateWindow();
    stage->setFocus();
    return stage;
}

StageWindow::StageWindow(Program& program, QList<StageSong> songs, int first, QWidget* returnTo)
    // A window of its own, yet a child of the one that opened it: a modal album window lets
    // its children have the keys.
    : QWidget(returnTo, Qt::Window), program_(program), songs_(std::move(songs)), returnTo_(returnTo)
{
    setObjectName(QStringLiteral("StageWindow"));
    setWindowTitle(QStringLiteral("Stage"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SettingsStore& s = program_.Settings();
    // A stored zoom outside 0.5 to 6 is pulled back into that range.
    zoom_ = std::clamp(s.Get(kSection, QStringLiteral("Zoom"), QStringLiteral("2")).toDouble(), 0.5, 6.0);
    dark_ = s.Get(kSection, QStringLiteral("Dark"), QStringLiteral("0")) == QLatin1String("1");
    diagrams_ = s.Get(kSection, QStringLiteral("Diagrams"), QStringLiteral("1")) == QLatin1String("1");
    // Until the user picks, a wide screen shows two pages side by side.
    const QSize screen = returnTo && returnTo->screen() ? returnTo->screen()->size() : QSize(1024, 768);
    // Example: 1920×1080 is wide (1920 ≥ 1620), so two pages are the default; 1024×768 is not.
    const bool wide = screen.width() >= 1.5 * screen.height();
    twoPages_ = s.Get(kSection, QStringLiteral("TwoPages"), wide ? QStringLiteral("1") : QStringLiteral("0")) ==
                QLatin1String("1");
    countInOn_ = s.Get(kSection, QStringLiteral("CountIn"), QStringLiteral("0")) == QLatin1String("1");
    metronomeOn_ = s.Get(kSection, QStringLiteral("Metronome"), QStringLiteral("0")) == QLatin1String("1");
    // The keys are shown on the first visit, until one is pressed.
    keysShown_ = !s.Has(kSection, QStringLiteral("Zoom"));

    move_.setDuration(kMoveMs);
    move_.setEasingCurve(QEasingCurve::OutCubic);
    // The page-turn animation drives top_ and repaints on each step.
    connect(&move_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        top_ = v.toDouble();
        update();
    });
    scrollTimer_.setTimerType(Qt::PreciseTimer);
    scrollTimer_.setInterval(kTickMs);
    // restart returns the milliseconds since the last tick, so scrolling follows real time even
    // when ticks arrive late.
    connect(&scrollTimer_, &QTimer::timeout, this, [this] { ScrollBy(scrollClock_.restart()); });
    beatTimer_.setTimerType(Qt::PreciseTimer);
    connect(&beatTimer_, &QTimer::timeout, this, [this] { Beat(); });

    resize(screen);
    // The start index is clamped into the set, and an empty set gives 0.
    LoadSong(std::clamp(first, 0, std::max(0, int(songs_.size()) - 1)));
}

StageWindow::~StageWindow() = default;

// The window's height in twips at the current zoom.
double StageWindow::View() const
{
    return height() / PixelsPerTwip();
}

// The largest top_ allowed. With two pages, it is the largest top at which the right pane still
// reaches the sheet's end. That top is found by moving up by the shortfall until it is under half
// a twip, at most 8 times, or until it reaches 0.
double StageWindow::LastTop() const
{
    if (!sheet_)
        return 0;
    if (!twoPages_)
        return LastScreenTop(View(), sheet_->Height());
    // Two pages side by side end together at the song's end; the right one starts with the
    // first line the left did not show whole, so it may start higher than a screenful down.
    double last = LastScreenTop(2 * View(), sheet_->Height());
    for (int k = 0; k < 8 && last > 0; ++k) {
        const double shortBy = sheet_->Height() - (RightPaneTopAt(last) + View());
        if (shortBy <= 0.5)
            break;
        last = std::max(0.0, last - shortBy);
    }
    return last;
}

// Stops any scrolling and shows songs_[index] from its top, with transpose and capo reset to 0. A
// song already loaded is copied from Loaded, and any other song is read from its album entry.
// index must be valid unless the set is empty.
void StageWindow::LoadSong(int index)
{
    PauseScrolling();
    current_ = index;
    if (songs_.isEmpty()) {
        original_ = Song();
    } else if (StageSong& s = songs_[index]; s.Loaded) {
        original_ = *s.Loaded;
    } else {
        Song song;
        // A song that cannot be read says so on the stage; the set goes on.
        if (!LoadAlbumSong(program_, s.Entry, song)) {
            song = Song();
            song.SongTitle = s.Title;
            SongLine line;
            line.LineType = LtComment;
            line.Text = QStringLiteral("This song cannot be read: ") + s.Entry.Path;
            song.Lines = {line};
        }
        original_ = song;
    }
    transpose_ = capo_ = 0;
    performed_ = original_;
    top_ = target_ = 0;
    LayOut();
}

// Both values are clamped: transpose to ±11 and capo to 0 to 11. The chords move by transpose
// minus capo. Example: +2 with capo 3 moves them down 1. The reading position is kept as a
// fraction: top 1500 of 3000 becomes 2000 of a new 4000. FinishMove makes that jump at once.
void StageWindow::SetTranspose(int transpose, int capo)
{
    FinishMove();
    transpose_ = std::clamp(transpose, -11, 11);
    capo_ = std::clamp(capo, 0, 11);
    performed_ = original_;
    // The chords as played: moved by the transposition, less the capo, whose shapes are shown.
    RecordingMessages quiet;
    if (const int shift = transpose_ - capo_; shift != 0)
        ChordOps::Transpose(performed_, qint16(shift), quiet);
    const double fraction = LastTop() > 0 ? top_ / LastTop() : 0;
    LayOut();
    MoveTo(fraction * LastTop());
    FinishMove();
}

void StageWindow::LayOut()
{
    if (width() <= 0 || height() <= 0)
        return;
    // A turn under way would go on in the old layout's measure.
    FinishMove();
    const PrintContext context = PrintContextFor(program_).ForSong(performed_);
    const double ppt = PixelsPerTwip();
    // One column of diagrams beside the text, two on a wide screen.
    const DiagramSizes cell = DiagramSizesFor(performed_.ChordSize, context.Options.Piano());
    // One column of diagrams, or two on a window at least 1600 px wide, each 1.2 cells wide, plus
    // 300 twips of margin on either side.
    const double panelTwips = (width() >= 1600 ? 2 : 1) * 1.2 * cell.CellWidth + 2 * 300;
    panelPixels_ = diagrams_ ? int(panelTwips * ppt) : 0;
    auto build = [&] {
        const int textPixels = std::max(100, (width() - panelPixels_) / (twoPages_ ? 2 : 1));
        sheet_ = std::make_unique<StageSheet>(context, performed_, textPixels / ppt, panelPixels_ / ppt);
    };
    build();
    // When the song has no diagrams, the sheet is built again without the panel, so the text gets
    // the full width.
    if (panelPixels_ > 0 && sheet_->Diagrams() == 0) {
        panelPixels_ = 0;
        build();
    }
    panel_ = QImage();
    if (panelPixels_ > 0) {
        // Drawn whole once; shrunk to the window's height when there are many.
        const int panelHeight = std::min(8 * height(), int(sheet_->PanelHeight() * ppt) + 1);
        panel_ = QImage(panelPixels_, std::max(1, panelHeight), QImage::Format_RGB32);
        // 3779.5275 dots per metre is 96 dots per inch, scaled by zoom_ to match the dpi PaintPane
        // gives its surface.
        const int dpm = int(std::lround(3779.5275 * zoom_));
        panel_.setDotsPerMeterX(dpm);
        panel_.setDotsPerMeterY(dpm);
        panel_.fill(dark_ ? Qt::black : Qt::white);
        PainterSurface surface(&panel_);
        sheet_->DrawPanel(surface, dark_ ? DisplayListSurface::ColourMap(DarkColour) : DisplayListSurface::ColourMap());
    }
    // The old position is clamped into the new layout's range.
    top_ = target_ = std::min(top_, LastTop());
    update();
}

// Maps the pane's strip of the window to its own coordinates and clips to it. The surface's 96 ×
// zoom_ dpi makes zoom scale the drawing.
void StageWindow::PaintPane(QPainter& painter, int x, int width, double top)
{
    // Drawn straight on the window: the text was shaped when it was laid out.
    painter.save();
    painter.setClipRect(x, 0, width, height());
    painter.setViewport(x, 0, width, height());
    painter.setWindow(0, 0, width, height());
    const double dpi = 96 * zoom_;
    PainterSurface surface(&painter, QSize(width, height()), dpi, dpi);
    sheet_->DrawColumn(surface, top, View(),
                       dark_ ? DisplayListSurface::ColourMap(DarkColour) : DisplayListSurface::ColourMap());
    painter.restore();
}

double StageWindow::RightPaneTop() const
{
    return RightPaneTopAt(top_);
}

// Returns the top of the first line whose bottom lies more than half a twip past the left pane's
// end. With no such line, it returns that end.
double StageWindow::RightPaneTopAt(double top) const
{
    // The right page starts with the first line the left one did not show whole.
    const double end = top + View();
    for (const StageSheet::Line& l : sheet_->Lines())
        if (l.Bottom > end + 0.5)
            return l.Top;
    return end;
}

void StageWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), dark_ ? Qt::black : Qt::white);
    if (!sheet_)
        return;
    // Uses the same pane width that LayOut gave the sheet.
    const int pane = std::max(100, (width() - panelPixels_) / (twoPages_ ? 2 : 1));
    PaintPane(p, 0, pane, top_);
    if (twoPages_) {
        PaintPane(p, pane, pane, RightPaneTop());
        p.setPen(dark_ ? QColor(70, 70, 70) : QColor(200, 200, 200));
        p.drawLine(pane, 0, pane, height());
    }
    if (!panel_.isNull()) {
        // The panel is drawn at full size when it fits. Otherwise it is scaled to the window's
        // height, and its width shrinks in the same proportion.
        if (panel_.height() <= height()) {
            p.drawImage(width() - panelPixels_, 0, panel_);
        } else {
            const double shrink = double(height()) / panel_.height();
            const QRectF target(width() - panelPixels_, 0, panelPixels_ * shrink, height());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, panel_);
        }
    }

    // Where the song stands: a thin line along the foot.
    const double last = LastTop();
    // With nothing to scroll, the bar is full.
    const double done = last > 0 ? std::clamp(top_ / last, 0.0, 1.0) : 1.0;
    p.fillRect(QRectF(0, height() - 4, width() * done, 4), dark_ ? QColor(255, 138, 128) : QColor(179, 38, 30));

    // The corner: the set list, the performance's transposition and the scrolling.
    const QStringList lines = CornerLines();
    if (lines.isEmpty())
        return;
    QFont font = p.font();
    // Example: a window 1080 px high gives 19 px text, and 12 px is the minimum.
    font.setPixelSize(std::max(12, height() / 55));
    p.setFont(font);
    const QFontMetrics fm(font);
    int w = 0;
    for (const QString& l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    // The box sits at the top right, just left of the diagram panel.
    const QRect box(width() - w - 24 - panelPixels_, 8, w + 16, int(lines.size()) * fm.height() + 8);
    p.fillRect(box, dark_ ? QColor(40, 40, 40, 245) : QColor(240, 240, 240, 245));
    p.setPen(dark_ ? QColor(230, 230, 230) : QColor(40, 40, 40));
    for (qsizetype i = 0; i < lines.size(); ++i)
        p.drawText(box.left() + 8, box.top() + 4 + int(i) * fm.height() + fm.ascent(), lines[i]);
}

// The trailing empty string leaves a gap between the key list and the status lines. An empty list
// draws no box.
QStringList StageWindow::CornerLines() const
{
    QStringList lines;
    if (keysShown_)
        lines << QStringLiteral("Page Down, Space, Down, Right: next page · Page Up, Up, Left: back")
              << QStringLiteral("Home, End: the song's start and end · N, P: next and previous song")
              << QStringLiteral("S: scroll or pause · + and -: faster, slower · I: count-in · M: metronome")
              << QStringLiteral("T, Shift+T: transpose · C, Shift+C: capo · Ctrl++, Ctrl+-: size")
              << QStringLiteral("B: light or dark · D: diagrams · W: one or two pages · Esc: back") << QString();
    if (songs_.size() > 1) {
        QString set = QStringLiteral("%1 / %2").arg(current_ + 1).arg(songs_.size());
        if (current_ + 1 < songs_.size())
            set += QStringLiteral(" · Next: ") + songs_[current_ + 1].Title;
        lines << set;
    }
    QStringList play;
    if (transpose_ != 0)
        play << QStringLiteral("Transpose %1%2").arg(transpose_ > 0 ? QStringLiteral("+") : QString()).arg(transpose_);
    if (capo_ != 0)
        play << QStringLiteral("Capo %1").arg(capo_);
    if (!play.isEmpty())
        lines << play.join(QStringLiteral(" · "));
    // Count-in takes precedence over Scrolling. "Paused" shows only when the speed is not 100%.
    if (scrolling_ || countIn_ > 0 || speedPercent_ != 100)
        lines << QStringLiteral("%1 %2%")
                     .arg(countIn_ > 0 ? QStringLiteral("Count-in")
                          : scrolling_ ? QStringLiteral("Scrolling")
                                       : QStringLiteral("Paused"))
                     .arg(speedPercent_);
    QStringList clicks;
    if (countInOn_)
        clicks << QStringLiteral("Count-in");
    if (metronomeOn_)
        clicks << QStringLiteral("Metronome");
    if (!clicks.isEmpty())
        lines
            << clicks.join(QStringLiteral(" · ")) +
                   QStringLiteral(" at %1 bpm").arg(SongTempo(performed_) > 0 ? SongTempo(performed_) : kDefaultTempo);
    return lines;
}

void StageWindow::resizeEvent(QResizeEvent*)
{
    LayOut();
}

void StageWindow::MoveTo(double top)
{
    if (!sheet_)
        return;
    // The target is clamped to the valid range. The animation starts from the current top_, even
    // in the middle of a turn.
    target_ = std::clamp(top, 0.0, LastTop());
    move_.stop();
    move_.setStartValue(top_);
    move_.setEndValue(target_);
    move_.start();
}

void StageWindow::FinishMove()
{
    move_.stop();
    top_ = target_;
    update();
}

void StageWindow::PageForward()
{
    PauseScrolling();
    // While a turn is under way, the next turn starts from its target, so quick presses add up.
    const double from = move_.state() == QAbstractAnimation::Running ? target_ : top_;
    const double last = LastTop();
    // At the end of a song, the next one of the set.
    if (from >= last - 0.5) {
        if (current_ + 1 < songs_.size())
            LoadSong(current_ + 1);
        return;
    }
    // With two pages, the step starts from the right pane's top, shifted by any turn that is under
    // way.
    const double start = twoPages_ ? from + (RightPaneTop() - top_) : from;
    MoveTo(std::min(NextScreenTop(sheet_->Lines(), start, View(), sheet_->Height()), last));
}

void StageWindow::PageBack()
{
    PauseScrolling();
    const double from = move_.state() == QAbstractAnimation::Running ? target_ : top_;
    double back = PreviousScreenTop(sheet_->Lines(), from, View(), sheet_->Height());
    // With two pages, the step goes back two screens.
    if (twoPages_)
        back = PreviousScreenTop(sheet_->Lines(), back, View(), sheet_->Height());
    MoveTo(back);
}

void StageWindow::StartOrPauseScrolling()
{
    if (scrolling_ || countIn_ > 0) {
        PauseScrolling();
        update();
        return;
    }
    const int tempo = SongTempo(performed_) > 0 ? SongTempo(performed_) : kDefaultTempo;
    // Example: 120 bpm gives 500 ms a beat. A tempo of 0 or less falls back to 100 bpm.
    beatTimer_.setInterval(60000 / tempo);
    beat_ = 0;
    if (countInOn_) {
        // The count-in lasts one bar, 4 beats unless the song says otherwise. Beat plays the first
        // click at once.
        countIn_ = SongBeatsPerBar(performed_) > 0 ? SongBeatsPerBar(performed_) : 4;
        Beat();
        beatTimer_.start();
        update();
        return;
    }
    scrolling_ = true;
    scrollCarry_ = 0;
    scrollClock_.start();
    scrollTimer_.start();
    if (metronomeOn_) {
        Beat();
        beatTimer_.start();
    }
    update();
}

void StageWindow::PauseScrolling()
{
    scrolling_ = false;
    countIn_ = 0;
    scrollTimer_.stop();
    beatTimer_.stop();
}

// During the count-in each beat clicks, with an accent on the first beat of each bar. After the
// last counted beat, scrolling starts and beat_ returns to 0, so the metronome's accents fall on
// the song's first beat. With no count-in running, it clicks only while scrolling with the
// metronome on.
void StageWindow::Beat()
{
    const int beats = SongBeatsPerBar(performed_) > 0 ? SongBeatsPerBar(performed_) : 4;
    if (countIn_ > 0) {
        Click(beat_ % beats == 0);
        ++beat_;
        if (--countIn_ == 0) {
            // The bar counted in: the song starts on the next beat.
            beat_ = 0;
            if (!metronomeOn_)
                beatTimer_.stop();
            scrolling_ = true;
            scrollCarry_ = 0;
            scrollClock_.start();
            scrollTimer_.start();
        }
        update();
        return;
    }
    if (scrolling_ && metronomeOn_) {
        Click(beat_ % beats == 0);
        ++beat_;
    }
}

void StageWindow::Click(bool accent)
{
    // Wood blocks on the percussion channel of the built-in synthesizer.
    const quint8 note = accent ? 76 : 77;
    // Channel 9, counted from 0, is the percussion channel of General MIDI. The note is released
    // 60 ms later by sending velocity 0.
    program_.Player().MidiNoteOn(9, note, accent ? 120 : 90);
    QTimer::singleShot(60, this, [this, note] { program_.Player().MidiNoteOn(9, note, 0); });
}

void StageWindow::ScrollBy(qint64 ms)
{
    if (!scrolling_ || !sheet_)
        return;
    const double last = LastTop();
    // At 100% the whole scroll takes the song's playing time. Example: LastTop 9000 over 180 s
    // gives 50 twips a second, 0.8 twips per 16 ms tick.
    const double speed = last / SongPlayingSeconds(performed_) * speedPercent_ / 100.0; // twips a second
    scrollCarry_ += speed * double(ms) / 1000.0;
    top_ = target_ = std::min(last, top_ + scrollCarry_);
    scrollCarry_ = 0;
    // Scrolling stops within half a twip of the end.
    if (top_ >= last - 0.5)
        PauseScrolling();
    update();
}

void StageWindow::SaveSetting(const QString& key, const QString& value)
{
    program_.Settings().Save(kSection, key, value);
}

void StageWindow::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is dropped, so the keypad's + and - act like the main keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
    const int key = event->key();
    // Any key except the help keys dismisses the key list. Saving Zoom then marks the first visit
    // as over.
    if (keysShown_ && key != Qt::Key_Question && key != Qt::Key_F1 && key != Qt::Key_H) {
        keysShown_ = false;
        SaveSetting(QStringLiteral("Zoom"), QString::number(zoom_, 'f', 3));
        update();
    }
    auto flag = [this](bool& value, const QString& name) {
        value = !value;
        SaveSetting(name, value ? QStringLiteral("1") : QStringLiteral("0"));
    };
    auto zoom = [this](double factor) {
        FinishMove();
        zoom_ = std::clamp(zoom_ * factor, 0.5, 6.0);
        SaveSetting(QStringLiteral("Zoom"), QString::number(zoom_, 'f', 3));
        const double fraction = LastTop() > 0 ? top_ / LastTop() : 0;
        LayOut();
        top_ = target_ = fraction * LastTop();
    };
    // Ctrl is tested first, so Ctrl++ zooms while + alone raises the speed.
    if (ctrl && (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
        zoom(1.1);
    } else if (ctrl && key == Qt::Key_Minus) {
        zoom(1 / 1.1);
    } else if (ctrl && key == Qt::Key_PageDown) {
        if (current_ + 1 < songs_.size())
            LoadSong(current_ + 1);
    } else if (ctrl && key == Qt::Key_PageUp) {
        if (current_ > 0)
            LoadSong(current_ - 1);
    } else if (key == Qt::Key_PageDown || key == Qt::Key_Space || key == Qt::Key_Down || key == Qt::Key_Right) {
        // Shift+Space pages back.
        if (key == Qt::Key_Space && shift)
            PageBack();
        else
            PageForward();
    } else if (key == Qt::Key_PageUp || key == Qt::Key_Up || key == Qt::Key_Left) {
        PageBack();
    } else if (key == Qt::Key_Home) {
        PauseScrolling();
        MoveTo(0);
    } else if (key == Qt::Key_End) {
        PauseScrolling();
        MoveTo(LastTop());
    } else if (key == Qt::Key_Escape) {
        close();
    } else if (key == Qt::Key_S || key == Qt::Key_Return || key == Qt::Key_Enter) {
        StartOrPauseScrolling();
    } else if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
        // Speed changes in steps of 10%, between 10% and 400%.
        speedPercent_ = std::min(400, speedPercent_ + 10);
        update();
    } else if (key == Qt::Key_Minus) {
        speedPercent_ = std::max(10, speedPercent_ - 10);
        update();
    } else if (key == Qt::Key_N) {
        if (current_ + 1 < songs_.size())
            LoadSong(current_ + 1);
    } else if (key == Qt::Key_P) {
        if (current_ > 0)
            LoadSong(current_ - 1);
    } else if (key == Qt::Key_D) {
        flag(diagrams_, QStringLiteral("Diagrams"));
        LayOut();
    } else if (key == Qt::Key_B) {
        flag(dark_, QStringLiteral("Dark"));
        LayOut();
    } else if (key == Qt::Key_W) {
        flag(twoPages_, QStringLiteral("TwoPages"));
        LayOut();
    } else if (key == Qt::Key_T) {
        // SetTranspose clamps the result, so repeated presses stop at ±11, and the capo stops at 0
        // and 11.
        SetTranspose(transpose_ + (shift ? -1 : 1), capo_);
    } else if (key == Qt::Key_C) {
        SetTranspose(transpose_, capo_ + (shift ? -1 : 1));
    } else if (key == Qt::Key_I) {
        flag(countInOn_, QStringLiteral("CountIn"));
        update();
    } else if (key == Qt::Key_M) {
        flag(metronomeOn_, QStringLiteral("Metronome"));
        update();
    } else if (key == Qt::Key_Question || key == Qt::Key_F1 || key == Qt::Key_H) {
        keysShown_ = !keysShown_;
        update();
    } else {
        // Keys not handled here go to QWidget and are not accepted here.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void StageWindow::closeEvent(QCloseEvent* event)
{
    // Stops the timers and the animation before the window goes, then hands the focus back to the
    // window that opened the stage.
    PauseScrolling();
    move_.stop();
    if (returnTo_) {
        returnTo_->activateWindow();
        returnTo_->raise();
    }
    event->accept();
}
