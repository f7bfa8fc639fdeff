#include "platform/TextFile.h"

#include "platform/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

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
    // The reason the user can act on, not a developer's text naming the temporary file.
    EXPECT_EQ(error, QStringLiteral("ディスクの空き容量が不足しています。"));
    AtomicFile::SetFailAfterBytesForTests(-1);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(target, bytes));
    EXPECT_EQ(bytes, "old");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("customer.csv")});
}

TEST_F(AtomicFileTest, FailuresGiveTheReasonInJapanese)
{
    const QString missing = QStringLiteral("ファイルまたはフォルダーが見つかりません。");
    QString error;
    EXPECT_FALSE(WriteFileAtomically(path("no/such/folder/x.txt"), "x", &error));
    EXPECT_EQ(error, missing);
    std::string bytes = "stale";
    EXPECT_FALSE(ReadFileBytes(path("missing.txt"), bytes, &error));
    EXPECT_EQ(error, missing);
    EXPECT_TRUE(bytes.empty());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    EXPECT_FALSE(ReadFileBytes(path("folder"), bytes, &error));
    EXPECT_EQ(error, QStringLiteral("同じ名前のフォルダーがあります。"));

    // A folder that refuses writes (read-only, as root cannot make it): nothing is created, and every
    // later step of the same file repeats the reason instead of a message of its own.
    AtomicFile::SetRefusingFolderForTests(dir.path(), EROFS);
    AtomicFile file(path("customer.csv"));
    EXPECT_FALSE(file.Open(&error));
    EXPECT_EQ(error, QStringLiteral("読み取り専用のため書き込めません。"));
    error.clear();
    EXPECT_FALSE(file.Write("x", &error));
    EXPECT_EQ(error, QStringLiteral("読み取り専用のため書き込めません。"));
    AtomicFile::SetRefusingFolderForTests(QString(), 0);
    EXPECT_EQ(entries(), QStringList{});
    EXPECT_TRUE(WriteFileAtomically(path("customer.csv"), "x"));
}

TEST_F(AtomicFileTest, OnlyStaleTemporaryFilesOfTheSavePatternAreRemoved)
{
    struct Case {
        const char* name;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {".customer.csv.Ab12Cd", true, true},   // a killed run's half-written customer file
        {".ledgora.ini.q9Z0xY", true, true},
        {".customer.csv.Ab12Ce", false, false}, // a second running copy is writing it now
        {".customer.csv.Ab12C", true, false},   // not six characters
        {"customer.csv.Ab12Cd", true, false},   // no leading dot
        {".customer.csv.Ab-2Cd", true, false},  // not letters and digits
        {".notes.txt.backup", true, false},     // the user's own hidden file of that shape
        {".customer.csv.backup.Ab12Cd", true, false},
        {"customer.csv", true, false},
    };
    const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(path(c.name), "x"));
        if (c.old)
            std::filesystem::last_write_time(path(c.name).toStdString(), twoHoursAgo);
    }
    // A folder of that name is not a temporary file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".photo.Ab12Cd")));
    std::filesystem::last_write_time(path(".photo.Ab12Cd").toStdString(), twoHoursAgo);

    const QStringList targets = {QStringLiteral("customer.csv"), QStringLiteral("ledgora.ini"),
                                 QStringLiteral("photo")};
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path(), targets, 60 * 60), 2);
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(path(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(path(".photo.Ab12Cd")).isDir());
    EXPECT_EQ(RemoveStaleTemporaryFiles(path("no such folder"), targets, 0), 0);
}

TEST(FileErrorReason, EveryKnownReasonIsJapaneseAndOthersCarryTheNumber)
{
    for (const int err : {ENOSPC, EDQUOT, EACCES, EPERM, EROFS, EIO, ENOENT, EISDIR}) {
        const QString reason = FileErrorReason(err);
        EXPECT_TRUE(reason.endsWith(u'。')) << err;
        EXPECT_FALSE(reason.contains(QString::number(err))) << err;
    }
    EXPECT_NE(FileErrorReason(EROFS), FileErrorReason(EACCES));
    EXPECT_TRUE(FileErrorReason(EXDEV).contains(QString::number(EXDEV)));
}

} // namespace
