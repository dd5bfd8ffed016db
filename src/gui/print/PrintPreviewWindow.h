#pragma once

#include "app/PrintPreview.h"
#include "platform/Surface.h"
#include "print/PageBreaker.h"
#include "print/SongMarkup.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class ChordGridWindow;
class PreviewChords;
class Program;
class QLabel;
class QPushButton;
class QScrollBar;
class SongWindow;
class SongWindowHost;

// "Print Preview": one printed page of a song at a time, drawn by the print run's own layout,
// page breaker and renderer on a picture scaled to the printer's page, so that pages break
// where the printer breaks them. A file of several songs ({new_song}) shows each with its own
// title, pages and diagrams, as it prints. Clicking the page zooms it two-fold; the scroll
// bars move the zoomed page.
class PrintPreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the song's markup, measuring on the program's printer (or on the PDF page when
    // there is none), shows the window and its first page.
    static PrintPreviewWindow* Show(Program& program, SongWindowHost* host, const Song& song, SongWindow* songWindow);

    int Page() const { return nav_.Page(); }
    bool LastPageShown() const { return nav_.LastPageShown(); }
    int Zoom() const { return nav_.Zoom(); }
    // The file's page count; counted once, after the first page is on show.
    int PageCount();
    // The songs the file prints as.
    int SongCount() const { return int(parts_.size()); }
    // The page on show, as drawn.
    const QImage& PageImage() const { return image_; }
    QString PageCaption() const;
    // The texts page k shows, in drawing order (as a screen reader or a check would read them).
    QStringList PageTexts(int k);

    void Home();
    void PageDown();
    void PageUp();
    void ToggleZoom();
    // Closes the window and prints the song from its song window.
    void PrintSong();
    // "Display and Play Chords": the chord grid of the song's chords.
    void ShowChords();
    ChordGridWindow* ChordGrid() const;

    QWidget* Area() const { return area_; }
    QScrollBar* VScroll() const { return vScroll_; }
    QScrollBar* HScroll() const { return hScroll_; }
    QLabel* PageLabel() const { return pageLabel_; }
    QPushButton* Button(const QString& objectName) const;

private:
    PrintPreviewWindow(Program& program, SongWindowHost* host, const Song& song, SongWindow* songWindow);
    // Where a page of the file is: which song, its page there, and the pages before it.
    struct Place {
        int Part = 0;
        int Page = 1;
        int Before = 0;
    };
    Place Locate(int page);
    int PartPages(int part);
    void Render(int page);
    // The song laid out on the printer it will print on (the PDF page without one), each
    // song of the file its own part.
    void LayOutParts(SongWindowHost* host, const Song& song);
    QHBoxLayout* BuildButtonBar();
    QGridLayout* BuildPageArea();
    void PlaceArea();
    void FitWindow();

    Program& program_;
    QPointer<SongWindow> songWindow_;
    std::unique_ptr<PrinterSurface> ownPrinter_; // the PDF page, when there is no printer
    PrinterSurface* printer_ = nullptr;
    // A song of the file laid out, with its page breaker.
    struct Part {
        Part(const PrintContext& context, SongMarkup markup) : Markup(std::move(markup)), Pages(context, Markup) {}
        SongMarkup Markup;
        PageBreaker Pages;
    };
    // One part a song of the file, and its page count once known (0 before).
    std::vector<std::unique_ptr<Part>> parts_;
    std::vector<int> partPages_;
    Song song_; // for the chord grid: its fingerings and instrument
    PreviewChords* chords_;
    PreviewNavigation nav_;
    int pageCount_ = 0;
    QImage image_;

    QWidget* border_;
    QWidget* area_;
    QScrollBar* vScroll_;
    QScrollBar* hScroll_;
    QLabel* pageLabel_;
};
