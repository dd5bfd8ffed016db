/*
 * Shows the program and song options on tabs, each built from values_, a copy read by ReadOptions
 * when the dialog is made. Font and color changes write straight into values_, while Values()
 * reads every other widget back over a copy of it. Apply stores the library folders when they
 * changed, rejects a custom tuning CustomTuning refuses, and otherwise hands the values to
 * ApplyOptions and calls OnApplied. AskFont, AskColor and AskFolder are function members that
 * default to Qt's standard dialogs and can be replaced.
 */
#include "gui/print/OptionsDialog.h"
#include "platform/Messages.h"
#include <QLineEdit>
#include "theory/Instrument.h"

#include "library/SongLibrary.h"

#include "app/Program.h"
#include "midi/MidiPlayer.h"
#include "platform/PainterSurface.h"
#include "song/Song.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A frame of option buttons, numbered from first.
QGroupBox* OptionFrame(const QString& title, const QStringList& captions, const QString& name, int first,
                       QButtonGroup* group, QWidget* parent)
{
    // Builds a titled group of radio buttons; button k gets id first + k and object name name
    // followed by that id, e.g. "oInstrument" with first 1 gives oInstrument1 to oInstrument3.
    auto* frame = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(frame);
    for (int k = 0; k < captions.size(); ++k) {
        auto* option = new QRadioButton(captions[k], frame);
        option->setObjectName(name + QString::number(first + k));
        group->addButton(option, first + k);
        layout->addWidget(option);
    }
    return frame;
}

void Check(QButtonGroup* group, int id)
{
    // An id with no button checks nothing, so an out-of-range stored value leaves the group
    // unchecked and its checkedId at -1.
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

QSlider* Slider(const QString& name, int maximum, int value, QWidget* parent)
{
    // setValue clamps into 0..maximum, so a stored value beyond the step count shows at the end of
    // the slider.
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(0, maximum);
    s->setValue(value);
    return s;
}

} // namespace

