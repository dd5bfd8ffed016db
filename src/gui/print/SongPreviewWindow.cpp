/*
 * Shows a song's printed markup as one continuous scrolled text in a white top-level window owned
 * by its song window, with no pages. The constructor lays the song out once, measuring on a
 * picture at the screen's resolution whose scale is the window's size in units of 1440 per inch,
 * and keeps the markup with a renderer over it. Each repaint restarts the renderer and draws lines
 * from the scroll bar's value down until the picture is full. The button bar either prints through
 * the song window or opens the chord grid through PreviewChords.
 */
#include "gui/print/SongPreviewWindow.h"

#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "gui/print/PreviewChords.h"
#include "gui/song/SongWindow.h"
#include "platform/PainterSurface.h"
#include "print/SongLayout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

SongPreviewWindow* SongPreviewWindow::Show(Program& program, const Song& song, SongWindow* songWindow)
{
    // The wait cursor covers the constructor, which lays out the whole song before the window
    // appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* window = new SongPreviewWindow(program, song, songWindow);
    window->show();
    QApplication::restoreOverrideCursor();
    return window;
}

SongPreviewWindow::SongPreviewWindow(Program& program, const Song& song, SongWindow* songWindow)
    : QWidget(songWindow, Qt::Window), songWindow_(songWindow)
{
    setObjectName(QStringLiteral("SongPreviewWindow"));
    setWindowTitle(QStringLiteral("Preview"));
    // The window frees itself when closed, so the pointer Show returns must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    const QRect screenArea =
        (songWindow ? songWindow->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // move() places the frame, so the title bar stays on the screen.
    resize(int(screenArea.width() * 0.8), int(screenArea.height() * 0.9));
    move(screenArea.topLeft());

    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("Barra"));
    bar_->setAutoFillBackground(true);
    auto* print = new QPushButton(QStringLiteral("Send Song to Printer"), bar_);
    print->setObjectName(QStringLiteral("bPrint"));
    auto* modes = new QPushButton(QStringLiteral("Display and Play Chords"), bar_);
    modes->setObjectName(QStringLiteral("bModes"));
    auto* barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(4, 2, 4, 2);
    barLayout->addWidget(print);
    barLayout->addWidget(modes);
    barLayout->addStretch();
    chords_ = new PreviewChords(program, this);
    connect(modes, &QPushButton::clicked, this, &SongPreviewWindow::ShowChords);
    connect(print, &QPushButton::clicked, this, [this] {
        // The song window is taken into a local guard before close(), and the null check skips
        // printing if that window no longer exists.
        QPointer<SongWindow> song = songWindow_;
        close();
        if (song)
            song->FilePrint();
    });

    // The markup is measured at the screen's resolution, a line as wide as the window.
    PrintContext context = PrintContextFor(program);
    // Measuring is done at a 1:1 font scale, whatever the print options say.
    context.Options.FontScaleMul = 1;
    context.Options.FontScaleDiv = 1.0;
    // The picture only measures text, so it is 16 pixels high and as wide as the window. The max
    // keeps it from being empty.
    QImage measureImage(QSize(std::max(1, width()), 16), QImage::Format_RGB32);
    measureImage.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    measureImage.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    {
        PainterSurface measure(&measureImage);
        // A window 960 pixels wide at 96 dpi gives a scale width of 14400 units. paintEvent sets
        // the same scale, so lines are drawn as they were measured.
        measure.SetScale(width() * 1440.0 / logicalDpiX(), height() * 1440.0 / logicalDpiY());
        markup_ = LayOutSong(context, measure, song);
    }
    // The renderer is built over markup_, so it must be created after the layout and must not
    // outlive the markup.
    renderer_ = std::make_unique<MarkupRenderer>(context, markup_);

    vs_ = new QScrollBar(Qt::Vertical, this);
    vs_->setObjectName(QStringLiteral("VS"));
    // The scroll value is the first line drawn, so the range runs to the last line. The max keeps
    // it at 0 for a song with no lines.
    vs_->setRange(0, std::max(0, LineCount() - 1));
    vs_->setPageStep(10);
    connect(vs_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

// There is no layout here: the bar spans the top at its hinted height, and the scroll bar fills
// the right edge below it.
void SongPreviewWindow::resizeEvent(QResizeEvent*)
{
    const int barHeight = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, width(), barHeight);
    const int sw = vs_->sizeHint().width();
    vs_->setGeometry(width() - sw, barHeight, sw, height() - barHeight);
}

void SongPreviewWindow::paintEvent(QPaintEvent*)
{
    // Drawn on a picture at the screen's resolution, as the markup was measured.
    QImage picture(size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    {
        PainterSurface surface(&picture);
        surface.SetScale(width() * 1440.0 / logicalDpiX(), height() * 1440.0 / logicalDpiY());
        const Song& song = markup_.Printed;
        // Restart clears the renderer's state from the previous paint, which began at a different
        // line.
        renderer_->Restart();
        surface.SetCurrentX(song.MarginLeft);
        // Drawing starts 400 units below the bar. A 30-pixel bar at 96 dpi is 450 units, so the
        // first line starts at 850.
        surface.SetCurrentY(400 + bar_->height() * 1440.0 / logicalDpiY());
        // Nothing is paginated; what falls below the window is simply not drawn.
        for (int i = vs_->value(); i < LineCount() && surface.CurrentY() < surface.ScaleHeight(); ++i)
            renderer_->RenderLine(surface, surface, markup_.Lines[i]);
    }
    QPainter painter(this);
    // The picture covers the whole window; the bar and scroll bar, as child widgets, paint over
    // it.
    painter.drawImage(0, 0, picture);
}

void SongPreviewWindow::ShowChords()
{
    chords_->Show(markup_.UsedChords, markup_.Printed);
}

ChordGridWindow* SongPreviewWindow::ChordGrid() const
{
    return chords_->Grid();
}
