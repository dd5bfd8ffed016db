// The page of a song window: boxes, chord labels and brackets laid out from the model.
#include "gui/song/SongWindow.h"
#include "song/SongInfo.h"

#include "editing/LineOps.h"
#include "editing/PageView.h"
#include "theory/ChordSymbol.h"
#include "gui/song/ChordLabel.h"
#include "gui/song/LineBox.h"
#include "base/Numbers.h"
#include "app/Program.h"
#include "song/SongFile.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>
#include <QTimer>
#include <cmath>

namespace {

// Rounding as everywhere in the editor: halves to even.
double Round(double value)
{
    return std::nearbyint(value);
}

// Counters of the timing report.
enum TimerIndex { kPage = 0, kPrintLine = 1, kSetLabel = 3, kSetText = 4, kDrawLines = 5, kSetLabelProp = 6 };

} // namespace

// Twips per screen pixel, at 1440 twips to the inch, from the vertical logical DPI. A DPI of zero
// or less counts as 96, which gives 15 twips a pixel.
double SongWindow::TwipsPerPixel() const
{
    const int dpi = logicalDpiY();
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

// Rounds to whole pixels with lround, so halves go away from zero. At 15 twips a pixel, 100 twips
// is 6.67, which gives 7 pixels.
int SongWindow::ToPixels(double twips) const
{
    return int(std::lround(twips / TwipsPerPixel()));
}

// Does not round, so ToTwips(ToPixels(t)) can differ from t by up to half a pixel's worth of
// twips.
double SongWindow::ToTwips(double pixels) const
{
    return pixels * TwipsPerPixel();
}

// Rebuilds the per-style fonts, metrics and width caches only when the song's style list differs
// from the copy kept in stylesSeen_, or when nothing is built yet. Otherwise it returns at once,
// so every paint can call it.
void SongWindow::RefreshStyles()
{
    const TextStyles& fonts = *song_.Styles;
    if (!styles_.empty() && stylesSeen_ == fonts.Items)
        return;
    stylesSeen_ = fonts.Items;
    // Clearing styles_ destroys every PageStyle. The slots, windowStyle_, each box's StyleKey and
    // labelStyles_ all point into it, so each of them is reset or filled again below.
    styles_.clear();
    windowStyle_ = nullptr;
    for (const TextStyle& f : fonts.Items) {
        auto style = std::make_unique<PageStyle>();
        style->Name = f.Source;
        style->Font = PageView::StyleFont(f);
        style->Metrics = QFontMetricsF(style->Font, this);
        style->Color = PageView::StyleColor(f);
        // The font's line height in twips, rounded. It sets the height of each label in this style
        // and the line step that ResizePage uses.
        style->HeightTw = Round(ToTwips(style->Metrics.height()));
        styles_.push_back(std::move(style));
    }
    // Each slot takes the style whose name matches its slot name. A name not found falls back to
    // the first style, as Style does.
    for (int k = 0; k < PageView::SlotCount; ++k)
        slots_[k] = Style(PageView::SlotName(PageView::StyleSlot(k)));
    // The boxes and labels take their fonts again.
    for (PageBox* box : boxes_)
        box->StyleKey = nullptr;
    tTitle_->StyleKey = tSubTitle_->StyleKey = nullptr;
    std::fill(labelStyles_.begin(), labelStyles_.end(), nullptr);
}

// Compares names without regard to case, and the first match wins. An unknown name gives the first
// style, and an empty style list gives nullptr.
const SongWindow::PageStyle* SongWindow::Style(const QString& name) const
{
    for (const auto& style : styles_)
        if (style->Name.compare(name, Qt::CaseInsensitive) == 0)
            return style.get();
    return styles_.empty() ? nullptr : styles_.front().get();
}

// Does nothing when the box already carries this style, so repeated paints do not reset its font
// and palette. A null style leaves the box as it is.
void SongWindow::ApplyBoxStyle(PageBox* box, const PageStyle* style)
{
    if (!style || box->StyleKey == style)
        return;
    box->StyleKey = style;
    box->setFont(style->Font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, style->Color);
    palette.setColor(QPalette::Base, Qt::white);
    box->setPalette(palette);
}

// b is 1-based and must be at least 1. Hidden boxes are appended, numbered in creation order,
// until there are b of them; box b is returned. Boxes are never removed here.
PageBox* SongWindow::EnsureBox(int b)
{
    while (int(boxes_.size()) < b) {
        auto* box = new PageBox(this, int(boxes_.size()) + 1, this);
        box->hide();
        boxes_.push_back(box);
    }
    return boxes_[b - 1];
}

// Works like EnsureBox for labels (k is 1-based). labelMarks_ and labelStyles_ grow with labels_,
// so index k-1 is valid in all three.
QLabel* SongWindow::EnsureLabel(int k)
{
    while (int(labels_.size()) < k) {
        auto* label = new ChordLabel(this, int(labels_.size()) + 1, this);
        labelMarks_.emplace_back();
        label->setAutoFillBackground(false);
        label->setTextFormat(Qt::PlainText);
        label->hide();
        labels_.push_back(label);
        labelStyles_.push_back(nullptr);
    }
    return labels_[k - 1];
}

// Widths are cached per caption inside the style, so RefreshStyles drops them with the style. For
// example, an advance of 30.2 px rounds up to 31 px, which is 465 twips at 15 twips a pixel.
double SongWindow::CaptionWidth(PageStyle* style, const QString& caption)
{
    auto found = style->Widths.constFind(caption);
    if (found != style->Widths.constEnd())
        return *found;
    // The label sizes itself to whole pixels.
    const double width = ToTwips(std::ceil(style->Metrics.horizontalAdvance(caption)));
    style->Widths.insert(caption, width);
    return width;
}

PageView::BoxFit SongWindow::FitBox(const PageStyle* style, const QString& text)
{
    // Fits is a cache that lives in the style object. The cast lets this method fill it through a
    // const pointer.
    auto& fits = const_cast<PageStyle*>(style)->Fits;
    // The cache is emptied all at once above 4096 entries rather than trimmed entry by entry.
    if (fits.size() > 4096) // every text typed leaves one
        fits.clear();
    auto found = fits.constFind(text);
    // On a miss the fit is computed and inserted, and the stored copy is returned.
    return found != fits.constEnd() ? *found : *fits.insert(text, PageView::FitTextBox(style->Font, text, this));
}

// Label k must already exist through EnsureLabel. Font, palette, text, geometry and visibility are
// each set only when they differ, so an unchanged page causes no widget updates.
void SongWindow::PlaceLabel(int k, const PageStyle* style, const QString& caption, double left, double top,
                            double widthTw)
{
    QLabel* label = labels_[k - 1];
    if (labelStyles_[k - 1] != style) {
        labelStyles_[k - 1] = style;
        label->setFont(style->Font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, style->Color);
        label->setPalette(palette);
    }
    if (label->text() != caption)
        label->setText(caption);
    // The height comes from the style's line height, not from the caption, so all labels of one
    // style form an even row.
    const QRect rect(ToPixels(left), ToPixels(top), ToPixels(widthTw), ToPixels(style->HeightTw));
    if (label->geometry() != rect)
        label->setGeometry(rect);
    if (label->isHidden())
        label->show();
}

// Lays out the whole visible page. It refreshes the styles, places the title block, then places
// one box per shown line from TopLine down, each after its chord labels. Finally it hides what was
// not used and brings the scroll bar and focus into line. labelsUsed_ and boxesUsed_ count up
// during the walk and tell HideUnusedWidgets where to start.
void SongWindow::PaintPage()
{
    SyncModifiedMarker();
    // Returns before the page timer starts, so a disabled paint leaves no open timing.
    if (!program_.PagePaintEnabled)
        return;
    Clock& clock = program_.Time();
    program_.Timers.TimerStart(kPage, clock);
    // A window numbered 0 paints nothing, but the page timer is still stopped so that each start
    // has its stop.
    if (windowNumber_ == 0) {
        program_.Timers.TimerStop(kPage, clock);
        return;
    }
    painting_ = true;
    ++paintCount_;
    // Read before the boxes move or hide, because FocusCurrentBox needs to know whether a title
    // box held the focus.
    const bool titleHadFocus = tTitle_->hasFocus() || tSubTitle_->hasFocus();
    RefreshStyles();

    const double ruleY = PaintTitleBlock();
    // Lines deleted at the foot of the song never leave the page empty.
    state_.TopLine = std::clamp(state_.TopLine, 1, std::max(1, int(song_.Lines.size())));

    labelsUsed_ = 0;
    boxesUsed_ = 0;
    segments_.clear();
    // The first line starts 100 twips below the rule.
    double y = Round(ruleY + 100);
    // The walk may fill the window's height in twips less 500.
    PageView::PageWalk walk(song_, state_.TopLine, ToTwips(height()) - 500);
    QList<PageView::ShownLine> shown;
    // PaintTextLine advances y by reference, and Next receives the new y on each call; the loop
    // ends when Next returns no line.
    while (const std::optional<PageView::ShownLine> line = walk.Next(y)) {
        // windowStyle_ follows the line being painted. After the loop it takes the walk's final
        // style, which ResizePage uses for its line height.
        windowStyle_ = slots_[line->Style];
        // Incremented first, so the box index handed on is 1-based and equals the count of boxes
        // used.
        ++boxesUsed_;
        PaintTextLine(*line, boxesUsed_, y);
        shown.append(*line);
    }
    windowStyle_ = slots_[walk.Style()];
    state_.LastShownLine = walk.LastShown();
    // CollectChords holds for a single paint; it is reset further down.
    if (state_.CollectChords)
        PageView::CollectShownChords(song_, shown, program_.ChordNotation);
    HideUnusedWidgets();
    update();

    // Blocks vs_'s signals until the end of this scope, so setMaximum and setValue below emit
    // none.
    const QSignalBlocker block(vs_);
    const int count = int(song_.Lines.size());
    vs_->setMaximum(std::max(count, 1));
    vs_->setValue(state_.TopLine);
    // The scroll bar shows only when lines lie above TopLine or below the last shown line.
    vs_->setVisible(state_.TopLine > 1 || state_.LastShownLine < count);
    FocusCurrentBox(titleHadFocus);
    state_.CollectChords = false;
    painting_ = false;
    program_.Timers.TimerStop(kPage, clock);
}

// Returns the rule's y in twips. For example, a title of 400, a subtitle of 300 and no info line
// put the rule at 900.
double SongWindow::PaintTitleBlock()
{
    const PageStyle* title = slots_[PageView::SlotTitle];
    const PageStyle* subTitle = slots_[PageView::SlotSubTitle];
    ApplyBoxStyle(tTitle_, title);
    ApplyBoxStyle(tSubTitle_, subTitle);
    // FitBox reports pixels; they are turned into twips here, then back into whole pixels for the
    // geometry.
    const double titleHeight = ToTwips(FitBox(title, tTitle_->text()).Height);
    const double subTitleHeight = ToTwips(FitBox(subTitle, tSubTitle_->text()).Height);
    tTitle_->setGeometry(0, 0, width(), ToPixels(titleHeight));
    tSubTitle_->setGeometry(0, ToPixels(titleHeight), width(), ToPixels(subTitleHeight));
    // The metadata directives, in the subtitle's look, smaller; the lines stay in the song.
    const QString info = SongInfoLine(song_);
    double infoHeight = 0;
    // The info line is hidden when there is no metadata, or when there is no subtitle style to
    // take its font and colour from.
    if (info.isEmpty() || !subTitle) {
        infoLine_->hide();
    } else {
        QFont font = subTitle->Font;
        font.setPointSizeF(InfoLineSize(font.pointSizeF()));
        infoLine_->setFont(font);
        QPalette palette = infoLine_->palette();
        palette.setColor(QPalette::WindowText, subTitle->Color);
        palette.setColor(QPalette::Window, Qt::white);
        infoLine_->setPalette(palette);
        infoLine_->setText(info);
        infoLine_->setToolTip(info);
        // The line's height is the font height plus 4 pixels, converted to twips.
        infoHeight = ToTwips(QFontMetrics(font).height() + 4);
        infoLine_->setGeometry(0, ToPixels(titleHeight + subTitleHeight), width(), ToPixels(infoHeight));
        infoLine_->show();
    }
    const double ruleY = subTitleHeight + titleHeight + infoHeight + 200;
    rule_ = QLineF(0, ruleY, ToTwips(width()), ruleY);
    const int vsTop = ToPixels(ruleY + 10);
    // The scroll bar runs down the right edge from just below the rule to the bottom. max(0, …)
    // keeps its height from going negative in a short window.
    vs_->setGeometry(width() - vs_->sizeHint().width(), vsTop, vs_->sizeHint().width(), std::max(0, height() - vsTop));
    return ruleY;
}

void SongWindow::HideUnusedWidgets()
{
    // What this paint did not use is hidden, never destroyed.
    for (int k = labelsUsed_; k < int(labels_.size()); ++k)
        if (!labels_[k]->isHidden())
            labels_[k]->hide();
    // labelsUsed_ and boxesUsed_ are counts, so used as 0-based indexes they point at the first
    // unused widget.
    for (int b = boxesUsed_; b < int(boxes_.size()); ++b) {
        // A hidden box would pass the focus on, maybe into another window.
        if (boxes_[b]->hasFocus())
            focusHolder_->setFocus(Qt::OtherFocusReason);
        // LineNo 0 marks a box that holds no line. PlaceChordLabels compares LineNo before it
        // reuses a box's scroll offset.
        boxes_[b]->LineNo = 0;
        if (!boxes_[b]->isHidden())
            boxes_[b]->hide();
    }
}

// CurrentBox is 1-based, and 0 means no box. It is kept within the shown lines, then stepped down
// to a box that is used and visible.
void SongWindow::FocusCurrentBox(bool titleHadFocus)
{
    if (state_.CurrentBox == 0 && boxesUsed_ >= 1)
        state_.CurrentBox = 1;
    // Example: TopLine 5 and LastShownLine 12 show 8 lines, so CurrentBox is at most 8.
    state_.CurrentBox = std::min(state_.CurrentBox, state_.LastShownLine - state_.TopLine + 1);
    while (state_.CurrentBox >= 1 && (state_.CurrentBox > boxesUsed_ || T(state_.CurrentBox)->isHidden()))
        --state_.CurrentBox;
    if (state_.CurrentBox > 0) {
        PageBox* box = T(state_.CurrentBox);
        box->setEnabled(true);
        // A title box the user is typing in keeps the focus.
        if (MayTakeFocus() && box->isVisible() && (!titleHadFocus || focusFirstLine_)) {
            box->setFocus(Qt::OtherFocusReason);
            // focusFirstLine_ overrides the title's hold on the focus once, then it is cleared.
            focusFirstLine_ = false;
        }
    }
}

// Puts one label per chord mark on a row above the line, left to right. Each label starts at the
// larger of its mark's x and the previous label's right edge, so labels never overlap. It returns
// the middle of that row for the bracket, and moves y down only when the line has chords.
double SongWindow::PlaceChordLabels(const PageView::ShownLine& shownLine, int b, const PageStyle* lineStyle, double& y)
{
    Clock& clock = program_.Time();
    const int i = shownLine.Line;
    const double x = shownLine.Left;
    const SongLine& line = song_.Lines[i - 1];
    program_.Timers.TimerStart(kSetLabel, clock);
    double right = 0;
    const PageStyle* lastLabelStyle = slots_[PageView::SlotChord];
    // A line longer than its box may stand scrolled; its chords follow, and those over
    // characters out of sight are not shown.
    const PageBox* shown = b <= int(boxes_.size()) ? boxes_[b - 1] : nullptr;
    // A scroll offset is only taken from a box that still holds this line with the same text. Any
    // other case counts as unscrolled (0).
    const bool sameText = shown && shown->LineNo == i && shown->text() == line.Text;
    const double scroll = sameText ? ToTwips(shown->ShownScroll()) : 0;
    // The box's visible width in twips: the window width less x, a 100-twip margin and the scroll
    // bar. PaintTextLine gives the box the same width.
    const double visibleWidth = ToTwips(width()) - x - 100 - ToTwips(vs_->sizeHint().width());
    // One layout of the line measures every mark's place, as the box draws the text.
    QTextLayout layout;
    QTextLine textLine;
    // The layout is only built when there are marks, so cursorToX is only called on a line that
    // exists.
    if (!line.Chords.isEmpty()) {
        layout.setText(line.Text);
        layout.setFont(lineStyle->Font);
        layout.beginLayout();
        textLine = layout.createLine();
        layout.endLayout();
    }
    for (const ChordMark& mark : line.Chords) {
        ++labelsUsed_;
        EnsureLabel(labelsUsed_);
        // Each label knows its mark as the page creates it.
        labelMarks_[labelsUsed_ - 1] = {i, int(&mark - line.Chords.constData()) + 1};
        const PageView::LabelCaption caption =
            PageView::CaptionOfMark(TransposedChordText(mark.Chord, shownLine.Transpose), program_.ChordNotation);
        // A caption that is text, not a chord, takes the comment style.
        PageStyle* style = MutableSlot(caption.IsText ? PageView::SlotComment : PageView::SlotChord);
        program_.Timers.TimerStart(kSetLabelProp, clock);
        // Positions are clamped to the text's length, so cursorToX stays in range.
        const int position = std::clamp<int>(mark.Position, 0, int(line.Text.size()));
        const double at = ToTwips(textLine.cursorToX(position)) - scroll;
        // Labels are dropped only on a scrolled line. On an unscrolled line, a label past the
        // right edge is still placed.
        if (scroll > 0 && (at < 0 || at > visibleWidth)) {
            if (!labels_[labelsUsed_ - 1]->isHidden())
                labels_[labelsUsed_ - 1]->hide();
            program_.Timers.TimerStop(kSetLabelProp, clock);
            continue;
        }
        // Each label starts 30 twips right of its character, and its width carries 60 twips of
        // padding.
        double left = x + at + 30;
        // Example: a mark at 200 while the previous label ends at 450 puts this label at 450.
        left = std::max(left, right);
        const double width = CaptionWidth(style, caption.Caption) + 60;
        PlaceLabel(labelsUsed_, style, caption.Caption, left, y, width);
        right = left + width;
        lastLabelStyle = style;
        program_.Timers.TimerStop(kSetLabelProp, clock);
    }
    // The middle is taken from the last placed label's style, or from the chord slot when no label
    // was placed.
    const double rowMiddle = y + lastLabelStyle->HeightTw / 2;
    if (!line.Chords.isEmpty())
        y += Round(0.95 * lastLabelStyle->HeightTw);
    program_.Timers.TimerStop(kSetLabel, clock);
    return rowMiddle;
}

// Places the box for one shown line at y (1-based box b), then adds the bracket that joins its
// chord row to the box. It advances y past both the chords and the box.
void SongWindow::PaintTextLine(const PageView::ShownLine& shownLine, int b, double& y)
{
    Clock& clock = program_.Time();
    program_.Timers.TimerStart(kPrintLine, clock);
    const int i = shownLine.Line;
    const double x = shownLine.Left;
    const SongLine& line = song_.Lines[i - 1];
    const PageStyle* lineStyle = slots_[shownLine.Style];
    const bool withChords = shownLine.WithChords;
    // PlaceChordLabels moves y down first, so the box sits below the labels.
    const double rowMiddle = withChords ? PlaceChordLabels(shownLine, b, lineStyle, y) : y;

    program_.Timers.TimerStart(kSetText, clock);
    PageBox* box = EnsureBox(b);
    box->LineNo = i;
    ApplyBoxStyle(box, lineStyle);
    box->setEnabled(true);
    // A kept section directive shows as the program's own sections do, and like them is
    // changed through the text view, not typed over.
    const QString caption = PageView::SectionCaption(line);
    const QString& shownText = caption.isEmpty() ? line.Text : caption;
    // A box is read-only for line kinds that LineOps rejects, and for lines shown as a section
    // caption.
    box->setReadOnly(!LineOps::IsEditableKind(line.LineType) || !caption.isEmpty());
    const double boxHeight = ToTwips(FitBox(lineStyle, shownText).Height);
    const int vsWidth = vs_->sizeHint().width();
    // The width matches visibleWidth in PlaceChordLabels, clamped at 0.
    const QRect rect(ToPixels(x), ToPixels(y), std::max(0, ToPixels(ToTwips(width()) - x - 100) - vsWidth),
                     ToPixels(boxHeight));
    if (box->geometry() != rect)
        box->setGeometry(rect);
    // Text is replaced, and the cursor sent to 0, only when it differs, so a box being typed in
    // keeps its cursor.
    if (box->text() != shownText) {
        box->setText(shownText);
        box->setCursorPosition(0);
    }
    // An empty comment says what it is for, in grey; the hint is no part of the text.
    const QString hint = line.LineType == LtComment ? QStringLiteral("(comment)") : QString();
    if (box->placeholderText() != hint)
        box->setPlaceholderText(hint);
    if (box->isHidden())
        box->show();
    program_.Timers.TimerStop(kSetText, clock);

    // The bracket is three grey segments at the left of the line. It runs across at the label
    // row's middle, down at xo, and back across at the box's middle. Example: x 400 gives xo 300
    // and xi 390; xo is never below 10.
    if (withChords && !line.Chords.isEmpty()) {
        program_.Timers.TimerStart(kDrawLines, clock);
        const double boxMiddle = y + Round(boxHeight / 2);
        const double xo = std::max(10.0, x - 100);
        const double xi = x - 10;
        segments_ << QLineF(xo, rowMiddle, xi, rowMiddle) << QLineF(xo, rowMiddle, xo, boxMiddle)
                  << QLineF(xo, boxMiddle, xi, boxMiddle);
        program_.Timers.TimerStop(kDrawLines, clock);
    }
    // y advances by the box height, rounded.
    y += Round(boxHeight);
    program_.Timers.TimerStop(kPrintLine, clock);
}

// Each call restarts the countdown, so calls that come within ms of each other leave only one
// timeout pending.
void SongWindow::DelayPaintPage(int ms)
{
    timer_->stop();
    timer_->setInterval(ms);
    timer_->start();
}

// Draws only the rule and the bracket segments, which are stored in twips and scaled by k into
// pixels. The boxes and labels are child widgets. A pen width of 0 draws cosmetic lines one pixel
// wide.
void SongWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const double k = 1.0 / TwipsPerPixel();
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(QLineF(rule_.p1() * k, rule_.p2() * k));
    painter.setPen(QPen(QColor(128, 128, 128), 0));
    for (const QLineF& segment : segments_)
        painter.drawLine(QLineF(segment.p1() * k, segment.p2() * k));
}

