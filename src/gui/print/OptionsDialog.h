#pragma once

#include "app/Options.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

class Program;
class QButtonGroup;
class QLineEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;
class Song;

// "Options": notation, instrument and print output; the font styles; the chord diagrams of
// the song; the MIDI device and sounds. The song is the active song's, or the default song
// when no song window is open (the dialog says so).
class QListWidget;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(Program& program, Song& song, bool defaultSong, QWidget* parent = nullptr);

    // Called after every Apply, for the windows to show the new values.
    std::function<void()> OnApplied;
    // The font and colour choosers; the system dialogs unless a test replaces them.
    std::function<std::optional<QFont>(const QFont&, QWidget*)> AskFont;
    std::function<std::optional<QColor>(const QColor&, QWidget*)> AskColor;
    // The folder chooser of the Library tab (empty: cancelled), and what follows a change of
    // the library's folders once they are saved.
    std::function<QString(QWidget*)> AskFolder;
    std::function<void(const QStringList&)> OnLibraryFolders;
    QListWidget* LibraryFolderList() const { return libraryFolders_; }

    OptionsValues Values() const;
    void Apply();
    // "Test": the C major chord with the instrument's sliders and patch, even before Apply;
    // the stored values are left as they were.
    void TestSound(bool piano);

    QTabWidget* Tabs() const { return tabs_; }
    QButtonGroup* NoteStyle() const { return noteStyle_; }
    QButtonGroup* InstrumentGroup() const { return instrument_; }
    // "Other": the fretted instruments and a tuning of one's own; what a capo song shows.
    QComboBox* OtherInstrument() const { return otherInstrument_; }
    QLineEdit* Tuning() const { return tuning_; }
    QComboBox* CapoChords() const { return capoChords_; }
    QButtonGroup* Output() const { return output_; }
    QCheckBox* ChorusLabel() const { return chorusLabel_; }
    QButtonGroup* ChordSize() const { return chordSize_; }
    QButtonGroup* ChordPosition() const { return chordPosition_; }
    QButtonGroup* DiagramStyle() const { return diagramStyle_; }
    QCheckBox* Filter(int k) const { return filters_[k]; }
    QComboBox* FontSource() const { return fontSource_; }
    QLabel* FontName() const { return fontName_; }
    QLabel* Sample() const { return sample_; }
    QLabel* SongNote() const { return songNote_; }
    QCheckBox* UseForNewSongsBox() const { return useForNew_; }
    QComboBox* MidiDevices() const { return midiDevs_; }
    QComboBox* Patch(bool piano) const { return piano ? pianoPatch_ : guitarPatch_; }
    QSlider* Sustain(bool piano) const { return piano ? pianoSustain_ : guitarSustain_; }
    QSlider* Delay(bool piano) const { return piano ? pianoDelay_ : guitarDelay_; }
    QPushButton* Button(const QString& objectName) const;

private:
    QWidget* GeneralTab();
    QWidget* FontsTab();
    QWidget* ChordsTab();
    QWidget* MidiTab();
    QWidget* LibraryTab();
    void ShowFont();
    void ChangeFont();
    void ChangeColor();

    Program& program_;
    Song& song_;
    OptionsValues values_; // holds the font copies while they are edited
    QTabWidget* tabs_;
    QListWidget* libraryFolders_ = nullptr;
    QButtonGroup* noteStyle_;
    QButtonGroup* instrument_;
    QComboBox* otherInstrument_;
    QLineEdit* tuning_;
    QComboBox* capoChords_;
    QButtonGroup* output_;
    QCheckBox* chorusLabel_;
    QButtonGroup* chordSize_;
    QButtonGroup* chordPosition_;
    QButtonGroup* diagramStyle_;
    QCheckBox* filters_[6];
    QComboBox* fontSource_;
    QLabel* fontName_;
    QLabel* sample_;
    QLabel* songNote_;
    QCheckBox* useForNew_ = nullptr;
    QComboBox* midiDevs_;
    QComboBox* guitarPatch_;
    QComboBox* pianoPatch_;
    QSlider* guitarSustain_;
    QSlider* pianoSustain_;
    QSlider* guitarDelay_;
    QSlider* pianoDelay_;
};
