#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// "Transpose Song": how many semitones, -12 to +12, to shift every chord of the song.
class TransposeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransposeDialog(QWidget* parent = nullptr);

    int Amount() const;
    // "Transpose " with the amount: a minus sign, or a blank before a number that is not
    // negative.
    static QString AmountCaption(int n);

    QSpinBox* UpDown() const { return upDown_; }
    QLabel* Caption() const { return tTranspose_; }
    QPushButton* OkButton() const { return bOK_; }

private:
    QSpinBox* upDown_;
    QLabel* tTranspose_;
    QPushButton* bOK_;
};
