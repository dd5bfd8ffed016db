/*
 * A modal dialog for choosing a chord or a text label. It offers clickable tone and bass rows,
 * basic and other chord types, a chord/text option pair and a diagram that sounds when clicked.
 * Every control edits one ChordWindowState. Each change ends in Paint, which mirrors the state
 * onto the widgets through ShowState, draws the diagram from the global and song chord
 * definitions, and stores the chord name in the program's LastChordShown. Init must be called
 * before each Run: it resets the state from the given text. Run then executes the dialog and
 * returns the outcome that Close recorded, and Ok turns the state into text_.
 */
#include "gui/song/ChordDialog.h"

#include "app/Program.h"
#include "gui/song/ChordPicture.h"
#include "gui/song/ClickLabel.h"
#include "platform/Messages.h"
#include "theory/ChordSymbol.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The list always holds nine captions: seven natural notes, then sharp at index 7 and flat at
// index 8. Paint relies on this order. Notation "C" gives letter names; any other value gives
// solfège names.
QStringList NoteCaptions(const QString& notation)
{
    if (notation == QLatin1String("C"))
        return {"C", "D", "E", "F", "G", "A", "B", "#", "b"};
    return {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si", "#", "b"};
}

} // namespace

ChordDialog::ChordDialog(Program& program, const Song& song, QWidget* parent)
    : QDialog(parent), program_(program), song_(song), songDefs_(song.ChordDefs)
{
    setObjectName(QStringLiteral("ChordDialog"));
    setWindowTitle(QStringLiteral("Chord"));
    Build();
}

void ChordDialog::Build()
{
    // Rows in the grid: 0 is the name, 1–2 are tone and bass, 3–4 are the types, 5–6 are the label
    // kind and text. The diagram sits beside the grid and the buttons sit below it.
    auto* grid = new QGridLayout;
    BuildNameRow(grid, 0);
    BuildNoteRows(grid, 1);
    BuildTypeRows(grid, 3);
    BuildLabelRows(grid, 5);
    QVBoxLayout* side = BuildDiagram();
    QHBoxLayout* buttons = BuildButtons();

    auto* top = new QHBoxLayout;
    top->addLayout(grid);
    top->addLayout(side);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
}

void ChordDialog::BuildNameRow(QGridLayout* grid, int row)
{
    grid->addWidget(new QLabel(QStringLiteral("Name:")), row, 0);
    nameEdit_ = new QLineEdit;
    nameEdit_->setObjectName(QStringLiteral("tName"));
    nameEdit_->setToolTip(QStringLiteral("Type a chord (F#m7/C#) or a text label ('Intro); Enter takes it"));
    grid->addWidget(nameEdit_, row, 1, 1, 10);
    // textEdited fires only on user edits, not on setText. The state is updated only when the text
    // reads as a chord, so half-typed text leaves the last good chord on show.
    connect(nameEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        typed_ = true;
        ChordWindowState s = state_;
        if (ReadTypedChord(text, s, program_.ChordNotation)) {
            state_ = s;
            // A typed chord can change the root or bass, and the other types list depends on both,
            // so the list is refilled.
            if (!state_.TextLabel && chkOtherModes_->isChecked())
                FillOtherTypesNow();
            Paint();
        }
    });
}

// The tone row, and under it the bass row with its tick box.
void ChordDialog::BuildNoteRows(QGridLayout* grid, int row)
{
    const QStringList captions = NoteCaptions(program_.ChordNotation);
    grid->addWidget(new QLabel(QStringLiteral("Tone:")), row, 0);
    for (int k = 0; k < 9; ++k) {
        auto* label = new ClickLabel(captions[k]);
        label->setObjectName(QStringLiteral("Tone%1").arg(k));
        grid->addWidget(label, row, 2 + k);
        connect(label, &ClickLabel::clicked, this, [this, k] { ToneClicked(k); });
        // A double-click on any tone, bass or type label confirms the dialog through Ok.
        connect(label, &ClickLabel::doubleClicked, this, &ChordDialog::Ok);
        tone_ << label;
    }
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Bass:")), row, 0);
    chkBass_ = new QCheckBox;
    chkBass_->setObjectName(QStringLiteral("chkBass"));
    grid->addWidget(chkBass_, row, 1);
    connect(chkBass_, &QCheckBox::clicked, this, [this](bool ticked) {
        // Bass ticks are ignored while ShowState is updating the widgets.
        if (showing_)
            return;
        TickBass(state_, ticked, true);
        Paint();
    });
    for (int k = 0; k < 9; ++k) {
        auto* label = new ClickLabel(captions[k]);
        label->setObjectName(QStringLiteral("Bass%1").arg(k));
        grid->addWidget(label, row, 2 + k);
        connect(label, &ClickLabel::clicked, this, [this, k] { BassClicked(k); });
        connect(label, &ClickLabel::doubleClicked, this, &ChordDialog::Ok);
        bass_ << label;
    }
}

