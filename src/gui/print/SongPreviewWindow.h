#pragma once

#include "platform/Surface.h"
#include "print/MarkupRenderer.h"
#include "print/SongMarkup.h"

#include <memory>

#include <QPointer>
#include <QWidget>

class ChordGridWindow;
class PreviewChords;
class Program;
class QScrollBar;
class SongWindow;

// "Preview": the song's page markup as one continuous scrolled text, without pages.
class SongPreviewWindow : public QWidget {
    Q_OBJECT
public:
    static SongPreviewWindow* Show(Program& program, const Song& song, SongWindow* songWindow);

    int LineCount() const { return int(markup_.Lines.size()); }
    QScrollBar* VScroll() const { return vs_; }
    // "Display and Play Chords": the chord grid of the song's chords.
    void ShowChords();
    ChordGridWindow* ChordGrid() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SongPreviewWindow(Program& program, const Song& song, SongWindow* songWindow);

    QPointer<SongWindow> songWindow_;
    SongMarkup markup_;
    std::unique_ptr<MarkupRenderer> renderer_;
    QWidget* bar_;
    QScrollBar* vs_;
    PreviewChords* chords_;
};