OptionsDialog::OptionsDialog(Program& program, Song& song, bool defaultSong, QWidget* parent)
    : QDialog(parent), program_(program), song_(song), values_(ReadOptions(program, song))
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("Options"));
    // Returns no font when the font dialog is cancelled, so ChangeFont leaves the style as it was.
    AskFont = [](const QFont& font, QWidget* owner) -> std::optional<QFont> {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, owner);
        return ok ? std::optional<QFont>(chosen) : std::nullopt;
    };
    AskColor = [](const QColor& color, QWidget* owner) -> std::optional<QColor> {
        // An invalid color means the color dialog was cancelled.
        const QColor chosen = QColorDialog::getColor(color, owner);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tbsOptions"));
    tabs_->addTab(GeneralTab(), QStringLiteral("General"));
    tabs_->addTab(FontsTab(), QStringLiteral("Fonts"));
    tabs_->addTab(ChordsTab(), QStringLiteral("Chords"));
    tabs_->addTab(MidiTab(), QStringLiteral("Midi Setup"));
    // Set before LibraryTab, whose Add button calls it; it returns an empty path when cancelled.
    AskFolder = [](QWidget* owner) { return QFileDialog::getExistingDirectory(owner, QStringLiteral("Add a Folder")); };
    tabs_->addTab(LibraryTab(), QStringLiteral("Library"));

    songNote_ = new QLabel(this);
    songNote_->setObjectName(QStringLiteral("SongNote"));
    songNote_->setWordWrap(true);
    songNote_->setText(QStringLiteral("No song is open: the fonts and the chord diagram settings apply to "
                                      "the default song \"Default.mlv\", which new songs start from."));
    // The note shows only when editing the default song.
    songNote_->setVisible(defaultSong);
    // An open song's settings reach new songs only when asked: one song's margins would
    // otherwise follow every song written after it.
    useForNew_ = new QCheckBox(QStringLiteral("&Use this song's fonts, diagrams and page setup for new songs"), this);
    useForNew_->setObjectName(QStringLiteral("chkUseForNewSongs"));
    // For the default song the box stays hidden and checked, so Values reports UseForNewSongs as
    // true.
    useForNew_->setChecked(defaultSong);
    useForNew_->setVisible(!defaultSong);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("cmdApply"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(songNote_);
    layout->addWidget(useForNew_);
    layout->addLayout(buttons);

    // OK applies, then closes the dialog.
    connect(ok, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Apply keeps the dialog open, so it can be used repeatedly.
    connect(apply, &QPushButton::clicked, this, &OptionsDialog::Apply);
}

QWidget* OptionsDialog::GeneralTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Marco0"));
    noteStyle_ = new QButtonGroup(this);
    instrument_ = new QButtonGroup(this);
    output_ = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(page);
    // Note Style ids are 1 for letter names and 2 for Do Re Mi.
    layout->addWidget(OptionFrame(QStringLiteral("Note Style"),
                                  {QStringLiteral("C D E F G A B"), QStringLiteral("Do Re Mi Fa Sol La Si")},
                                  QStringLiteral("oNoteStyle"), 1, noteStyle_, page));
    // Instrument ids: 1 Guitar, 2 Piano, 3 Other, whose choice comes from the combo below.
    QGroupBox* instrumentFrame = OptionFrame(
        QStringLiteral("Instrument"), {QStringLiteral("Guitar"), QStringLiteral("Piano"), QStringLiteral("Other:")},
        QStringLiteral("oInstrument"), 1, instrument_, page);
    // The other fretted instruments, and a tuning of one's own, lowest string first.
    otherInstrument_ = new QComboBox(instrumentFrame);
    otherInstrument_->setObjectName(QStringLiteral("cInstrument"));
    // Lists every instrument that is neither a piano nor named "guitar", with the internal name as
    // item data.
    for (const Instrument& i : Instruments())
        if (!i.Piano() && i.Name != QLatin1String("guitar"))
            otherInstrument_->addItem(i.Title, i.Name);
    // The "custom" data value is what enables the tuning field and what Apply checks with
    // CustomTuning.
    otherInstrument_->addItem(QStringLiteral("Custom tuning"), QStringLiteral("custom"));
    tuning_ = new QLineEdit(values_.Tuning, instrumentFrame);
    tuning_->setObjectName(QStringLiteral("tTuning"));
    tuning_->setPlaceholderText(QStringLiteral("E2 A2 D3 G3 B3 E4 (lowest string first)"));
    auto* other = new QHBoxLayout;
    other->addSpacing(20);
    other->addWidget(otherInstrument_, 1);
    other->addWidget(tuning_, 1);
    static_cast<QVBoxLayout*>(instrumentFrame->layout())->addLayout(other);
    capoChords_ = new QComboBox(instrumentFrame);
    capoChords_->setObjectName(QStringLiteral("cCapoChords"));
    capoChords_->addItem(QStringLiteral("the shapes played behind the capo"), QStringLiteral("shapes"));
    capoChords_->addItem(QStringLiteral("the chords that sound"), QStringLiteral("sounding"));
    capoChords_->addItem(QStringLiteral("both: shape (sound)"), QStringLiteral("both"));
    // An unknown stored value finds -1, which falls back to the first entry.
    capoChords_->setCurrentIndex(std::max(0, capoChords_->findData(values_.CapoChords)));
    auto* capo = new QHBoxLayout;
    capo->addWidget(new QLabel(QStringLiteral("With a capo, chords show"), instrumentFrame));
    capo->addWidget(capoChords_, 1);
    static_cast<QVBoxLayout*>(instrumentFrame->layout())->addLayout(capo);
    auto sync = [this] {
        // The combo is usable only with Other chosen, the tuning field only with Other and Custom
        // tuning both.
        const bool otherChosen = instrument_->checkedId() == 3;
        otherInstrument_->setEnabled(otherChosen);
        tuning_->setEnabled(otherChosen && otherInstrument_->currentData().toString() == QLatin1String("custom"));
    };
    connect(instrument_, &QButtonGroup::idClicked, this, sync);
    // Any instrument button or combo change recomputes the enabled states.
    connect(otherInstrument_, &QComboBox::currentIndexChanged, this, sync);
    layout->addWidget(instrumentFrame);
    // Output ids start at 0: both, lyrics only, chords only.
    QGroupBox* outputFrame =
        OptionFrame(QStringLiteral("Output Options"),
                    {QStringLiteral("Lyrics and Chords"), QStringLiteral("Lyrics Only"), QStringLiteral("Chords Only")},
                    QStringLiteral("oOutput"), 0, output_, page);
    chorusLabel_ = new QCheckBox(QStringLiteral("Print Repeated Chorus as Label Only"), outputFrame);
    chorusLabel_->setObjectName(QStringLiteral("ckChorusLabel"));
    chorusLabel_->setToolTip(QStringLiteral("Where a song says {chorus}, print only the chorus label instead of "
                                            "the whole chorus again"));
    chorusLabel_->setChecked(values_.ChorusLabelOnly);
    outputFrame->layout()->addWidget(chorusLabel_);
    layout->addWidget(outputFrame);
    // Only the stored "Do" selects the second note style; anything else shows letter names.
    Check(noteStyle_, values_.Notation == QLatin1String("Do") ? 2 : 1);
    const int chosen = otherInstrument_->findData(values_.Instrument);
    // Piano picks 2; a name found in the combo, "custom" included, picks Other; any other name,
    // unknown ones too, falls back to Guitar.
    Check(instrument_, values_.Instrument == QLatin1String("Piano") ? 2 : chosen >= 0 ? 3 : 1);
    if (chosen >= 0)
        otherInstrument_->setCurrentIndex(chosen);
    // Called once more so the enabled states fit the loaded values even when no signal fired.
    sync();
    // When both flags are stored, Chords Only wins.
    Check(output_, values_.ChordsOnly ? 2 : values_.LyricsOnly ? 1 : 0);
    return page;
}

QWidget* OptionsDialog::FontsTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Marco1"));
    fontSource_ = new QComboBox(page);
    fontSource_->setObjectName(QStringLiteral("cFontSource"));
    // One entry per text style, named by its Source, which ShowFont and the change handlers look
    // up again.
    for (const TextStyle& style : values_.Fonts.Items)
        fontSource_->addItem(style.Source);
    fontName_ = new QLabel(QStringLiteral("Lyrics Font"), page);
    fontName_->setObjectName(QStringLiteral("lFontname"));
    sample_ = new QLabel(QStringLiteral("Sample Text"), page);
    sample_->setObjectName(QStringLiteral("lSample"));
    sample_->setMinimumHeight(60);
    auto* change = new QPushButton(QStringLiteral("Change Font"), page);
    change->setObjectName(QStringLiteral("bChange"));
    auto* color = new QPushButton(QStringLiteral("Change Color"), page);
    color->setObjectName(QStringLiteral("bColor"));
    auto* layout = new QGridLayout(page);
    layout->addWidget(fontSource_, 0, 0);
    layout->addWidget(fontName_, 1, 0, 1, 2);
    layout->addWidget(sample_, 2, 0, 1, 2);
    layout->addWidget(change, 3, 0);
    layout->addWidget(color, 3, 1);
    layout->setRowStretch(4, 1);
    connect(fontSource_, &QComboBox::currentIndexChanged, this, &OptionsDialog::ShowFont);
    connect(change, &QPushButton::clicked, this, &OptionsDialog::ChangeFont);
    connect(color, &QPushButton::clicked, this, &OptionsDialog::ChangeColor);
    // With no styles both buttons are disabled and the labels keep their placeholder text.
    const bool none = values_.Fonts.Items.isEmpty();
    change->setEnabled(!none);
    color->setEnabled(!none);
    // Fills the name and sample for the first style.
    ShowFont();
    return page;
}

