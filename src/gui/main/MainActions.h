#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QAction;
class QMenu;

// The File, View, Window and Help commands, one action each for the whole program: the main
// window's menus and every song window's menus show these same actions, so a check, a
// shortcut or a recent file is the same wherever it is seen. The main window connects them.
class MainActions : public QObject {
    Q_OBJECT
public:
    explicit MainActions(QObject* parent = nullptr);
    ~MainActions() override;

    QAction* New;
    QAction* Open;
    QAction* Close;
    QAction* Save;
    QAction* SaveAs;
    QAction* PrinterSetup;
    QAction* PageSetup;
    QAction* PrintPreview;
    QAction* Print;
    QAction* ExportPdf;
    // "&Export" opens a submenu of the song's other formats.
    QAction* Export;
    QAction* ExportHtml;
    QAction* ExportText;
    QAction* ExportChordPro;
    QAction* Exit;
    QAction* AlbumNew;
    QAction* AlbumOpen;
    QAction* RecentSeparator;
    QList<QAction*> Recent;
    QAction* Toolbar;
    QAction* TextFormat;
    QAction* Stage;
    QAction* Library;
    QAction* Options;
    QAction* Cascade;
    QAction* Tile;
    QAction* ArrangeIcons;
    QAction* NextWindow;     // Ctrl+Tab
    QAction* PreviousWindow; // Ctrl+Shift+Tab
    QAction* GlobalChords;
    QAction* ChordTypesDictionary;
    QAction* GuitarSearch;
    QAction* PianoSearch;
    QAction* HelpTopics;
    QAction* WebSite;
    QAction* Olga;
    QAction* About;

    QList<QAction*> All() const { return findChildren<QAction*>(Qt::FindDirectChildrenOnly); }
    QAction* Find(const QString& objectName) const;
    // The commands that act on the active song window; without one they are disabled.
    QList<QAction*> SongCommands() const
    {
        return {Close,  Save,       SaveAs,     PageSetup,      PrintPreview, Print, ExportPdf,
                Export, ExportHtml, ExportText, ExportChordPro, TextFormat,   Stage};
    }

    // The entries of a menu by its object name, in order; null stands for a separator.
    // The main window alone shows fewer than a song window does.
    QList<QAction*> MainMenuEntries(const QString& menuName) const;
    QList<QAction*> SongMenuEntries(const QString& menuName) const;

    // "&Open ..." in the main window's menu, "&Open..." in a song window's; the global
    // dictionary's entry reads differently in the two as well.
    void CaptionOpenFor(bool songMenus);

    // A new menu showing the entries.
    static QMenu* NewMenu(const QString& title, const QString& objectName, const QList<QAction*>& entries);

private:
    QAction* Add(const QString& name, const QString& text, const QKeySequence& shortcut);

    // A widget cannot be a child of this object: the submenu is owned here instead.
    std::unique_ptr<QMenu> exportMenu_;
};
