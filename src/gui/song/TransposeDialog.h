#pragma once

#include "editing/Transpose.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// "Transpose Song": how many semitones, -12 to +12, to shift every chord of the song.
class TransposeDialog : public QDialog {
    Q_OBJECT
public:
    // capoChoices: the capo positions to offer, best first (none for a song with a capo).
    explicit TransposeDialog(QWidget* parent = nullptr, const QList<ChordOps::CapoChoice>& capoChoices = {});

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
    // The capo position chosen, 0 for none: the chords then move down by it and the song gets
    // "{capo: N}", so that it sounds as before.
    int CapoFret() const;
    QComboBox* CapoBox() const { return capo_; }

private:
    QSpinBox* upDown_;
    QLabel* tTranspose_;
    QComboBox* key_;
    QComboBox* capo_;
    QPushButton* bOK_;
};