QWidget* OptionsDialog::ChordsTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Marco2"));
    chordSize_ = new QButtonGroup(this);
    chordPosition_ = new QButtonGroup(this);
    diagramStyle_ = new QButtonGroup(this);
    auto* filterFrame = new QGroupBox(QStringLiteral("Chord Diagrams Filter"), page);
    auto* filterLayout = new QVBoxLayout(filterFrame);
    const struct {
        const char* Name;
        const char* Caption;
        bool Value;
    } filters[6] = {{"ckChordsFlag", "Print Other Chords ", values_.PrintChords},
                    {"ckMajorFlag", "Print All Major Chords", values_.PrintMajor},
                    {"ckMinorFlag", "Print All Minor Chords", values_.PrintMinor},
                    {"ckSeventhFlag", "Print All 7th Chords", values_.PrintSeventh},
                    {"ckBemolFlag", "Print all \"b\" and \"#\" Chords", values_.PrintAccidentals},
                    {"ckBassFlag", "Print Chords when Bass <> Root", values_.PrintBassNotRoot}};
    for (int k = 0; k < 6; ++k) {
        filters_[k] = new QCheckBox(QString::fromLatin1(filters[k].Caption), filterFrame);
        filters_[k]->setObjectName(QString::fromLatin1(filters[k].Name));
        filters_[k]->setChecked(filters[k].Value);
        filterLayout->addWidget(filters_[k]);
    }
    auto* layout = new QGridLayout(page);
    layout->addWidget(OptionFrame(QStringLiteral("Chord Diagram Size"),
                                  {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")},
                                  QStringLiteral("oChordSize"), 0, chordSize_, page),
                      0, 0);
    layout->addWidget(OptionFrame(QStringLiteral("Chord Map Position"),
                                  {QStringLiteral("Right"), QStringLiteral("Bottom")}, QStringLiteral("oChordPosition"),
                                  0, chordPosition_, page),
                      1, 0);
    layout->addWidget(
        OptionFrame(QStringLiteral("Guitar Diagram Style"),
                    {QStringLiteral("Dots (bass string ringed)"), QStringLiteral("Chord book (o open, x muted)")},
                    QStringLiteral("oDiagramStyle"), 0, diagramStyle_, page),
        2, 0, 1, 2);
    layout->addWidget(filterFrame, 0, 1, 2, 1);
    // Size ids 0 to 2 and position ids 0 to 1 map straight onto the stored numbers.
    Check(chordSize_, values_.ChordSize);
    Check(chordPosition_, values_.ChordPosition);
    // Diagram style id 1 stands for the chord book style.
    Check(diagramStyle_, values_.ChordBookDiagrams ? 1 : 0);
    return page;
}

