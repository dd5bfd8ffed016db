#pragma once

#include "editing/Transpose.h"

#include "editing/ChordPlacement.h"
#include "editing/EditorState.h"
#include "editing/UndoHistory.h"
#include "editing/PageView.h"
#include "song/SongDocument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QWidget>
#include <optional>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class ChordLabel;
class StageWindow;
class PageBox;
class RecentChordsPopup;
class Program;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;
class SongWindowHost;

// A song window: the song as an editable page of line boxes with their chord labels.
// The window owns its song document, and its caption follows the document's file and
// modified flag; the line operations it calls are those of LineOps. Its host (the main
// window) lends it the File, View, Window and Help commands; the Edit menu is its own.
class SongWindow : public QWidget {
    Q_OBJECT
public:
    SongWindow(Program& program, SongWindowHost* owner, QWidget* parent = nullptr);
    ~SongWindow() override;

    Song& Model() { return song_; }
    const Song& Model() const { return song_; }
    SongDocument& Document() { return document_; }
    const SongDocument& Document() const { return document_; }
    EditorState& State() { return state_; }
    const EditorState& State() const { return state_; }

    // The window number given by the main window (its tag); 0 before it has one.
    int WindowNumber() const { return windowNumber_; }
    void SetWindowNumber(int number);
    // The song's file, or "Untitled:" and the window number; the title adds the modified
    // marker.
    QString Caption() const;
    // Puts the caption and the modified marker in the title as the document has them.
    void RefreshTitle();

    // Load and save. LoadHandler reads path, or the default song when it is empty; it is
    // false when the file could not be read (a message was shown): the window then has no
    // file and must not stay open under that path.
    bool LoadHandler(const QString& path = QString());
    void Activated();
    // The question asked once when the loaded text does not look like a song.
    void OfferConversion();
    void FileSave();
    void FileSaveAs();
    bool SaveSongFile();
    bool SaveSongFileAs(const QString& path);
    // "&Print" on the program's printer, or into a PDF file when there is no printer;
    // "Export P&DF ..." into a PDF file whatever the printer.
    void FilePrint();
    void FileExportPdf();
    bool PrintToPdf(const QString& path);
    // "&Export" › "&Web Page ...", "&Text ..." and "&ChordPro ...": the song for other
    // readers, in a file whose name the user gives (SongWindowPrint.cpp).
    void FileExportHtml();
    void FileExportText();
    void FileExportChordPro();
    // The text, as UTF-8, into path; a refused or failed write is reported and false.
    bool WriteExport(const QString& path, const QString& text);
    // "Pa&ge Setup ..." and "Print Pre&view" (SongWindowPrint.cpp).
    void FilePageSetup();
    void FilePrintPreview();
    // The song as one continuous scrolled text ("Full Screen View").
    void ViewSongPreview();

    // Asks the close question; true when the window may close.
    bool QueryClose();
    // The next close asks nothing: the question was answered already (at exit).
    void CloseWithoutAsking() { closeAnswered_ = true; }

    // Where the focus stands, so that rearranging the windows cannot move it.
    struct FocusMemo {
        QWidget* Widget = nullptr;
        int Caret = 0;
        int CurrentBox = 0;
        bool LyricFocus = false;
    };
    FocusMemo SaveFocus() const;
    void RestoreFocus(const FocusMemo& memo);
    // Gives the focus back to the line box it belongs to, once Qt has finished moving it.
    void TakeBackLineFocus();

    // The page; after the options changed, the chords in the new notation and the new fonts.
    void PaintPage();
    // The titles, the information line and the rule under them; where the rule stands.
    double PaintTitleBlock();
    void PaintTextLine(const PageView::ShownLine& line, int b, double& y);
    void HideUnusedWidgets();
    void FocusCurrentBox(bool titleHadFocus);
    // A page always has a line to type in.
    void KeepALine();
    void DelayPaintPage(int ms);
    void ResizePage();

    // The line keys and operations, by box.
    void BackSpace(int b);
    void Delete(int b);
    void InsertCR(int b);
    void UpKey(int b);
    void DownKey(int b);
    void PageUp();
    void PageDown();
    void DeleteLine(int b);
    // Keeps the song as it is before a change; a run of typing in one group is one step.
    void TakeUndoSnapshot(const QString& group = QString());

    // The Edit menu.
    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditDelete();
    void EditDeleteLine();

