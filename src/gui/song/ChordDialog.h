#pragma once

#include "editing/ChordWindowState.h"
#include "theory/Fingering.h"

#include <QDialog>
#include <QList>

class ClickLabel;
class Song;
class Program;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The chord window: a chord built by clicking a root, a type and maybe a bass, or typed by
// name, or a free text label instead; it shows the chord's diagram and plays it.
class ChordDialog : public QDialog {
    Q_OBJECT
public:
    // What the window was closed with.
    enum Outcome { Chosen = 1, Cancelled = 2, DeleteChord = 8 };

    // The song's fingerings and instrument are the diagram's.
    ChordDialog(Program& program, const Song& song, QWidget* parent = nullptr);

    // Sets the window up on a chord text; an empty text starts from the chord last shown.
    // Shows the message an odd text calls for.
    // An edited chord (editing) opens on its own text, even an empty one.
    void Init(const QString& text, bool editing = false);
    // Shows the window modally; the outcome, and the chord in Text() when Chosen.
    Outcome Run();
    Outcome Result() const { return outcome_; }
    QString Text() const { return text_; }
    const ChordWindowState& State() const { return state_; }

    // The controls, for the tests.
    ClickLabel* ToneLabel(int k) const { return tone_[k]; }
    ClickLabel* BassLabel(int k) const { return bass_[k]; }
    ClickLabel* ModeLabel(int k) const { return mode_[k]; }
    QLineEdit* NameEdit() const { return nameEdit_; }
    QComboBox* OtherTypes() const { return cMode_; }
    QCheckBox* OtherTypesCheck() const { return chkOtherModes_; }
    QCheckBox* BassCheck() const { return chkBass_; }
    QLineEdit* TextEdit() const { return texto_; }
    QRadioButton* TextLabelOption() const { return textOption_; }
    QLabel* ChordMap() const { return chordMap_; }
    QLabel* AutoChord() const { return lAutoChord_; }
    QPushButton* OkButton() const { return cOK_; }
    const DiagramDecision& Diagram() const { return diagram_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, built part by part; each row helper starts at the grid row given.
    void Build();
    void BuildNameRow(QGridLayout* grid, int row);
    void BuildNoteRows(QGridLayout* grid, int row);
    void BuildTypeRows(QGridLayout* grid, int row);
    void BuildLabelRows(QGridLayout* grid, int row);
    QVBoxLayout* BuildDiagram();
    QHBoxLayout* BuildButtons();
    void Paint();
    void FillOtherTypesNow();
    void ShowState();
    void Play();
    void Ok();
    void Close(Outcome outcome);
    void ToneClicked(int k);
    void BassClicked(int k);
    void ModeClicked(int k);
    void KindChosen(const QString& kind);

    Program& program_;
    const Song& song_;
    const QList<ChordDef>& songDefs_;
    ChordWindowState state_;
    Outcome outcome_ = Cancelled;
    QString text_;
    DiagramDecision diagram_;
    bool paintEnabled_ = false;
    bool typed_ = false;   // the name box holds what the user typed
    bool showing_ = false; // the controls are being set from the state

    QLineEdit* nameEdit_ = nullptr;
    QList<ClickLabel*> tone_;
    QList<ClickLabel*> bass_;
    QList<ClickLabel*> mode_;
    QCheckBox* chkBass_ = nullptr;
    QCheckBox* chkOtherModes_ = nullptr;
    QComboBox* cMode_ = nullptr;
    QRadioButton* chordOption_ = nullptr;
    QRadioButton* textOption_ = nullptr;
    QLineEdit* texto_ = nullptr;
    QLabel* chordMap_ = nullptr;
    QLabel* lAutoChord_ = nullptr;
    QPushButton* bPlay_ = nullptr;
    QPushButton* cOK_ = nullptr;
    QPushButton* cCancel_ = nullptr;
    QPushButton* cDelete_ = nullptr;
};
