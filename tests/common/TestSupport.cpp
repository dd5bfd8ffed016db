/*
 * Helpers for tests that touch files and processes: they read and write whole files, find test
 * data and the song corpus, run external tools or the command-line companion with time limits, and
 * point the configuration, data and program home at a temporary folder before any application
 * object exists.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives empty bytes, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // When the file cannot be opened, nothing is written and nothing is reported.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QString TestDataPath(const QString& name)
{
    return QDir(QStringLiteral(MELVANO_TEST_DATA_DIR)).filePath(name);
}

QString CorpusDir(const QString& sub)
{
    // The build-time corpus root is tried before the bundled set. The first root whose sub folder
    // exists wins and is returned as an absolute path; otherwise the result is empty.
    for (const QString& root : {QStringLiteral(MELVANO_CORPUS_DIR), TestDataPath(QStringLiteral("corpus"))}) {
        const QString dir = QDir(root).filePath(sub);
        if (QFileInfo(dir).isDir())
            return QDir(dir).absolutePath();
    }
    return QString();
}

QString RunTool(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 60 seconds, and whatever output was read by then is returned either way.
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool HaveTools(const QStringList& tools)
{
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return false;
    return true;
}

CliResult RunCli(const QStringList& args, const QByteArray& input)
{
    QProcess process;
    process.start(QStringLiteral(MELVANO_CLI_PATH), args);
    CliResult r;
    // If the companion does not start within 10 seconds, the result keeps ExitCode -1 and empty
    // output.
    if (!process.waitForStarted(10000))
        return r;
    if (!input.isEmpty())
        process.write(input);
    // Closing standard input even when there is no input lets a companion that reads it see end of
    // file instead of waiting.
    process.closeWriteChannel();
    // A run may take up to five minutes; a crash gives -1.
    process.waitForFinished(300000);
    r.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.Out = process.readAllStandardOutput();
    r.Err = process.readAllStandardError();
    return r;
}

CliResult RunCliThroughShell(const QString& script, const QStringList& args)
{
    QProcess process;
    // With sh -c script sh companion args, the word "sh" becomes $0, so "$@" in the script is the
    // companion followed by the test's arguments.
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"), script, QStringLiteral("sh"), QStringLiteral(MELVANO_CLI_PATH)} +
                      args);
    CliResult r;
    if (!process.waitForStarted(10000))
        return r;
    process.closeWriteChannel();
    process.waitForFinished(300000);
    r.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.Out = process.readAllStandardOutput();
    r.Err = process.readAllStandardError();
    return r;
}

void IsolateTestEnvironment(const QTemporaryDir& home)
{
    // The offscreen platform is set only when the caller has not already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both mains call this before constructing the application, so settings, data and the
    // program's home all go under the temporary home.
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("MELVANO_HOME", (home.path() + QStringLiteral("/melvano")).toLocal8Bit());
}
