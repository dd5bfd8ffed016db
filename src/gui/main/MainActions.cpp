/*
 * Creates each command once as a QAction owned by this object, names it for lookup and gives it
 * its caption and shortcut; menus are then built from lists of these same actions. MainMenuEntries
 * and SongMenuEntries describe a menu by its object name as an ordered list in which null marks a
 * separator, and NewMenu turns such a list into a QMenu. The song window's lists extend the main
 * window's File and View menus, add a Window menu and reuse the main lists for the rest. Because
 * both sets of menus share the actions, CaptionOpenFor switches the few captions that differ
 * between them.
 */
#include "gui/main/MainActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

MainActions::MainActions(QObject* parent) : QObject(parent)
{
    New = Add(QStringLiteral("mnuFNew"), QStringLiteral("&New"), QKeySequence::New);
    Open = Add(QStringLiteral("mnuFOpen"), QStringLiteral("&Open ..."), QKeySequence::Open);
    // An empty key sequence leaves the action without a shortcut; the other commands passing {}
    // have none either.
    Close = Add(QStringLiteral("mnuFClose"), QStringLiteral("&Close"), {});
    Save = Add(QStringLiteral("mnuFSave"), QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")));
    SaveAs = Add(QStringLiteral("mnuFSaveAs"), QStringLiteral("Save &As..."), {});
    PrinterSetup = Add(QStringLiteral("mnuFPrinterSetup"), QStringLiteral("P&rinter Setup ..."), {});
    PageSetup = Add(QStringLiteral("mnuFPageSetup"), QStringLiteral("Pa&ge Setup ..."), {});
    PrintPreview = Add(QStringLiteral("mnuFPrintPreview"), QStringLiteral("Print Pre&view"), {});
    Print = Add(QStringLiteral("mnuFPrint"), QStringLiteral("&Print"), QKeySequence::Print);
    ExportPdf = Add(QStringLiteral("mnuFExportPdf"), QStringLiteral("Export P&DF ..."), {});
    Export = Add(QStringLiteral("mnuFExport"), QStringLiteral("&Export"), {});
    ExportHtml = Add(QStringLiteral("mnuFExportHtml"), QStringLiteral("&Web Page ..."), {});
    ExportText = Add(QStringLiteral("mnuFExportText"), QStringLiteral("&Text ..."), {});
    ExportChordPro = Add(QStringLiteral("mnuFExportChordPro"), QStringLiteral("&ChordPro ..."), {});
    // Every File menu that shows "&Export" shows this one submenu.
    exportMenu_.reset(
        NewMenu(QStringLiteral("&Export"), QStringLiteral("mnuFExportMenu"), {ExportHtml, ExportText, ExportChordPro}));
    // The submenu was made without a parent, so exportMenu_ owns it and it is deleted with this
    // object; setMenu makes the Export entry open it in any menu showing that action.
    Export->setMenu(exportMenu_.get());
    Exit = Add(QStringLiteral("mnuFExit"), QStringLiteral("E&xit"), {});
    AlbumNew = Add(QStringLiteral("mnuANew"), QStringLiteral("&New"), {});
    AlbumOpen = Add(QStringLiteral("mnuAOpen"), QStringLiteral("&Open ..."), {});
    // Hidden until there is a recent file to show.
    RecentSeparator = Add(QStringLiteral("mnuFRecentSeparator"), QString(), {});
    RecentSeparator->setSeparator(true);
    RecentSeparator->setVisible(false);
    // Four recent-file slots, named mnuFRecent1 to mnuFRecent4 and appended to Recent in that
    // order, start hidden like their separator.
    for (int k = 1; k <= 4; ++k) {
        QAction* entry = Add(QStringLiteral("mnuFRecent%1").arg(k), QString(), {});
        entry->setVisible(false);
        Recent << entry;
    }
    Toolbar = Add(QStringLiteral("mnuVToolbar"), QStringLiteral("&Toolbar"), {});
    Toolbar->setCheckable(true);
    // Checked from the start; Library is checkable too, but its check comes from the main window's
    // saved setting.
    Toolbar->setChecked(true);
    TextFormat = Add(QStringLiteral("mnuVTextFormat"), QStringLiteral("Te&xt Format ..."), {});
    Stage = Add(QStringLiteral("mnuVStage"), QStringLiteral("&Stage"), QKeySequence(Qt::Key_F11));
    Library = Add(QStringLiteral("mnuVLibrary"), QStringLiteral("&Library"), QKeySequence(QStringLiteral("Ctrl+L")));
    Library->setCheckable(true);
    Options = Add(QStringLiteral("mnuTOptions"), QStringLiteral("&Options ..."), {});
    Cascade = Add(QStringLiteral("mnuWCascade"), QStringLiteral("&Cascade"), {});
    Tile = Add(QStringLiteral("mnuWTile"), QStringLiteral("&Tile"), {});
    ArrangeIcons = Add(QStringLiteral("mnuWArrange"), QStringLiteral("&Arrange Icons"), {});
    NextWindow = Add(QStringLiteral("mnuWNext"), QStringLiteral("&Next Window"), QKeySequence(Qt::CTRL | Qt::Key_Tab));
    PreviousWindow = Add(QStringLiteral("mnuWPrevious"), QStringLiteral("&Previous Window"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab));
    // X11 sends Shift+Tab as Backtab, other systems as Tab; the menu shows the first.
    PreviousWindow->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    GlobalChords = Add(QStringLiteral("mnuTGlobalChords"), QStringLiteral("Global &Chords Dictionary ..."), {});
    ChordTypesDictionary = Add(QStringLiteral("mnuTChordTypes"), QStringLiteral("Chord &Types Dictionary ..."), {});
    GuitarSearch = Add(QStringLiteral("mnuTGuitarSearch"), QStringLiteral("&Guitar Chord Search ..."), {});
    PianoSearch = Add(QStringLiteral("mnuTPianoSearch"), QStringLiteral("&Piano Chord Search ..."), {});
    HelpTopics = Add(QStringLiteral("mnuHTopics"), QStringLiteral("&Help Topics"), {});
    WebSite = Add(QStringLiteral("mnuHWebSite"), QStringLiteral("&Melvano Manager Web Site"), {});
    Olga = Add(QStringLiteral("mnuHOlga"), QStringLiteral("&OLGA Web Site (Thousands of Songs)"), {});
    About = Add(QStringLiteral("mnuHAbout"), QStringLiteral("&About"), {});
}

MainActions::~MainActions() = default;

// Parenting each action to this object ties its lifetime here and makes it one of the direct
// children that All and Find search.
QAction* MainActions::Add(const QString& name, const QString& text, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

QAction* MainActions::Find(const QString& objectName) const
{
    // Only direct children are searched, so only actions made by Add are found; a name none of
    // them carries gives null.
    return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

QList<QAction*> MainActions::MainMenuEntries(const QString& menuName) const
{
    // The main window's File menu: New, Open, a separator, Exit, then the recent separator and the
    // four recent entries, nine items in all.
    if (menuName == QLatin1String("mnuFile"))
        return QList<QAction*>{New, Open, nullptr, Exit, RecentSeparator} + Recent;
    if (menuName == QLatin1String("mnuAlbum"))
        return {AlbumNew, AlbumOpen};
    if (menuName == QLatin1String("mnuView"))
        return {Toolbar, Library};
    if (menuName == QLatin1String("mnuTools"))
        return {GlobalChords, ChordTypesDictionary, GuitarSearch, PianoSearch, Options};
    if (menuName == QLatin1String("mnuHelp"))
        return {HelpTopics, WebSite, Olga, About};
    // A menu name not listed here, such as mnuWindow, gives an empty list.
    return {};
}

QList<QAction*> MainActions::SongMenuEntries(const QString& menuName) const
{
    if (menuName == QLatin1String("mnuFile"))
        return QList<QAction*>{New,          Open,  Close,     Save,   SaveAs,  nullptr, PrinterSetup,   PageSetup,
                               PrintPreview, Print, ExportPdf, Export, nullptr, Exit,    RecentSeparator} +
               Recent;
    if (menuName == QLatin1String("mnuView"))
        return {Toolbar, TextFormat, Stage, Library};
    if (menuName == QLatin1String("mnuWindow"))
        return {Cascade, Tile, ArrangeIcons, nullptr, NextWindow, PreviousWindow};
    // Album, Tools and Help read the same in both sets of menus.
    return MainMenuEntries(menuName);
}

void MainActions::CaptionOpenFor(bool songMenus)
{
    // Each caption pair differs in spacing or in its accelerator letter; the last call sets what
    // every menu showing the action displays.
    Open->setText(songMenus ? QStringLiteral("&Open...") : QStringLiteral("&Open ..."));
    GlobalChords->setText(songMenus ? QStringLiteral("&Global Chord Dictionary ...")
                                    : QStringLiteral("Global &Chords Dictionary ..."));
    GuitarSearch->setText(songMenus ? QStringLiteral("Guitar &Chord Search ...")
                                    : QStringLiteral("&Guitar Chord Search ..."));
}

QMenu* MainActions::NewMenu(const QString& title, const QString& objectName, const QList<QAction*>& entries)
{
    // The menu has no parent: the caller owns it, as the constructor does through exportMenu_.
    auto* menu = new QMenu(title);
    menu->setObjectName(objectName);
    for (QAction* entry : entries) {
        // Null entries become separators, so the lists from MainMenuEntries and SongMenuEntries
        // can be passed as they are.
        if (entry)
            menu->addAction(entry);
        else
            menu->addSeparator();
    }
    return menu;
}
