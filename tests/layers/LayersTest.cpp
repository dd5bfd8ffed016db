// The shape of the source tree: each folder of src/ is a layer, and a file includes only from
// its own folder or from the layers below it. A cycle between folders, or an include that
// runs upward, fails here with the file and the line that does it.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kSrc = QStringLiteral(MELVANO_SOURCE_DIR "/src");

// Bottom to top; folders of the same rank never include each other.
const QHash<QString, int> kRank = {
    {QStringLiteral("base"), 0}, {QStringLiteral("platform"), 1}, {QStringLiteral("theory"), 2},
    {QStringLiteral("song"), 3}, {QStringLiteral("editing"), 4},  {QStringLiteral("print"), 4},
    {QStringLiteral("midi"), 4}, {QStringLiteral("convert"), 4},  {QStringLiteral("album"), 4},
    {QStringLiteral("app"), 5},  {QStringLiteral("gui"), 6},      {QStringLiteral("cli"), 6},
};

struct SourceFile {
    QString Rel;   // "print/SongLayout.cpp"
    QString Layer; // "print"
    QString Text;
};

QList<SourceFile> Sources()
{
    QList<SourceFile> files;
    QDirIterator it(kSrc, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString rel = path.mid(kSrc.size() + 1);
        files.append({rel, rel.section(QLatin1Char('/'), 0, 0), QString::fromUtf8(f.readAll())});
    }
    return files;
}

} // namespace

TEST(Layers, EveryFolderIsALayer)
{
    const QList<SourceFile> files = Sources();
    ASSERT_GT(files.size(), 50);
    for (const SourceFile& f : files)
        EXPECT_TRUE(kRank.contains(f.Layer)) << qPrintable(f.Rel) << " is in no known layer";
}

TEST(Layers, NoIncludeRunsUpwardOrSideways)
{
    const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([a-z]+)/[^"]+")"),
                                     QRegularExpression::MultilineOption);
    QStringList offenders;
    for (const SourceFile& f : Sources()) {
        auto matches = include.globalMatch(f.Text);
        while (matches.hasNext()) {
            const auto m = matches.next();
            const QString target = m.captured(1);
            if (target == f.Layer)
                continue;
            if (!kRank.contains(target) || kRank[target] >= kRank.value(f.Layer, -1))
                offenders << f.Rel + QStringLiteral(": ") + m.captured(0).trimmed();
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << qPrintable(offenders.join(QLatin1Char('\n')));
}

// QtWidgets belongs to the windows alone, so that the companion and the core tests never load
// a display toolkit.
TEST(Layers, OnlyTheWindowsUseQtWidgets)
{
    const QRegularExpression widgetsInclude(
        QStringLiteral(
            R"(^\s*#\s*include\s*[<"](QtWidgets/|QtPrintSupport/|Q(Widget|Application|MainWindow|Dialog|MessageBox|Printer|PrintDialog|MdiArea|MdiSubWindow|Menu|MenuBar|ToolBar|StatusBar|PushButton|Label|LineEdit|TextEdit|PlainTextEdit|ScrollBar|InputDialog|FileDialog|Action|AbstractButton|ComboBox|ListWidget|CheckBox|SpinBox|Slider)\b))"),
        QRegularExpression::MultilineOption);
    QStringList offenders;
    for (const SourceFile& f : Sources()) {
        if (f.Layer != QLatin1String("gui") && widgetsInclude.match(f.Text).hasMatch())
            offenders << f.Rel;
    }
    EXPECT_TRUE(offenders.isEmpty()) << qPrintable(offenders.join(QStringLiteral(", ")));
}

// Targets are declared: every source file is named in its folder's CMakeLists.txt.
TEST(Layers, EverySourceIsListedInItsTarget)
{
    QHash<QString, QString> lists;
    QStringList missing;
    for (const SourceFile& f : Sources()) {
        if (!lists.contains(f.Layer)) {
            QFile cmake(kSrc + QLatin1Char('/') + f.Layer + QStringLiteral("/CMakeLists.txt"));
            lists[f.Layer] = cmake.open(QIODevice::ReadOnly) ? QString::fromUtf8(cmake.readAll()) : QString();
        }
        const QString inFolder = f.Rel.mid(f.Layer.size() + 1);
        const QRegularExpression listed(QStringLiteral("(^|\\s)") + QRegularExpression::escape(inFolder) +
                                        QStringLiteral("(\\s|\\)|$)"));
        if (!listed.match(lists[f.Layer]).hasMatch())
            missing << f.Rel;
    }
    EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(QStringLiteral(", ")));
}
