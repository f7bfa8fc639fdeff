/*
 * Checks that GetExeDir gives the running binary's folder without a trailing slash, and that
 * SetExeDirForTests overrides it with the slash dropped.
 */
#include "platform/ExeDir.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(ExeDir, IsTheFolderOfTheRunningBinaryWithoutSeparator)
{
    const QString dir = GetExeDir();
    EXPECT_EQ(dir, QCoreApplication::applicationDirPath());
    EXPECT_FALSE(dir.endsWith(u'/'));
}

TEST(ExeDir, TestSeamOverridesAndResets)
{
    const QString real = GetExeDir();
    SetExeDirForTests(QStringLiteral("/tmp/some where/"));
    EXPECT_EQ(GetExeDir(), QStringLiteral("/tmp/some where"));
    // An empty string ends the override.
    SetExeDirForTests(QString());
    EXPECT_EQ(GetExeDir(), real);
}

} // namespace
