/*
 * Three dialogs over the chord types dictionary. ChordTypesDialog lists program_.ChordTypes.Modes;
 * Insert and Edit run a ChordTypeEditor, whose Accept checks the fields through AcceptChordType
 * and keeps the checked type in result_. The list dialog then writes that type back and rebuilds
 * itself with FillList. Scale opens a ChordGridWindow over the chosen type's chords; the window
 * paints diagrams into an image in twips and maps clicks back to an entry to play it.
 * OpenChordTypesDictionary runs the list modally and saves the global dictionary if anything
 * changed.
 */
#include "gui/dictionary/ChordTypesDialog.h"

#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "gui/song/ClickLabel.h"
#include "midi/MidiPlayer.h"
#include "platform/Messages.h"
#include "platform/PainterSurface.h"
#include "print/ChordDiagram.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Red in the lowest byte: &HE0E0E0 off, &HFFFF00 on.
const QColor kOffColour(0xE0, 0xE0, 0xE0);
const QColor kOnColour(0x00, 0xFF, 0xFF);
// Twips per pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

// Auto-default is off so that Enter typed in a field does not press whichever button last had
// focus.
QPushButton* Button(const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text));
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// current_ keeps the type's name as it was when editing began, or is empty for a new type. It goes
// to AcceptChordType together with isNew_.
ChordTypeEditor::ChordTypeEditor(Program& program, const ChordType& type, bool isNew, QWidget* parent)
    : QDialog(parent), program_(program), isNew_(isNew), current_(isNew ? QString() : type.Name)
{
    setObjectName(QStringLiteral("ChordTypeEditor"));
    setWindowTitle(QStringLiteral("Chord Type Definition"));
    const ChordTypeFields fields = FieldsOf(type);
    // Working copy of the interval toggles. ToggleInterval flips entries and Accept reads them;
    // the original type is untouched until the list dialog stores result_.
    on_ = fields.On;

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Description:")), 0, 0);
    desc_ = new QLineEdit(fields.Description);
    desc_->setObjectName(QStringLiteral("Desc"));
    top->addWidget(desc_, 0, 1);

    auto* aliases = new QGroupBox(QStringLiteral("Aliases: "));
    auto* a = new QGridLayout(aliases);
    a->addWidget(new QLabel(QStringLiteral("Main:")), 0, 0);
    id_ = new QLineEdit(fields.Name);
    id_->setObjectName(QStringLiteral("Id"));
    a->addWidget(id_, 0, 1, 1, 2);
    a->addWidget(new QLabel(QStringLiteral("Others:")), 1, 0, Qt::AlignTop);
    lista_ = new QListWidget;
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->addItems(fields.Synonyms);
    lista_->setMaximumHeight(90);
    a->addWidget(lista_, 1, 1, 2, 1);
    QPushButton* bNew = Button("bNew", "New");
    QPushButton* bDelete = Button("bDelete", "Delete");
    a->addWidget(bNew, 1, 2);
    a->addWidget(bDelete, 2, 2, Qt::AlignTop);
    connect(bNew, &QPushButton::clicked, this, &ChordTypeEditor::NewSynonym);
    connect(bDelete, &QPushButton::clicked, this, &ChordTypeEditor::DeleteSynonym);

    auto* intervals = new QGroupBox(QStringLiteral("Intervals"));
    auto* g = new QGridLayout(intervals);
    // Toggles are laid six to a row: v = 7 lands at row 1, column 1. Each lambda captures its own
    // v.
    for (int v = 0; v < kIntervalToggles; ++v) {
        auto* label = new ClickLabel(IntervalToggleCaption(v));
        label->setObjectName(QStringLiteral("Inv%1").arg(v));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Panel);
        label->setMinimumSize(64, 24);
        g->addWidget(label, v / 6, v % 6);
        connect(label, &ClickLabel::clicked, this, [this, v] { ToggleInterval(v); });
        inv_ << label;
        // PaintToggle indexes inv_[v], so the label must already be appended.
        PaintToggle(v);
    }

    QPushButton* bClose = Button("bClose", "Close");
    QPushButton* bCancel = Button("bCancel", "Cancel");
    connect(bClose, &QPushButton::clicked, this, &ChordTypeEditor::Accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bClose);
    buttons->addWidget(bCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(aliases);
    layout->addWidget(intervals);
    layout->addLayout(buttons);
}

