#pragma once

#include "editing/Dictionaries.h"
#include "song/Song.h"
#include "theory/Fingering.h"

#include <QDialog>
#include <QList>
#include <QWidget>
#include <functional>

class ClickLabel;
class Program;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QStatusBar;

// The chord type editor: name, description, synonyms and the 24 interval toggles.
class ChordTypeEditor : public QDialog {
    Q_OBJECT
public:
    // isNew: Insert's editor, whose name must be free; otherwise the type is edited in place.
    ChordTypeEditor(Program& program, const ChordType& type, bool isNew, QWidget* parent = nullptr);

    ChordType Result() const { return result_; }
    // Close: checks the fields; a refusal shows its message and the editor stays open.
    void Accept();
    void NewSynonym();
    void DeleteSynonym();
    void ToggleInterval(int v);

    QLineEdit* NameEdit() const { return id_; }
    QLineEdit* DescriptionEdit() const { return desc_; }
    QListWidget* Synonyms() const { return lista_; }
    ClickLabel* Toggle(int v) const { return inv_[v]; }
    bool IntervalOn(int v) const { return on_[v]; }

private:
    void PaintToggle(int v);

    Program& program_;
    bool isNew_;
    QString current_;
    ChordType result_;
    std::array<bool, kIntervalToggles> on_{};
    QLineEdit* desc_ = nullptr;
    QLineEdit* id_ = nullptr;
    QListWidget* lista_ = nullptr;
    QList<ClickLabel*> inv_;
};

// The chord grid: a list of chords as diagrams in rows and columns; a click plays one.
// A song's own fingerings, when given, come before the dictionary's, as on its printed page,
// and its instrument is the diagrams'.
class ChordGridWindow : public QDialog {
    Q_OBJECT
public:
    ChordGridWindow(Program& program, const QList<ChordSymbol>& chords, QWidget* parent = nullptr,
                    const Song& song = Song());

    int ChordCount() const { return int(chords_.size()); }
    const QList<ChordSymbol>& Chords() const { return chords_; }
    // What each drawn entry shows and plays.
    const QList<DiagramDecision>& Decisions() const { return decisions_; }

    GridGeometry Geometry() const;
    // The entry (from 1) under a point of the canvas, as a click finds it; 0 for none.
    int EntryAt(QPoint canvasPoint) const;
    // Plays the entry under the point, if any; returns it.
    int ClickAt(QPoint canvasPoint);
    QWidget* Canvas() const { return canvas_; }
    QScrollBar* ScrollBar() const { return vs_; }
    int Drawn() const { return drawn_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintCanvas();
    void UpdateScrollBar();

    Program& program_;
    QList<ChordSymbol> chords_;
    Song song_; // its fingerings and instrument; the lines are shared, not copied
    QList<DiagramDecision> decisions_;
    QWidget* canvas_ = nullptr;
    QScrollBar* vs_ = nullptr;
    QStatusBar* status_ = nullptr;
    int drawn_ = 0;
};

// The chord types list: Insert, Edit, Delete, Scale and Close. When it closes with changes
// the chord types are written to "Chords.dat".
class ChordTypesDialog : public QDialog {
    Q_OBJECT
public:
    ChordTypesDialog(Program& program, QWidget* parent = nullptr);

    void FillList();
    void Insert();
    void Edit();
    void Delete();
    void Scale();
    bool AnyChange() const { return changed_; }

    // The editor and the grid as they run; tests look in through these hooks.
    std::function<int(ChordTypeEditor&)> RunEditor;
    std::function<void(ChordGridWindow&)> RunGrid;

    QListWidget* List() const { return lista_; }

private:
    Program& program_;
    bool changed_ = false;
    QListWidget* lista_ = nullptr;
};

void OpenChordTypesDictionary(Program& program, QWidget* parent);
