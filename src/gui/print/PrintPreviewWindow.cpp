/*
 * Shows a song's print preview one page at a time, and lets the user page through it, zoom by
 * clicking, print it or open the chord grid. The layout is measured on the system printer, or else
 * on a PDF page of the system size. The song is split into parts as printing splits it. Locate
 * maps a preview page number to a part and a page within it, and each part's page count is found
 * lazily by rendering through a counting surface, then cached. Render paints the page into image_,
 * which the PageArea child draws by reference. nav_ holds the page number, zoom level and picture
 * sizes that the scroll bars, window size and caption read.
 */
#include "gui/print/PrintPreviewWindow.h"

#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "gui/common/SystemPrinter.h"
#include "gui/dictionary/ChordTypesDialog.h"
#include "gui/print/PreviewChords.h"
#include "gui/song/SongWindow.h"
#include "gui/song/SongWindowHost.h"
#include "platform/PainterSurface.h"
#include "print/SongLayout.h"
#include "platform/RecordingSurface.h"
#include "print/PdfPrinter.h"
#include "song/SongInfo.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <climits>
#include <functional>

namespace {

// The page picture: shows the rendered page, and a click on it zooms.
class PageArea : public QWidget {
public:
    PageArea(const QImage& image, QWidget* parent) : QWidget(parent), image_(image)
    {
        setObjectName(QStringLiteral("Area"));
    }
    std::function<void()> Clicked;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!image_.isNull())
            p.drawImage(QPointF(0, 0), image_);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && Clicked)
            Clicked();
    }

private:
    // This is a reference to the window's image_, so the image from each new Render is drawn
    // without being handed over again. The window is the area's ancestor, so it outlives the area.
    const QImage& image_;
};

// A magnifying glass with a plus (zoom in) or a minus (zoom out).
QCursor ZoomCursor(bool in)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A wide white stroke is drawn under the black one, giving the cursor a light outline so it
    // stays visible on the grey border and on dark print.
    p.setPen(QPen(Qt::white, 5));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    if (in)
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
    // The hot spot is the centre of the lens.
    return QCursor(pixmap, 12, 12);
}

// Counts the pages a preview run turns: each starts on a cleared picture.
class PageCounter : public RecordingSurface {
public:
    using RecordingSurface::RecordingSurface;
    // Only clears are counted; every other drawing call falls through to RecordingSurface.
    void Cls() override { ++Clears; }
    int Clears = 0;
};

} // namespace

PrintPreviewWindow* PrintPreviewWindow::Show(Program& program, SongWindowHost* host, const Song& song,
                                             SongWindow* songWindow)
{
    // The wait cursor covers the layout of every part in the constructor and the render of the
    // first page.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* window = new PrintPreviewWindow(program, host, song, songWindow);
    window->show();
    window->Home();
    QApplication::restoreOverrideCursor();
    return window;
}

