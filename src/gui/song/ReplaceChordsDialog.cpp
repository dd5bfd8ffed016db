/*
 * A small find-and-replace form for chord texts, with two line edits, a default Replace button and
 * Cancel. Replace checks both fields. If one is empty, it shows a message and focuses that field.
 * Otherwise it hands both texts to the callback given at construction and closes. Closing deletes
 * the dialog.
 */
#include "gui/song/ReplaceChordsDialog.h"

#include "platform/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ReplaceChordsDialog::ReplaceChordsDialog(Messages& messages,
                                         std::function<void(const QString&, const QString&)> replace, QWidget* parent)
    : QDialog(parent), messages_(messages), replace_(std::move(replace))
{
    setObjectName(QStringLiteral("ReplaceChordsDialog"));
    setWindowTitle(QStringLiteral("Replace Chords"));
    // The dialog is deleted when it closes, so no pointer to it may be used after Replace succeeds
    // or Cancel is pressed.
    setAttribute(Qt::WA_DeleteOnClose);
    chord1_ = new QLineEdit;
    chord1_->setObjectName(QStringLiteral("Chord1"));
    chord2_ = new QLineEdit;
    chord2_->setObjectName(QStringLiteral("Chord2"));
    bReplace_ = new QPushButton(QStringLiteral("Replace"));
    bReplace_->setObjectName(QStringLiteral("bReplace"));
    // Enter in either field presses Replace.
    bReplace_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("bCancel"));
    // Cancel never becomes the default when it takes the focus, so Enter never cancels.
    cancel->setAutoDefault(false);
    connect(bReplace_, &QPushButton::clicked, this, &ReplaceChordsDialog::Replace);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    auto* grid = new QGridLayout(this);
    auto* label1 = new QLabel(QStringLiteral("Replace Chord:"));
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("With Chord:"));
    label2->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(label1, 0, 0);
    grid->addWidget(chord1_, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(chord2_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bReplace_);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
}

void ReplaceChordsDialog::Replace()
{
    // An empty text would find nothing, or turn chords into empty brackets.
    if (chord1_->text().isEmpty()) {
        messages_.Show(QStringLiteral("Type the chord to replace."));
        chord1_->setFocus();
        return;
    }
    if (chord2_->text().isEmpty()) {
        messages_.Show(QStringLiteral("Type the chord to put in its place."));
        chord2_->setFocus();
        return;
    }
    // Both texts go to the callback as typed, spaces included, and the dialog closes only after
    // the callback returns.
    replace_(chord1_->text(), chord2_->text());
    close();
}
