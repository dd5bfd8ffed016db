#pragma once

#include <QDialog>
#include <functional>

class Messages;
class QLineEdit;
class QPushButton;

// "Replace Chords": every chord shown as one text becomes another, in the song window that
// is active when Replace is pressed. It does not block the other windows.
class ReplaceChordsDialog : public QDialog {
    Q_OBJECT
public:
    // replace(find, replacement) does the work on the active song window.
    ReplaceChordsDialog(Messages& messages, std::function<void(const QString&, const QString&)> replace,
                        QWidget* parent = nullptr);

    QLineEdit* FindEdit() const { return chord1_; }
    QLineEdit* ReplacementEdit() const { return chord2_; }
    QPushButton* ReplaceButton() const { return bReplace_; }

private:
    void Replace();

    Messages& messages_;
    std::function<void(const QString&, const QString&)> replace_;
    QLineEdit* chord1_;
    QLineEdit* chord2_;
    QPushButton* bReplace_;
};
