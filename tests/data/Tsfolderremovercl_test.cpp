/*
 * Tests TSFolderRemoverCL's tree removal with rollback, and its copy, move, delete, create, exists
 * and change-folder calls on real files. The fixture makes a temporary root with a tmp folder and
 * points TMPDIR at it, so the remover's backups land there and each test can check that nothing is
 * left behind. TearDown puts TMPDIR back. makeTree builds a tree with links, odd modes and old
 * times, and snapshot records it so a failed removal can be compared with the tree as it was
 * before. FailingFolderRemover is given entry names whose delete, remove or copy fails or whose
 * copy comes out corrupted. Paths go in as code-page strings through cp, or as QString through the
 * W forms.
 */
#include "data/Tsfolderremovercl.h"

#include "platform/Cp932.h"
#include "support/FailingFolderRemover.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One entry of a snapshot. The defaulted == compares all four fields, so a single EXPECT_EQ on two
// maps checks every entry.
struct Node
{
    char kind = 0;       // 'd' folder, 'f' file, 'l' link
    std::string content; // bytes of a file, target of a link
    mode_t mode = 0;
    long long mtimeNs = 0;
    bool operator==(const Node&) const = default;
};

// Everything below a folder, links not followed: what a rollback must give back exactly.
std::map<std::string, Node> snapshot(const fs::path& root)
{
    std::map<std::string, Node> out;
    // By default recursive_directory_iterator does not follow directory links, so the link to the
    // outside folder is recorded as a link and its contents are never listed.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        struct stat st
        {
        };
        EXPECT_EQ(::lstat(it->path().c_str(), &st), 0);
        Node n;
        // Only the permission bits are kept. The entry's type is recorded through kind instead.
        n.mode = st.st_mode & 07777;
        // The time is folded into nanoseconds, so 5 s and 7 ns give 5000000007.
        n.mtimeNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
        if (S_ISLNK(st.st_mode)) {
            // A link is compared only by its kind and target text. Its mode is zeroed along with
            // its time.
            n.kind = 'l';
            n.content = fs::read_symlink(it->path()).native();
            n.mode = 0;
            n.mtimeNs = 0; // link times are not kept by every file system
        } else if (S_ISDIR(st.st_mode)) {
            n.kind = 'd';
        } else {
            n.kind = 'f';
            std::ifstream f(it->path(), std::ios::binary);
            n.content.assign(std::istreambuf_iterator<char>(f), {});
        }
        // Keys are relative to the root, so a tree and its copy elsewhere are compared by the same
        // keys.
        out[it->path().lexically_relative(root).native()] = n;
    }
    return out;
}

// Creates any missing parent folders, writes the bytes in binary, then sets the mode, 0644 unless
// one is given.
void writeFile(const fs::path& p, const std::string& bytes, mode_t mode = 0644)
{
    fs::create_directories(p.parent_path());
    // The temporary ofstream is destroyed at the end of this statement, which closes the file
    // before chmod runs.
    std::ofstream(p, std::ios::binary) << bytes;
    ::chmod(p.c_str(), mode);
}

std::string readFile(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Turns a native path into the code-page string the non-W methods take: the bytes are decoded as a
// file name, then passed through ToCodePage.
std::string cp(const fs::path& p)
{
    return ToCodePage(QFile::decodeName(QByteArray::fromStdString(p.native())));
}

class FolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        root = fs::path(base.path().toStdString());
        tmp = root / "tmp";
        fs::create_directory(tmp);
        // qgetenv gives a null array when TMPDIR is unset, and TearDown uses that to choose
        // between unsetting and restoring it.
        oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(tmp.native()));
    }
    void TearDown() override
    {
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
    }

    // A tree with nested folders, binary and Japanese-named files, odd permissions and links, one of
    // them to a folder outside the tree that must never be entered.
    fs::path makeTree()
    {
        const fs::path t = root / "tree";
        writeFile(t / "a.txt", "first\r\n");
        writeFile(t / "sub" / "b.bin", std::string("\x00\xff\x81\x40\r\n", 6), 0600);
        writeFile(t / "sub" / "deeper" / "c.bin", std::string(200000, '\xa5'));
        writeFile(t / "sub" / "deeper" / "顧客.csv", "\x8c\xda\x8b\x71\r\n", 0640);
        writeFile(t / "z" / "last.txt", "last");
        fs::create_directory(t / "emptydir");
        writeFile(outside() / "keep.txt", "outside");
        fs::create_directory_symlink(outside(), t / "sub" / "link-to-outside");
        fs::create_symlink("../a.txt", t / "sub" / "link-to-file");
        // Distinct, old times so that a rollback that loses them shows.
        for (auto& e : fs::recursive_directory_iterator(t))
            if (!e.is_symlink())
                fs::last_write_time(e.path(), fs::last_write_time(e.path()) - std::chrono::hours(50));
        // The iterator never visits the root itself, so the root's time is moved back separately.
        fs::last_write_time(t, fs::last_write_time(t) - std::chrono::hours(50));
        return t;
    }
    fs::path outside() const { return root / "outside"; }
    bool tmpIsEmpty() const { return fs::is_empty(tmp); }

    // Removed on destruction together with everything under it, the tree and the outside folder
    // included.
    QTemporaryDir base;
    fs::path root, tmp;
    QByteArray oldTmp;
};

