/*
 * A dialog for drawing a chord's fingering on a fretboard and naming it. Fretboard paints strings,
 * frets and dots from an EditorFrets indexed by string from 1, and turns a left click into
 * fretClicked(string, column). FingeringEditor stores the click in state_.Frets, plays the note
 * and calls Paint, which redraws every control from state_ and names the shape. The tone and bass
 * rows, the type field and the base-fret bar all edit state_ and repaint. Messages from reading
 * the definition wait until the dialog has been shown.
 */
#include "gui/dictionary/FingeringEditor.h"

#include "app/Program.h"
#include "gui/song/ClickLabel.h"
#include "midi/MidiPlayer.h"
#include "platform/Messages.h"
#include "theory/Fingering.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QStringList NoteCaptions(const QString& notation)
{
    // "C" gives letter names and any other notation gives solfège. Both lists end with sharp and
    // flat, so indices 7 and 8 are the accidentals that Paint reads.
    if (notation == QLatin1String("C"))
        return {"C", "D", "E", "F", "G", "A", "B", "#", "b"};
    return {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si", "#", "b"};
}

// Column 1 is the open string and fret f sits in column f + 1, hence one column more than there
// are frets.
constexpr int kColumns = kFretboardFrets + 1;

} // namespace

Fretboard::Fretboard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Fondo"));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

QSize Fretboard::sizeHint() const
{
    // The extra pixel keeps the last fret line and string inside the widget. The height adds the
    // number band above the strings.
    return QSize(kColumns * kFretSpacing + 1, kNumberBand + strings_ * kStringSpacing + 1);
}

void Fretboard::SetStrings(int strings)
{
    // The string count is clamped to 1 through kMaxStrings, so 0 gives 1. The fixed size is reset
    // because the height depends on the count.
    strings_ = std::clamp(strings, 1, kMaxStrings);
    setFixedSize(sizeHint());
    update();
}

void Fretboard::SetFrets(const EditorFrets& frets)
{
    frets_ = frets;
    update();
}

void Fretboard::SetBaseFret(int baseFret)
{
    baseFret_ = baseFret;
    update();
}

QPoint Fretboard::CellCentre(int string, int column) const
{
    // Column 1 spans x = 0 to kFretSpacing, left of the nut. String 1 is the top row under the
    // number band.
    return QPoint((column - 1) * kFretSpacing + kFretSpacing / 2,
                  kNumberBand + (string - 1) * kStringSpacing + kStringSpacing / 2);
}

void Fretboard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    // The wood starts at the nut, at x = kFretSpacing, and runs from the middle of the first
    // string to the middle of the last.
    const QRectF board(kFretSpacing, kNumberBand + kStringSpacing / 2.0, (kColumns - 1) * kFretSpacing,
                       (strings_ - 1) * kStringSpacing);
    p.fillRect(board, QColor(0xC8, 0x9F, 0x6A));
    // Frets, the nut thicker.
    for (int a = 0; a <= kFretboardFrets; ++a) {
        const double x = (a + 1) * kFretSpacing;
        p.setPen(QPen(a == 0 ? QColor(0xF4, 0xF0, 0xE0) : QColor(0xA0, 0xA0, 0xA0), a == 0 ? 4 : 2));
        p.drawLine(QPointF(x, board.top()), QPointF(x, board.bottom()));
    }
    // Position marks between the frets, as on the neck.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xE0, 0xC8));
    for (int a : {3, 5, 7, 9, 12}) {
        const int fret = baseFret_ + a;
        // Marks follow the real fret number. With base fret 2, a = 3 is fret 5 and a = 5 is fret
        // 7, so both get marks. a = 12 is fret 14, which is 2 mod 12, so it gets none. The dot at
        // (a + 0.5)·kFretSpacing sits in fret a's space.
        if (fret % 12 == 3 || fret % 12 == 5 || fret % 12 == 7 || fret % 12 == 9 || fret % 12 == 0)
            p.drawEllipse(QPointF((a + 0.5) * kFretSpacing, board.center().y()), 3, 3);
    }
    for (int s = 1; s <= strings_; ++s) {
        const double y = CellCentre(s, 1).y();
        // The pen widens down the strings, from 1.05 for string 1 to 2.3 for string 6.
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.8 + s * 0.25));
        p.drawLine(QPointF(kFretSpacing / 2.0, y), QPointF(width() - 1, y));
    }
    // The fret numbers over their spaces.
    p.setPen(palette().windowText().color());
    QFont f = font();
    f.setPointSizeF(7);
    p.setFont(f);
    // Each space starting at a·kFretSpacing is labelled with its real fret, baseFret_ + a.
    for (int a = 1; a <= kFretboardFrets; ++a)
        p.drawText(QRectF(a * kFretSpacing, 0, kFretSpacing, kNumberBand), Qt::AlignCenter,
                   QString::number(baseFret_ + a));
    for (int s = 1; s <= strings_; ++s) {
        const int fret = frets_[s];
        // A negative fret is a muted string, marked by a red cross in the open column.
        if (fret < 0) {
            const QPointF c = CellCentre(s, 1);
            p.setPen(QPen(QColor(0xC0, 0, 0), 2));
            p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
            p.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
            continue;
        }
        // Fret f is drawn in column f + 1, clamped to the last column. Fret 0 is a hollow dot; a
        // pressed fret is a filled one.
        const QPointF c = CellCentre(s, std::min(fret + 1, kColumns));
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(fret == 0 ? QBrush(Qt::white) : QBrush(Qt::black));
        p.drawEllipse(c, 6, 6);
    }
}