// The basic types to click, and under them the other types to pick from a list.
void ChordDialog::BuildTypeRows(QGridLayout* grid, int row)
{
    grid->addWidget(new QLabel(QStringLiteral("Basic Types:")), row, 0);
    auto* modes = new QHBoxLayout;
    // A label's caption doubles as its chord kind: Paint highlights the label whose text equals
    // ChordKind, and ModeClicked passes that text on.
    const QStringList basic = BasicChordTypes();
    for (int k = 0; k < basic.size(); ++k) {
        auto* label = new ClickLabel(basic[k]);
        label->setObjectName(QStringLiteral("Mode%1").arg(k));
        label->setMinimumWidth(36);
        modes->addWidget(label);
        connect(label, &ClickLabel::clicked, this, [this, k] { ModeClicked(k); });
        connect(label, &ClickLabel::doubleClicked, this, &ChordDialog::Ok);
        mode_ << label;
    }
    grid->addLayout(modes, row, 1, 1, 10);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Other Types:")), row, 0);
    chkOtherModes_ = new QCheckBox;
    chkOtherModes_->setObjectName(QStringLiteral("chkOtherModes"));
    grid->addWidget(chkOtherModes_, row, 1);
    cMode_ = new QComboBox;
    cMode_->setObjectName(QStringLiteral("cMode"));
    cMode_->setEditable(true);
    // Kinds typed into the combo are never added to its list. Enter in its line edit is handled by
    // eventFilter.
    cMode_->setInsertPolicy(QComboBox::NoInsert);
    cMode_->setMinimumWidth(140);
    cMode_->lineEdit()->installEventFilter(this);
    grid->addWidget(cMode_, row, 2, 1, 9);
    connect(cMode_, &QComboBox::activated, this, [this](int index) { KindChosen(cMode_->itemText(index)); });
    // The list is filled only while the box is ticked. Both clear() and addItems wipe the edit
    // text, so the current kind is put back afterwards.
    connect(chkOtherModes_, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked)
            FillOtherTypesNow();
        else
            cMode_->clear();
        cMode_->setEditText(state_.ChordKind);
    });
}

// Chord label or text label, and the text of a text label.
void ChordDialog::BuildLabelRows(QGridLayout* grid, int row)
{
    chordOption_ = new QRadioButton(QStringLiteral("Chord Label"));
    chordOption_->setObjectName(QStringLiteral("oTipo1"));
    textOption_ = new QRadioButton(QStringLiteral("Text Label"));
    textOption_->setObjectName(QStringLiteral("oTipo2"));
    auto* group = new QButtonGroup(this);
    group->addButton(chordOption_);
    group->addButton(textOption_);
    grid->addWidget(chordOption_, row, 0, 1, 2);
    grid->addWidget(textOption_, row, 2, 1, 4);
    for (QRadioButton* option : {chordOption_, textOption_})
        connect(option, &QRadioButton::clicked, this, [this] {
            // Both options share this handler, and the button group keeps exactly one of them
            // checked.
            state_.TextLabel = textOption_->isChecked();
            Paint();
        });
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Text:")), row, 0);
    texto_ = new QLineEdit;
    texto_->setObjectName(QStringLiteral("Texto"));
    grid->addWidget(texto_, row, 1, 1, 10);
    connect(texto_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Editing the text changes the state without a repaint. The name field mirrors the result
        // unless the user typed a name there, and the blocker silences the name field's signals
        // during that mirroring.
        state_.Text = text;
        if (!typed_) {
            const QSignalBlocker block(nameEdit_);
            nameEdit_->setText(ChordWindowResult(state_));
        }
    });
}

// The diagram and its sound.
QVBoxLayout* ChordDialog::BuildDiagram()
{
    auto* side = new QVBoxLayout;
    chordMap_ = new QLabel;
    chordMap_->setObjectName(QStringLiteral("ChordMap"));
    chordMap_->setAlignment(Qt::AlignCenter);
    chordMap_->setMinimumSize(100, 110);
    chordMap_->setCursor(Qt::PointingHandCursor);
    chordMap_->setToolTip(QStringLiteral("Click for Sound"));
    // A mouse release on the diagram plays the chord, through eventFilter.
    chordMap_->installEventFilter(this);
    side->addWidget(chordMap_);
    lAutoChord_ = new QLabel(QStringLiteral("Auto Chord !"));
    lAutoChord_->setObjectName(QStringLiteral("lAutoChord"));
    lAutoChord_->setAlignment(Qt::AlignCenter);
    side->addWidget(lAutoChord_);
    bPlay_ = new QPushButton(QStringLiteral("Play"));
    bPlay_->setObjectName(QStringLiteral("bPlay"));
    bPlay_->setAutoDefault(false);
    side->addWidget(bPlay_);
    side->addStretch();
    connect(bPlay_, &QPushButton::clicked, this, [this] {
        // Focus goes back to the default OK button, so a following Enter confirms the dialog.
        cOK_->setFocus();
        Play();
    });
    return side;
}

