/*
 * Draws a three-octave keyboard whose clicks toggle keys, and a dialog that names the chord the
 * pressed keys make and sounds them. A click goes from mousePressEvent to KeyAt, which finds the
 * key, and then to the keyPressed signal, which reaches PianoDialog::ToggleKey. PianoDialog owns
 * the down state and pushes a copy to the keyboard with SetDown after each change. The keyboard
 * only paints that copy and never changes it itself.
 */
#include "gui/dictionary/PianoDialog.h"

#include "app/Program.h"
#include "midi/MidiPlayer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Three octaves of seven white keys; the label band and the widget width are both based on this
// count.
constexpr int kWhiteKeys = 21;

// The white keys before key k: its place in the row of white keys.
int WhiteIndex(int key)
{
    // before[n] counts the white keys that come before semitone n in its octave. For key 13:
    // (13/12)*7 = 7, plus before[1] = 1, gives 8. A black key gets the index of the white key to
    // its right, so KeyRect centres it on the boundary between the two whites. For key 1, x = 24 -
    // 7 = 17, spanning 17 to 30 around the boundary at 24.
    static const int before[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    return (key / 12) * 7 + before[key % 12];
}

} // namespace

PianoKeyboard::PianoKeyboard(const QString& notation, QWidget* parent) : QWidget(parent), notation_(notation)
{
    setObjectName(QStringLiteral("Keyboard"));
    setFixedSize(sizeHint());
}

QSize PianoKeyboard::sizeHint() const
{
    // The extra pixel on each side leaves room for the outline of the last key's right and bottom
    // edges.
    return QSize(kWhiteKeys * kWhiteWidth + 1, kWhiteHeight + kLabelBand + 1);
}

void PianoKeyboard::SetDown(const std::array<bool, kPianoKeys>& down)
{
    down_ = down;
    update();
}

QRect PianoKeyboard::KeyRect(int key) const
{
    const int w = WhiteIndex(key);
    if (IsBlackKey(key))
        return QRect(w * kWhiteWidth - kBlackWidth / 2, 0, kBlackWidth, kBlackHeight);
    return QRect(w * kWhiteWidth, 0, kWhiteWidth, kWhiteHeight);
}

QPoint PianoKeyboard::KeyCentre(int key) const
{
    const QRect r = KeyRect(key);
    // A white key's point lies 12 px above its bottom, at y 98, below where the black keys end
    // (68), so a click there lands on the white key and not on a black one over it.
    return IsBlackKey(key) ? r.center() : QPoint(r.center().x(), kWhiteHeight - 12);
}

// The black keys are tested first because they overlap the white keys. A point on a black key must
// not be taken by the white key beneath it.
int PianoKeyboard::KeyAt(QPoint p) const
{
    // The black keys lie over the white ones.
    for (int k = 0; k < kPianoKeys; ++k)
        if (IsBlackKey(k) && KeyRect(k).contains(p))
            return k;
    for (int k = 0; k < kPianoKeys; ++k)
        if (!IsBlackKey(k) && KeyRect(k).contains(p))
            return k;
    return -1;
}

