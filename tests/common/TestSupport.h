#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// The shared corpus of real songs when this machine has it, else the small licensed set in
// tests/data/corpus.
QString CorpusDir(const QString& sub = QString());
QString TestDataPath(const QString& name);
// Runs a tool (pdftotext, qpdf ...) and gives its standard output; its exit status too when
// asked (-1 when it did not end normally).
QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr);
// Whether every one of the tools is installed.
bool HaveTools(const QStringList& tools);
// Runs the command-line companion; standard output and error are returned separately.
struct CliResult {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};
CliResult RunCli(const QStringList& args, const QByteArray& input = QByteArray());
// Runs the companion through sh, so that a test can redirect its output or limit it: in the
// script, "$@" is the companion and its arguments, as in "\"$@\" > /dev/full".
CliResult RunCliThroughShell(const QString& script, const QStringList& args);
// The offscreen platform unless another is asked for, and settings and data in the temporary
// folder: tests never touch the user's files, however they are started.
void IsolateTestEnvironment(const QTemporaryDir& home);