QHBoxLayout* ChordDialog::BuildButtons()
{
    auto* buttons = new QHBoxLayout;
    cOK_ = new QPushButton(QStringLiteral("OK"));
    cOK_->setObjectName(QStringLiteral("cOK"));
    cOK_->setDefault(true);
    cCancel_ = new QPushButton(QStringLiteral("Cancel"));
    cCancel_->setObjectName(QStringLiteral("cCancel"));
    // Cancel, Delete and Play are not auto-default, so Enter always means OK.
    cCancel_->setAutoDefault(false);
    cDelete_ = new QPushButton(QStringLiteral("Delete"));
    cDelete_->setObjectName(QStringLiteral("cDelete"));
    cDelete_->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cOK_);
    buttons->addWidget(cCancel_);
    buttons->addWidget(cDelete_);
    connect(cOK_, &QPushButton::clicked, this, &ChordDialog::Ok);
    connect(cCancel_, &QPushButton::clicked, this, [this] { Close(Cancelled); });
    connect(cDelete_, &QPushButton::clicked, this, [this] { Close(DeleteChord); });
    return buttons;
}

void ChordDialog::Init(const QString& text, bool editing)
{
    chkOtherModes_->setChecked(false);
    // Painting stays off while the state is reset, so half-set widgets never trigger a redraw. The
    // outcome starts as Cancelled for any close that does not go through Close.
    paintEnabled_ = false;
    outcome_ = Cancelled;
    text_.clear();
    typed_ = false;
    texto_->clear();
    // Empty text reopens the last chord shown. When editing, empty text instead opens a blank text
    // label and drops any opening message.
    ChordWindowOpening open = OpenChordText(text.isEmpty() ? program_.LastChordShown : text);
    if (editing && text.isEmpty()) {
        open.State.TextLabel = true;
        open.State.Text.clear();
        open.Message.clear();
    }
    state_ = open.State;
    if (!open.Message.isEmpty())
        program_.Msg().Show(open.Message);
    // Other types starts unticked, so its list is emptied.
    cMode_->clear();
    cMode_->setEditText(state_.ChordKind);
    paintEnabled_ = true;
    Paint();
    // The name is selected, so typing replaces it.
    nameEdit_->selectAll();
    nameEdit_->setFocus();
}

ChordDialog::Outcome ChordDialog::Run()
{
    exec();
    return outcome_;
}

// While this runs, showing_ tells the bass tick handler to ignore clicks. A text label disables
// every chord control and hides the diagram.
void ChordDialog::ShowState()
{
    showing_ = true;
    const bool chord = !state_.TextLabel;
    chordOption_->setChecked(chord);
    textOption_->setChecked(!chord);
    texto_->setEnabled(!chord);
    // setText moves the cursor, so the field is set only when its text differs.
    if (texto_->text() != state_.Text)
        texto_->setText(state_.Text);
    for (QList<ClickLabel*>* labels : {&tone_, &bass_})
        for (ClickLabel* label : *labels)
            label->setEnabled(chord);
    for (ClickLabel* label : mode_)
        label->setEnabled(chord);
    cMode_->setEnabled(chord);
    bPlay_->setEnabled(chord);
    chkBass_->setEnabled(chord);
    chordMap_->setVisible(chord);
    // The name field follows the state unless the user has typed a name there.
    if (!typed_) {
        const QSignalBlocker block(nameEdit_);
        nameEdit_->setText(ChordWindowResult(state_));
    }
    showing_ = false;
}