QWidget* OptionsDialog::MidiTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Marco3"));
    MidiPlayer& midi = program_.Player();
    const bool open = midi.IsOpen();
    midiDevs_ = new QComboBox(page);
    midiDevs_->setObjectName(QStringLiteral("cMidiDevs"));
    guitarPatch_ = new QComboBox(page);
    guitarPatch_->setObjectName(QStringLiteral("cGuitarPatch"));
    pianoPatch_ = new QComboBox(page);
    pianoPatch_->setObjectName(QStringLiteral("cPianoPatch"));
    // Slider positions come straight from values_; TestSound scales them when it plays.
    guitarSustain_ = Slider(QStringLiteral("sGuitarSustain"), kSustainSteps, values_.GuitarSustain, page);
    pianoSustain_ = Slider(QStringLiteral("sPianoSustain"), kSustainSteps, values_.PianoSustain, page);
    guitarDelay_ = Slider(QStringLiteral("sGuitarDelay"), kDelaySteps, values_.GuitarDelay, page);
    pianoDelay_ = Slider(QStringLiteral("sPianoDelay"), kDelaySteps, values_.PianoDelay, page);
    auto* testGuitar = new QPushButton(QStringLiteral("Test"), page);
    testGuitar->setObjectName(QStringLiteral("TestGuitar"));
    auto* testPiano = new QPushButton(QStringLiteral("Test"), page);
    testPiano->setObjectName(QStringLiteral("TestPiano"));
    if (open) {
        // The device list is filled only while a MIDI output is open; otherwise the combos stay
        // empty.
        midi.ListMidiDevices();
        midiDevs_->addItem(QStringLiteral("Midi Mapper"));
        midiDevs_->addItems(midi.MidiDevices());
        // Index 0 is the Midi Mapper, so a stored device n shows at n + 1; a stored -1 shows the
        // Mapper and a number past the list shows the last device.
        midiDevs_->setCurrentIndex(std::clamp(values_.MidiDevice + 1, 0, midiDevs_->count() - 1));
        // Uses the player's own names only when it has at least 128, otherwise the General MIDI
        // list, and shows only the first 128.
        const QStringList names =
            midi.InstrumentNames().size() >= 128 ? midi.InstrumentNames() : MidiPlayer::GeneralMidiNames();
        guitarPatch_->addItems(names.mid(0, 128));
        pianoPatch_->addItems(names.mid(0, 128));
        guitarPatch_->setCurrentIndex(std::clamp(values_.GuitarPatch, 0, 127));
        pianoPatch_->setCurrentIndex(std::clamp(values_.PianoPatch, 0, 127));
    }
    // Every MIDI control, the test buttons included, follows whether the output is open.
    for (QWidget* w : std::initializer_list<QWidget*>{midiDevs_, guitarPatch_, pianoPatch_, guitarSustain_,
                                                      pianoSustain_, guitarDelay_, pianoDelay_, testGuitar, testPiano})
        w->setEnabled(open);
    connect(testGuitar, &QPushButton::clicked, this, [this] { TestSound(false); });
    connect(testPiano, &QPushButton::clicked, this, [this] { TestSound(true); });

    auto* deviceFrame = new QGroupBox(QStringLiteral("Midi Device "), page);
    (new QVBoxLayout(deviceFrame))->addWidget(midiDevs_);
    // Builds one patch group: patch combo on top, sustain and arpeggio delay sliders, then the
    // Test button at the right.
    auto instrumentFrame = [page](const QString& title, QComboBox* patch, QSlider* sustain, QSlider* delay,
                                  QPushButton* test) {
        auto* frame = new QGroupBox(title, page);
        auto* grid = new QGridLayout(frame);
        grid->addWidget(patch, 0, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Sustain:"), frame), 1, 0);
        grid->addWidget(sustain, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Arpeggio Delay"), frame), 2, 0);
        grid->addWidget(delay, 2, 1);
        grid->addWidget(test, 3, 1, Qt::AlignRight);
        return frame;
    };
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(deviceFrame);
    layout->addWidget(
        instrumentFrame(QStringLiteral("Guitar Patch "), guitarPatch_, guitarSustain_, guitarDelay_, testGuitar));
    layout->addWidget(
        instrumentFrame(QStringLiteral("Piano Patch "), pianoPatch_, pianoSustain_, pianoDelay_, testPiano));
    if (!open)
        layout->addWidget(
            new QLabel(QStringLiteral("No MIDI output is open: these settings cannot be changed."), page));
    return page;
}

QPushButton* OptionsDialog::Button(const QString& objectName) const
{
    // Finds a child push button by object name; nullptr when there is none.
    return findChild<QPushButton*>(objectName);
}

void OptionsDialog::ShowFont()
{
    // The style is found by the combo's text; with no match the sample is left unchanged.
    const TextStyle* style = values_.Fonts.Find(fontSource_->currentText());
    if (!style)
        return;
    QFont font(style->Name);
    // Sizes below 1 point are shown at 1.
    font.setPointSize(std::max<int>(1, style->Size));
    font.setBold(style->Bold);
    font.setItalic(style->Italic);
    sample_->setFont(font);
    QPalette palette = sample_->palette();
    // ColorFromRgb turns the stored packed color into a QColor for the sample's text.
    palette.setColor(QPalette::WindowText, ColorFromRgb(style->Color));
    sample_->setPalette(palette);
    fontName_->setText(FontDescription(*style));
}

void OptionsDialog::ChangeFont()
{
    TextStyle* style = values_.Fonts.Find(fontSource_->currentText());
    // Does nothing without a style or without AskFont.
    if (!style || !AskFont)
        return;
    QFont font(style->Name);
    font.setPointSize(std::max<int>(1, style->Size));
    font.setBold(style->Bold);
    font.setItalic(style->Italic);
    const std::optional<QFont> chosen = AskFont(font, this);
    if (!chosen)
        return;
    style->Name = chosen->family();
    // A font sized in pixels has no point size, so the style keeps its old size; otherwise it is
    // rounded and clamped to 1..999, e.g. 10.5 points becomes 11.
    const double points = chosen->pointSizeF() > 0 ? chosen->pointSizeF() : style->Size;
    style->Size = qint16(std::clamp(qRound(points), 1, 999));
    style->Bold = chosen->bold();
    style->Italic = chosen->italic();
    ShowFont();
}

void OptionsDialog::ChangeColor()
{
    TextStyle* style = values_.Fonts.Find(fontSource_->currentText());
    if (!style || !AskColor)
        return;
    const std::optional<QColor> chosen = AskColor(ColorFromRgb(style->Color), this);
    if (!chosen)
        return;
    // Packs red in the low byte, then green and blue; red 255, green 128, blue 0 gives 0x0080FF.
    style->Color = quint32(chosen->red()) | (quint32(chosen->green()) << 8) | (quint32(chosen->blue()) << 16);
    ShowFont();
}

OptionsValues OptionsDialog::Values() const
{
    // Starts from values_ so the font styles and anything not shown on a tab carry over.
    OptionsValues v = values_;
    v.UseForNewSongs = useForNew_->isChecked();
    v.Notation = noteStyle_->checkedId() == 2 ? QStringLiteral("Do") : QStringLiteral("C");
    // Other returns the combo's data, which is "custom" when a tuning of one's own was chosen.
    v.Instrument = instrument_->checkedId() == 2   ? QStringLiteral("Piano")
                   : instrument_->checkedId() == 3 ? otherInstrument_->currentData().toString()
                                                   : QStringLiteral("Guitar");
    // simplified trims the tuning and collapses runs of whitespace to single spaces.
    v.Tuning = tuning_->text().simplified();
    v.CapoChords = capoChords_->currentData().toString();
    v.LyricsOnly = output_->checkedId() == 1;
    v.ChordsOnly = output_->checkedId() == 2;
    v.ChorusLabelOnly = chorusLabel_->isChecked();
    // Without an open output the combos are empty, so the stored device and patches are kept.
    if (program_.Player().IsOpen()) {
        // Undoes the shift of one made for the Midi Mapper entry, so the Mapper reads back as -1.
        v.MidiDevice = midiDevs_->currentIndex() - 1;
        v.GuitarPatch = guitarPatch_->currentIndex();
        v.PianoPatch = pianoPatch_->currentIndex();
    }
    v.GuitarSustain = guitarSustain_->value();
    v.PianoSustain = pianoSustain_->value();
    v.GuitarDelay = guitarDelay_->value();
    v.PianoDelay = pianoDelay_->value();
    // An unchecked size group (id -1) gives 0, and an unchecked position group gives 1.
    v.ChordSize = std::max(0, chordSize_->checkedId());
    v.ChordPosition = chordPosition_->checkedId() == 0 ? 0 : 1;
    v.ChordBookDiagrams = diagramStyle_->checkedId() == 1;
    bool* flags[6] = {&v.PrintChords,  &v.PrintMajor,       &v.PrintMinor,
                      &v.PrintSeventh, &v.PrintAccidentals, &v.PrintBassNotRoot};
    for (int k = 0; k < 6; ++k)
        *flags[k] = filters_[k]->isChecked();
    return v;
}

QWidget* OptionsDialog::LibraryTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("LibraryTab"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("The song files under these folders make the song library (View › "
                                                "Library). They are only ever read."),
                                 page));
    libraryFolders_ = new QListWidget(page);
    libraryFolders_->setObjectName(QStringLiteral("lstLibraryFolders"));
    // Loaded from the settings each time the dialog opens.
    libraryFolders_->addItems(LibraryFolders(program_.Settings()));
    layout->addWidget(libraryFolders_);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add Folder ..."), page);
    add->setObjectName(QStringLiteral("cmdAddLibraryFolder"));
    auto* remove = new QPushButton(QStringLiteral("Remove"), page);
    remove->setObjectName(QStringLiteral("cmdRemoveLibraryFolder"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] {
        const QString folder = AskFolder ? AskFolder(this) : QString();
        // A cancelled dialog, a missing AskFolder or a path that is not a folder adds nothing.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return;
        const QString path = QFileInfo(folder).canonicalFilePath();
        // Stores the canonical path and skips one already listed, so two spellings of a folder
        // give one entry.
        if (libraryFolders_->findItems(path, Qt::MatchExactly).isEmpty())
            libraryFolders_->addItem(path);
    });
    // Deleting a list item removes it from the list widget.
    connect(remove, &QPushButton::clicked, this, [this] { qDeleteAll(libraryFolders_->selectedItems()); });
    return page;
}

