/*
 * A song editing window that owns the song document, its title boxes, a vertical scroll bar, a
 * repaint timer and its own menus. It hands file dialogs, shared menu entries and window
 * bookkeeping to an optional host. Construction builds the controls, then the menus, then turns
 * undo off. Loading sets loading_, so the title boxes' change handler neither snapshots for undo
 * nor marks the song changed; then state, history and the saved point are reset. Saving, printing
 * and closing first copy the title boxes into the song, and closing asks about unsaved changes
 * unless the answer was already given.
 */
#include "platform/TimerCounters.h"
#include "gui/song/SongWindow.h"

#include "base/SafeFile.h"
#include "song/SongFormat.h"
#include "song/SongInfo.h"
#include "gui/dictionary/DictionaryCommands.h"

#include "gui/song/LineBox.h"
#include "platform/Messages.h"
#include "app/Program.h"
#include "gui/song/SongWindowHost.h"
#include "gui/common/SystemPrinter.h"
#include "midi/MidiPlayer.h"
#include "print/PdfPrinter.h"
#include "app/ProgramPrint.h"
#include "print/PrintRun.h"
#include "song/SongFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <utility>

SongWindow::SongWindow(Program& program, SongWindowHost* owner, QWidget* parent)
    : QWidget(parent), program_(program), owner_(owner)
{
    setObjectName(QStringLiteral("songWindow"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    CreateElements();
    CreateMenus();
    // Undo starts off, and each load turns it off again.
    SetUndoEnabled(false);
}

SongWindow::~SongWindow()
{
    // The menus in menus_ are owned by the window and deleted with it; the ones made here have no
    // parent.
    qDeleteAll(menus_);
}

void SongWindow::CreateElements()
{
    tTitle_ = new PageBox(this, 0, this);
    tTitle_->setObjectName(QStringLiteral("tTitle"));
    // Both title boxes use index 0, so PageBox's title-box keys and focus rules apply to each.
    tSubTitle_ = new PageBox(this, 0, this);
    tSubTitle_->setObjectName(QStringLiteral("tSubTitle"));
    tTitle_->setPlaceholderText(kTitleHint);
    tSubTitle_->setPlaceholderText(kSubTitleHint);
    for (PageBox* box : {tTitle_, tSubTitle_}) {
        connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            // The undo snapshot is taken before the song field changes, so undo restores the old
            // text; while loading neither the snapshot nor the change mark happens.
            if (!loading_)
                TakeUndoSnapshot(box == tTitle_ ? QStringLiteral("title") : QStringLiteral("subtitle"));
            (box == tTitle_ ? song_.SongTitle : song_.SongSubTitle) = text;
            if (!loading_)
                MarkModified();
        });
    }
    infoLine_ = new QLabel(this);
    infoLine_->setObjectName(QStringLiteral("lInfo"));
    infoLine_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    infoLine_->setAutoFillBackground(true);
    infoLine_->hide();
    // Holds the focus while the boxes are rearranged; it sits under the title box.
    focusHolder_ = new PageBox(this, -1, this);
    focusHolder_->setObjectName(QStringLiteral("T0"));
    focusHolder_->setGeometry(0, 0, 1, 1);
    focusHolder_->setFocusPolicy(Qt::NoFocus);
    focusHolder_->lower();
    labelTemplate_ = new QLabel(this);
    labelTemplate_->hide();
    setMinimumHeight(ToPixels(2500));

    vs_ = new QScrollBar(Qt::Vertical, this);
    vs_->setObjectName(QStringLiteral("VS"));
    // The range stays 1 to 1 until a page needs scrolling. Each value change becomes TopLine and
    // repaints the page.
    vs_->setMinimum(1);
    vs_->setMaximum(1);
    vs_->setFocusPolicy(Qt::NoFocus);
    vs_->hide();
    connect(vs_, &QScrollBar::valueChanged, this, [this](int value) {
        state_.TopLine = value;
        PaintPage();
    });

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer"));
    timer_->setSingleShot(true);
    // The timer paints once per start. The interval is reset to 0, so the next plain start paints
    // at the next turn of the event loop.
    connect(timer_, &QTimer::timeout, this, [this] {
        timer_->stop();
        timer_->setInterval(0);
        PaintPage();
    });

    cLogRep_ = new QPushButton(QStringLiteral("Log Rep"), this);
    cLogRep_->setObjectName(QStringLiteral("cLogRep"));
    cLogRep_->hide();
    connect(cLogRep_, &QPushButton::clicked, this, [this] { TimerReport(program_.Timers, program_.Msg()); });

    QPalette palette = this->palette();
    // The page is white, whatever the style's window colour.
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
}