void Fretboard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // y is shifted past the number band so that FretAt sees board coordinates. A click outside any
    // cell gives no result.
    const auto click = FretAt(at.x(), at.y() - kNumberBand, kFretSpacing, kStringSpacing, strings_);
    if (!click)
        return;
    // A click on the string's own dot takes the string out of the chord.
    const int fret = frets_[click->String];
    // Clicking the string's own dot emits column 0, which FretClicked turns into a muted string.
    // On a muted string this test is skipped, so a click in column 1 emits column 1 and makes the
    // string open.
    if (fret >= 0 && std::min(fret + 1, kColumns) == click->Column) {
        emit fretClicked(click->String, 0);
        return;
    }
    emit fretClicked(click->String, click->Column);
}

FingeringEditor::FingeringEditor(Program& program, const ChordDef& def, QWidget* parent,
                                 const std::optional<Instrument>& instrument)
    : QDialog(parent), program_(program)
{
    setObjectName(QStringLiteral("FingeringEditor"));
    // "other" means an instrument was given that is neither piano nor standard guitar. Only then
    // do its title, open-only strings, tuning and name apply; otherwise StrToChord gets an empty
    // tuning.
    const bool other = instrument && !instrument->Piano() && !instrument->StandardGuitar();
    setWindowTitle(other ? QStringLiteral("Custom %1 Chord").arg(instrument->Title)
                         : QStringLiteral("Custom Guitar Chord"));
    if (other)
        openOnly_ = instrument->OpenOnly;
    FingeringOpening opening = StrToChord(def, other ? instrument->Open : QList<qint16>());
    if (other)
        opening.State.Instrument = instrument->Name;
    state_ = opening.State;
    openingMessages_ = opening.Messages;

    QGridLayout* grid = BuildNameGrid();
    BuildFretboard(def);
    QHBoxLayout* buttons = BuildButtons();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(board_, 0, Qt::AlignHCenter);
    layout->addWidget(hs_);
    layout->addWidget(lName_);
    layout->addWidget(tDefine_);
    layout->addLayout(buttons);

    // These lines run after every Build call because hs_->setValue emits valueChanged when the
    // value leaves 0. Its handler calls Paint, which touches tone_, bass_, chkBass_, tMode_,
    // lName_ and tDefine_.
    board_->SetStrings(state_.Strings());
    hs_->setValue(state_.BaseFret);
    board_->SetBaseFret(state_.BaseFret);
    board_->SetFrets(state_.Frets);
    tMode_->setText(state_.Chord.ChordKind);
    Paint();
}

