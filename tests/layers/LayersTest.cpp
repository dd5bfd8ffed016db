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
    {QStringLiteral("base"), 0},  {QStringLiteral("platform"), 1}, {QStringLiteral("theory"), 2},
    {QStringLiteral("song"), 3},  {QStringLiteral("editing"), 4},  {QStringLiteral("print"), 4},
    {QStringLiteral("midi"), 4},  {QStringLiteral("convert"), 4},  {QStringLiteral("album"), 4},
    {QStringLiteral("share"), 5}, {QStringLiteral("library"), 5},  {QStringLiteral("app"), 5},
    {QStringLiteral("gui"), 6},   {QStringLiteral("cli"), 6},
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

// The program writes its PDFs whole, links and outline included: qpdf only checks them in tests.
TEST(Layers, NoSourceUsesQpdf)
{
    const QRegularExpression qpdf(QStringLiteral(R"(^\s*#\s*include\s*[<"]qpdf/)"),
                                  QRegularExpression::MultilineOption);
    QStringList offenders;
    for (const SourceFile& f : Sources())
        if (qpdf.match(f.Text).hasMatch())
            offenders << f.Rel;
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

namespace {

// What each target links directly, as CMake wrote it at configure time: "target: a;b;c".
QHash<QString, QStringList> LinkGraph()
{
    QHash<QString, QStringList> graph;
    QFile f(QStringLiteral(MELVANO_LINK_GRAPH));
    if (!f.open(QIODevice::ReadOnly))
        return graph;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        graph[line.left(colon)] = line.mid(colon + 1).trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return graph;
}

// Every target reached from one, through the targets the graph knows.
QStringList Closure(const QHash<QString, QStringList>& graph, const QString& from)
{
    QStringList seen, todo = graph.value(from);
    while (!todo.isEmpty()) {
        const QString next = todo.takeLast();
        if (seen.contains(next))
            continue;
        seen << next;
        todo += graph.value(next);
    }
    return seen;
}

QString LayerOf(const QString& library)
{
    return library.startsWith(QLatin1String("melvano_")) ? library.mid(8) : QString();
}

} // namespace

// A library links only the layers below it, never one beside or above.
TEST(Layers, LibrariesLinkOnlyTheLayersBelow)
{
    const QHash<QString, QStringList> graph = LinkGraph();
    ASSERT_TRUE(graph.contains(QStringLiteral("melvano_song"))) << "no link graph at " MELVANO_LINK_GRAPH;
    QStringList offenders;
    for (auto it = kRank.cbegin(); it != kRank.cend(); ++it) {
        const QString library = QStringLiteral("melvano_") + it.key();
        if (!graph.contains(library))
            continue; // gui and cli are programs here
        for (const QString& linked : graph.value(library)) {
            const QString layer = LayerOf(linked);
            if (kRank.contains(layer) && kRank[layer] >= it.value())
                offenders << library + QStringLiteral(" links ") + linked;
        }
    }
    // qpdf is a test tool.
    for (const QString& target : graph.keys())
        if (!target.startsWith(QLatin1String("test")) &&
            Closure(graph, target).contains(QStringLiteral("PkgConfig::QPDF")))
            offenders << target + QStringLiteral(" reaches qpdf");
    EXPECT_TRUE(offenders.isEmpty()) << qPrintable(offenders.join(QLatin1Char('\n')));
}

// A test program of a layer reaches no layer above it, nor the outside libraries only the
// layers above need (so that a change to the app does not rebuild the tests of the theory).
TEST(Layers, TestProgramsLinkOnlyWhatTheyTest)
{
    const QHash<QString, QStringList> graph = LinkGraph();
    ASSERT_TRUE(graph.contains(QStringLiteral("test_theory"))) << "no link graph at " MELVANO_LINK_GRAPH;
    QStringList offenders;
    for (auto it = kRank.cbegin(); it != kRank.cend(); ++it) {
        const QString program = QStringLiteral("test_") + it.key();
        if (!graph.contains(program))
            continue;
        for (const QString& linked : Closure(graph, program)) {
            const QString layer = LayerOf(linked);
            if (kRank.contains(layer) && kRank[layer] > it.value())
                offenders << program + QStringLiteral(" reaches ") + linked;
        }
    }
    // Nothing of the program in the tests of the tree's shape and of the package's files.
    for (const char* program : {"test_layers", "test_packaging"})
        for (const QString& linked : Closure(graph, QString::fromLatin1(program)))
            if (kRank.contains(LayerOf(linked)))
                offenders << QString::fromLatin1(program) + QStringLiteral(" reaches ") + linked;
    const QStringList theory = Closure(graph, QStringLiteral("test_theory"));
    for (const char* outside : {"PkgConfig::FLUIDSYNTH", "PkgConfig::RTMIDI", "Qt6::Widgets", "Qt6::PrintSupport"})
        if (theory.contains(QString::fromLatin1(outside)))
            offenders << QStringLiteral("test_theory reaches ") + QString::fromLatin1(outside);
    EXPECT_TRUE(offenders.isEmpty()) << qPrintable(offenders.join(QLatin1Char('\n')));
}
