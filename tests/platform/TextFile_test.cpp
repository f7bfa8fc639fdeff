/*
 * Tests the file layer the program reads and saves through: line ends between disk and text,
 * opening only regular files, replacing a file whole through a hidden temporary file, removing
 * stale temporaries, refusing files too large for a string, atomic copies, and error numbers
 * turned into Japanese reasons for the user. AtomicFile's test hooks, failing after a number of
 * bytes and refusing a folder, are settings that outlive a single call, so each test that sets one
 * resets it, and the fixture's TearDown resets the byte limit again so a failed assertion cannot
 * carry it into the next test.
 */
#include "platform/TextFile.h"

#include "platform/FileErrors.h"
#include "support/NotRegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(TextMode, LineEndsAsTheRunTimeTranslatesThem)
{
    struct Case {
        std::string disk;
        std::string text;
    };
    // Each case is checked both ways: only CR LF pairs fold to LF, so the lone CR in
    // "lone\rcr\r\n" survives reading and LfToCrLf of the text gives back exactly the disk bytes.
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
    // A bare LF on disk reads unchanged, but writing it back would add a CR, so this case is
    // checked in one direction only.
    EXPECT_EQ(CrLfToLf("lf only\n"), "lf only\n");
}

// Everything the program reads by name is opened through OpenRegularFileForReading: what is not a
// regular file is refused at once, before a byte is read, with a reason of its own.
TEST(RegularFilesOnly, PipesFoldersAndDevicesAreRefusedAtOnce)
{
    const HangGuard guard; // a reader that waited on the pipe would hang here
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        QString path;
        int code;
        QString reason;
        const char* name;
    };
    // Both are character devices, not regular files, so each must fail the type check with
    // kNotRegularFileError even though neither would block a read.
    std::vector<Case> cases = {
        {QStringLiteral("/dev/null"), kNotRegularFileError, QStringLiteral("通常のファイルではありません。"),
         "/dev/null"},
        {QStringLiteral("/dev/zero"), kNotRegularFileError, QStringLiteral("通常のファイルではありません。"),
         "/dev/zero"},
    };
    // One path per kind is made in the temporary folder, and the kind's number becomes the name,
    // so the pipe's path ends in 0.
    for (const NotRegularKind kind : kNotRegularKinds) {
        const QString path = dir.filePath(QStringLiteral("file-") + QString::number(static_cast<int>(kind)));
        ASSERT_TRUE(PlaceNotRegularFile(kind, path)) << NotRegularKindName(kind);
        // A folder reports EISDIR, the system's own number, while every other kind shares
        // kNotRegularFileError; the expected reason comes from NotRegularReason for each kind.
        cases.push_back({path, kind == NotRegularKind::Folder ? EISDIR : kNotRegularFileError, NotRegularReason(kind),
                         NotRegularKindName(kind)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int code = 0;
        // The same path is refused at every layer: the raw descriptor, the whole-file read and the
        // QFile opener must agree on the reason.
        EXPECT_EQ(OpenRegularFileForReading(c.path, &code), -1);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(FileErrorReason(code), c.reason);

        // Starting from "stale" proves that a failed read empties the caller's string rather than
        // leaving earlier content in it.
        std::string bytes = "stale";
        QString error;
        EXPECT_FALSE(ReadFileBytes(c.path, bytes, &error));
        EXPECT_EQ(error, c.reason);
        EXPECT_TRUE(bytes.empty());

        QFile file;
        error.clear();
        EXPECT_FALSE(OpenRegularFile(file, c.path, &error));
        EXPECT_EQ(error, c.reason);
        EXPECT_FALSE(file.isOpen());
    }
    // The pipe is still there, unopened by any writer.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("file-0"))).exists());
}

TEST(RegularFilesOnly, ARegularFileOpensForOrdinaryReadingAndALinkOnlyWhenFollowed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("zip.csv"));
    ASSERT_TRUE(WriteFileAtomically(target, "1000001,a\r\n"));
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);

    // By default a symbolic link is followed, so the link reads the same 11 bytes as its target: 7
    // digits, a comma, a letter, CR and LF.
    for (const QString& path : {target, link}) {
        const int fd = OpenRegularFileForReading(path);
        ASSERT_GE(fd, 0);
        // Reads wait for the disk as usual, and no program started later inherits the descriptor.
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        char buf[16] = {};
        EXPECT_EQ(::read(fd, buf, sizeof buf), 11);
        ::close(fd);
    }
    int code = 0;
    // With LinkFollowing::Refuse a link fails with ELOOP while the plain target still opens, so
    // only the last path component being a link is refused.
    EXPECT_EQ(OpenRegularFileForReading(QFile::encodeName(link).constData(), &code, LinkFollowing::Refuse), -1);
    EXPECT_EQ(code, ELOOP);
    const int fd = OpenRegularFileForReading(QFile::encodeName(target).constData(), &code, LinkFollowing::Refuse);
    EXPECT_GE(fd, 0);
    ::close(fd);

    QFile file;
    ASSERT_TRUE(OpenRegularFile(file, link));
    EXPECT_EQ(file.readAll(), QByteArray("1000001,a\r\n"));
}