// The chord's name as in the chord window: tone, bass and type.
QGridLayout* FingeringEditor::BuildNameGrid()
{
    auto* grid = new QGridLayout;
    const QStringList captions = NoteCaptions(program_.ChordNotation);
    grid->addWidget(new QLabel(QStringLiteral("Tone:")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Bass:")), 1, 0);
    chkBass_ = new QCheckBox;
    chkBass_->setObjectName(QStringLiteral("chkBass"));
    grid->addWidget(chkBass_, 1, 1);
    // Nine captions: seven notes, then sharp and flat. Each click passes its index to ClickTone or
    // ClickBass and repaints.
    for (int k = 0; k < 9; ++k) {
        auto* t = new ClickLabel(captions[k]);
        t->setObjectName(QStringLiteral("Tone%1").arg(k));
        grid->addWidget(t, 0, 2 + k);
        connect(t, &ClickLabel::clicked, this, [this, k] {
            ClickTone(state_.Chord, k);
            Paint();
        });
        tone_ << t;
        auto* b = new ClickLabel(captions[k]);
        b->setObjectName(QStringLiteral("Bass%1").arg(k));
        grid->addWidget(b, 1, 2 + k);
        connect(b, &ClickLabel::clicked, this, [this, k] {
            ClickBass(state_.Chord, k);
            Paint();
        });
        bass_ << b;
    }
    connect(chkBass_, &QCheckBox::clicked, this, [this](bool ticked) {
        // This ignores the box while Paint is setting it from state_.
        if (showing_)
            return;
        TickBass(state_.Chord, ticked, true);
        Paint();
    });
    grid->addWidget(new QLabel(QStringLiteral("Type:")), 2, 0);
    tMode_ = new QLineEdit;
    tMode_->setObjectName(QStringLiteral("tMode"));
    grid->addWidget(tMode_, 2, 1, 1, 10);
    // textEdited fires only on typing, not on Paint's setText, so the type is stored without
    // looping back.
    connect(tMode_, &QLineEdit::textEdited, this, [this](const QString& text) { state_.Chord.ChordKind = text; });
    return grid;
}

// The fretboard with its base fret bar, the name the dots make and the fingering's summary.
void FingeringEditor::BuildFretboard(const ChordDef& def)
{
    board_ = new Fretboard;
    connect(board_, &Fretboard::fretClicked, this, &FingeringEditor::FretClicked);
    hs_ = new QScrollBar(Qt::Horizontal);
    hs_->setObjectName(QStringLiteral("HS"));
    // The bar's value is the base fret, from 0 to kMaxBaseFret, moved one fret per page step.
    hs_->setRange(0, kMaxBaseFret);
    hs_->setPageStep(1);
    hs_->setToolTip(QStringLiteral("Base fret"));
    connect(hs_, &QScrollBar::valueChanged, this, [this](int value) {
        state_.BaseFret = value;
        board_->SetBaseFret(value);
        Paint();
        // Focus goes back to the type field after the bar moves.
        tMode_->setFocus();
    });
    lName_ = new QLabel;
    lName_->setObjectName(QStringLiteral("lName"));
    lName_->setAlignment(Qt::AlignCenter);
    QFont big = lName_->font();
    big.setBold(true);
    lName_->setFont(big);
    tDefine_ = new QLineEdit(FingeringSummary(def));
    tDefine_->setObjectName(QStringLiteral("tDefine"));
    tDefine_->setReadOnly(true);
}

QHBoxLayout* FingeringEditor::BuildButtons()
{
    bFind_ = new QPushButton(QStringLiteral("Find Chord"));
    bFind_->setObjectName(QStringLiteral("bFind"));
    bPlay_ = new QPushButton(QStringLiteral("Play"));
    bPlay_->setObjectName(QStringLiteral("bPlay"));
    bClose_ = new QPushButton(QStringLiteral("Close"));
    bClose_->setObjectName(QStringLiteral("bClose"));
    bCancel_ = new QPushButton(QStringLiteral("Cancel"));
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    connect(bFind_, &QPushButton::clicked, this, &FingeringEditor::FindChord);
    connect(bPlay_, &QPushButton::clicked, this, &FingeringEditor::Play);
    connect(bClose_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {bFind_, bPlay_, bClose_, bCancel_})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bFind_);
    buttons->addWidget(bPlay_);
    buttons->addStretch();
    buttons->addWidget(bClose_);
    buttons->addWidget(bCancel_);
    return buttons;
}

void FingeringEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (openingMessages_.isEmpty())
        return;
    // The messages are copied and cleared first, so a later show does not repeat them. The
    // zero-time timer shows them after this show event has finished, over the visible editor.
    const QStringList messages = openingMessages_;
    openingMessages_.clear();
    QTimer::singleShot(0, this, [this, messages] {
        for (const QString& m : messages)
            program_.Msg().Show(m);
    });
}

