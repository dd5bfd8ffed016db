#pragma once

#include "editing/Dictionaries.h"

#include <QDialog>
#include <QWidget>

class Program;
class QLabel;
class QPushButton;

// Three octaves of keys drawn with an up and a down face for the white and the black keys,
// the note names under the white keys. A press toggles a key.
class PianoKeyboard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWhiteWidth = 24;
    static constexpr int kWhiteHeight = 110;
    static constexpr int kBlackWidth = 14;
    static constexpr int kBlackHeight = 68;
    static constexpr int kLabelBand = 18;

    PianoKeyboard(const QString& notation, QWidget* parent = nullptr);
    void SetDown(const std::array<bool, kPianoKeys>& down);
    // The key under a point, or -1.
    int KeyAt(QPoint p) const;
    // A point inside key k, for the tests.
    QPoint KeyCentre(int key) const;
    QSize sizeHint() const override;

signals:
    void keyPressed(int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect KeyRect(int key) const;

    QString notation_;
    std::array<bool, kPianoKeys> down_{};
};

// The piano: keys pressed with the mouse sound and the window names the chord they make.
class PianoDialog : public QDialog {
    Q_OBJECT
public:
    PianoDialog(Program& program, QWidget* parent = nullptr);

    // A key pressed or released: it sounds and the chord is named again.
    void ToggleKey(int key);
    void PlayChord();
    void Clear();

    const std::array<bool, kPianoKeys>& KeyDown() const { return down_; }
    PianoKeyboard* Keyboard() const { return keyboard_; }
    QLabel* ChordLabel() const { return lChord_; }

private:
    Program& program_;
    std::array<bool, kPianoKeys> down_{};
    PianoKeyboard* keyboard_ = nullptr;
    QLabel* lChord_ = nullptr;
};
