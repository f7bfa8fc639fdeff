// The program started as a user starts it: a copy of the binary in a fresh program folder.
#include "support/ProgramFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(ProgramFolderEndToEnd, TheProgramStartsInAFreshFolderAndStaysUp)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    EXPECT_TRUE(QFileInfo(folder.FilePath(QStringLiteral("DATA"))).isDir());
    EXPECT_TRUE(QFileInfo(folder.FilePath(QStringLiteral("PHOTO"))).isDir());
    // The main window never closes by itself: the run ends at the timeout, not with a crash or an exit.
    const auto result = folder.Run({}, {}, {}, 4000);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut) << result.output.toStdString();
    // No box was needed to start with an empty folder.
    EXPECT_EQ(folder.LogLines(), QStringList()) << result.output.toStdString();
}

} // namespace