class AtomicFileTest : public ::testing::Test
{
protected:
    // The byte limit is process-wide; -1 turns it off again even when a test stopped at a failed
    // assertion before its own reset.
    void TearDown() override { AtomicFile::SetFailAfterBytesForTests(-1); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // QDir::Hidden is needed because temporary files start with a dot; without it a leftover
    // temporary would slip past every entries() check.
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
    // The target is the only entry, so a successful replace leaves no temporary file behind.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("customer.csv")});
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const QString target = path("customer.csv");
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    // The write fails after five bytes, well inside the 29-byte text, so the temporary file holds
    // part of it when the failure comes.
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
    // Missing parent folders are not created; the write reports the same reason as a missing file
    // does on reading.
    EXPECT_FALSE(WriteFileAtomically(path("no/such/folder/x.txt"), "x", &error));
    EXPECT_EQ(error, missing);
    std::string bytes = "stale";
    EXPECT_FALSE(ReadFileBytes(path("missing.txt"), bytes, &error));
    EXPECT_EQ(error, missing);
    EXPECT_TRUE(bytes.empty());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // A folder in place of the file gives its own reason, distinct from the missing-file one.
    EXPECT_FALSE(ReadFileBytes(path("folder"), bytes, &error));
    EXPECT_EQ(error, QStringLiteral("同じ名前のフォルダーがあります。"));

    // A folder that refuses writes (read-only, as root cannot make it): nothing is created, and every
    // later step of the same file repeats the reason instead of a message of its own.
    AtomicFile::SetRefusingFolderForTests(dir.path(), EROFS);
    AtomicFile file(path("customer.csv"));
    EXPECT_FALSE(file.Open(&error));
    EXPECT_EQ(error, QStringLiteral("読み取り専用のため書き込めません。"));
    error.clear();
    // Write after a failed Open does not try again; it repeats the reason stored by Open.
    EXPECT_FALSE(file.Write("x", &error));
    EXPECT_EQ(error, QStringLiteral("読み取り専用のため書き込めません。"));
    AtomicFile::SetRefusingFolderForTests(QString(), 0);
    // After the hook is cleared, the folder is empty and the same name saves normally, so the
    // failed AtomicFile left nothing behind.
    EXPECT_EQ(entries(), QStringList{});
    EXPECT_TRUE(WriteFileAtomically(path("customer.csv"), "x"));
}

TEST_F(AtomicFileTest, TheTemporaryFileIsNamedSoThatNoUserFileLooksLikeIt)
{
    AtomicFile file(path("customer.csv"));
    ASSERT_TRUE(file.Open());
    const QStringList names = entries();
    ASSERT_EQ(names.size(), 1);
    // The anchored pattern requires the whole name: a dot, the target's name, a dot, six letters
    // or digits, then ".tmp".
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(\A\.customer\.csv\.[0-9A-Za-z]{6}\.tmp\z)")).match(names[0]).hasMatch())
        << names[0].toStdString();
    // The same shape is what IsAtomicFileTemporaryName accepts for this target.
    EXPECT_TRUE(IsAtomicFileTemporaryName(names[0], QStringLiteral("customer.csv")));
    // Discard removes the temporary file without creating the target, leaving the folder empty.
    file.Discard();
    EXPECT_EQ(entries(), QStringList{});
}

TEST_F(AtomicFileTest, OnlyStaleTemporaryFilesOfTheSavePatternAreRemoved)
{
    struct Case {
        const char* name;
        bool old;
        bool removed;
    };
    // Only a name of the exact temporary shape, for a target in the list and older than the age
    // limit, is removed; every near miss below stays.
    const Case cases[] = {
        {".customer.csv.Ab12Cd.tmp", true, true}, // a killed run's half-written customer file
        {".ledgora.ini.q9Z0xY.tmp", true, true},
        {".customer.csv.Ab12Ce.tmp", false, false}, // a second running copy is writing it now
        {".customer.csv.backup", true, false},      // the user's own hidden copies
        {".ledgora.ini.before", true, false},
        {".customer.csv.Ab12Cd", true, false},      // no ".tmp"
        {".customer.csv.Ab12C.tmp", true, false},   // not six characters
        {".customer.csv.Ab12Cd7.tmp", true, false},
        {"customer.csv.Ab12Cd.tmp", true, false},   // no leading dot
        {".customer.csv.Ab-2Cd.tmp", true, false},  // not letters and digits
        {".customer.csv.Ab12Cd.TMP", true, false},
        {".customer.csv.Ab12Cd.tmp.tmp", true, false},
        {".notes.txt.Ab12Cd.tmp", true, false},     // the shape, for a name that is not a target
        {".customer.csv.backup.Ab12Cd.tmp", true, false},
        {"customer.csv", true, false},
    };
    // Two hours is past the one-hour limit given below, while files left at their creation time
    // are younger than it.
    const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(path(c.name), "x"));
        if (c.old)
            std::filesystem::last_write_time(path(c.name).toStdString(), twoHoursAgo);
    }
    // A folder of that name is not a temporary file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".photo.Ab12Cd.tmp")));
    std::filesystem::last_write_time(path(".photo.Ab12Cd.tmp").toStdString(), twoHoursAgo);

    const QStringList targets = {QStringLiteral("customer.csv"), QStringLiteral("ledgora.ini"),
                                 QStringLiteral("photo")};
    // Exactly two go: ".notes.txt..." has the shape but notes.txt is not a target, and
    // ".customer.csv.backup..." would belong to a target named "customer.csv.backup", which is not
    // listed.
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path(), targets, 60 * 60), 2);
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(path(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(path(".photo.Ab12Cd.tmp")).isDir());
    // A folder that does not exist removes nothing and is not an error, even with an age limit of
    // zero.
    EXPECT_EQ(RemoveStaleTemporaryFiles(path("no such folder"), targets, 0), 0);
}