void ChordTypeEditor::PaintToggle(int v)
{
    QPalette p = inv_[v]->palette();
    p.setColor(QPalette::Window, on_[v] ? kOnColour : kOffColour);
    p.setColor(QPalette::WindowText, Qt::black);
    inv_[v]->setPalette(p);
}

void ChordTypeEditor::ToggleInterval(int v)
{
    // ToggleInterval is public, so v is range-checked before it indexes on_ and inv_.
    if (v < 0 || v >= kIntervalToggles)
        return;
    on_[v] = !on_[v];
    PaintToggle(v);
}

void ChordTypeEditor::NewSynonym()
{
    // A cancelled input returns no value and nothing changes. A typed name is added only in the
    // form ValidSynonym returns; otherwise "Invalid name" is shown.
    const std::optional<QString> answer = program_.Msg().Input(QStringLiteral("Input new name"), QStringLiteral("New"));
    if (!answer)
        return;
    if (const auto name = ValidSynonym(*answer))
        lista_->addItem(*name);
    else
        program_.Msg().Show(QStringLiteral("Invalid name"));
}

void ChordTypeEditor::DeleteSynonym()
{
    if (lista_->count() == 0)
        return;
    // With no current row, the first synonym is removed. takeItem detaches the item, and delete
    // frees it.
    const int row = lista_->currentRow() >= 0 ? lista_->currentRow() : 0;
    delete lista_->takeItem(row);
}

void ChordTypeEditor::Accept()
{
    ChordTypeFields fields;
    fields.Name = id_->text();
    fields.Description = desc_->text();
    fields.On = on_;
    for (int k = 0; k < lista_->count(); ++k)
        fields.Synonyms << lista_->item(k)->text();
    // An empty message means success and result_ is filled. A non-empty message is shown and the
    // editor stays open with its fields as typed. On success the name field shows result_.Name,
    // which may differ from the text typed.
    const QString message = AcceptChordType(program_.ChordTypes, isNew_, current_, fields, result_);
    if (!message.isEmpty()) {
        program_.Msg().Show(message);
        return;
    }
    id_->setText(result_.Name);
    accept();
}

ChordGridWindow::ChordGridWindow(Program& program, const QList<ChordSymbol>& chords, QWidget* parent, const Song& song)
    : QDialog(parent), program_(program), chords_(chords), song_(song)
{
    setObjectName(QStringLiteral("ChordGridWindow"));
    setWindowTitle(QStringLiteral("Chord List"));
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("Canvas"));
    canvas_->setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_->installEventFilter(this);
    vs_ = new QScrollBar(Qt::Vertical);
    vs_->setObjectName(QStringLiteral("VS"));
    vs_->hide();
    connect(vs_, &QScrollBar::valueChanged, canvas_, qOverload<>(&QWidget::update));
    status_ = new QStatusBar;
    status_->setSizeGripEnabled(false);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(canvas_, 1);
    row->addWidget(vs_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(row, 1);
    layout->addWidget(status_);
    status_->showMessage(QStringLiteral("Click a chord to play it"));
    resize(620, 420);
}

// Cells come from the diagram sizes at scale 1; piano sizes are used when the instrument is
// "Piano", in any case. The canvas is measured in twips at 15 per pixel: a 600-pixel-wide canvas
// is 9000 twips.
GridGeometry ChordGridWindow::Geometry() const
{
    const DiagramSizes sizes =
        DiagramSizesFor(1, program_.Instrument.compare(QLatin1String("Piano"), Qt::CaseInsensitive) == 0);
    GridGeometry g;
    g.CellWidth = sizes.CellWidth;
    g.CellHeight = sizes.CellHeight;
    g.GapX = sizes.DiagramGapX;
    g.GapY = sizes.DiagramGapY;
    g.Width = canvas_->width() * kTwipsPerPixel;
    g.Height = canvas_->height() * kTwipsPerPixel;
    return g;
}

