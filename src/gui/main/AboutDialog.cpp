/*
 * Builds the about box: the program's picture at 64 pixels beside a label with the name and
 * version, above a single OK button that accepts the dialog.
 */
#include "gui/main/AboutDialog.h"

#include "gui/common/Icons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), label_(new QLabel(AboutText(), this))
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("About"));
    auto* picture = new QLabel(this);
    picture->setPixmap(Icons::Picture(QStringLiteral("program"), 64));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(12);
    // Stretch 1 gives the label the row's spare width, so the picture keeps its size.
    row->addWidget(label_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

QString AboutDialog::AboutText()
{
    return QStringLiteral(" Melvano Manager   version ") + QStringLiteral(MELVANO_VERSION);
}