TEST_F(FolderTest, RemoveTreeRemovesEverythingAndKeepsNoBackups)
{
    const fs::path t = makeTree();
    TSFolderRemoverCL r;
    // The remover's temporary folder follows TMPDIR as SetUp set it.
    EXPECT_EQ(r.TemporaryFolder().toStdString(), tmp.native());
    EXPECT_TRUE(r.RemoveTree(cp(t)));
    // symlink_status is used so that a link left at the tree's place would still count as
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(t)));
    EXPECT_TRUE(r.BackupList().empty());
    EXPECT_TRUE(tmpIsEmpty());
    EXPECT_EQ(readFile(outside() / "keep.txt"), "outside") << "a linked folder is never entered";
}

TEST_F(FolderTest, RemoveTreeOfEmptyMissingOrLinkedFolders)
{
    TSFolderRemoverCL r;
    fs::create_directory(root / "empty");
    // An empty folder is removed through the QString form.
    EXPECT_TRUE(r.RemoveTreeW(QString::fromStdString((root / "empty").native())));
    EXPECT_FALSE(fs::exists(root / "empty"));
    // A folder that does not exist gives false.
    EXPECT_FALSE(r.RemoveTree(cp(root / "missing")));

    writeFile(outside() / "keep.txt", "outside");
    fs::create_directory_symlink(outside(), root / "link");
    // A link to a folder is refused and left in place, and the folder it points to is not touched.
    EXPECT_FALSE(r.RemoveTree(cp(root / "link")));
    EXPECT_TRUE(fs::is_symlink(root / "link"));
    EXPECT_EQ(readFile(outside() / "keep.txt"), "outside");
    EXPECT_FALSE(r.RemoveTree(cp(outside() / "keep.txt"))) << "a file is not a folder";
    EXPECT_TRUE(tmpIsEmpty());
}