int ChordGridWindow::EntryAt(QPoint p) const
{
    // The scroll value counts rows, but it applies only while the bar is shown. A hidden bar means
    // row 0, whatever its value.
    const int firstRow = vs_->isVisible() ? vs_->value() : 0;
    return GridEntryAt(Geometry(), p.x() * kTwipsPerPixel, p.y() * kTwipsPerPixel, firstRow, int(chords_.size()));
}

int ChordGridWindow::ClickAt(QPoint p)
{
    const int k = EntryAt(p);
    // Entries count from 1 and 0 means none. An entry beyond decisions_ has not been painted yet
    // and is ignored. An entry with no notes is still returned, but nothing plays.
    if (k <= 0 || k > decisions_.size())
        return 0;
    const DiagramDecision& d = decisions_[k - 1];
    if (!d.Notes.isEmpty())
        program_.Player().PlayChord(d.Notes, MidiPlayer::InstrumentNamed(program_.Instrument));
    return k;
}

bool ChordGridWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == canvas_) {
        // Paint is consumed here, so the canvas's own painting never runs. Resize is not consumed
        // and goes on to QDialog's filter. A release of any mouse button is consumed, but only the
        // left button plays.
        if (event->type() == QEvent::Paint) {
            PaintCanvas();
            return true;
        }
        if (event->type() == QEvent::Resize) {
            UpdateScrollBar();
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton)
                ClickAt(m->position().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChordGridWindow::UpdateScrollBar()
{
    const GridGeometry g = Geometry();
    // The bar's range is the first rows that can be scrolled to. The bar shows only when last > 0,
    // that is, when not every row fits. The page step is the visible row count, at least 1.
    const int last = GridLastFirstRow(g, int(chords_.size()));
    vs_->setRange(0, last);
    vs_->setSingleStep(1);
    vs_->setPageStep(std::max(1, g.Rows()));
    vs_->setVisible(last > 0);
}

void ChordGridWindow::PaintCanvas()
{
    // Drawn on a picture as fine as the screen, so the diagrams stay crisp at any scale.
    const qreal dpr = canvas_->devicePixelRatioF();
    // The image is in device pixels: a 400x300 canvas at a ratio of 2 gives an 800x600 image.
    QImage image(canvas_->size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    // 3780 dots per metre is 96 per inch (3780 × 0.0254 ≈ 96), scaled by the ratio. The surface's
    // twips therefore land on the same pixels that Geometry computes with kTwipsPerPixel.
    image.setDotsPerMeterX(int(3780 * dpr));
    image.setDotsPerMeterY(int(3780 * dpr));
    image.fill(Qt::white);
    // Entries not reached in this pass keep their earlier decisions. drawn_ counts only this pass.
    decisions_.resize(chords_.size());
    drawn_ = 0;
    {
        // The surface lives in its own scope, so it is gone before the finished image is copied
        // onto the canvas.
        PainterSurface surface(&image);
        PrintContext ctx = PrintContextFor(program_).ForSong(song_);
        // Scale 1 matches Geometry, so the drawn cells and the click mapping agree.
        ctx.Options.Diagram = DiagramSizesFor(1, ctx.Options.Piano());
        const GridGeometry g = Geometry();
        const int columns = std::max(1, g.Columns());
        const int rows = std::max(1, g.Rows());
        const int firstRow = vs_->isVisible() ? vs_->value() : 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // Entries count from 1. With 4 columns and first row 2, cell r = 0, c = 1 gives k
                // = 1 + 2·4 + 1 = 10, which is chords_[9]. The break leaves only the inner loop;
                // later rows break at their first cell.
                const int k = c + (r + firstRow) * columns + 1;
                if (k > chords_.size())
                    break;
                const auto [x, y] = GridCellOrigin(g, r, c);
                surface.SetCurrentX(x);
                surface.SetCurrentY(y);
                decisions_[k - 1] =
                    DrawChordDiagram(ctx, surface, chords_[k - 1], song_.ChordDefs, song_.InstrumentDefs);
                ++drawn_;
            }
    }
    QPainter p(canvas_);
    p.drawImage(0, 0, image);
}

ChordTypesDialog::ChordTypesDialog(Program& program, QWidget* parent) : QDialog(parent), program_(program)
{
    setObjectName(QStringLiteral("ChordTypesDialog"));
    setWindowTitle(QStringLiteral("Chord Types Dictionary"));
    lista_ = new QListWidget;
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setMinimumWidth(260);
    connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { Scale(); });
    auto* buttons = new QVBoxLayout;
    QPushButton* bNew = Button("bNew", "Insert");
    QPushButton* bEdit = Button("bEdit", "Edit");
    QPushButton* bDelete = Button("bDelete", "Delete");
    QPushButton* bScale = Button("bScale", "Scale");
    QPushButton* bClose = Button("bClose", "Close");
    connect(bNew, &QPushButton::clicked, this, &ChordTypesDialog::Insert);
    connect(bEdit, &QPushButton::clicked, this, &ChordTypesDialog::Edit);
    connect(bDelete, &QPushButton::clicked, this, &ChordTypesDialog::Delete);
    connect(bScale, &QPushButton::clicked, this, &ChordTypesDialog::Scale);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    for (QPushButton* b : {bNew, bEdit, bDelete, bScale, bClose})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lista_, 1);
    layout->addLayout(buttons);
    resize(420, 360);
    FillList();
}

