/*
 * Scans every .cpp and .h file under src and fails if any of them includes a QtWidgets or
 * QtPrintSupport header or one of the listed widget, dialog or printer class headers. Files whose
 * name starts with frm, and everything under app/, are skipped. The pattern runs once over each
 * whole file, so a match on any line marks the file.
 */
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The core library builds without QtWidgets; a window header in it would tie the command-line
// companion and the core tests to a display toolkit.
TEST(CoreIsolation, NoCoreFileIncludesQtWidgets)
{
    const QString src = QStringLiteral(MELVANO_SOURCE_DIR "/src");
    // MultilineOption lets ^ match at each line start; the \b after the class name keeps a longer
    // name such as QActionGroup from matching QAction.
    const QRegularExpression widgetsInclude(QStringLiteral(
        R"(^\s*#\s*include\s*[<"](QtWidgets/|QtPrintSupport/|Q(Widget|Application|MainWindow|Dialog|MessageBox|Printer|PrintDialog|MdiArea|MdiSubWindow|Menu|MenuBar|ToolBar|StatusBar|PushButton|Label|LineEdit|TextEdit|PlainTextEdit|ScrollBar|InputDialog|FileDialog|Action|AbstractButton|ComboBox|ListWidget|CheckBox|SpinBox|Slider)\b))"),
        QRegularExpression::MultilineOption);
    QStringList offenders;
    int checked = 0;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The path relative to src has no leading slash, so the app/ prefix test can match.
        const QString rel = path.mid(src.size() + 1);
        const QString name = it.fileName();
        if (name.startsWith(QStringLiteral("frm")) || rel.startsWith(QStringLiteral("app/")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
        ++checked;
        if (widgetsInclude.match(QString::fromUtf8(f.readAll())).hasMatch())
            offenders << rel;
    }
    // Guards against a wrong src path that would check nothing and pass.
    EXPECT_GT(checked, 10);
    EXPECT_TRUE(offenders.isEmpty()) << qPrintable(offenders.join(QStringLiteral(", ")));
}
