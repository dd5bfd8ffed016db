/*
 * Edits a song's text in a plain monospaced editor, where the clipboard, undo, indent, filter,
 * conversion and directive commands all go through Run. Run copies the widget's text and selection
 * into state_ in CR LF form (LoadState), lets one NotepadCommands function change that state, then
 * writes it back (ShowState), which also enables Undo from state_.NoteUndoAvailable. The widget
 * keeps a single newline per line break, so the helpers convert both the text and the cursor
 * positions between the two forms. EditText and EditConvertedSheet run the dialog modally, store
 * its size whatever the result, and return the text only when it was accepted.
 */
#include "gui/notepad/NotepadDialog.h"

#include "platform/SettingsStore.h"
#include "platform/SettingValues.h"
#include "app/Program.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Settings section under which the dialog's Width and Height are read and saved.
const QString kSection = QStringLiteral("NotePad");

// The widget keeps one character per line break; the song text has CR LF.
QString WidgetToText(const QString& w)
{
    // Each newline grows by one character, so a widget text of n characters with k breaks becomes
    // n + k long; WidgetToTextPos uses the same count for positions.
    QString t = w;
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

QString TextToWidget(const QString& t)
{
    QString w = t;
    // CR LF pairs must be folded first: turning lone CRs into newlines first would make every pair
    // two line breaks. Example: "a\r\nb\rc" becomes "a\nb\nc".
    w.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    w.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return w;
}

qsizetype WidgetToTextPos(const QString& w, qsizetype pos)
{
    // Clamps pos into the widget text, then adds one for each newline before it. Example: widget
    // "ab\ncd" with pos 4 (before 'd') gives 4 + 1 = 5, and index 5 of "ab\r\ncd" is 'd'.
    pos = qBound<qsizetype>(0, pos, w.size());
    return pos + QStringView(w).left(pos).count(QLatin1Char('\n'));
}

qsizetype TextToWidgetPos(const QString& t, qsizetype pos)
{
    // Walks the text, counting one widget character per step, where a CR LF pair is one step and a
    // lone CR is one, as TextToWidget makes it one newline. Example: "ab\r\ncd" with pos 5 steps
    // to 1, 2, 4, 5, giving 4; a pos of 3, between CR and LF, lands after the break at 3.
    qsizetype w = 0;
    for (qsizetype i = 0; i < pos && i < t.size(); ++w)
        i += (t[i] == QLatin1Char('\r') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n')) ? 2 : 1;
    return w;
}

} // namespace

// Builds the menu bar, the button row and the text box, loads the text in widget form and restores
// the saved size.
NotepadDialog::NotepadDialog(Program& program, const QString& text, QWidget* parent)
    : QDialog(parent), program_(program), textBox_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("NotepadDialog"));
    setWindowTitle(QStringLiteral("Untitled"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    // The button row is added before the text box, so it sits between the menu bar and the editor.
    BuildButtons(layout);

    textBox_->setObjectName(QStringLiteral("textBox"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(10);
    textBox_->setFont(font);
    // Tab stops every eight characters, as the song reader expands them, so that a pasted
    // chord sheet shows its chords over the syllables they will land on.
    textBox_->setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    textBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    textBox_->setUndoRedoEnabled(false); // the notepad has its own one-level undo
    textBox_->setPlainText(TextToWidget(text));
    // Lets eventFilter catch the clipboard and undo keys before the text box handles them.
    textBox_->installEventFilter(this);
    layout->addWidget(textBox_, 1);
    BuildMenus(bar);
    // Undo starts disabled; after that only ShowState sets it, from the command state.
    Action(QStringLiteral("mnuEUndo"))->setEnabled(false);

    SettingsStore& s = program_.Settings();
    const int w = IntegerSetting(s, kSection, QStringLiteral("Width"), 900);
    const int h = IntegerSetting(s, kSection, QStringLiteral("Height"), 640);
    // Saved sizes are clamped, so a stored 5000 by 100 opens as 4000 by 200.
    resize(qBound(300, w, 4000), qBound(200, h, 3000));
    textBox_->setFocus();
}

NotepadDialog::~NotepadDialog() = default;

std::optional<QString> NotepadDialog::EditText(Program& program, const QString& text, QWidget* parent)
{
    // The dialog lives on the stack; exec blocks until Close, Cancel or the window is closed.
    NotepadDialog pad(program, text, parent);
    const int result = pad.exec();
    // Saved before the result is checked, so a cancelled edit still keeps the window size.
    pad.SaveSize();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return pad.Text();
}

std::optional<QString> NotepadDialog::EditConvertedSheet(Program& program, const QString& sheet, QWidget* parent)
{
    NotepadDialog pad(program, sheet, parent);
    // Triggering the action before exec runs ConvertWholeSheet through Run on the loaded sheet, so
    // the dialog opens on the converted text; the name must match one built in BuildMenus, since
    // Action's result is used unchecked.
    pad.Action(QStringLiteral("mnuEConvertSheet"))->trigger();
    const int result = pad.exec();
    pad.SaveSize();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return pad.Text();
}

QString NotepadDialog::Text() const
{
    return WidgetToText(textBox_->toPlainText());
}

QAction* NotepadDialog::Action(const QString& objectName) const
{
    // Linear search over every action made here, including the New Page entry; nullptr when no
    // object name matches.
    for (QAction* a : actions_)
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

QAction* NotepadDialog::AddAction(const QString& name, const QString& caption, const std::function<void()>& run)
{
    // The dialog owns the action; run is copied into the connected lambda.
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [run] { run(); });
    actions_.append(a);
    return a;
}

void NotepadDialog::BuildButtons(QVBoxLayout* layout)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("ButtonBar"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(2);
    struct Button {
        const char* name;
        const char* caption;
        const char* hint;
        std::function<void()> run;
    };
    using D = NotepadCommands::Directive;
    // Makes, for one directive kind, a click handler that applies it through Run.
    auto directive = [this](D d) {
        return [this, d] { Run([d](auto& s) { NotepadCommands::ApplyDirective(s, d); }); };
    };
    // An empty hint leaves the button without a tooltip.
    const Button buttons[] = {
        {"bCut", "Cut", "", [this] { CutCommand(); }},
        {"bCopy", "Copy", "", [this] { CopyCommand(); }},
        {"bPaste", "Paste", "", [this] { PasteCommand(); }},
        {"bUndo", "Undo", "", [this] { UndoCommand(); }},
        {"bClose", "Close", "", [this] { CloseCommand(); }},
        {"bCancel", "Cancel", "", [this] { reject(); }},
        {"bTitle", "{t}", "Apply Title Directive {title:text}", directive(D::Title)},
        {"bSubTitle", "{st}", "Apply SubTitle Directive {subtitle:text}", directive(D::SubTitle)},
        {"bComment", "{c}", "Apply Comment Directive {comment:text}", directive(D::Comment)},
        {"bsoc", "{soc}", "Apply Start of Chorus Directive {soc:text}", directive(D::StartOfChorus)},
        {"beoc", "{eoc}", "Apply End of Chorus Directive {eoc:text}", directive(D::EndOfChorus)},
        {"bMix", "Convert", "Convert two 'crd' lines into one 'melvo' lines",
         [this] { Run([](auto& s) { NotepadCommands::ConvertChordLines(s); }); }},
        {"bIndentL", "<<", "Tab the Block to the Left",
         [this] { Run([](auto& s) { NotepadCommands::IndentLeft(s); }); }},
        {"bIndentR", ">>", "Tab the Block to the Right",
         [this] { Run([](auto& s) { NotepadCommands::IndentRight(s); }); }},
        {"bFilter", "Filter", "Replace specific chars by spaces",
         [this] { Run([this](auto& s) { NotepadCommands::Filter(s, program_.Msg()); }); }},
    };
    for (const Button& b : buttons) {
        auto* button = new QToolButton(row);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.caption));
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setFocusPolicy(Qt::NoFocus); // the selection stays in the text box
        // The buttons array is local and ends with this function, so each handler is copied into
        // its connection.
        const auto run = b.run;
        connect(button, &QToolButton::clicked, this, [run] { run(); });
        h->addWidget(button);
        // A gap after Cancel sets the clipboard and dialog buttons apart from the directive and
        // tool buttons.
        if (qstrcmp(b.name, "bCancel") == 0)
            h->addSpacing(12);
    }
    h->addStretch(1);
    layout->addWidget(row);
}

void NotepadDialog::BuildMenus(QMenuBar* bar)
{
    using D = NotepadCommands::Directive;
    // Same helper as in BuildButtons, for the Directives menu entries.
    auto directive = [this](D d) {
        return [this, d] { Run([d](auto& s) { NotepadCommands::ApplyDirective(s, d); }); };
    };

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(AddAction(QStringLiteral("mnuEUndo"), QStringLiteral("&Undo"), [this] { UndoCommand(); }));
    edit->addAction(AddAction(QStringLiteral("mnuECut"), QStringLiteral("Cu&t"), [this] { CutCommand(); }));
    edit->addAction(AddAction(QStringLiteral("mnuECopy"), QStringLiteral("&Copy"), [this] { CopyCommand(); }));
    edit->addAction(AddAction(QStringLiteral("mnuEPaste"), QStringLiteral("&Paste"), [this] { PasteCommand(); }));
    edit->addAction(AddAction(QStringLiteral("mnuEDelete"), QStringLiteral("D&elete"),
                              [this] { Run([](auto& s) { NotepadCommands::Delete(s); }); }));
    edit->addAction(AddAction(QStringLiteral("mnuEFilter"), QStringLiteral("&Filter"),
                              [this] { Run([this](auto& s) { NotepadCommands::Filter(s, program_.Msg()); }); }));
    edit->addAction(AddAction(QStringLiteral("mnuEIndentR"), QStringLiteral("Indent &Right"),
                              [this] { Run([](auto& s) { NotepadCommands::IndentRight(s); }); }));
    edit->addAction(AddAction(QStringLiteral("mnuEIndentL"), QStringLiteral("I&ndent Left"),
                              [this] { Run([](auto& s) { NotepadCommands::IndentLeft(s); }); }));
    edit->addAction(AddAction(QStringLiteral("mnuELfToCrLf"), QStringLiteral("&LF to CRLF"),
                              [this] { Run([](auto& s) { NotepadCommands::LfToCrLf(s); }); }));
    edit->addAction(AddAction(QStringLiteral("mnuEDoToC"), QStringLiteral("&Do to C"),
                              [this] { Run([this](auto& s) { NotepadCommands::DoToC(s, program_.Msg()); }); }));
    edit->addAction(AddAction(QStringLiteral("mnuEConvert"), QStringLiteral("C&onvert 2 Crd Lines to 1 Melvo Line"),
                              [this] { Run([](auto& s) { NotepadCommands::ConvertChordLines(s); }); }));
    edit->addAction(AddAction(QStringLiteral("mnuEConvertSheet"), QStringLiteral("Convert &Whole Sheet"),
                              [this] { Run([](auto& s) { NotepadCommands::ConvertWholeSheet(s); }); }));
    edit->addSeparator();
    edit->addAction(
        AddAction(QStringLiteral("mnuESelectAll"), QStringLiteral("Select &All"), [this] { textBox_->selectAll(); }));
    // Standard shortcuts; inside the text box eventFilter takes Undo, Cut, Copy and Paste before
    // these fire.
    Action(QStringLiteral("mnuEUndo"))->setShortcut(QKeySequence::Undo);
    Action(QStringLiteral("mnuECut"))->setShortcut(QKeySequence::Cut);
    Action(QStringLiteral("mnuECopy"))->setShortcut(QKeySequence::Copy);
    Action(QStringLiteral("mnuEPaste"))->setShortcut(QKeySequence::Paste);
    Action(QStringLiteral("mnuESelectAll"))->setShortcut(QKeySequence::SelectAll);
    // The Edit actions are also added to the dialog itself, so their shortcuts work without the
    // menu being open.
    for (QAction* a : edit->actions())
        addAction(a);

    QMenu* dirs = bar->addMenu(QStringLiteral("&Directives"));
    const struct {
        const char* name;
        const char* caption;
        D kind;
    } entries[] = {
        {"mnuDTitle", "&Title Directive", D::Title},
        {"mnuDSubTitle", "&SubTitle Directive", D::SubTitle},
        {"mnuDComment", "&Comment Directive", D::Comment},
        {"mnuDCommentItalic", "Comment &Italic Directive", D::CommentItalic},
        {"mnuDSOT", "Start of Ta&blature Directive", D::StartOfTab},
        {"mnuDEOT", "En&d of Tablature Directive", D::EndOfTab},
        {"mnuDSOC", "St&art of Chorus Directive", D::StartOfChorus},
        {"mnuDEOC", "&End of Chorus Directive", D::EndOfChorus},
        {"mnuDSOB", "Start of B&ridge Directive", D::StartOfBridge},
        {"mnuDEOB", "End of Brid&ge Directive", D::EndOfBridge},
    };
    // Each directive entry gets a named action, so Action can find it like the Edit entries.
    for (const auto& e : entries)
        dirs->addAction(AddAction(QString::fromLatin1(e.name), QString::fromLatin1(e.caption), directive(e.kind)));
    // Present in the menu and, as before, without an action of its own.
    QAction* newPage = dirs->addAction(QStringLiteral("&New Page"));
    newPage->setObjectName(QStringLiteral("mnuDNewPage"));
    actions_.append(newPage);
}

void NotepadDialog::LoadState()
{
    // Reads the widget text and selection and stores them in CR LF coordinates, which the commands
    // work in.
    const QTextCursor c = textBox_->textCursor();
    const QString w = textBox_->toPlainText();
    state_.Box.Text = WidgetToText(w);
    const qsizetype start = WidgetToTextPos(w, c.selectionStart());
    const qsizetype end = WidgetToTextPos(w, c.selectionEnd());
    state_.Box.SelStart = start;
    // selectionStart never exceeds selectionEnd, so the length is never negative.
    state_.Box.SelLength = end - start;
}

void NotepadDialog::ShowState()
{
    const QString w = TextToWidget(state_.Box.Text);
    // setPlainText replaces the whole document, so it is skipped when a command changed only the
    // selection or nothing.
    if (w != textBox_->toPlainText())
        textBox_->setPlainText(w);
    const qsizetype start = TextToWidgetPos(state_.Box.Text, state_.Box.SelStart);
    const qsizetype end = TextToWidgetPos(state_.Box.Text, state_.Box.SelStart + state_.Box.SelLength);
    QTextCursor c = textBox_->textCursor();
    // Anchor at the start and cursor at the end, so the caret ends after the selection.
    c.setPosition(int(start));
    c.setPosition(int(end), QTextCursor::KeepAnchor);
    textBox_->setTextCursor(c);
    textBox_->ensureCursorVisible();
    textBox_->setFocus();
    Action(QStringLiteral("mnuEUndo"))->setEnabled(state_.NoteUndoAvailable);
}

void NotepadDialog::Run(const std::function<void(NotepadCommands::NotepadState&)>& command)
{
    // The widget is read fresh on every command, because typing in the box changes it without
    // touching state_.
    LoadState();
    command(state_);
    ShowState();
}

void NotepadDialog::CutCommand()
{
    Run([](auto& s) {
        const QString taken = NotepadCommands::Cut(s);
        // An empty result leaves the clipboard as it was, so cutting with no selection does not
        // clear it.
        if (!taken.isEmpty())
            QApplication::clipboard()->setText(taken);
    });
}

void NotepadDialog::CopyCommand()
{
    Run([](auto& s) {
        const QString taken = NotepadCommands::Copy(s);
        if (!taken.isEmpty())
            QApplication::clipboard()->setText(taken);
    });
}

void NotepadDialog::PasteCommand()
{
    // The round trip turns any mix of LF, CR and CR LF into CR LF, e.g. "a\nb\rc" into
    // "a\r\nb\r\nc". clip is captured by reference; Run calls the command before returning.
    const QString clip = WidgetToText(TextToWidget(QApplication::clipboard()->text()));
    Run([&clip](auto& s) { NotepadCommands::Paste(s, clip); });
}

void NotepadDialog::UndoCommand()
{
    Run([](auto& s) { NotepadCommands::Undo(s); });
}

void NotepadDialog::CloseCommand()
{
    // exec then returns Accepted, so the static helpers hand back Text().
    accept();
}

void NotepadDialog::SaveSize()
{
    SettingsStore& s = program_.Settings();
    // Stored as text under the notepad section, read back by IntegerSetting in the constructor.
    s.Save(kSection, QStringLiteral("Width"), QString::number(width()));
    s.Save(kSection, QStringLiteral("Height"), QString::number(height()));
}

void NotepadDialog::keyPressEvent(QKeyEvent* event)
{
    // Only "Cancel" drops the edits; a stray Escape must not throw them away.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    // Escape with a modifier held, and every other key, goes on to QDialog's handling.
    QDialog::keyPressEvent(event);
}

bool NotepadDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The clipboard and undo keys run the notepad's own commands, so that they are
    // recorded for its undo like the menu entries.
    if (watched == textBox_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const struct {
            QKeySequence::StandardKey seq;
            void (NotepadDialog::*run)();
        } keys[] = {{QKeySequence::Undo, &NotepadDialog::UndoCommand},
                    {QKeySequence::Cut, &NotepadDialog::CutCommand},
                    {QKeySequence::Copy, &NotepadDialog::CopyCommand},
                    {QKeySequence::Paste, &NotepadDialog::PasteCommand}};
        for (const auto& k : keys) {
            // Accepting ShortcutOverride makes Qt deliver the key to the text box as a KeyPress
            // instead of firing the dialog's shortcut; the command runs only on that KeyPress, so
            // once per press.
            if (!key->matches(k.seq))
                continue;
            if (event->type() == QEvent::KeyPress)
                (this->*k.run)();
            event->accept();
            return true;
        }
    }
    // Other events and widgets keep the default filtering.
    return QDialog::eventFilter(watched, event);
}