void ChordTypesDialog::FillList()
{
    // The old selection is kept, clamped to the new list: row 5 with 3 items becomes row 2. A list
    // with no selection stays unselected.
    const int selected = lista_->currentRow();
    lista_->clear();
    for (const ChordType& type : program_.ChordTypes.Modes)
        lista_->addItem(ChordTypeLine(type));
    if (selected >= 0 && lista_->count() > 0)
        lista_->setCurrentRow(std::min(selected, lista_->count() - 1));
}

void ChordTypesDialog::Insert()
{
    ChordTypeEditor editor(program_, ChordType(), true, this);
    // When RunEditor is set, it runs the editor in place of exec.
    const int result = RunEditor ? RunEditor(editor) : editor.exec();
    if (result != QDialog::Accepted)
        return;
    // The type is placed relative to the current row. InsertChordType returns the row it took,
    // which is selected after the list is rebuilt.
    const int row = InsertChordType(program_.ChordTypes, lista_->currentRow(), editor.Result());
    FillList();
    lista_->setCurrentRow(row);
    changed_ = true;
}

void ChordTypesDialog::Edit()
{
    const int row = lista_->currentRow();
    if (row < 0 || row >= program_.ChordTypes.Count())
        return;
    ChordTypeEditor editor(program_, program_.ChordTypes.Modes[row], false, this);
    const int result = RunEditor ? RunEditor(editor) : editor.exec();
    // An accepted edit equal to the stored type changes nothing and leaves changed_ false, so
    // nothing is saved for it.
    if (result != QDialog::Accepted || editor.Result() == program_.ChordTypes.Modes[row])
        return;
    program_.ChordTypes.Modes[row] = editor.Result();
    FillList();
    changed_ = true;
}

void ChordTypesDialog::Delete()
{
    const int row = lista_->currentRow();
    if (row < 0 || row >= program_.ChordTypes.Count())
        return;
    // DeleteChordType returns the row to select after the deletion.
    const int next = DeleteChordType(program_.ChordTypes, row);
    FillList();
    lista_->setCurrentRow(next);
    changed_ = true;
}

void ChordTypesDialog::Scale()
{
    const int row = lista_->currentRow();
    if (row < 0 || row >= program_.ChordTypes.Count())
        return;
    // No song is given, so the grid takes the default Song().
    ChordGridWindow grid(program_, ScaleChords(program_.ChordTypes.Modes[row].Name), this);
    if (RunGrid)
        RunGrid(grid);
    else
        grid.exec();
}

void OpenChordTypesDictionary(Program& program, QWidget* parent)
{
    ChordTypesDialog dialog(program, parent);
    // AnyChange is set only by Insert, Edit and Delete that stored something.
    dialog.exec();
    // Written now, not only at exit: a crash later must not take the user's types.
    if (dialog.AnyChange())
        program.SaveGlobalDictionary();
}
