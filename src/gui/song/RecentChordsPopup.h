#pragma once

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// The small popup of a right click in a line box: "Insert Chord ..." and the chords used
// last in the song, newest first. A click or Enter on a chord chooses it; the arrow keys
// move between them; it hides when it loses the focus or on Escape.
class RecentChordsPopup : public QWidget {
    Q_OBJECT
public:
    explicit RecentChordsPopup(QWidget* parent = nullptr);

    void LabelReset();
    void LabelAdd(const QString& chord, const QString& caption);
    int LabelCount() const { return int(chords_.size()); }
    // Shows the popup at the mouse (global pixels), kept on the screen.
    void Paint(QPoint mouse);

    QLabel* Label(int i) const { return labels_.value(i - 1); } // 1-based
    QPushButton* InsertButton() const { return cmdInsertChord_; }
    int Selected() const { return selected_; } // 1-based, 0 on the button
    void Choose(int i);

signals:
    void chordChosen(const QString& chord);
    void insertChordRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Select(int i);

    QPushButton* cmdInsertChord_;
    QList<QLabel*> labels_;
    QStringList chords_;
    int selected_ = 0;
};