PrintPreviewWindow::PrintPreviewWindow(Program& program, SongWindowHost* host, const Song& song, SongWindow* songWindow)
    : QWidget(songWindow, Qt::Window), program_(program), songWindow_(songWindow), song_(song)
{
    setObjectName(QStringLiteral("PrintPreviewWindow"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setAttribute(Qt::WA_DeleteOnClose);

    LayOutParts(host, song);
    // Zero marks a part whose page count is not yet known; PartPages fills it in.
    partPages_.assign(parts_.size(), 0);
    chords_ = new PreviewChords(program, this);

    QHBoxLayout* bar = BuildButtonBar();
    QGridLayout* grid = BuildPageArea();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addLayout(grid, 1);

    // The whole page height fits the screen.
    const QRect screenArea =
        (songWindow ? songWindow->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // The button bar, the horizontal scroll bar and 48 pixels for margins and frame are taken from
    // the screen height, leaving at least 200 pixels for the page.
    const int chrome = bar->sizeHint().height() + hScroll_->sizeHint().height() + 48;
    nav_.Fit(printer_->ScaleWidth(), printer_->ScaleHeight(), std::max(200, screenArea.height() - chrome));
    FitWindow();
}

void PrintPreviewWindow::LayOutParts(SongWindowHost* host, const Song& song)
{
    // Measure on the printer the song will print on; without one, on the PDF page.
    if (SystemPrinter* system = host ? host->Printer() : nullptr) {
        printer_ = system;
    } else {
        ownPrinter_ = std::make_unique<PdfPrinter>(QDir::temp().filePath(QStringLiteral("melvano-preview.pdf")),
                                                   SystemPageSize(), song.PrintOrientation);
        printer_ = ownPrinter_.get();
    }
    // The orientation is changed only when it differs from the song's.
    if (printer_->Orientation() != song.PrintOrientation)
        printer_->SetOrientation(song.PrintOrientation);
    PrintContext context = PrintContextFor(program_);
    printer_->SetColorMode(context.Options.Color);
    // The picture is scaled to the printer's page, so its fonts scale with it.
    context.Options.FontScaleMul = 1;
    context.Options.FontScaleDiv = 1.0;

    // Split as the print run splits: each song its own title, pages and diagrams.
    for (const Song& part : SplitAtNewSong(song)) {
        // Each Part keeps its context and layout, in the order SplitAtNewSong returns them; Locate
        // relies on that order.
        parts_.push_back(std::make_unique<Part>(context, LayOutSong(context, *printer_, part)));
        printer_->KillDoc();
        printer_->EndDoc();
    }
}

QHBoxLayout* PrintPreviewWindow::BuildButtonBar()
{
    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // A mouse click does not move the keyboard focus onto the button.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    QPushButton* print = button(QStringLiteral("bPrint"), QStringLiteral("&Print"));
    QPushButton* close = button(QStringLiteral("bClose"), QStringLiteral("&Close"));
    QPushButton* down = button(QStringLiteral("bPageDown"), QStringLiteral("Pg &Down"));
    QPushButton* up = button(QStringLiteral("bPageUp"), QStringLiteral("Pg &Up"));
    QPushButton* home = button(QStringLiteral("bHome"), QStringLiteral("&Home"));
    QPushButton* modes = button(QStringLiteral("bModes"), QStringLiteral("Display and Play Ch&ords"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("PageLabel"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {print, close, down, up, home, modes})
        bar->addWidget(b);
    bar->addSpacing(12);
    bar->addWidget(pageLabel_);
    bar->addStretch();

    connect(print, &QPushButton::clicked, this, &PrintPreviewWindow::PrintSong);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(down, &QPushButton::clicked, this, &PrintPreviewWindow::PageDown);
    connect(up, &QPushButton::clicked, this, &PrintPreviewWindow::PageUp);
    connect(home, &QPushButton::clicked, this, &PrintPreviewWindow::Home);
    connect(modes, &QPushButton::clicked, this, &PrintPreviewWindow::ShowChords);
    const struct {
        Qt::Key Key;
        void (PrintPreviewWindow::*Command)();
    } keys[] = {{Qt::Key_PageDown, &PrintPreviewWindow::PageDown},
                {Qt::Key_PageUp, &PrintPreviewWindow::PageUp},
                {Qt::Key_Home, &PrintPreviewWindow::Home}};
    // PageDown, PageUp and Home act as window shortcuts that call the same commands as the
    // buttons.
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(QKeySequence(k.Key), this);
        connect(shortcut, &QShortcut::activated, this, k.Command);
    }
    // Escape leaves the preview, as it leaves a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    return bar;
}

QGridLayout* PrintPreviewWindow::BuildPageArea()
{
    border_ = new QWidget(this);
    border_->setObjectName(QStringLiteral("Borde"));
    border_->setAutoFillBackground(true);
    QPalette grey = border_->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    border_->setPalette(grey);
    auto* area = new PageArea(image_, border_);
    area->Clicked = [this] { ToggleZoom(); };
    area_ = area;
    area_->setCursor(ZoomCursor(true));
    vScroll_ = new QScrollBar(Qt::Vertical, this);
    vScroll_->setObjectName(QStringLiteral("VScroll1"));
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    hScroll_->setObjectName(QStringLiteral("HScroll1"));
    for (QScrollBar* s : {vScroll_, hScroll_}) {
        // The bars only give a position in the navigation's range, and ScrollX and ScrollY turn it
        // into the picture's offset. A page step of 1 makes each click on the track move one unit.
        s->setRange(PreviewNavigation::kScrollMin, PreviewNavigation::kScrollMax);
        s->setPageStep(1);
        s->setValue(0);
        // The bars stay hidden until the view is zoomed in.
        s->hide();
        connect(s, &QScrollBar::valueChanged, this, [this] { PlaceArea(); });
    }
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->addWidget(border_, 0, 0);
    grid->addWidget(vScroll_, 0, 1);
    grid->addWidget(hScroll_, 1, 0);
    return grid;
}

QPushButton* PrintPreviewWindow::Button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void PrintPreviewWindow::FitWindow()
{
    const QRect screenArea = screen()->availableGeometry();
    const int extra = vScroll_->sizeHint().width() + 8;
    const int width =
        nav_.Zoom() == 1 ? nav_.AreaWidth() + extra : std::min(nav_.PictureWidth() + extra, screenArea.width() - 100);
    const int height =
        nav_.AreaHeight() + hScroll_->sizeHint().height() + Button(QStringLiteral("bPrint"))->sizeHint().height() + 16;
    // The minimum size is cleared so the window can shrink again after leaving the zoom.
    border_->setMinimumSize(0, 0);
    resize(std::max(width, minimumSizeHint().width()), height);
    PlaceArea();
}

void PrintPreviewWindow::PlaceArea()
{
    const bool zoomed = nav_.Zoom() == 2;
    const int x = zoomed ? nav_.ScrollX(hScroll_->value()) : 0;
    const int y = zoomed ? nav_.ScrollY(vScroll_->value()) : 0;
    // Unzoomed, the picture sits at the border's corner. Zoomed, it is moved by the scroll offsets
    // inside the border, which shows only part of it.
    area_->setGeometry(x, y, nav_.PictureWidth(), nav_.PictureHeight());
}

PrintPreviewWindow::Place PrintPreviewWindow::Locate(int page)
{
    Place place;
    // Numbers below 1 are read as page 1, and the last part takes every page past the earlier
    // ones. Example: with parts of 3 and 2 pages, page 5 gives part 1, page 2, with 3 pages before
    // it.
    place.Page = std::max(1, page);
    const int lastPart = int(parts_.size()) - 1;
    while (place.Part < lastPart) {
        const int pages = PartPages(place.Part);
        if (place.Page <= pages)
            break;
        place.Page -= pages;
        place.Before += pages;
        ++place.Part;
    }
    return place;
}

int PrintPreviewWindow::PartPages(int part)
{
    if (partPages_[part] == 0) {
        PageCounter counter(printer_->ScaleWidth(), printer_->ScaleHeight());
        // Asking for page INT_MAX runs through the whole part, and each cleared picture starts a
        // page. A part that clears nothing still counts as one page, which also keeps 0 meaning
        // uncounted.
        parts_[part]->Pages.RenderPreviewPage(counter, *printer_, INT_MAX);
        partPages_[part] = std::max(1, counter.Clears);
    }
    return partPages_[part];
}

void PrintPreviewWindow::Render(int page)
{
    const double dpr = devicePixelRatioF();
    // The image is made in device pixels and then tagged with the pixel ratio, so it is drawn at
    // the logical picture size yet sharp on high-density screens.
    QImage image(QSize(qRound(nav_.PictureWidth() * dpr), qRound(nav_.PictureHeight() * dpr)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        const Place at = Locate(page);
        PainterSurface picture(&image);
        picture.SetScale(printer_->ScaleWidth(), printer_->ScaleHeight());
        const bool last = parts_[at.Part]->Pages.RenderPreviewPage(picture, *printer_, at.Page, at.Before);
        // The navigation learns whether this is the final page of the last part, which is what
        // ends paging down.
        nav_.Shown(page, last && at.Part == int(parts_.size()) - 1);
    }
    image.setDevicePixelRatio(dpr);
    image_ = image;
    area_->update();
    pageLabel_->setText(PageCaption());
}

int PrintPreviewWindow::PageCount()
{
    // The first call renders every uncounted part, so it may be slow. The total is cached, and the
    // caption gains it.
    if (pageCount_ == 0) {
        int pages = 0;
        for (int part = 0; part < int(parts_.size()); ++part)
            pages += PartPages(part);
        pageCount_ = pages;
        pageLabel_->setText(PageCaption());
    }
    return pageCount_;
}

// Returns the texts drawn on page k. A clear starts a new page, so only the texts after the last
// clear are kept.
QStringList PrintPreviewWindow::PageTexts(int k)
{
    const Place at = Locate(k);
    RecordingSurface picture(printer_->ScaleWidth(), printer_->ScaleHeight());
    parts_[at.Part]->Pages.RenderPreviewPage(picture, *printer_, at.Page, at.Before);
    QStringList shown;
    for (const RecordingSurface::Op& op : picture.Ops()) {
        if (op.Kind == RecordingSurface::OpKind::Cls)
            shown.clear();
        else if (op.Kind == RecordingSurface::OpKind::Text)
            shown << op.Text;
    }
    return shown;
}

QString PrintPreviewWindow::PageCaption() const
{
    QString caption = QStringLiteral("Page %1").arg(nav_.Page());
    // The caption reads "Page 3" until the total is known, then "Page 3 of 7".
    if (pageCount_ > 0)
        caption += QStringLiteral(" of %1").arg(pageCount_);
    return caption;
}

void PrintPreviewWindow::Home()
{
    Render(nav_.Home());
    if (pageCount_ == 0)
        QMetaObject::invokeMethod(
            this, [this] { PageCount(); }, Qt::QueuedConnection);
}

void PrintPreviewWindow::PageDown()
{
    // PageDown and PageUp return 0 when there is no page to move to, and then nothing is rendered
    // again.
    if (const int page = nav_.PageDown())
        Render(page);
}

void PrintPreviewWindow::PageUp()
{
    if (const int page = nav_.PageUp())
        Render(page);
}

void PrintPreviewWindow::ToggleZoom()
{
    const int page = nav_.ToggleZoom();
    const bool zoomed = nav_.Zoom() == 2;
    area_->setCursor(ZoomCursor(!zoomed));
    for (QScrollBar* s : {vScroll_, hScroll_}) {
        // Signals are blocked so that resetting the bars does not place the area with the old
        // sizes before FitWindow runs.
        QSignalBlocker quiet(s);
        s->setValue(0);
        s->setVisible(zoomed);
    }
    if (zoomed)
        move(std::min(x(), 67), y());
    FitWindow();
    Render(page);
}

void PrintPreviewWindow::PrintSong()
{
    // The song window is copied to a guarded pointer before close(), which with WA_DeleteOnClose
    // schedules this window's deletion. The song window itself may already be gone, so the pointer
    // is checked.
    QPointer<SongWindow> song = songWindow_;
    close();
    if (song)
        song->FilePrint();
}

void PrintPreviewWindow::ShowChords()
{
    QList<QList<ChordSymbol>> lists;
    // The used chords of all parts, each kept once, go to the grid together with the whole song.
    for (const auto& part : parts_)
        lists << part->Markup.UsedChords;
    chords_->Show(MergeUsedChords(lists), song_);
}

ChordGridWindow* PrintPreviewWindow::ChordGrid() const
{
    return chords_->Grid();
}
