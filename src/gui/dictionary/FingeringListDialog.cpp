/*
 * Shows one list of chord fingerings, held by reference so every change lands in the caller's
 * list, and lets the user insert, edit, delete and play them. The constructor builds the list, the
 * buttons and a diagram label, then LoadChords turns the entries into text lines. Insert and Edit
 * run a modal FingeringEditor, through the RunEditor hook when one is set or through exec
 * otherwise, and write its result into defs_. Each change then refills the list and passes through
 * Note, which sets changed_ and calls the Changed hook. OpenGlobalChordDictionary picks which
 * dictionary to show and saves it after the dialog closes, and only if something changed.
 */
#include "gui/dictionary/FingeringListDialog.h"

#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "editing/Dictionaries.h"
#include "gui/dictionary/FingeringEditor.h"
#include "gui/song/ChordPicture.h"
#include "midi/MidiPlayer.h"
#include "platform/Messages.h"
#include "theory/ChordSymbol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FingeringListDialog::FingeringListDialog(Program& program, QList<ChordDef>& defs, const QList<ChordDef>* songDefs,
                                         const QString& caption, QWidget* parent,
                                         const std::optional<Instrument>& instrument)
    : QDialog(parent), program_(program), defs_(defs), songDefs_(songDefs)
{
    // The piano and the guitar in standard tuning leave instrument_ empty, so every later branch
    // treats them as the default guitar list.
    if (instrument && !instrument->Piano() && !instrument->StandardGuitar())
        instrument_ = instrument;
    setObjectName(QStringLiteral("FingeringListDialog"));
    setWindowTitle(caption);
    lista_ = new QListWidget;
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setUniformItemSizes(true);
    lista_->setMinimumWidth(180);
    // A double click edits the current row, the same as the Edit button.
    connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { Edit(); });
    diagram_ = new QLabel;
    diagram_->setObjectName(QStringLiteral("ChordMap"));
    diagram_->setMinimumSize(140, 150);
    diagram_->setAlignment(Qt::AlignCenter);

    auto* buttons = new QVBoxLayout;
    // Each pair is an object name and a caption. The name picks the slot below, and a name not
    // matched falls through to accept, so Close ends the dialog as Accepted.
    const std::pair<const char*, const char*> names[] = {
        {"bNew", "Insert"}, {"bEdit", "Edit"}, {"bDelete", "Delete"}, {"bPlay", "Play"}, {"bClose", "Close"}};
    for (const auto& [name, text] : names) {
        auto* b = new QPushButton(QString::fromLatin1(text));
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, a focused button does not become the default, so Enter does not
        // press it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        const QString n = QString::fromLatin1(name);
        if (n == QLatin1String("bNew"))
            connect(b, &QPushButton::clicked, this, &FingeringListDialog::Insert);
        else if (n == QLatin1String("bEdit"))
            connect(b, &QPushButton::clicked, this, &FingeringListDialog::Edit);
        else if (n == QLatin1String("bDelete"))
            connect(b, &QPushButton::clicked, this, &FingeringListDialog::Delete);
        else if (n == QLatin1String("bPlay"))
            connect(b, &QPushButton::clicked, this, &FingeringListDialog::Play);
        else
            connect(b, &QPushButton::clicked, this, &QDialog::accept);
    }
    buttons->addStretch();
    buttons->addWidget(diagram_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lista_, 1);
    layout->addLayout(buttons);
    resize(380, 420);

    // Filled only after the widgets exist. Row 0 is then selected so that Edit, Delete and Play
    // have a target at once.
    LoadChords();
    if (lista_->count() > 0)
        lista_->setCurrentRow(0);
}

void FingeringListDialog::LoadChords()
{
    // The row is read before clear, because clear drops the selection. It is restored clamped to
    // the new last row: with row 5 selected and four lines left, row 3 is selected. With nothing
    // selected (-1), nothing is selected afterwards.
    const int selected = lista_->currentRow();
    const QStringList lines = FingeringLines(defs_, program_.ChordNotation);
    lista_->clear();
    lista_->addItems(lines);
    if (lista_->count() > 0 && selected >= 0)
        lista_->setCurrentRow(std::min(selected, lista_->count() - 1));
}

void FingeringListDialog::Note()
{
    changed_ = true;
    if (Changed)
        Changed();
}

