#pragma once

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QListWidget>
#include <QStringList>

class Album;
class CommonDialog;
class PrinterSurface;
class Program;
class QAction;
class QMenuBar;
class QPushButton;
class SongWindowHost;
class StageWindow;

// The album's list: rows are dragged to another place, song files are dropped on it.
class AlbumList : public QListWidget {
    Q_OBJECT
public:
    explicit AlbumList(QWidget* parent = nullptr);

signals:
    void RowMoved(int from, int to);
    void FilesDropped(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The album window: the list of the album's songs, the buttons that change it, the album's
// own menu, and printing the whole album as one job.
class AlbumWindow : public QDialog {
    Q_OBJECT
public:
    // host gives the printer, the PDF file dialog and the title of questions; it may be null.
    AlbumWindow(Program& program, Album& album, CommonDialog& dialogs, SongWindowHost* host, QWidget* parent = nullptr);

    AlbumList* List() const { return list_; }
    QPushButton* Button(const QString& objectName) const;
    QAction* Action(const QString& objectName) const;
    // The selected list position, -1 for none.
    int Selected() const;
    void Select(int k);

    void AddSong();
    void AddFiles(const QStringList& paths);
    void DeleteSong();
    void MoveUp();
    void MoveDown();
    void PrintAlbum();
    // The album into a PDF whose name the user gives.
    bool ExportPdf();
    // The album as a songbook PDF: title page, contents and bookmarks.
    bool ExportSongbook();
    // The album's songs as one web page, a list of them at the top.
    bool ExportHtml();
    // "Perform": the album's songs on the stage, from the one selected; null when it has none.
    StageWindow* Perform();
    bool SaveAlbum();
    bool SaveAlbumAs();
    // Asks to save a changed album; false when the window must stay.
    bool QueryClose();

    // Prints into the printer with the progress window; false when cancelled.
    bool PrintInto(PrinterSurface& printer);

    // The songbook's settings, asked in a small dialog; false when cancelled.
    struct BookChoice {
        QString Title;
        bool Alphabetical = false;
    };
    static bool AskBookChoice(QWidget* parent, BookChoice& choice);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QString TitleOf(const QString& path);
    QHash<QString, std::pair<QDateTime, QString>> titles_; // by path: when read, and the title

    void Fill(int select);
    void Changed(int select);
    QString MessageTitle() const;
    // The album file's name without its extension; "Album" for a new album.
    QString BaseName() const;
    QString ProposedPdfName(const QString& suffix) const;
    QString AskPdf(const QString& title, const QString& suffix);
    // The file the album goes into, never the album or one of its songs; empty when cancelled.
    QString AskOutput(const QString& title, const QString& proposed, const QString& filter, const QString& suffix);

    Program& program_;
    Album& album_;
    CommonDialog& dialogs_;
    SongWindowHost* host_;
    AlbumList* list_;
    QMenuBar* menuBar_;
    bool closing_ = false;
};
