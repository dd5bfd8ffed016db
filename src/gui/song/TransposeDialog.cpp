/*
 * Builds the transpose dialog. A spin box chooses semitones from -12 to 12, and its caption
 * follows its value. A combo box names a target key. An optional capo list offers frets; choosing
 * any fret disables the other two controls. After exec the caller reads Amount, TargetKey and
 * CapoFret; OK accepts and Cancel rejects.
 */
#include "gui/song/TransposeDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TransposeDialog::TransposeDialog(QWidget* parent, const QList<ChordOps::CapoChoice>& capoChoices) : QDialog(parent)
{
    setObjectName(QStringLiteral("TransposeDialog"));
    setWindowTitle(QStringLiteral("Transpose Song"));
    auto* warning = new QLabel(QStringLiteral("Warning"));
    warning->setObjectName(QStringLiteral("Label2"));
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    auto* text = new QLabel(QStringLiteral(
        "Transpose changes only the chords in square brackets ([]) or between vertical bars (|). Chords in "
        "comments, define directives and tab sections are left as they are."));
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    tTranspose_ = new QLabel(QStringLiteral("Transpose 0"));
    tTranspose_->setObjectName(QStringLiteral("tTranspose"));
    upDown_ = new QSpinBox;
    upDown_->setObjectName(QStringLiteral("UpDown1"));
    // The arrow up raises the chords by a semitone.
    upDown_->setRange(-12, 12);
    upDown_->setValue(0);
    // The caption is rebuilt from AmountCaption on each change of value.
    connect(upDown_, &QSpinBox::valueChanged, this, [this](int n) { tTranspose_->setText(AmountCaption(n)); });
    key_ = new QComboBox;
    key_->setObjectName(QStringLiteral("cKey"));
    key_->addItem(QStringLiteral("As the song says"));
    // Item 0 is "As the song says", followed by the twelve major keys and then the twelve minor
    // keys, which are the ones with the "m" suffix.
    for (const char* suffix : {"", "m"}) {
        for (const char* tonic : {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"})
            key_->addItem(QLatin1String(tonic) + QLatin1String(suffix));
    }
    // The capo calculator: the positions that turn the most chords into open shapes.
    capo_ = new QComboBox;
    capo_->setObjectName(QStringLiteral("cCapo"));
    // Each item's data is its fret, and 0 means no capo; CapoFret reads this data back.
    capo_->addItem(QStringLiteral("No capo"), 0);
    for (const ChordOps::CapoChoice& c : capoChoices)
        capo_->addItem(QStringLiteral("Capo %1: %2 of %3 chords open").arg(c.Fret).arg(c.OpenChords).arg(c.Chords),
                       c.Fret);
    auto* capoLabel = new QLabel(QStringLiteral("Or play with a capo:"));
    capoLabel->setBuddy(capo_);
    // With no choices the capo row is hidden and stays at "No capo", so CapoFret returns 0.
    capoLabel->setVisible(!capoChoices.isEmpty());
    capo_->setVisible(!capoChoices.isEmpty());
    // Any fret but 0 disables both the amount and the key, and returning to "No capo" enables them
    // again.
    connect(capo_, &QComboBox::currentIndexChanged, this, [this] {
        upDown_->setEnabled(CapoFret() == 0);
        key_->setEnabled(CapoFret() == 0);
    });
    auto* keyLabel = new QLabel(QStringLiteral("New key:"));
    keyLabel->setBuddy(key_);
    bOK_ = new QPushButton(QStringLiteral("OK"));
    bOK_->setObjectName(QStringLiteral("bOK"));
    bOK_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("bCancel"));
    // Only OK is a default button, so Enter accepts the dialog.
    cancel->setAutoDefault(false);
    connect(bOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* amount = new QHBoxLayout;
    amount->addWidget(tTranspose_);
    amount->addWidget(upDown_);
    amount->addStretch();
    amount->addWidget(keyLabel);
    amount->addWidget(key_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOK_);
    buttons->addWidget(cancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(warning);
    all->addWidget(text);
    all->addLayout(amount);
    auto* capoRow = new QHBoxLayout;
    capoRow->addWidget(capoLabel);
    capoRow->addWidget(capo_, 1);
    all->addLayout(capoRow);
    all->addLayout(buttons);
    upDown_->setFocus();
}

int TransposeDialog::Amount() const
{
    return upDown_->value();
}

QString TransposeDialog::TargetKey() const
{
    // Index 0 gives an empty string, and any other item gives its text, such as "F#m".
    return key_->currentIndex() > 0 ? key_->currentText() : QString();
}

int TransposeDialog::CapoFret() const
{
    return capo_->currentData().toInt();
}

QString TransposeDialog::AmountCaption(int n)
{
    // Example: -3 gives "Transpose -3", and 5 gives "Transpose  5", with a blank in place of a
    // sign.
    return QStringLiteral("Transpose ") + (n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n));
}
