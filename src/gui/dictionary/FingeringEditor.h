#pragma once

#include "editing/Dictionaries.h"
#include "theory/Instrument.h"

#include <QDialog>
#include <QList>
#include <QWidget>

class ClickLabel;
class Program;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The fretboard: strings across, the nut and twelve frets down, a dot on the fret of each
// string played, a cross on each string not played, the fret numbers above. A click on a
// string sets its fret; a click on its dot mutes it.
class Fretboard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFretSpacing = 32;   // 480 twips
    static constexpr int kStringSpacing = 16; // 240 twips
    static constexpr int kNumberBand = 16;    // the fret numbers above the strings

    explicit Fretboard(QWidget* parent = nullptr);
    void SetStrings(int strings);
    int Strings() const { return strings_; }
    void SetFrets(const EditorFrets& frets);
    void SetBaseFret(int baseFret);
    // The centre of a string's column, in widget coordinates.
    QPoint CellCentre(int string, int column) const;
    QSize sizeHint() const override;

signals:
    // Column 0 mutes the string.
    void fretClicked(int string, int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    EditorFrets frets_ = FingeringEditorState().Frets;
    int baseFret_ = 0;
    int strings_ = 6;
};

// The fingering editor: a chord name built as in the chord window, and its fingering set on
// the fretboard, with the name of the chord the dots make shown as they change. The board has
// the instrument's strings, tuned as it is (the guitar's in standard tuning when none).
class FingeringEditor : public QDialog {
    Q_OBJECT
public:
    FingeringEditor(Program& program, const ChordDef& def, QWidget* parent = nullptr,
                    const std::optional<Instrument>& instrument = std::nullopt);

    // What Close hands back.
    ChordDef Result() const { return FingeringResult(state_); }
    const FingeringEditorState& State() const { return state_; }

    // The controls, for the tests.
    Fretboard* Board() const { return board_; }
    ClickLabel* ToneLabel(int k) const { return tone_[k]; }
    ClickLabel* BassLabel(int k) const { return bass_[k]; }
    QCheckBox* BassCheck() const { return chkBass_; }
    QLineEdit* TypeEdit() const { return tMode_; }
    QScrollBar* BaseFretBar() const { return hs_; }
    QLineEdit* Summary() const { return tDefine_; }
    QLabel* LiveName() const { return lName_; }
    QPushButton* FindButton() const { return bFind_; }
    QPushButton* PlayButton() const { return bPlay_; }
    QPushButton* CloseButton() const { return bClose_; }
    QPushButton* CancelButton() const { return bCancel_; }

    // The show-time messages about the name ("Invalid Tone, assume C ") come at the first show.
    void showEvent(QShowEvent* event) override;

private:
    QGridLayout* BuildNameGrid();
    void BuildFretboard(const ChordDef& def);
    QHBoxLayout* BuildButtons();
    void Paint();
    void FretClicked(int string, int column);
    void FindChord();
    void Play();

    Program& program_;
    QList<int> openOnly_; // strings played open or not at all (the banjo's fifth)
    FingeringEditorState state_;
    QStringList openingMessages_;
    bool showing_ = false;

    QList<ClickLabel*> tone_;
    QList<ClickLabel*> bass_;
    QCheckBox* chkBass_ = nullptr;
    QLineEdit* tMode_ = nullptr;
    Fretboard* board_ = nullptr;
    QScrollBar* hs_ = nullptr;
    QLineEdit* tDefine_ = nullptr;
    QLabel* lName_ = nullptr;
    QPushButton* bFind_ = nullptr;
    QPushButton* bPlay_ = nullptr;
    QPushButton* bClose_ = nullptr;
    QPushButton* bCancel_ = nullptr;
};