    void EditRedo();
    bool RedoEnabled() const;
    const UndoHistory& History() const { return history_; }
    // "Tr&anspose ...": the dialog, then every chord shifted; "Replace C&hords ...": the
    // dialog that does not block, acting on the active song window.
    void EditTranspose();
    void Transpose(int n, const QString& targetKey = QString());
    // The capo positions the Transpose dialog offers, and a capo put on in one undo step.
    QList<ChordOps::CapoChoice> CapoChoicesForSong() const;
    void PutCapo(int fret);
    void EditReplaceChords();
    void ReplaceChords(const QString& find, const QString& replacement);

    // The Insert menu: "C&hord" opens the chord window; the directive lines go above the
    // current line.
    void InsertChordCommand();
    // The first chord standing at the caret of the current line (from 1); 0 when none.
    int ChordAtCaret() const;
    // The caret to the start of the first line shown.
    void FocusFirstLine();
    // Up (-1) or Down, Enter (1) in a title box: to the other title box or the first line.
    void TitleBoxKey(PageBox* box, int step);
    // Edit › Delete Chord at Caret (Ctrl+Shift+K), Move Chord Left / Right (Alt+Left / Right).
    void DeleteChordAtCaret();
    void MoveChordAtCaret(int step);
    void InsertChord(const QString& text);
    void InsertDirective(const ChordPlacement::DirectiveItem& item);
    // The popup of a right click in line box b, at the mouse (global pixels).
    void ChordPopup(int b, QPoint globalPos);
    RecentChordsPopup* Popup() const { return popup_; }
    // A chord label let go: dragged (dx in pixels), clicked or edited.
    void ChordLabelReleased(int k, Qt::MouseButton button, int dx);
    void ShowChordTip(int k, QPoint globalPos);
    void HideChordTip();
    QWidget* ChordTip() const { return chordTip_; }
    // Which mark label k stands for.
    ChordPlacement::LabelMark LabelMarkOf(int k) const;

    // The View menu's text format: the song as text in the notepad, read back on Close.
    void ViewTextFormat();
    // The song full screen, for playing from (F11); the song is never changed there.
    StageWindow* ViewStage();
    // Reads back the notepad's text when it was closed with "Close".
    void TakeTextFormat(const std::optional<QString>& edited);

    // Called by the boxes.
    bool BoxKey(PageBox* box, QKeyEvent* event);
    // The song changed: flag and title marker.
    void MarkModified();
    void BoxGotFocus(PageBox* box);
    void BoxEdited(PageBox* box);
    void BoxScrolled(PageBox* box);

    // What the page shows, for the main window and for tests.
    PageBox* tTitle() const { return tTitle_; }
    PageBox* tSubTitle() const { return tSubTitle_; }
    // Artist, key, capo, tempo ... under the subtitle; read-only, hidden when none.
    QLabel* InfoLine() const { return infoLine_; }
    PageBox* T(int b) const; // 1-based; null when the page has no such box
    int BoxesLoaded() const { return int(boxes_.size()); }
    int BoxesUsed() const { return boxesUsed_; }
    QLabel* L(int k) const; // 1-based
    int LabelsUsed() const { return labelsUsed_; }
    const QList<QLineF>& Ln() const { return segments_; } // twips, three per bracket
    QLineF Line1() const { return rule_; }                // twips
    QScrollBar* VS() const { return vs_; }
    QTimer* Timer() const { return timer_; }
    bool UndoEnabled() const;
    QList<QMenu*> Menus() const { return menus_; }
    QAction* Action(const QString& objectName) const;
    QMenu* FileMenu() const { return fileMenu_; }
    // The host's shared entries, as this window's menus show them.
    QList<QAction*> RecentActions() const;
    QAction* RecentSeparator() const { return Action(QStringLiteral("mnuFRecentSeparator")); }
    QAction* ToolbarAction() const { return Action(QStringLiteral("mnuVToolbar")); }

    // How many times the page was laid out; a burst of typing costs one.
    int PaintCount() const { return paintCount_; }

