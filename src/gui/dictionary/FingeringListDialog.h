#pragma once

#include "theory/ChordDef.h"
#include "theory/Instrument.h"

#include <QDialog>
#include <QList>
#include <functional>

class Program;
class QLabel;
class QListWidget;
class QPushButton;
class FingeringEditor;

// One list of fingerings, the global dictionary's or a song's, with Insert, Edit, Delete
// and Play. Every change calls the owner's hook: the song marks itself changed, the global
// dictionary is written when the window closes.
class FingeringListDialog : public QDialog {
    Q_OBJECT
public:
    // defs: the list shown and changed; songDefs: the song's fingerings a diagram looks at
    // first (the same list for a song's window, null for the global dictionary); instrument:
    // the fretted instrument the list is for, the guitar when none.
    FingeringListDialog(Program& program, QList<ChordDef>& defs, const QList<ChordDef>* songDefs,
                        const QString& caption, QWidget* parent = nullptr,
                        const std::optional<Instrument>& instrument = std::nullopt);

    // Called after each change of the list.
    std::function<void()> Changed;
    bool AnyChange() const { return changed_; }

    // Refills the list, keeping the selection where it can.
    void LoadChords();
    // The editor shown by Insert and Edit, modal; tests get it through this hook before it
    // runs. Without a hook it runs as the user sees it.
    std::function<int(FingeringEditor&)> RunEditor;

    void Insert();
    void Edit();
    void Delete();
    void Play();

    QListWidget* List() const { return lista_; }
    QLabel* Diagram() const { return diagram_; }

private:
    void Note();

    Program& program_;
    QList<ChordDef>& defs_;
    const QList<ChordDef>* songDefs_;
    std::optional<Instrument> instrument_; // another than the guitar in standard tuning
    bool changed_ = false;
    QListWidget* lista_ = nullptr;
    QLabel* diagram_ = nullptr;
};

// The global dictionary's list: written to "Chords.dat" when it closes with changes. With
// another fretted instrument chosen, that instrument's list, written to its own file.
void OpenGlobalChordDictionary(Program& program, QWidget* parent);
