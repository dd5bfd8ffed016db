#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// "Transpose Song": how many semitones, -12 to +12, to shift every chord of the song.
class TransposeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransposeDialog(QWidget* parent = nullptr);

    int Amount() const;
    // The key the song goes to, when the user names one: its chords are then spelled as
    // that key is written. Empty for "As the song says".
    QString TargetKey() const;
    // "Transpose " with the amount: a minus sign, or a blank before a number that is not
    // negative.
    static QString AmountCaption(int n);

    QSpinBox* UpDown() const { return upDown_; }
    QLabel* Caption() const { return tTranspose_; }
    QPushButton* OkButton() const { return bOK_; }
    QComboBox* KeyBox() const { return key_; }

private:
    QSpinBox* upDown_;
    QLabel* tTranspose_;
    QComboBox* key_;
    QPushButton* bOK_;
};