    double TwipsPerPixel() const;
    int ToPixels(double twips) const;
    double ToTwips(double pixels) const;

signals:
    void UndoEnabledChanged(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // One named style as the page uses it.
    struct PageStyle {
        QString Name;
        QFont Font;
        QFontMetricsF Metrics{QFont()};
        QColor Color;
        double HeightTw = 0;
        QHash<QString, double> Widths;         // of label captions, twips
        QHash<QString, PageView::BoxFit> Fits; // of box texts
    };

    bool HandleBoxKey(PageBox* box, QKeyEvent* event);
    // The edit operations set the song's flag themselves; the title catches up here.
    void SyncModifiedMarker();
    void CreateElements();
    void CreateMenus();
    QAction* AddAction(QMenu* menu, const QString& name, const QString& text,
                       const QKeySequence& shortcut = QKeySequence());
    void SetUndoEnabled(bool enabled);
    void RefreshStyles();
    const PageStyle* Style(const QString& name) const;
    void ApplyBoxStyle(PageBox* box, const PageStyle* style);
    void PlaceLabel(int k, const PageStyle* style, const QString& caption, double left, double top, double widthTw);
    // The chord labels over a line, placed from y, which moves below them; the middle of
    // their row.
    double PlaceChordLabels(const PageView::ShownLine& line, int b, const PageStyle* lineStyle, double& y);
    double CaptionWidth(PageStyle* style, const QString& caption);
    PageView::BoxFit FitBox(const PageStyle* style, const QString& text);
    PageBox* EnsureBox(int b);
    QLabel* EnsureLabel(int k);
    void FocusBox(int b, int caret);
    bool MayTakeFocus() const;
    void SetTopLine(int topLine);
    void ShowLine(PageBox* box, int caret);
    int BoxLine(int b) const;
    int Caret(int b) const;
    void AfterKey(int b, const struct KeyOutcome& outcome);
    void CopyTitleBoxesToSong();
    void ToggleToolbarOnLoad();
    // The song file's folder and name with the extension (".pdf"); "Untitled" without a file.
    QString ProposedExportName(const QString& extension) const;
    // Asks for the file, then writes the text made from the song as the title boxes have it.
    void ExportAs(const QString& title, const QString& filter, const QString& suffix,
                  const std::function<QString()>& text);
    // The file name Save As offers: the song's own, else its title with ".mlv".
    QString ProposedSongName() const;
    PageBox* ActiveTitleBox() const;
    void TitleCut(PageBox* box, bool toClipboard);
    // The Edit menu's redo, replace and transpose; returns the Insert menu.
    QMenu* CreateChordMenus(QMenu* edit);
    SongSnapshot SnapshotNow() const;
    void Restore(const SongSnapshot& snapshot);
    void RefreshUndoActions();
    int BoxOfLine(int n) const;
    void EditChordOfLabel(int n, int m);
    void ReturnFromDialog(int b, int caret);
    void DragChordOfLabel(int k, int n, int m, int dx);
    void PlayChordOfLabel(int n, int m);
    void PasteIntoTitle(PageBox* box);

    Program& program_;
    SongWindowHost* owner_;
    SongDocument document_;
    Song& song_ = document_.Model();
    EditorState state_;
    UndoHistory history_;
    // What saving wrote last, or what was read: Undo back to it leaves the song unchanged.
    QString savedText_;
    void NoteSavedPoint();
    int windowNumber_ = 0;
    bool painting_ = false;
    int paintCount_ = 0;
    bool loading_ = false;
    bool closeAnswered_ = false;
    // The first line takes the focus at the first paint after loading, wherever Qt put it.
    bool focusFirstLine_ = false;

    PageBox* tTitle_ = nullptr;
    PageBox* tSubTitle_ = nullptr;
    QLabel* infoLine_ = nullptr;
    PageBox* focusHolder_ = nullptr;
    std::vector<PageBox*> boxes_;
    std::vector<QLabel*> labels_;
    std::vector<ChordPlacement::LabelMark> labelMarks_;
    RecentChordsPopup* popup_ = nullptr;
    QWidget* chordTip_ = nullptr;
    int labelBusy_ = 0;
    QLabel* labelTemplate_ = nullptr;
    QList<QLineF> segments_;
    QLineF rule_;
    QScrollBar* vs_ = nullptr;
    QTimer* timer_ = nullptr;
    QPushButton* cLogRep_ = nullptr;
    int boxesUsed_ = 0;
    int labelsUsed_ = 0;

    std::vector<std::unique_ptr<PageStyle>> styles_;
    PageStyle* MutableSlot(PageView::StyleSlot slot) { return const_cast<PageStyle*>(slots_[slot]); }
    QList<TextStyle> stylesSeen_;
    const PageStyle* windowStyle_ = nullptr;
    std::array<const PageStyle*, PageView::SlotCount> slots_{};
    std::vector<const PageStyle*> labelStyles_;

    QList<QMenu*> menus_;
    QMenu* fileMenu_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
};