TEST_F(FolderTest, RemoveTreeThatFailsPartWayRestoresEveryFileByteForByte)
{
    struct Case
    {
        const char* what;
        std::string failDelete, failRemove, corruptCopy, failCopy;
    };
    // Each case names the file or folder whose step fails. Even when only the root folder itself
    // cannot be removed, every entry must come back with the same bytes, modes and times, and no
    // backup may remain.
    const Case cases[] = {
        {"a file deep inside cannot be deleted", "顧客.csv", "", "", ""},
        {"the last file cannot be deleted", "last.txt", "", "", ""},
        {"a sub-folder cannot be removed", "", "deeper", "", ""},
        {"the folder itself cannot be removed", "", "tree", "", ""},
        {"a backup copy fails", "", "", "", "last.txt"},
        {"a backup copy comes out different", "", "", "c.bin", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path t = makeTree();
        const auto before = snapshot(t);
        FailingFolderRemover r;
        r.failDeleteOf = c.failDelete;
        r.failRemoveOf = c.failRemove;
        r.corruptCopyOf = c.corruptCopy;
        r.failCopyOf = c.failCopy;
        EXPECT_FALSE(r.RemoveTree(cp(t)));
        EXPECT_EQ(snapshot(t), before);
        struct stat st
        {
        };
        // The root still exists as an entry of its own after the rollback.
        ASSERT_EQ(::lstat(t.c_str(), &st), 0);
        EXPECT_TRUE(r.BackupList().empty());
        EXPECT_TRUE(tmpIsEmpty()) << "no backup left behind";
        EXPECT_EQ(readFile(outside() / "keep.txt"), "outside");
        // makeTree creates links, which fail when they already exist, so each case removes the
        // tree and the outside folder before the next one runs.
        fs::remove_all(t);
        fs::remove_all(outside());
    }
}

TEST_F(FolderTest, CopyNeverOverwritesAndNeverCopiesOntoItself)
{
    const fs::path t = makeTree();
    TSFolderRemoverCL r;
    const fs::path dest = root / "dest";
    // The destination folder is made through the code-page form.
    ASSERT_TRUE(r.CreateDir(cp(dest)));

    // A file into a folder keeps its name; to a new name takes that name.
    EXPECT_TRUE(r.CopyFiles(cp(t / "a.txt"), cp(dest)));
    EXPECT_EQ(readFile(dest / "a.txt"), "first\r\n");
    EXPECT_TRUE(r.CopyFiles(cp(t / "sub" / "b.bin"), cp(dest / "renamed.bin")));
    EXPECT_EQ(readFile(dest / "renamed.bin"), std::string("\x00\xff\x81\x40\r\n", 6));
    // The copy keeps the source's modification time, which makeTree set back 50 hours.
    EXPECT_EQ(fs::last_write_time(dest / "renamed.bin"), fs::last_write_time(t / "sub" / "b.bin"));

    writeFile(dest / "a.txt", "changed");
    // An existing target file makes the copy fail and stays as it was.
    EXPECT_FALSE(r.CopyFiles(cp(t / "a.txt"), cp(dest)));
    EXPECT_EQ(readFile(dest / "a.txt"), "changed");
    EXPECT_FALSE(r.CopyFiles(cp(t / "a.txt"), cp(t / "a.txt")));
    EXPECT_FALSE(r.CopyFilesQuiet(cp(t / "a.txt"), cp(t / "a.txt")));
    EXPECT_EQ(readFile(t / "a.txt"), "first\r\n");
    EXPECT_FALSE(r.CopyFiles(cp(t), cp(t / "sub"))) << "a folder into itself";
    EXPECT_FALSE(r.CopyFiles(cp(root / "missing"), cp(dest)));

    // A whole folder: files, links as links, empty folders.
    const auto tree = snapshot(t);
    EXPECT_TRUE(r.CopyFiles(cp(t), cp(dest)));
    auto copied = snapshot(dest / "tree");
    // An equal entry count means that every entry was copied, the empty folder and both links
    // included.
    ASSERT_EQ(copied.size(), tree.size());
    for (const auto& [path, node] : tree) {
        EXPECT_EQ(copied[path].kind, node.kind) << path;
        EXPECT_EQ(copied[path].content, node.content) << path;
        // Modes are compared only for files.
        if (node.kind == 'f') {
            EXPECT_EQ(copied[path].mode, node.mode) << path;
        }
    }
    EXPECT_TRUE(fs::is_symlink(dest / "tree" / "sub" / "link-to-outside"));
    // Copying it again meets the same files: refused before anything is written.
    writeFile(dest / "tree" / "z" / "last.txt", "edited");
    EXPECT_FALSE(r.CopyFiles(cp(t), cp(dest)));
    EXPECT_EQ(readFile(dest / "tree" / "z" / "last.txt"), "edited");

    // The quiet copy replaces and makes the folders it needs.
    EXPECT_TRUE(r.CopyFilesQuiet(cp(t), cp(dest)));
    EXPECT_EQ(readFile(dest / "tree" / "z" / "last.txt"), "last");
    // The W form takes QString paths, and the missing folders new and deep are made for the
    // target.
    EXPECT_TRUE(r.CopyFilesQuietW(QString::fromStdString((t / "a.txt").native()),
                                  QString::fromStdString((root / "new" / "deep" / "x.txt").native())));
    EXPECT_EQ(readFile(root / "new" / "deep" / "x.txt"), "first\r\n");
}

TEST_F(FolderTest, DeleteCreateExistsChangeAndMove)
{
    const fs::path t = makeTree();
    TSFolderRemoverCL r;

    EXPECT_TRUE(r.PathExists(cp(t)));
    EXPECT_TRUE(r.PathExists(cp(t / "a.txt")));
    EXPECT_FALSE(r.PathExists(cp(t / "nothing")));
    fs::create_symlink(root / "gone", root / "dangling");
    // A dangling link counts as present, so PathExists looks at the link itself rather than its
    // target.
    EXPECT_TRUE(r.PathExists(cp(root / "dangling")));

    const QString jp = QString::fromStdString((root / "顧客データ").native());
    EXPECT_TRUE(r.CreateDirW(jp));
    EXPECT_TRUE(fs::is_directory(root / "顧客データ"));
    EXPECT_FALSE(r.CreateDirW(jp)) << "exists";
    // CreateDir does not make missing parents.
    EXPECT_FALSE(r.CreateDir(cp(root / "no" / "parent")));

    // Move: never over an existing path.
    writeFile(root / "m1.txt", "one");
    writeFile(root / "m2.txt", "two");
    EXPECT_FALSE(r.MovePath(cp(root / "m1.txt"), cp(root / "m2.txt")));
    EXPECT_EQ(readFile(root / "m1.txt"), "one");
    EXPECT_EQ(readFile(root / "m2.txt"), "two");
    EXPECT_TRUE(r.MovePath(cp(root / "m1.txt"), cp(root / "顧客データ" / "m1.txt")));
    EXPECT_EQ(readFile(root / "顧客データ" / "m1.txt"), "one");
    // A whole folder with a Japanese name is moved through the QString form.
    EXPECT_TRUE(r.MovePathW(jp, QString::fromStdString((root / "moved").native())));
    EXPECT_TRUE(fs::exists(root / "moved" / "m1.txt"));

    // Delete for good; a link inside is removed, not what it points to.
    EXPECT_TRUE(r.DeleteFiles(cp(t)));
    EXPECT_FALSE(fs::exists(t));
    EXPECT_EQ(readFile(outside() / "keep.txt"), "outside");
    // A second delete fails, since nothing is left there.
    EXPECT_FALSE(r.DeleteFiles(cp(t)));
    EXPECT_TRUE(r.DeleteFilesW(QString::fromStdString((root / "m2.txt").native())));
    EXPECT_FALSE(fs::exists(root / "m2.txt"));

    // ChangeDir changes the working folder of the whole process, so it is saved here and restored
    // at the end for the tests that follow.
    const fs::path here = fs::current_path();
    EXPECT_TRUE(r.ChangeDir(cp(root / "moved")));
    // getcwd reports the path with its links resolved, so it is compared with the canonical form.
    EXPECT_EQ(fs::current_path(), fs::canonical(root / "moved"));
    EXPECT_FALSE(r.ChangeDir(cp(root / "nowhere")));
    fs::current_path(here);
}

} // namespace

