#include "platform/TextFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TextMode, LineEndsAsTheRunTimeTranslatesThem)
{
    struct Case {
        std::string disk;
        std::string text;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"lone\rcr\r\n", "lone\rcr\n"},
        {"no end", "no end"},
        {"\r\n\r\n", "\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CrLfToLf(c.disk), c.text);
        EXPECT_EQ(LfToCrLf(c.text), c.disk);
    }
    EXPECT_EQ(CrLfToLf("lf only\n"), "lf only\n");
}

class AtomicFileTest : public ::testing::Test
{
protected:
    void TearDown() override { AtomicFile::SetFailAfterBytesForTests(-1); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_F(AtomicFileTest, ReplacesTheFileWhole)
{
    const QString target = path("customer.csv");
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    ASSERT_TRUE(WriteFileAtomically(target, "new contents"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(target, bytes));
    EXPECT_EQ(bytes, "new contents");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("customer.csv")});
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const QString target = path("customer.csv");
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    AtomicFile::SetFailAfterBytesForTests(5);
    QString error;
    EXPECT_FALSE(WriteFileAtomically(target, "a longer text than five bytes", &error));
    EXPECT_FALSE(error.isEmpty());
    AtomicFile::SetFailAfterBytesForTests(-1);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(target, bytes));
    EXPECT_EQ(bytes, "old");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("customer.csv")});
}

TEST_F(AtomicFileTest, MissingFolderIsAnErrorNotACrash)
{
    QString error;
    EXPECT_FALSE(WriteFileAtomically(path("no/such/folder/x.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes(path("missing.txt"), bytes, &error));
}

} // namespace