void PianoKeyboard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    // The white keys are painted first and the black keys second, so the black keys cover the
    // upper parts of their neighbours.
    for (int k = 0; k < kPianoKeys; ++k) {
        if (IsBlackKey(k))
            continue;
        // The half-pixel inset puts the 1-px outline on the middle of the pixels, so its edges
        // stay sharp under antialiasing.
        const QRectF r = QRectF(KeyRect(k)).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient face(r.topLeft(), r.bottomLeft());
        if (down_[k]) {
            // Down: sunk and shaded.
            face.setColorAt(0, QColor(0xB8, 0xC8, 0xE0));
            face.setColorAt(1, QColor(0xD8, 0xE4, 0xF4));
        } else {
            face.setColorAt(0, Qt::white);
            face.setColorAt(0.9, QColor(0xF6, 0xF6, 0xF6));
            face.setColorAt(1, QColor(0xD0, 0xD0, 0xD0));
        }
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
        p.setBrush(face);
        p.drawRoundedRect(r, 2, 2);
    }
    for (int k = 0; k < kPianoKeys; ++k) {
        if (!IsBlackKey(k))
            continue;
        const QRectF r = QRectF(KeyRect(k)).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient face(r.topLeft(), r.bottomLeft());
        if (down_[k]) {
            face.setColorAt(0, QColor(0x30, 0x40, 0x60));
            face.setColorAt(1, QColor(0x50, 0x68, 0x90));
        } else {
            face.setColorAt(0, QColor(0x10, 0x10, 0x10));
            face.setColorAt(0.85, QColor(0x38, 0x38, 0x38));
            face.setColorAt(1, QColor(0x60, 0x60, 0x60));
        }
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(face);
        p.drawRoundedRect(r, 2, 2);
    }
    p.setPen(palette().windowText().color());
    // One label goes under each white key, in the band below kWhiteHeight. The black keys get no
    // label.
    for (int i = 0; i < kWhiteKeys; ++i)
        p.drawText(QRect(i * kWhiteWidth, kWhiteHeight, kWhiteWidth, kLabelBand), Qt::AlignCenter,
                   WhiteKeyLabel(i, notation_).trimmed());
}

void PianoKeyboard::mousePressEvent(QMouseEvent* event)
{
    // Only the left button toggles a key, and a press outside every key (-1) emits nothing.
    if (event->button() != Qt::LeftButton)
        return;
    const int key = KeyAt(event->position().toPoint());
    if (key >= 0)
        emit keyPressed(key);
}

PianoDialog::PianoDialog(Program& program, QWidget* parent) : QDialog(parent), program_(program)
{
    setObjectName(QStringLiteral("PianoDialog"));
    setWindowTitle(QStringLiteral("Piano Chord Search"));
    keyboard_ = new PianoKeyboard(program_.ChordNotation);
    connect(keyboard_, &PianoKeyboard::keyPressed, this, &PianoDialog::ToggleKey);
    lChord_ = new QLabel;
    lChord_->setObjectName(QStringLiteral("lChord"));
    QFont big = lChord_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lChord_->setFont(big);
    lChord_->setMinimumWidth(160);
    auto* bPlayChord = new QPushButton(QStringLiteral("Play Chord"));
    bPlayChord->setObjectName(QStringLiteral("bPlayChord"));
    auto* bClear = new QPushButton(QStringLiteral("Clear"));
    bClear->setObjectName(QStringLiteral("bClear"));
    auto* bClose = new QPushButton(QStringLiteral("Close"));
    bClose->setObjectName(QStringLiteral("bClose"));
    for (QPushButton* b : {bPlayChord, bClear, bClose})
        b->setAutoDefault(false);
    connect(bPlayChord, &QPushButton::clicked, this, &PianoDialog::PlayChord);
    connect(bClear, &QPushButton::clicked, this, &PianoDialog::Clear);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Chord:")));
    row->addWidget(lChord_, 1);
    row->addWidget(bPlayChord);
    row->addWidget(bClear);
    row->addWidget(bClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keyboard_, 0, Qt::AlignHCenter);
    layout->addLayout(row);
}

void PianoDialog::ToggleKey(int key)
{
    // Keys outside 0 to kPianoKeys-1 are ignored, which keeps the index into down_ in range.
    if (key < 0 || key >= kPianoKeys)
        return;
    down_[key] = !down_[key];
    keyboard_->SetDown(down_);
    // The name is worked out from the whole down_ array again on each toggle, not from the key
    // that changed.
    lChord_->setText(PianoChordName(program_.ChordTypes, program_.ChordNotation, down_));
    // Sounds also when the press released the key.
    program_.Player().PlayNote(PianoKeyNote(key), MidiPlayer::Instrument::Piano);
}

void PianoDialog::PlayChord()
{
    // The down keys are collected in key order, lowest first, and played together.
    QList<int> notes;
    for (int k = 0; k < kPianoKeys; ++k)
        if (down_[k])
            notes << PianoKeyNote(k);
    program_.Player().PlayPianoKeys(notes);
}

void PianoDialog::Clear()
{
    // Clears the state, the keyboard and the name, without sounding anything.
    down_.fill(false);
    keyboard_->SetDown(down_);
    lChord_->clear();
}