TEST(FileFitsInString, TheWholeSizeIsComparedNotOneCutToSizeT)
{
    constexpr unsigned long long k32BitLimit = 0xFFFFFFFFull;
    constexpr long long k4GiB = 1LL << 32;
    struct Case {
        long long size;
        unsigned long long limit;
        bool fits;
    };
    // The size is compared as a whole: 2^32 against a 32-bit limit would be cut to 0 and wrongly
    // fit, and a negative size never fits even the largest limit.
    const Case cases[] = {
        {0, k32BitLimit, true},
        {k4GiB - 1, k32BitLimit, true},
        {k4GiB, k32BitLimit, false},     // would be cut to 0 bytes
        {k4GiB + 5, k32BitLimit, false}, // would be cut to 5 bytes
        {(1LL << 31) + 5, (1ull << 30) - 1, false},
        {(1LL << 30) - 1, (1ull << 30) - 1, true},
        {k4GiB, ~0ull, true},
        {-1, ~0ull, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileFitsInString(c.size, c.limit), c.fits) << c.size << " of " << c.limit;
}

TEST_F(AtomicFileTest, AFileLargerThanAStringCanHoldIsRefusedWithAReason)
{
    // On a 64-bit build every file size fits in a string, so only a 32-bit build can reach this
    // refusal.
    if constexpr (sizeof(size_t) > 4)
        GTEST_SKIP() << "only the 32-bit program has files larger than its strings";
    // Sparse files: nothing is written to the disk, and none of them is read.
    for (const long long size : {(1LL << 31) + 5, 1LL << 32, (1LL << 32) + 5}) {
        const QString big = path("big.txt");
        const QByteArray native = QFile::encodeName(big);
        const int fd = ::open(native.constData(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // ftruncate sets the length without writing data, so these gigabyte files cost no disk
        // space.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0) << size;
        ::close(fd);
        std::string bytes = "stale";
        QString error;
        EXPECT_FALSE(ReadFileBytes(big, bytes, &error)) << size;
        EXPECT_EQ(error, QStringLiteral("ファイルが大きすぎます。")) << size;
        EXPECT_TRUE(bytes.empty());
    }
}

// A copy replaces its target whole at either durability and takes the source's permission bits; a
// copy that fails part-way leaves the old target and no temporary file.
TEST_F(AtomicFileTest, CopiesReplaceTheirTargetWholeOrNotAtAll)
{
    // Six binary bytes, including a NUL kept by the explicit length and a CR LF, show the copy
    // passes bytes through untranslated.
    const std::string picture("\xff\xd8\0\r\n\x1a", 6);
    const QString source = path("source.jpg");
    ASSERT_TRUE(WriteFileAtomically(source, picture));
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0640), 0);
    const QString target = path("target.jpg");
    for (const Durability durability : {Durability::Synced, Durability::Unsynced}) {
        SCOPED_TRACE(durability == Durability::Synced ? "synced" : "unsynced");
        // The old target is longer than the source and has other permission bits, so a finished
        // copy must both shorten it and change its mode.
        ASSERT_TRUE(WriteFileAtomically(target, "an older picture of another length"));
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);

        const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        // The copy fails after three of the six bytes, partway through.
        AtomicFile::SetFailAfterBytesForTests(3);
        QString error;
        EXPECT_FALSE(CopyFileAtomically(fd, target, durability, &error));
        EXPECT_EQ(error, QStringLiteral("ディスクの空き容量が不足しています。"));
        AtomicFile::SetFailAfterBytesForTests(-1);
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(target, bytes));
        EXPECT_EQ(bytes, "an older picture of another length");
        EXPECT_EQ(entries(), (QStringList{QStringLiteral("source.jpg"), QStringLiteral("target.jpg")}));

        // The failed attempt moved the shared descriptor's offset, so it is rewound before the
        // second copy reads from the start.
        ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
        EXPECT_TRUE(CopyFileAtomically(fd, target, durability));
        ::close(fd);
        ASSERT_TRUE(ReadFileBytes(target, bytes));
        EXPECT_EQ(bytes, picture);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        // The 07777 mask keeps only the permission and special bits, dropping the file-type bits
        // stat also returns.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(entries(), (QStringList{QStringLiteral("source.jpg"), QStringLiteral("target.jpg")}));
    }
    // A folder that is not there: the reason, and nothing made.
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    QString error;
    EXPECT_FALSE(CopyFileAtomically(fd, path("no/such/folder/x.jpg"), Durability::Unsynced, &error));
    ::close(fd);
    EXPECT_EQ(error, QStringLiteral("ファイルまたはフォルダーが見つかりません。"));
}

TEST(FileErrorReason, EveryKnownReasonIsJapaneseAndOthersCarryTheNumber)
{
    // Every error the program names gets a finished sentence without its number.
    for (const int err : {ENOSPC, EDQUOT, EACCES, EPERM, EROFS, EIO, ENOENT, EISDIR, EOVERFLOW, kNotRegularFileError}) {
        const QString reason = FileErrorReason(err);
        EXPECT_TRUE(reason.endsWith(u'。')) << err;
        EXPECT_FALSE(reason.contains(QString::number(err))) << err;
    }
    // A read-only disk and a denied access must be told apart.
    EXPECT_NE(FileErrorReason(EROFS), FileErrorReason(EACCES));
    EXPECT_EQ(FileErrorReason(kNotRegularFileError), QStringLiteral("通常のファイルではありません。"));
    // An error with no reason of its own still shows its number so it can be looked up.
    EXPECT_TRUE(FileErrorReason(EXDEV).contains(QString::number(EXDEV)));
}

} // namespace
