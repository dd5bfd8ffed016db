// The manual pages say what the programs do: the companion's page holds every usage line of
// its --help, describes every command and option in it, and the exit statuses and environment
// it really has.

#include "PackagingSupport.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Collects the help text's usage block, the trimmed lines after a line reading "Usage:" up to the
// first blank line. The result is empty when no such heading appears.
QStringList HelpUsageLines()
{
    const CliResult r = RunCli({QStringLiteral("--help")});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.constData();
    QStringList usage;
    bool inUsage = false;
    for (const QString& line : QString::fromUtf8(r.Out).split(QLatin1Char('\n'))) {
        if (line.trimmed() == QLatin1String("Usage:"))
            inUsage = true;
        else if (inUsage && line.trimmed().isEmpty())
            break;
        else if (inUsage)
            usage << line.trimmed();
    }
    return usage;
}

// The commands and options the usage lines name.
struct Vocabulary {
    QSet<QString> Commands, Options;
};

// The second word of a usage line counts as a command unless it starts with a dash. Every word
// shaped like -x or --long-name counts as an option once its brackets are removed, so "[--piano]"
// gives "--piano".
Vocabulary WordsOf(const QStringList& usage)
{
    // A lower-case letter must follow the dashes, so "-o" and "--song" match while "-3" or a file
    // name does not.
    static const QRegularExpression option(QStringLiteral("^-{1,2}[a-z][a-z-]*$"));
    Vocabulary v;
    for (const QString& line : usage) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() > 1 && !words[1].startsWith(QLatin1Char('-')))
            v.Commands << words[1];
        for (QString w : words) {
            w.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            if (option.match(w).hasMatch())
                v.Options << w;
        }
    }
    return v;
}

// The first words of the tagged paragraphs (.TP), split at ", ": what the page describes.
QSet<QString> DescribedWords(const ManPage& page, const QString& section)
{
    QSet<QString> words;
    const QStringList lines = page.Section(section);
    // The loop stops one line short of the end because each .TP needs the line after it as its
    // tag.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != QLatin1String(".TP"))
            continue;
        // Formatting is stripped first, and only the first word of each comma-separated item is
        // kept; a tag "-x, --long ARG" yields "-x" and "--long".
        for (const QString& item : ManPage::Plain(lines[i + 1]).split(QStringLiteral(", ")))
            words << item.section(QLatin1Char(' '), 0, 0);
    }
    return words;
}

// The SYNOPSIS lines without roff requests, once stripped of formatting, must equal the help usage
// lines one for one and in order. The size assertion guards against an empty usage block making
// the comparison vacuous.
TEST(ManPage, CompanionSynopsisIsTheUsageOfHelp)
{
    const QStringList usage = HelpUsageLines();
    ASSERT_GT(usage.size(), 3);
    QStringList synopsis;
    for (const QString& line : ManPage(QStringLiteral("melvano-cli.1")).Section(QStringLiteral("SYNOPSIS")))
        if (!line.startsWith(QLatin1Char('.')))
            synopsis << ManPage::Plain(line);
    // Comparing the joined std::string texts lets a failure print both blocks whole.
    EXPECT_EQ(synopsis.join(QLatin1Char('\n')).toStdString(), usage.join(QLatin1Char('\n')).toStdString())
        << "the SYNOPSIS of packaging/man/melvano-cli.1 and the usage of melvano-cli --help differ";
}

// Checks both directions. Every command in the help needs a COMMANDS paragraph, and every option
// needs a paragraph under COMMANDS or OPTIONS. Every non-option tag under COMMANDS must be a
// command the help names.
TEST(ManPage, CompanionDescribesEveryCommandAndOption)
{
    const ManPage page(QStringLiteral("melvano-cli.1"));
    const Vocabulary help = WordsOf(HelpUsageLines());
    ASSERT_FALSE(help.Commands.isEmpty());
    const QSet<QString> commands = DescribedWords(page, QStringLiteral("COMMANDS"));
    for (const QString& command : help.Commands)
        EXPECT_TRUE(commands.contains(command)) << "COMMANDS does not describe " << command.toStdString();
    const QSet<QString> described = commands + DescribedWords(page, QStringLiteral("OPTIONS"));
    for (const QString& option : help.Options)
        EXPECT_TRUE(described.contains(option)) << "no paragraph for " << option.toStdString();
    // And nothing the program does not know.
    for (const QString& word : DescribedWords(page, QStringLiteral("COMMANDS"))) {
        // "help" is the one tag allowed without a command of its own in the usage lines.
        if (!word.startsWith(QLatin1Char('-')) && word != QLatin1String("help")) {
            EXPECT_TRUE(help.Commands.contains(word)) << "melvano-cli has no command " << word.toStdString();
        }
    }
}

