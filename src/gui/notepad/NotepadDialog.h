#pragma once

#include "convert/NotepadCommands.h"

#include <QDialog>
#include <optional>

class QAction;
class QPlainTextEdit;
class Program;

// The notepad: the whole text of a song in a plain editor, with the conversion tools and
// directive commands. "Close" hands the text back, "Cancel" drops it.
class NotepadDialog : public QDialog {
    Q_OBJECT
public:
    NotepadDialog(Program& program, const QString& text, QWidget* parent = nullptr);
    ~NotepadDialog() override;

    // Shows the notepad modally; the edited text when closed with "Close".
    static std::optional<QString> EditText(Program& program, const QString& text, QWidget* parent = nullptr);
    // The same for a chords-over-lyrics sheet, converted whole as the notepad opens; its
    // Undo gives the sheet back.
    static std::optional<QString> EditConvertedSheet(Program& program, const QString& sheet, QWidget* parent = nullptr);

    // The text as the song will receive it, with CR LF line ends.
    QString Text() const;
    QPlainTextEdit* TextBox() const { return textBox_; }
    QAction* Action(const QString& objectName) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildButtons(class QVBoxLayout* layout);
    void BuildMenus(class QMenuBar* bar);
    QAction* AddAction(const QString& name, const QString& caption, const std::function<void()>& run);

    // Runs one command on the text box: copies the widget into the state, runs, copies
    // back, and keeps the undo entries in step.
    void Run(const std::function<void(NotepadCommands::NotepadState&)>& command);
    void LoadState();
    void ShowState();

    void CutCommand();
    void CopyCommand();
    void PasteCommand();
    void UndoCommand();
    void CloseCommand();
    void SaveSize();

    Program& program_;
    QPlainTextEdit* textBox_;
    NotepadCommands::NotepadState state_;
    QList<QAction*> actions_;
};