// Backups on another file system than the tree: moving back is a copy, checked, then a deletion.
TEST_F(FolderTest, RollbackAcrossFileSystems)
{
    struct stat shm
    {
    }, here{};
    // Skipped unless /dev/shm lies on a different device than the test root, as shown by st_dev.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(root.c_str(), &here) != 0 || shm.st_dev == here.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    QTemporaryDir other(QStringLiteral("/dev/shm/ledgora-test-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    // This overrides SetUp's TMPDIR, so backups go to the other file system. TearDown still
    // restores the value saved before the test.
    qputenv("TMPDIR", QFile::encodeName(other.path()));

    const fs::path t = makeTree();
    const auto before = snapshot(t);
    FailingFolderRemover r;
    r.failDeleteOf = "last.txt";
    // The failing delete forces a rollback that brings the backups back across the two file
    // systems.
    EXPECT_FALSE(r.RemoveTree(cp(t)));
    EXPECT_EQ(snapshot(t), before);
    // The backup folder must end up empty.
    EXPECT_TRUE(fs::is_empty(other.path().toStdString()));

    // A plain move across the two file systems.
    writeFile(root / "move.bin", std::string("\x00\x01\x02", 3));
    const fs::path target = fs::path(other.path().toStdString()) / "move.bin";
    EXPECT_TRUE(r.MovePath(cp(root / "move.bin"), cp(target)));
    EXPECT_EQ(readFile(target), std::string("\x00\x01\x02", 3));
    EXPECT_FALSE(fs::exists(root / "move.bin"));
}