void FingeringListDialog::Insert()
{
    // A new fingering gets the instrument's string count and name when there is one, and the
    // default fingering otherwise.
    FingeringEditor editor(program_,
                           instrument_ ? NewFingering(instrument_->Strings(), instrument_->Name) : NewFingering(), this,
                           instrument_);
    const int result = RunEditor ? RunEditor(editor) : editor.exec();
    if (result != QDialog::Accepted)
        return;
    const ChordDef added = editor.Result();
    // When the same frets are already listed, the user is asked, with No as the default. Any
    // answer but Yes selects the existing entry and adds nothing.
    if (const int same = FindSameFingering(defs_, added); same >= 0) {
        const QString text = QStringLiteral("The list already holds %1 with these frets (%2). Add it again?")
                                 .arg(FingeringLine(added, program_.ChordNotation), FingeringFrets(added));
        if (program_.Msg().Show(text, Messages::Buttons::YesNo, Messages::Icon::Question, windowTitle(),
                                Messages::Answer::No) != Messages::Answer::Yes) {
            lista_->setCurrentRow(same);
            return;
        }
    }
    // The current row is handed to InsertFingering as the place to insert. The row it returns is
    // selected again after the refill.
    const int row = InsertFingering(defs_, lista_->currentRow(), added);
    LoadChords();
    lista_->setCurrentRow(row);
    Note();
}

void FingeringListDialog::Edit()
{
    const int row = lista_->currentRow();
    if (row < 0 || row >= defs_.size())
        return;
    FingeringEditor editor(program_, defs_[row], this, instrument_);
    const int result = RunEditor ? RunEditor(editor) : editor.exec();
    if (result != QDialog::Accepted)
        return;
    ChordDef edited = editor.Result();
    // Unchanged, a fingering read from the song's own line keeps that line.
    edited.FromLine = defs_[row].FromLine;
    edited.CopyOf = defs_[row].CopyOf;
    edited.Hidden = defs_[row].Hidden;
    if (edited == defs_[row])
        return;
    // Frets of its own now, in the form the program writes.
    edited.FromLine = false;
    edited.CopyOf.clear();
    edited.Hidden = false;
    defs_[row] = edited;
    LoadChords();
    Note();
}

void FingeringListDialog::Delete()
{
    const int row = lista_->currentRow();
    if (row < 0 || row >= defs_.size())
        return;
    const QString text = QStringLiteral("Delete %1 (%2)?")
                             .arg(FingeringLine(defs_[row], program_.ChordNotation), FingeringFrets(defs_[row]));
    if (program_.Msg().Show(text, Messages::Buttons::YesNo, Messages::Icon::Question, windowTitle(),
                            Messages::Answer::No) != Messages::Answer::Yes)
        return;
    // DeleteFingering returns the row to select next, and it is applied after the list is
    // refilled.
    const int next = DeleteFingering(defs_, row);
    LoadChords();
    lista_->setCurrentRow(next);
    Note();
}

void FingeringListDialog::Play()
{
    const int row = lista_->currentRow();
    if (row < 0 || row >= defs_.size())
        return;
    const ChordSymbol chord = ParseChord(defs_[row].Name);
    if (!chord.IsValid()) {
        program_.Msg().Show(QStringLiteral("Invalid Chord"));
        return;
    }
    // The list's instrument's diagram and sound, whatever the instrument chosen, and the
    // selected entry's own fingering, not the first one of its name in the lists.
    PrintContext ctx = PrintContextFor(program_);
    // With no instrument the picture is drawn for the guitar with an empty tuning. Clearing
    // InstrumentDictionary keeps any other list from supplying the fingering.
    ctx.Options.Instrument = instrument_ ? instrument_->Name : QStringLiteral("Guitar");
    ctx.Options.Tuning = instrument_ ? TuningText(*instrument_) : QString();
    ctx.InstrumentDictionary = nullptr;
    const ChordPicture picture =
        instrument_ ? DrawChordPicture(ctx, chord, {}, {defs_[row]}) : DrawChordPicture(ctx, chord, {defs_[row]}, {});
    diagram_->setPixmap(QPixmap::fromImage(picture.Image));
    // Notes are played only when the drawing settled on some.
    if (!picture.Decision.Notes.isEmpty())
        program_.Player().PlayChord(picture.Decision.Notes, MidiPlayer::Instrument::Guitar);
}

void OpenGlobalChordDictionary(Program& program, QWidget* parent)
{
    // The fretted instrument from the print options is used only when it names a dictionary.
    // Otherwise the global guitar list is shown. Neither list has song fingerings, so songDefs is
    // null in both cases.
    const std::optional<Instrument> other = PrintOptionsFor(program).Fretted();
    if (other && !other->Dictionary.isEmpty()) {
        FingeringListDialog dialog(program, program.EditInstrumentDictionary(*other), nullptr,
                                   QStringLiteral("Global %1 Chord Dictionary").arg(other->Title), parent, other);
        dialog.exec();
        if (dialog.AnyChange())
            program.SaveInstrumentDictionary(*other);
        return;
    }
    FingeringListDialog dialog(program, program.GlobalDictionary.ChordDefs, nullptr,
                               QStringLiteral("Global Guitar Chord Dictionary"), parent);
    dialog.exec();
    // Written now, not only at exit: a crash later must not take the user's fingerings.
    if (dialog.AnyChange())
        program.SaveGlobalDictionary();
}