void FingeringEditor::Paint()
{
    const ChordWindowState& c = state_.Chord;
    // Indices 0–6 are the notes. Bass marks show only while BassOn is set.
    for (int k = 0; k < 7; ++k) {
        tone_[k]->SetChosen(k == c.ToneIndex);
        bass_[k]->SetChosen(c.BassOn && k == c.BassIndex);
    }
    tone_[7]->SetChosen(c.ToneSharpOn);
    tone_[8]->SetChosen(c.ToneFlatOn);
    bass_[7]->SetChosen(c.BassOn && c.BassSharpOn);
    bass_[8]->SetChosen(c.BassOn && c.BassFlatOn);
    showing_ = true;
    chkBass_->setChecked(c.BassOn);
    showing_ = false;
    // The field is rewritten only when it differs, so typing in it is not reset on each repaint.
    if (tMode_->text() != c.ChordKind)
        tMode_->setText(c.ChordKind);
    board_->SetFrets(state_.Frets);
    // The line under the board is what Close would store.
    tDefine_->setText(FingeringSummary(FingeringResult(state_)));
    const QString name =
        NameFingeredChord(program_.ChordTypes, program_.ChordNotation, state_.Frets, state_.BaseFret, state_.Open);
    // An empty name from NameFingeredChord shows as "Chord not found".
    lName_->setText(name.isEmpty() ? QStringLiteral("Chord not found") : name);
    tMode_->setFocus();
}

void FingeringEditor::FretClicked(int string, int column)
{
    // A column of 0 or less mutes the string as -1 and plays nothing.
    if (column <= 0) {
        state_.Frets[string] = -1;
        Paint();
        return;
    }
    // A string whose frets start up the neck (the banjo's fifth) is played open or not at all.
    if (openOnly_.contains(string) && column > 1)
        column = 1;
    // Column c stores fret c − 1 above the base: column 1 is open and column 3 is fret 2. An
    // open-only string clicked in column 4 stores 0.
    state_.Frets[string] = column - 1;
    Paint();
    const bool piano = program_.Instrument == QLatin1String("Piano");
    program_.Player().PlayNote(FretNote(piano, state_.BaseFret, string, column, state_.Open),
                               MidiPlayer::InstrumentNamed(program_.Instrument));
}

void FingeringEditor::FindChord()
{
    const QString name =
        FindFingeredChord(program_.ChordTypes, program_.ChordNotation, state_.Frets, state_.BaseFret, state_.Open);
    if (name.isEmpty()) {
        program_.Msg().Show(QStringLiteral("Chord Not Found"));
        return;
    }
    // The name found becomes the entry's, so that Close stores the shape under it.
    ChordWindowState found = state_.Chord;
    // The name is parsed into a copy, and state_.Chord changes only if the parse succeeds. The
    // name is shown either way.
    if (ReadTypedChord(name, found, program_.ChordNotation)) {
        state_.Chord = found;
        Paint();
    }
    program_.Msg().Show(name);
}

void FingeringEditor::Play()
{
    // The chord is played with the guitar sound whatever program_.Instrument is.
    program_.Player().PlayChord(FingeringPitches(state_.Frets, state_.BaseFret, state_.Open),
                                MidiPlayer::Instrument::Guitar);
}
