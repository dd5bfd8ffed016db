/*
 * Runs the command-line program for its version, its help and an unknown command. It checks the
 * exit codes 0, 0 and 2, and that the version line matches the build's MELVANO_VERSION.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(CliBasics, VersionHelpAndUnknownCommands)
{
    const CliResult version = RunCli({QStringLiteral("--version")});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, QByteArray("melvano-cli " MELVANO_VERSION "\n"));

    const CliResult help = RunCli({QStringLiteral("--help")});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.contains("Usage:"));
    EXPECT_TRUE(help.Out.contains("melvano-cli --version"));

    const CliResult unknown = RunCli({QStringLiteral("frobnicate")});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Err.contains("Unknown command: frobnicate"));
    EXPECT_TRUE(unknown.Out.isEmpty());
}
