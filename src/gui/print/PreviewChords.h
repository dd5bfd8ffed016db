#pragma once

#include "theory/ChordDef.h"
#include "theory/ChordSymbol.h"

#include <QList>
#include <QObject>
#include <QPointer>

class ChordGridWindow;
class Program;
class Song;
class QWidget;

// "Display and Play Chords" of the previews: the chord grid of the previewed song, not
// modal and shown without taking the focus. While it is open it comes to the front whenever
// the preview is activated, resized, clicked or gets a drop; closing the preview closes it.
class PreviewChords : public QObject {
    Q_OBJECT
public:
    PreviewChords(Program& program, QWidget* preview);

    // Opens the grid, or brings the open one back.
    void Show(const QList<ChordSymbol>& chords, const Song& song);
    ChordGridWindow* Grid() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Program& program_;
    QWidget* preview_;
    QPointer<ChordGridWindow> grid_;
};

// The chords of several songs' used-chord lists, each once, in the order they first come.
QList<ChordSymbol> MergeUsedChords(const QList<QList<ChordSymbol>>& lists);