void ChordDialog::Paint()
{
    // Paint does nothing during Init's reset.
    if (!paintEnabled_)
        return;
    ShowState();
    if (state_.TextLabel) {
        lAutoChord_->setVisible(false);
        return;
    }
    // Indexes 0–6 are the natural notes; sharp and flat, at 7 and 8, are set below. Bass labels
    // are highlighted only while the bass is on.
    for (int k = 0; k < 7; ++k) {
        tone_[k]->SetChosen(k == state_.ToneIndex);
        bass_[k]->SetChosen(state_.BassOn && k == state_.BassIndex);
    }
    tone_[7]->SetChosen(state_.ToneSharpOn);
    tone_[8]->SetChosen(state_.ToneFlatOn);
    bass_[7]->SetChosen(state_.BassOn && state_.BassSharpOn);
    bass_[8]->SetChosen(state_.BassOn && state_.BassFlatOn);
    {
        const QSignalBlocker block(chkBass_);
        chkBass_->setChecked(state_.BassOn);
    }
    for (ClickLabel* label : mode_)
        label->SetChosen(label->text() == state_.ChordKind);
    // The combo is left alone while the user is typing in it.
    if (cMode_->currentText() != state_.ChordKind && !cMode_->lineEdit()->hasFocus())
        cMode_->setEditText(state_.ChordKind);
    const QString name = ChordName(state_);
    // Storing the name here lets the next Init with empty text reopen this chord.
    program_.LastChordShown = name;
    const ChordPicture picture = DrawChordPicture(program_, ParseChord(name), songDefs_, &song_);
    // The fingering decision is kept for Play and for the diagram's tooltip. "Auto Chord !" shows
    // only when the fingering was computed.
    diagram_ = picture.Decision;
    chordMap_->setPixmap(QPixmap::fromImage(picture.Image));
    chordMap_->setToolTip(FingeringSourceText(diagram_.Source) + QStringLiteral(". Click for Sound"));
    lAutoChord_->setVisible(diagram_.Computed());
}

void ChordDialog::FillOtherTypesNow()
{
    // With no bass, the root value is passed in the bass position too.
    const QStringList list = FillOtherTypes(program_.ChordTypes, program_.Instrument == QLatin1String("Guitar"),
                                            program_.GlobalDictionary.ChordDefs, songDefs_, RootVal(state_),
                                            state_.BassOn ? BassVal(state_) : RootVal(state_));
    cMode_->clear();
    cMode_->addItems(list);
    cMode_->setEditText(state_.ChordKind);
}

void ChordDialog::ToneClicked(int k)
{
    // A click hands the name field back to the state, which overrides any typed name.
    typed_ = false;
    ClickTone(state_, k);
    if (chkOtherModes_->isChecked())
        FillOtherTypesNow();
    Paint();
}

void ChordDialog::BassClicked(int k)
{
    typed_ = false;
    ClickBass(state_, k);
    if (chkOtherModes_->isChecked())
        FillOtherTypesNow();
    Paint();
}

void ChordDialog::ModeClicked(int k)
{
    KindChosen(mode_[k]->text());
    // The edit text is forced here because Paint skips it while the combo has focus.
    cMode_->setEditText(state_.ChordKind);
}

void ChordDialog::KindChosen(const QString& kind)
{
    typed_ = false;
    // An empty kind counts as "maj".
    state_.ChordKind = kind.isEmpty() ? QStringLiteral("maj") : kind;
    Paint();
}

void ChordDialog::Play()
{
    // Text labels have no sound.
    if (!state_.TextLabel)
        PlayDiagram(program_, diagram_);
}

void ChordDialog::Ok()
{
    // A typed name is read again on a copy of the state. If it is not a chord, it becomes a text
    // label, and the dialog stays open with focus in the text field.
    if (typed_) {
        const QString typed = nameEdit_->text();
        ChordWindowState s = state_;
        if (!ReadTypedChord(typed, s, program_.ChordNotation)) {
            // Not a chord: the text becomes a text label the user can still change.
            program_.Msg().Show(QStringLiteral("Invalid Chord, Assume Text Label"));
            state_.TextLabel = true;
            state_.Text = typed;
            typed_ = false;
            Paint();
            texto_->setFocus();
            return;
        }
        state_ = s;
    }
    // text_ is set only on this path; every other outcome leaves it empty from Init.
    text_ = ChordWindowResult(state_);
    Close(Chosen);
}

void ChordDialog::Close(Outcome outcome)
{
    // Both Cancelled and DeleteChord reject, so callers tell them apart by the Outcome that Run
    // returns, not by exec's result.
    outcome_ = outcome;
    if (outcome == Chosen)
        accept();
    else
        reject();
}

void ChordDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through Close, so outcome_ is set explicitly rather than by QDialog's own
    // reject.
    if (event->key() == Qt::Key_Escape) {
        Close(Cancelled);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ChordDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cMode_->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter takes the typed kind and is consumed, so it does not also trigger the default OK
        // button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            KindChosen(cMode_->currentText());
            return true;
        }
    }
    if (watched == chordMap_ && event->type() == QEvent::MouseButtonRelease) {
        Play();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
