/*
 * Keeps one non-modal chord grid beside a print preview, ties its stacking and closing to the
 * preview's window events, and merges several songs' chord lists without repeats. The grid is held
 * through a QPointer and deletes itself on close. After a close the pointer is null, and the next
 * Show builds a new grid. An open grid is only shown and raised again, keeping the chords it was
 * built with.
 */
#include "gui/print/PreviewChords.h"

#include "gui/dictionary/ChordTypesDialog.h"

#include <QEvent>
#include <QScreen>
#include <algorithm>
#include <QWidget>

PreviewChords::PreviewChords(Program& program, QWidget* preview)
    : QObject(preview), program_(program), preview_(preview)
{
    preview->installEventFilter(this);
}

void PreviewChords::Show(const QList<ChordSymbol>& chords, const Song& song)
{
    if (!grid_) {
        grid_ = new ChordGridWindow(program_, chords, preview_, song);
        grid_->setAttribute(Qt::WA_DeleteOnClose);
        grid_->setModal(false);
        // The keys stay with the preview's paging.
        grid_->setAttribute(Qt::WA_ShowWithoutActivating);
        // Beside the preview where the screen has room, else in its lower right corner:
        // the page stays in sight.
        if (QScreen* screen = preview_->screen()) {
            const QRect room = screen->availableGeometry();
            const QRect preview = preview_->frameGeometry();
            const QSize size = grid_->size() + QSize(8, 40); // and its frame
            QPoint at(preview.right() + 1, preview.top());
            // Example: with the preview's right edge at 1000, a 408-wide framed grid and a screen
            // right edge of 1919, 1001 + 408 fits, so the grid goes beside the preview. With the
            // right edge at 1700 it would not fit, and the grid goes to the lower right corner.
            if (at.x() + size.width() > room.right())
                at = QPoint(room.right() - size.width(), room.bottom() - size.height());
            // Clamping keeps the top-left corner on screen even when the grid is larger than the
            // available room.
            grid_->move(std::max(at.x(), room.left()), std::max(at.y(), room.top()));
        }
    }
    grid_->show();
    grid_->raise();
}

ChordGridWindow* PreviewChords::Grid() const
{
    return grid_;
}

bool PreviewChords::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == preview_ && grid_) {
        switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::Resize:
        case QEvent::MouseButtonPress:
        case QEvent::Drop:
            if (grid_->isVisible())
                grid_->raise(); // in front, the focus stays with the preview
            break;
        // Closing the preview closes the grid too, which deletes it.
        case QEvent::Close: grid_->close(); break;
        default: break;
        }
    }
    // Events are only watched and never filtered out, so the preview still handles each one.
    return QObject::eventFilter(watched, event);
}

QList<ChordSymbol> MergeUsedChords(const QList<QList<ChordSymbol>>& lists)
{
    QList<ChordSymbol> merged;
    for (const QList<ChordSymbol>& list : lists)
        for (const ChordSymbol& chord : list) {
            // Chords count as equal by Kind, Tone and Bass only, and the first one met is kept.
            // Each check scans the merged list, so the cost grows with the square of the chord
            // count.
            const bool known = std::any_of(merged.cbegin(), merged.cend(), [&](const ChordSymbol& c) {
                return c.Kind == chord.Kind && c.Tone == chord.Tone && c.Bass == chord.Bass;
            });
            if (!known)
                merged.append(chord);
        }
    return merged;
}