void OptionsDialog::Apply()
{
    QStringList folders;
    for (int i = 0; i < libraryFolders_->count(); ++i)
        folders << libraryFolders_->item(i)->text();
    // The folders are saved and OnLibraryFolders called only when the list differs from the stored
    // one, before the tuning check below.
    if (folders != LibraryFolders(program_.Settings())) {
        SetLibraryFolders(program_.Settings(), folders);
        if (OnLibraryFolders)
            OnLibraryFolders(folders);
    }
    const OptionsValues values = Values();
    // A tuning that is none is said, and the instrument stays as it was.
    QString why;
    // CustomTuning fills why when it refuses; the message shows it and nothing further is applied.
    if (values.Instrument == QLatin1String("custom") && !CustomTuning(values.Tuning, &why)) {
        program_.Msg().Show(why, Messages::Buttons::OK, Messages::Icon::Exclamation, windowTitle());
        return;
    }
    // Everything else goes through ApplyOptions together, then OnApplied tells the owner.
    ApplyOptions(program_, song_, values);
    if (OnApplied)
        OnApplied();
}

void OptionsDialog::TestSound(bool piano)
{
    MidiPlayer& midi = program_.Player();
    if (!midi.IsOpen())
        return;
    // The player's timings and both patches are saved so the test leaves them as they were.
    const PlaybackTimings saved = midi.Timings();
    const qint16 guitarPatch = midi.GuitarPatch();
    const qint16 pianoPatch = midi.PianoPatch();
    PlaybackTimings trial = saved;
    if (piano) {
        // Sustain steps are scaled by 100 and delay steps by 10, so a sustain slider at 5 sets
        // 500.
        trial.PianoSustain = qint16(pianoSustain_->value() * 100);
        trial.PianoDelay = qint16(pianoDelay_->value() * 10);
        // A patch combo with no selection (-1) uses patch 0.
        midi.SetPianoPatch(qint16(std::max(0, pianoPatch_->currentIndex())));
    } else {
        trial.GuitarSustain = qint16(guitarSustain_->value() * 100);
        trial.GuitarDelay = qint16(guitarDelay_->value() * 10);
        midi.SetGuitarPatch(qint16(std::max(0, guitarPatch_->currentIndex())));
    }
    midi.SetTimings(trial);
    // A C major chord with its octave.
    QList<qint16> notes{0, 4, 7, 12};
    // Unused chord slots are padded with -1 up to the player's chord size.
    while (notes.size() < MidiPlayer::kMaxChordNotes)
        notes << -1;
    midi.PlayChord(notes, piano ? MidiPlayer::Instrument::Piano : MidiPlayer::Instrument::Guitar);
    // Restores the saved timings and patches right after the chord is handed to the player.
    midi.SetTimings(saved);
    midi.SetGuitarPatch(guitarPatch);
    midi.SetPianoPatch(pianoPatch);
}
