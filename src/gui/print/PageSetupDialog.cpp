/*
 * Builds the Page Setup dialog and keeps its four margin boxes checked and written in inches. Each
 * box remembers the twips and text it was last given by ShowMargin. Margin returns those twips
 * untouched while the text is unchanged, and parses anything else afresh. Leaving a box
 * (MarginLeft) and Apply both go through Margin, and Apply stops at the first invalid box; OK
 * closes the dialog only when Apply succeeds. The checking_ flag stops the focus moves caused by
 * the message box from starting a second check.
 */
#include "gui/print/PageSetupDialog.h"

#include "platform/Messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

PageSetupDialog::PageSetupDialog(const PageSetupValues& initial, Messages& msg, QWidget* parent)
    : QDialog(parent), msg_(msg)
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    setWindowTitle(QStringLiteral("Page Setup"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tbsOptions"));
    auto* page = new QWidget(tabs_);
    tabs_->addTab(page, QStringLiteral("Page"));

    auto* marginsFrame = new QGroupBox(QStringLiteral("Margins"), page);
    auto* grid = new QGridLayout(marginsFrame);
    const char* labels[4] = {"Left:", "Right:", "Top:", "Bottom:"};
    // The margins are in twips, and their order matches the labels and the targets array in
    // Values, so index k means left, right, top, bottom in that order everywhere.
    const qint16 values[4] = {initial.MarginLeft, initial.MarginRight, initial.MarginTop, initial.MarginBottom};
    for (int k = 0; k < 4; ++k) {
        margins_[k] = new QLineEdit(marginsFrame);
        ShowMargin(k, values[k]);
        margins_[k]->setObjectName(QStringLiteral("tMargin%1").arg(k));
        auto* label = new QLabel(QString::fromLatin1(labels[k]), marginsFrame);
        label->setBuddy(margins_[k]);
        grid->addWidget(label, k, 0);
        grid->addWidget(margins_[k], k, 1);
        // k is captured by value, so each box reports its own index when its editing finishes.
        connect(margins_[k], &QLineEdit::editingFinished, this, [this, k] { MarginLeft(k); });
    }

    auto* orientationFrame = new QGroupBox(QStringLiteral("Orientation"), page);
    auto* orientationBox = new QVBoxLayout(orientationFrame);
    // Orientation 1 checks Portrait and any other value checks Landscape; Values writes back 1 or
    // 2.
    portrait_ = new QRadioButton(QStringLiteral("Portrait"), orientationFrame);
    portrait_->setObjectName(QStringLiteral("oOrientation0"));
    landscape_ = new QRadioButton(QStringLiteral("Landscape"), orientationFrame);
    landscape_->setObjectName(QStringLiteral("oOrientation1"));
    orientationBox->addWidget(portrait_);
    orientationBox->addWidget(landscape_);
    (initial.Orientation == 1 ? portrait_ : landscape_)->setChecked(true);

    color_ = new QCheckBox(QStringLiteral("Color Printing"), page);
    color_->setObjectName(QStringLiteral("ckColorPrinting"));
    color_->setChecked(initial.ColorPrinting);

    auto* pageLayout = new QGridLayout(page);
    pageLayout->addWidget(marginsFrame, 0, 0, 2, 1);
    pageLayout->addWidget(orientationFrame, 0, 1);
    pageLayout->addWidget(color_, 1, 1);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    apply_ = new QPushButton(QStringLiteral("Apply"), this);
    apply_->setObjectName(QStringLiteral("cmdApply"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    // OK applies first and closes only if every margin was valid; otherwise the dialog stays open
    // with the bad box focused.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
}

void PageSetupDialog::ShowMargin(int k, qint16 twips)
{
    // The twips and the text are kept together so that Margin can tell whether the box has been
    // edited since.
    shownTwips_[k] = twips;
    shownText_[k] = MarginText(twips);
    margins_[k]->setText(shownText_[k]);
}

TypedMargin PageSetupDialog::Margin(int k) const
{
    // Any edit, even one back to an equal value in other units, goes through ReadTypedMargin
    // instead of using the stored twips.
    if (margins_[k]->text() == shownText_[k]) {
        TypedMargin m;
        m.Twips = shownTwips_[k];
        m.Valid = true; // what the song held, or a value checked when its box was left
        m.Text = shownText_[k];
        return m;
    }
    return ReadTypedMargin(margins_[k]->text());
}

QString PageSetupDialog::InvalidMarginText(int k)
{
    static const char* names[4] = {"left", "right", "top", "bottom"};
    // The bounds as typed values that are accepted: rounded inward.
    const double low = std::ceil(kMinMarginTwips / 14.4) / 100, high = std::floor(kMaxMarginTwips / 14.4) / 100;
    return QStringLiteral("Invalid Value: the %1 margin must be from %2 to %3 inches (or the same in mm or cm, as "
                          "\"20 mm\").")
        .arg(QLatin1String(names[std::clamp(k, 0, 3)]), QString::number(low, 'f', 2), QString::number(high, 'f', 2));
}

void PageSetupDialog::MarginLeft(int k)
{
    // The message box takes the focus, and the box would report its leaving once more.
    if (checking_)
        return;
    checking_ = true;
    const TypedMargin m = Margin(k);
    // An invalid box keeps its typed text so it can be corrected; a valid one is rewritten in
    // inches and its exact twips stored.
    if (m.Valid)
        ShowMargin(k, m.Twips);
    else
        msg_.Show(InvalidMarginText(k), Messages::Buttons::OK);
    checking_ = false;
}

PageSetupValues PageSetupDialog::Values() const
{
    PageSetupValues v;
    qint16* targets[4] = {&v.MarginLeft, &v.MarginRight, &v.MarginTop, &v.MarginBottom};
    for (int k = 0; k < 4; ++k)
        *targets[k] = Margin(k).Twips;
    v.Orientation = portrait_->isChecked() ? 1 : 2;
    v.ColorPrinting = color_->isChecked();
    return v;
}

bool PageSetupDialog::Apply()
{
    for (int k = 0; k < 4; ++k) {
        const TypedMargin m = Margin(k);
        if (!m.Valid) {
            // The flag is raised around the message. When the message takes the focus, the box
            // fires editingFinished, and the flag stops that from showing a second message.
            checking_ = true;
            msg_.Show(InvalidMarginText(k), Messages::Buttons::OK);
            checking_ = false;
            margins_[k]->setFocus();
            margins_[k]->selectAll();
            return false;
        }
        // Valid boxes are rewritten as the loop passes them, so the boxes before an invalid one
        // are already in inches when Apply returns false.
        ShowMargin(k, m.Twips);
    }
    // OnApply is optional; with no handler, Apply still checks and rewrites the boxes and returns
    // true.
    if (OnApply)
        OnApply(Values());
    return true;
}