QAction* SongWindow::AddAction(QMenu* menu, const QString& name, const QString& text, const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    // Only actions with a shortcut are added to the window itself, since the menus may sit in
    // another window's menu bar.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // Each song window answers its own shortcuts, whichever menu bar shows its menus.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    return action;
}

QAction* SongWindow::Action(const QString& objectName) const
{
    // One level of submenus: File › Export.
    for (QMenu* menu : menus_)
        for (QAction* action : menu->actions()) {
            if (action->objectName() == objectName)
                return action;
            if (action->menu())
                for (QAction* entry : action->menu()->actions())
                    if (entry->objectName() == objectName)
                        return entry;
        }
    return nullptr;
}

QList<QAction*> SongWindow::RecentActions() const
{
    QList<QAction*> entries;
    // Collects the recent-file entries mnuFRecent1 to mnuFRecent4 from the menus; names the host
    // did not supply are skipped.
    for (int k = 1; k <= 4; ++k)
        if (QAction* entry = Action(QStringLiteral("mnuFRecent%1").arg(k)))
            entries << entry;
    return entries;
}

void SongWindow::CreateMenus()
{
    // The host's actions; without a host these menus stay empty.
    auto shared = [this](const QString& title, const QString& name) {
        auto* menu = new QMenu(title);
        menu->setObjectName(name);
        // A null entry from the host becomes a separator.
        for (QAction* entry : owner_ ? owner_->SongMenuEntries(name) : QList<QAction*>()) {
            if (entry)
                menu->addAction(entry);
            else
                menu->addSeparator();
        }
        return menu;
    };
    fileMenu_ = shared(QStringLiteral("&File"), QStringLiteral("mnuFile"));

    QMenu* edit = new QMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    undoAction_ =
        AddAction(edit, QStringLiteral("mnuEUndo"), QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")));
    connect(undoAction_, &QAction::triggered, this, &SongWindow::EditUndo);
    connect(AddAction(edit, QStringLiteral("mnuECut"), QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X"))),
            &QAction::triggered, this, &SongWindow::EditCut);
    connect(
        AddAction(edit, QStringLiteral("mnuECopy"), QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C"))),
        &QAction::triggered, this, &SongWindow::EditCopy);
    connect(
        AddAction(edit, QStringLiteral("mnuEPaste"), QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V"))),
        &QAction::triggered, this, &SongWindow::EditPaste);
    connect(AddAction(edit, QStringLiteral("mnuEDelete"), QStringLiteral("D&elete"), QKeySequence(Qt::Key_Delete)),
            &QAction::triggered, this, &SongWindow::EditDelete);
    connect(AddAction(edit, QStringLiteral("mnuEDeleteLine"), QStringLiteral("Delete &Line"),
                      QKeySequence(QStringLiteral("Ctrl+Y"))),
            &QAction::triggered, this, &SongWindow::EditDeleteLine);
    QMenu* insert = CreateChordMenus(edit);

    // The platform's other keys for these commands do the same (the first one is shown).
    const std::pair<const char*, QKeySequence::StandardKey> standard[] = {{"mnuEUndo", QKeySequence::Undo},
                                                                          {"mnuECut", QKeySequence::Cut},
                                                                          {"mnuECopy", QKeySequence::Copy},
                                                                          {"mnuEPaste", QKeySequence::Paste},
                                                                          {"mnuEDelete", QKeySequence::Delete}};
    // Found among the Edit menu's direct children, because QMenu::addAction parents each action to
    // the menu. The existing shortcut stays first, so the menu shows it.
    for (const auto& [name, key] : standard) {
        QAction* action = edit->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!action)
            continue;
        QList<QKeySequence> keys = action->shortcuts();
        // Bindings already present, as Ctrl+Z usually is for Undo, are not added twice.
        for (const QKeySequence& other : QKeySequence::keyBindings(key))
            if (!keys.contains(other))
                keys << other;
        action->setShortcuts(keys);
    }

    // The song's own fingerings come first in Tools; the rest is the host's.
    QMenu* tools = shared(QStringLiteral("&Tools"), QStringLiteral("mnuTools"));
    auto* songChords = new QAction(QStringLiteral("&Song Custom Chord Dictionary ..."), tools);
    songChords->setObjectName(QStringLiteral("mnuTSongChords"));
    // On an empty Tools menu value(0) is null, and insertAction then appends.
    tools->insertAction(tools->actions().value(0), songChords);
    connect(songChords, &QAction::triggered, this, [this] {
        OpenSongChordDictionary(
            program_, song_, [this] { MarkModified(); }, this);
        // A fingering deleted or edited in the list must not come back from its line.
        if (DropStaleFingeringLines(song_) > 0) {
            MarkModified();
            PaintPage();
        }
    });

    QMenu* windowMenu = shared(QStringLiteral("&Window"), QStringLiteral("mnuWindow"));
    // The host refills the Window menu each time it is about to open.
    connect(windowMenu, &QMenu::aboutToShow, this, [this, windowMenu] {
        if (owner_)
            owner_->FillWindowMenu(windowMenu);
    });
    // menus_ is what Action searches and what the destructor deletes.
    menus_ = {fileMenu_,  shared(QStringLiteral("&Album"), QStringLiteral("mnuAlbum")), edit,
              insert,     shared(QStringLiteral("&View"), QStringLiteral("mnuView")),   tools,
              windowMenu, shared(QStringLiteral("&Help"), QStringLiteral("mnuHelp"))};
}

void SongWindow::KeepALine()
{
    // An empty song gets one empty line, so there is always a first line to edit.
    if (song_.Lines.isEmpty())
        song_.Lines.append(SongLine());
}

QString SongWindow::Caption() const
{
    return document_.Name(windowNumber_);
}

void SongWindow::SetWindowNumber(int number)
{
    windowNumber_ = number;
    RefreshTitle();
}

void SongWindow::RefreshTitle()
{
    // "[*]" is where Qt shows the "*" of a changed song; a "[*]" in a path stays as it is.
    QString name = Caption();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(name + QStringLiteral("[*]"));
    setWindowModified(document_.Modified());
}

bool SongWindow::LoadHandler(const QString& path)
{
    // Without a host the toolbar steps are skipped, since ToggleToolbarOnLoad uses owner_
    // unchecked.
    if (owner_) {
        owner_->ButtonsShow();
        ToggleToolbarOnLoad();
    }
    SetUndoEnabled(false);
    // Until loading_ is cleared, text set in the title boxes neither snapshots for undo nor marks
    // the song changed.
    loading_ = true;
    tTitle_->clear();
    tSubTitle_->clear();
    // The read result is only returned at the end; the window is reset either way and keeps at
    // least one line.
    const bool read = document_.Load(path, program_.Io());
    KeepALine();
    FontsToPublic(song_, program_.SharedFontStyles);
    tTitle_->setText(song_.SongTitle);
    tSubTitle_->setText(song_.SongSubTitle);
    // The caret goes to the start, so a long title shows its beginning.
    tTitle_->setCursorPosition(0);
    tSubTitle_->setCursorPosition(0);
    loading_ = false;
    // State and undo history are reset after the boxes are filled, so nothing from the load can be
    // undone.
    state_ = EditorState();
    history_.Clear();
    RefreshUndoActions();
    // Whatever the load did, the song opens unmodified and at its saved point.
    document_.SetModified(false);
    NoteSavedPoint();
    RefreshTitle();
    state_.CollectChords = true;
    focusFirstLine_ = true;
    return read;
}

void SongWindow::ToggleToolbarOnLoad()
{
    // Called only from LoadHandler when a host exists, so owner_ is not checked here.
    owner_->ShowToolbar();
}

void SongWindow::Activated()
{
    // Emitted only when there is a host.
    if (owner_)
        emit UndoEnabledChanged(UndoEnabled());
    FontsToPublic(song_, program_.SharedFontStyles);
    // The caret returns to the current line only when the focus is outside this window, so a focus
    // already inside it is left alone.
    if (state_.CurrentBox > 0 && state_.LyricFocus && !isAncestorOf(QApplication::focusWidget()))
        FocusBox(state_.CurrentBox, Caret(state_.CurrentBox));
    if (!song_.LooksLikeSong) {
        // Asked after the activation has settled, so that the window is on screen first.
        QTimer::singleShot(0, this, &SongWindow::OfferConversion);
    }
}

void SongWindow::CopyTitleBoxesToSong()
{
    song_.SongTitle = tTitle_->text();
    song_.SongSubTitle = tSubTitle_->text();
}

void SongWindow::FileSave()
{
    CopyTitleBoxesToSong();
    SaveSongFile();
}

bool SongWindow::SaveSongFile()
{
    QString path = document_.Path();
    // An untitled song asks the host for a name. With no host, or a cancelled dialog, the path is
    // empty and nothing is saved.
    if (!document_.HasFile())
        path = owner_ ? owner_->AskSaveFileName(ProposedSongName()) : QString();
    return !path.isEmpty() && SaveSongFileAs(path);
}

QString SongWindow::ProposedSongName() const
{
    if (document_.HasFile())
        return document_.Path();
    // The title, without the characters file systems refuse or that would make it a path.
    QString name;
    for (const QChar c : song_.SongTitle.trimmed())
        name += (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) ? QLatin1Char(' ') : c;
    // The name is cut to 120 characters, and leading dots are removed so that it cannot start with
    // a dot.
    name = name.simplified().left(120);
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // An empty or all-dot title gives Untitled.mlv.
    return (name.isEmpty() ? QStringLiteral("Untitled") : name) + QStringLiteral(".mlv");
}

bool SongWindow::SaveSongFileAs(const QString& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = document_.SaveAs(path, program_.Io());
    QApplication::restoreOverrideCursor();
    // Only a successful write moves the saved point.
    if (saved)
        NoteSavedPoint();
    // A failed write keeps the window as it was: its file, its caption, its changes.
    RefreshTitle();
    return saved;
}

void SongWindow::FileSaveAs()
{
    CopyTitleBoxesToSong();
    if (!owner_)
        return;
    // Save As asks even for a song that has a file, offering its current path.
    const QString path = owner_->AskSaveFileName(ProposedSongName());
    // Only a successful save is noted as a recent file.
    if (!path.isEmpty() && SaveSongFileAs(path))
        owner_->NoteRecentFile(path);
}

QString SongWindow::ProposedExportName(const QString& extension) const
{
    if (!document_.HasFile())
        return QStringLiteral("Untitled") + extension;
    const QFileInfo song(document_.Path());
    // The proposal uses the song's folder and base name, for example Hey.mlv gives Hey.pdf beside
    // it.
    const QString proposed = song.dir().filePath(song.completeBaseName() + extension);
    // ChordPro from a ".cho" song: never offer to replace the song itself.
    if (QFileInfo(proposed) == song)
        return song.dir().filePath(song.completeBaseName() + QStringLiteral(" (export)") + extension);
    return proposed;
}

void SongWindow::FilePrint()
{
    // With no printer from the host, printing becomes a PDF export, and that does nothing without
    // a host.
    SystemPrinter* printer = owner_ ? owner_->Printer() : nullptr;
    if (!printer) {
        FileExportPdf();
        return;
    }
    CopyTitleBoxesToSong();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PrintSong(PrintContextFor(program_), *printer, song_);
    QApplication::restoreOverrideCursor();
    // Only an error state left on the printer after the job is reported.
    if (printer->Printer().printerState() == QPrinter::Error)
        program_.Msg().Show(QStringLiteral("The song could not be printed on ") + printer->Printer().printerName() +
                                QStringLiteral("."),
                            Messages::Buttons::OK, Messages::Icon::Exclamation);
}

void SongWindow::FileExportPdf()
{
    if (!owner_)
        return;
    const QString path = owner_->AskPdfFileName(ProposedExportName(QStringLiteral(".pdf")));
    if (!path.isEmpty())
        PrintToPdf(path);
}

bool SongWindow::PrintToPdf(const QString& path)
{
    CopyTitleBoxesToSong();
    const QString cannot = QStringLiteral("The file ") + path + QStringLiteral(" cannot be written.");
    // Checked before anything is opened. An untitled song passes an empty path as its input file.
    if (const QString problem = OutputIsInputProblem(path, {document_.HasFile() ? document_.Path() : QString()});
        !problem.isEmpty()) {
        program_.Msg().Show(problem, Messages::Buttons::OK, Messages::Icon::Exclamation);
        return false;
    }
    PdfPrinter pdf(path, SystemPageSize(), song_.PrintOrientation);
    // Try the file first; the writer would only complain on the console.
    if (const QString problem = pdf.CheckTarget(); !problem.isEmpty()) {
        program_.Msg().Show(cannot + QStringLiteral(" ") + problem, Messages::Buttons::OK, Messages::Icon::Exclamation);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pdf.SetDocumentTitle(song_.SongTitle);
    PrintSong(PrintContextFor(program_), pdf, song_);
    QApplication::restoreOverrideCursor();
    if (pdf.Written())
        return true;
    const QString reason = pdf.Error();
    // The writer's reason, when there is one, follows the general message.
    program_.Msg().Show(reason.isEmpty() ? cannot : cannot + QStringLiteral(" ") + reason, Messages::Buttons::OK,
                        Messages::Icon::Exclamation);
    return false;
}

bool SongWindow::QueryClose()
{
    // Refuses to close, without asking, while the player reports a busy count of 1 or more or
    // labelBusy_ is above 0.
    if (program_.Player().PlayBusy() >= 1 || labelBusy_ > 0)
        return false;
    // An unchanged song closes without a question.
    if (!document_.Modified())
        return true;
    const QString title = owner_ ? owner_->MessageTitle() : QStringLiteral("Melvano Manager");
    const Messages::Answer answer =
        program_.Msg().Show(QStringLiteral("The text in [") + Caption() + QStringLiteral("] has changed.\r\n") +
                                QStringLiteral("Do you want to save the changes?"),
                            Messages::Buttons::YesNoCancel, Messages::Icon::Exclamation, title);
    if (answer == Messages::Answer::Cancel)
        return false;
    // No discards the changes and lets the window close.
    if (answer == Messages::Answer::No)
        return true;
    QString path = document_.Path();
    // An untitled song proposes untitled.txt here, not the title-based name that Save proposes.
    if (!document_.HasFile())
        path = owner_ ? owner_->AskSaveFileName(QStringLiteral("untitled.txt")) : QString();
    // Cancelling the file dialog, or a failed save, keeps the window and its changes.
    if (path.isEmpty())
        return false;
    // Closing goes on only if the write succeeds.
    CopyTitleBoxesToSong();
    return SaveSongFileAs(path);
}

void SongWindow::closeEvent(QCloseEvent* event)
{
    // When closeAnswered_ was set, the question is skipped. std::exchange clears the flag, so it
    // covers this one close only.
    const bool answered = std::exchange(closeAnswered_, false);
    if (!answered && !QueryClose()) {
        event->ignore();
        return;
    }
    // The repaint timer is stopped so that no paint runs on a closing window.
    timer_->stop();
    event->accept();
    // The host is told only after the close is accepted.
    if (owner_)
        owner_->SongWindowClosed(this);
}