// One notch is 120 units of angleDelta: -120 moves 3 lines down. Integer division drops small
// touchpad deltas: -20 gives 0, and nothing scrolls.
void SongWindow::wheelEvent(QWheelEvent* event)
{
    // The wheel anywhere on the page moves it three lines a notch, as the scroll bar would.
    const int lines = -event->angleDelta().y() * 3 / 120;
    if (lines != 0 && vs_->isVisible())
        vs_->setValue(vs_->value() + lines);
    event->accept();
}

void SongWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizePage();
}

// Does nothing while minimized. A first PaintPage builds the styles when none exist yet, and gives
// up if the song still has none. The title block is measured from the widgets' current heights
// before the repaint.
void SongWindow::ResizePage()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if ((sub && sub->isMinimized()) || (window() && window()->isMinimized()))
        return;
    if (windowNumber_ == 0 || styles_.empty()) {
        PaintPage();
        if (styles_.empty())
            return;
    }
    const double titleBlock = Round(ToTwips(tSubTitle_->height()) + ToTwips(tTitle_->height()) +
                                    (infoLine_->isVisible() ? ToTwips(infoLine_->height()) : 0.0));
    FontsToPublic(song_, program_.SharedFontStyles);
    PaintPage();
    const PageStyle* current = windowStyle_ ? windowStyle_ : slots_[PageView::SlotLyric];
    const double lineHeight = current->HeightTw > 0 ? current->HeightTw : 240;
    // An estimate of how many lines fit. For example, 6000 twips high, a 900-twip title block and
    // 300-twip lines give (6000 - 900 - 600) / 300 = 15, so the page step is 9.
    const double visible = Round((ToTwips(height()) - titleBlock - 100 - 500) / lineHeight);
    const QSignalBlocker block(vs_);
    vs_->setMaximum(std::max(int(song_.Lines.size()), 1));
    vs_->setPageStep(std::max(1, int(Round(visible * 0.6))));
    vs_->setSingleStep(1);
}

void SongWindow::SetTopLine(int topLine)
{
    // Clamped like PaintPage's TopLine, at least 1 even for an empty song.
    state_.TopLine = std::clamp(topLine, 1, std::max(1, int(song_.Lines.size())));
    PaintPage();
}

bool SongWindow::MayTakeFocus() const
{
    // Giving focus to a box of a window in the background would bring it to the front.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Outside an MDI area any window may take the focus; inside one, only the active sub-window
    // may.
    if (sub && sub->mdiArea())
        return sub->mdiArea()->activeSubWindow() == sub;
    return true;
}