// Runs one command for each exit status. It checks the status that command gives and that EXIT
// STATUS has a paragraph tagged with that number. A missing input file gives 1, and an unknown
// command or no arguments at all gives 2.
TEST(ManPage, CompanionExitStatusesAreTheOnesItGives)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.cho"));
    struct Case {
        QStringList Args;
        int Status;
    };
    const Case cases[] = {
        {{QStringLiteral("--version")}, 0},
        {{QStringLiteral("format"), missing}, 1},
        {{QStringLiteral("no-such-command")}, 2},
        {{}, 2},
    };
    QSet<QString> statuses;
    // The tags under EXIT STATUS are the numbers themselves, so they are compared as text with
    // QString::number.
    for (const QString& word : DescribedWords(ManPage(QStringLiteral("melvano-cli.1")), QStringLiteral("EXIT STATUS")))
        statuses << word;
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.Args);
        EXPECT_EQ(r.ExitCode, c.Status) << c.Args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(statuses.contains(QString::number(r.ExitCode))) << "EXIT STATUS does not describe " << r.ExitCode;
    }
}

TEST(ManPage, EnvironmentHoldsWhatHelpNames)
{
    // Environment variable names are taken to be upper-case words with at least one underscore,
    // shaped like XDG_CONFIG_HOME.
    static const QRegularExpression variable(QStringLiteral("\\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\\b"));
    const CliResult r = RunCli({QStringLiteral("--help")});
    QSet<QString> named;
    for (auto it = variable.globalMatch(QString::fromUtf8(r.Out)); it.hasNext();)
        named << it.next().captured();
    ASSERT_FALSE(named.isEmpty());
    // Both pages must describe every variable the companion's help names, and each page must have
    // all six standard sections.
    for (const QString& name : {QStringLiteral("melvano.1"), QStringLiteral("melvano-cli.1")}) {
        const QSet<QString> described = DescribedWords(ManPage(name), QStringLiteral("ENVIRONMENT"));
        for (const QString& v : named)
            EXPECT_TRUE(described.contains(v)) << name.toStdString() << " lacks " << v.toStdString();
        for (const QString& section :
             {QStringLiteral("NAME"), QStringLiteral("SYNOPSIS"), QStringLiteral("DESCRIPTION"),
              QStringLiteral("EXIT STATUS"), QStringLiteral("FILES"), QStringLiteral("SEE ALSO")})
            EXPECT_FALSE(ManPage(name).Section(section).isEmpty())
                << name.toStdString() << " has no " << section.toStdString();
    }
}

// Skipped where man is absent. Otherwise each page is formatted straight from its packaging file
// and must finish within a minute, exit 0, write nothing to standard error and produce output.
TEST(ManPage, PagesFormatWithoutWarnings)
{
    const QString man = ToolPath(QStringLiteral("man"));
    if (man.isEmpty())
        GTEST_SKIP() << "man is not installed";
    for (const QString& name : {QStringLiteral("melvano.1"), QStringLiteral("melvano-cli.1")}) {
        QProcess p;
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        // -l formats the given file instead of searching the manual path, and -E UTF-8 sets the
        // input encoding. -Tutf8 with -Z stops at the formatter's UTF-8 output, and --warnings
        // lets the formatter report problems on standard error.
        p.start(man, {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"), QStringLiteral("-l"),
                      QStringLiteral("-Tutf8"), QStringLiteral("-Z"), PackagingPath(QStringLiteral("man/") + name)});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << name.toStdString();
        EXPECT_EQ(p.readAllStandardError().toStdString(), "") << name.toStdString();
        EXPECT_FALSE(p.readAllStandardOutput().isEmpty()) << name.toStdString();
    }
}

} // namespace
