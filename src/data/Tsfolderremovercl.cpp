/*
 * Carries out copying, moving, deleting and folder tasks on paths given as CP932 strings or as
 * QStrings; each W variant converts to CP932 and calls the narrow form, which turns the text into
 * a native path. Copying first checks the whole tree with copyConflicts and only then copies with
 * copyTree. Moves never replace what is at the target and fall back to a checked copy across file
 * systems. RemoveTree empties a folder depth-first through backupTree: each file is copied into a
 * private backup folder and compared before it is deleted, and every entry is recorded in
 * backupList_ and each folder's time in folderTimes_. When every step and the final rmdir succeed,
 * discardBackups removes the copies; otherwise rollBack rebuilds the tree from the records in
 * reverse.
 */
#include "data/Tsfolderremovercl.h"

#include "platform/Cp932.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// QFile::encodeName gives the file-system bytes that Qt itself would use for this name.
fs::path pathOf(const QString& text)
{
    const QByteArray b = QFile::encodeName(text);
    return fs::path(std::string(b.constData(), static_cast<size_t>(b.size())));
}

fs::path pathOfCodePage(const std::string& text)
{
    return pathOf(FromCodePage(text));
}

QString textOf(const fs::path& p)
{
    return QFile::decodeName(QByteArray::fromStdString(p.native()));
}

// An empty path fails without a system call; lstat reports a link as a link, never its target.
bool lstatOf(const fs::path& p, struct stat& st)
{
    return !p.empty() && ::lstat(p.c_str(), &st) == 0;
}

// Owns one descriptor and closes it when it goes out of scope, so every early return closes it.
class Fd
{
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Gives the descriptor up so the caller can close it itself and check the result.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Retries reads interrupted by a signal; returns 0 at end of file and -1 on any other error.
ssize_t readSome(int fd, char* buf, size_t n)
{
    for (;;) {
        const ssize_t r = ::read(fd, buf, n);
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

// write may take only part of the bytes; the loop continues from where it stopped until all are
// written.
bool writeAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// A new file (never an existing one) holding the bytes of a regular file, synced to disk.
bool copyToNewFile(const fs::path& source, const fs::path& target, mode_t mode)
{
    Fd in(OpenRegularFileForReading(source.c_str(), nullptr, LinkFollowing::Refuse));
    if (in.get() < 0)
        return false;
    // O_EXCL makes an existing target a failure, and nothing then unlinks it; the file starts as
    // 0600 until its bytes are written.
    Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return false;
    bool ok = true;
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t n = readSome(in.get(), buf.data(), buf.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!writeAll(out.get(), buf.data(), static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    // The source's permission bits are applied only after the copy, and fsync makes the bytes
    // durable before success is reported.
    ok = ok && ::fchmod(out.get(), mode & 07777) == 0 && ::fsync(out.get()) == 0;
    ok = ::close(out.release()) == 0 && ok;
    // Any failure after creation removes the partial copy.
    if (!ok)
        ::unlink(target.c_str());
    return ok;
}

// True when both regular files hold the same bytes.
bool sameBytes(const fs::path& a, const fs::path& b)
{
    Fd fa(OpenRegularFileForReading(a.c_str(), nullptr, LinkFollowing::Refuse));
    Fd fb(OpenRegularFileForReading(b.c_str(), nullptr, LinkFollowing::Refuse));
    if (fa.get() < 0 || fb.get() < 0)
        return false;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    for (;;) {
        const ssize_t na = readSome(fa.get(), ba.data(), ba.size());
        if (na < 0)
            return false;
        // Reads from b exactly as many bytes as a gave, since a single read may return fewer.
        size_t got = 0;
        while (got < static_cast<size_t>(na)) {
            const ssize_t nb = readSome(fb.get(), bb.data() + got, static_cast<size_t>(na) - got);
            if (nb <= 0)
                return false;
            got += static_cast<size_t>(nb);
        }
        if (std::memcmp(ba.data(), bb.data(), static_cast<size_t>(na)) != 0)
            return false;
        // At a's end, b must be at its end too: a with 10 bytes and b with 12 match on the first
        // pass, then the extra read of b returns 2 and the answer is false.
        if (na == 0) {
            char extra;
            return readSome(fb.get(), &extra, 1) == 0;
        }
    }
}

void setTimes(const fs::path& p, const struct timespec& mtime, bool link)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is; only the modification time is set, on the link
    // itself when link is true.
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = mtime;
    ::utimensat(AT_FDCWD, p.c_str(), times, link ? AT_SYMLINK_NOFOLLOW : 0);
}

// rename that never replaces what is at the target.
int renameNoReplace(const fs::path& from, const fs::path& to)
{
#ifdef RENAME_NOREPLACE
    // Where the kernel refuses the flag (EINVAL, ENOSYS) it falls back to a test-then-rename; any
    // other error is final.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    struct stat st
    {
    };
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

// Moves a path without replacing anything; a regular file is copied (and the copy checked) when the
// two places lie on different file systems.
bool moveNoReplace(const fs::path& from, const fs::path& to)
{
    if (renameNoReplace(from, to) == 0)
        return true;
    // Only a move across file systems (EXDEV) gets the copy fallback.
    if (errno != EXDEV)
        return false;
    struct stat st
    {
    };
    // Folders and links are not copied across file systems; only a regular file is.
    if (!lstatOf(from, st) || !S_ISREG(st.st_mode))
        return false;
    if (!copyToNewFile(from, to, st.st_mode))
        return false;
    // A copy that does not read back equal is removed and the source is kept.
    if (!sameBytes(from, to)) {
        ::unlink(to.c_str());
        return false;
    }
    // The copy gets the source's modification time; the move succeeds only once the source is
    // unlinked.
    setTimes(to, st.st_mtim, false);
    return ::unlink(from.c_str()) == 0;
}

std::vector<std::string> listFolder(const fs::path& folder, bool& ok)
{
    std::vector<std::string> names;
    ok = false;
    // O_NOFOLLOW makes a link to a folder fail to list, so no walk leaves the tree through a link.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return names;
    }
    // errno is reset before each readdir so a null result can tell the end from an error.
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
        errno = 0;
    }
    ok = errno == 0;
    ::closedir(d);
    return names;
}

// Replaces (or creates) one file with a copy of a regular file, whole or not at all.
bool copyFileReplacing(const fs::path& source, const struct stat& st, const fs::path& target)
{
    // The source is opened without following links; CopyFileAtomically receives the opened
    // descriptor and the target name.
    Fd in(OpenRegularFileForReading(source.c_str(), nullptr, LinkFollowing::Refuse));
    if (in.get() < 0 || !CopyFileAtomically(in.get(), textOf(target), Durability::Synced))
        return false;
    setTimes(target, st.st_mtim, false); // a copy keeps the time of its last change
    return true;
}

// Checks, before anything is copied, that the copy meets nothing it must not replace: a folder may
// meet a folder (they merge); anything else must meet nothing, or with replace a thing of its kind.
bool copyConflicts(const fs::path& source, const fs::path& target, bool replace)
{
    struct stat s
    {
    }, t{};
    // A missing source counts as a conflict, so copy refuses it.
    if (!lstatOf(source, s))
        return true;
    // Nothing at the target never conflicts.
    if (!lstatOf(target, t))
        return false;
    if (S_ISDIR(s.st_mode)) {
        if (!S_ISDIR(t.st_mode))
            return true;
        bool ok = false;
        for (const auto& name : listFolder(source, ok))
            if (copyConflicts(source / name, target / name, replace))
                return true;
        // A folder that cannot be listed counts as a conflict.
        return !ok;
    }
    // Same device and inode: the target is the source itself.
    if (s.st_dev == t.st_dev && s.st_ino == t.st_ino)
        return true; // never onto itself
    if (!replace)
        return true;
    // With replace, a file may replace a file and a link a link; a folder target, or a link
    // meeting a non-link, still conflicts.
    return S_ISDIR(t.st_mode) || S_ISLNK(s.st_mode) != S_ISLNK(t.st_mode);
}

bool copyTree(const fs::path& source, const fs::path& target, bool replace)
{
    struct stat s
    {
    };
    if (!lstatOf(source, s))
        return false;
    if (S_ISDIR(s.st_mode)) {
        struct stat t
        {
        };
        if (!lstatOf(target, t)) {
            // New folders start as 0700 and then receive the source's permission bits.
            if (::mkdir(target.c_str(), 0700) != 0)
                return false;
            ::chmod(target.c_str(), s.st_mode & 07777);
        } else if (!S_ISDIR(t.st_mode)) {
            return false;
        }
        bool ok = false;
        const auto names = listFolder(source, ok);
        if (!ok)
            return false;
        for (const auto& name : names)
            if (!copyTree(source / name, target / name, replace))
                return false;
        return true;
    }
    if (S_ISLNK(s.st_mode)) {
        // st_size is the link text's length; one spare byte lets a result that fills the buffer
        // show that the text grew after lstat and was cut short.
        std::string link(static_cast<size_t>(s.st_size > 0 ? s.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(source.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<size_t>(n) >= link.size())
            return false;
        link.resize(static_cast<size_t>(n));
        struct stat t
        {
        };
        if (lstatOf(target, t)) {
            if (!replace || !S_ISLNK(t.st_mode) || ::unlink(target.c_str()) != 0)
                return false;
        }
        return ::symlink(link.c_str(), target.c_str()) == 0;
    }
    if (!S_ISREG(s.st_mode))
        return false;
    struct stat t
    {
    };
    // An existing regular file or link at the target is replaced only with replace; copyConflicts
    // has already refused other kinds.
    if (lstatOf(target, t) && !replace)
        return false;
    return copyFileReplacing(source, s, target);
}

} // namespace

// Backup folders are created inside the system temporary folder as Qt reports it.
TSFolderRemoverCL::TSFolderRemoverCL() : temporaryFolder_(QDir::tempPath()) {}

TSFolderRemoverCL::~TSFolderRemoverCL()
{
    // Backups of a removal that could not be undone completely stay for the user to find.
    if (!backupFolder_.empty())
        ::rmdir(backupFolder_.c_str());
}

bool TSFolderRemoverCL::copy(const fs::path& source, const fs::path& destination, bool replace)
{
    struct stat s
    {
    };
    if (!lstatOf(source, s) || destination.empty())
        return false;
    fs::path src = source;
    // A trailing separator leaves no file name: "a/b/" is treated as "a/b".
    if (!src.has_filename())
        src = src.parent_path();
    fs::path target = destination;
    struct stat d
    {
    };
    // stat follows links, so a destination that names a folder or a link to one receives the copy
    // under the source's name: "/x/docs" into "/y" becomes "/y/docs".
    if (::stat(destination.c_str(), &d) == 0 && S_ISDIR(d.st_mode))
        target = destination / src.filename();

    if (S_ISDIR(s.st_mode)) {
        // A folder copied into itself would never end.
        std::error_code ec;
        // Canonical forms resolve ".." and links, so the prefix test compares real locations.
        const fs::path from = fs::weakly_canonical(src, ec);
        const fs::path to = fs::weakly_canonical(target, ec);
        if (ec)
            return false;
        auto f = from.begin();
        auto t = to.begin();
        while (f != from.end() && t != to.end() && *f == *t) {
            ++f;
            ++t;
        }
        // All of the source's components matched, so the target is the source or lies inside it:
        // /a/b into /a/b/c is refused.
        if (f == from.end())
            return false;
    }
    if (copyConflicts(src, target, replace))
        return false;
    // Only replacing copies create missing parent folders; otherwise a missing parent makes
    // copyTree fail.
    if (replace) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            return false;
    }
    return copyTree(src, target, replace);
}

bool TSFolderRemoverCL::CopyFiles(const std::string& source, const std::string& destination)
{
    return copy(pathOfCodePage(source), pathOfCodePage(destination), false);
}

bool TSFolderRemoverCL::CopyFilesW(const QString& source, const QString& destination)
{
    return CopyFiles(ToCodePage(source), ToCodePage(destination));
}

bool TSFolderRemoverCL::CopyFilesQuiet(const std::string& source, const std::string& destination)
{
    return copy(pathOfCodePage(source), pathOfCodePage(destination), true);
}

bool TSFolderRemoverCL::CopyFilesQuietW(const QString& source, const QString& destination)
{
    return CopyFilesQuiet(ToCodePage(source), ToCodePage(destination));
}

bool TSFolderRemoverCL::DeleteFiles(const std::string& path)
{
    const fs::path p = pathOfCodePage(path);
    struct stat st
    {
    };
    // Tested first because remove_all reports no error for a missing path; here that is false.
    if (!lstatOf(p, st))
        return false;
    std::error_code ec;
    fs::remove_all(p, ec); // removes links, never what they point to
    return !ec;
}

bool TSFolderRemoverCL::DeleteFilesW(const QString& path)
{
    return DeleteFiles(ToCodePage(path));
}

bool TSFolderRemoverCL::CreateDir(const std::string& path)
{
    const fs::path p = pathOfCodePage(path);
    // Makes one level only; an existing path is a failure.
    return !p.empty() && ::mkdir(p.c_str(), 0777) == 0;
}

bool TSFolderRemoverCL::CreateDirW(const QString& path)
{
    return CreateDir(ToCodePage(path));
}

bool TSFolderRemoverCL::PathExists(const std::string& path)
{
    struct stat st
    {
    };
    // lstat, so a dangling link still counts as existing.
    return lstatOf(pathOfCodePage(path), st);
}

bool TSFolderRemoverCL::PathExistsW(const QString& path)
{
    return PathExists(ToCodePage(path));
}

bool TSFolderRemoverCL::ChangeDir(const std::string& path)
{
    const fs::path p = pathOfCodePage(path);
    // Changes the working folder of the whole process.
    return !p.empty() && ::chdir(p.c_str()) == 0;
}

bool TSFolderRemoverCL::ChangeDirW(const QString& path)
{
    return ChangeDir(ToCodePage(path));
}

bool TSFolderRemoverCL::MovePath(const std::string& existing, const std::string& newPath)
{
    const fs::path from = pathOfCodePage(existing);
    const fs::path to = pathOfCodePage(newPath);
    struct stat st
    {
    };
    if (!lstatOf(from, st) || to.empty())
        return false;
    return moveNoReplace(from, to);
}

bool TSFolderRemoverCL::MovePathW(const QString& existing, const QString& newPath)
{
    return MovePath(ToCodePage(existing), ToCodePage(newPath));
}

bool TSFolderRemoverCL::DeleteFileEntry(const fs::path& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool TSFolderRemoverCL::RemoveFolderEntry(const fs::path& path)
{
    return ::rmdir(path.c_str()) == 0;
}

bool TSFolderRemoverCL::CopyToBackup(const fs::path& source, const fs::path& backup)
{
    return copyToNewFile(source, backup, 0600);
}

bool TSFolderRemoverCL::ensureBackupFolder()
{
    struct stat st
    {
    };
    // A backup folder still present from an earlier call is reused.
    if (!backupFolder_.empty() && lstatOf(backupFolder_, st) && S_ISDIR(st.st_mode))
        return true;
    // A folder of our own (mode 0700, unpredictable name): no other user can see or plant a backup.
    std::string tmpl = (pathOf(temporaryFolder_) / "ledgora-backup-XXXXXX").native();
    // mkdtemp replaces the XXXXXX in tmpl in place, and that becomes the folder's path.
    if (!::mkdtemp(tmpl.data()))
        return false;
    backupFolder_ = tmpl;
    return true;
}

bool TSFolderRemoverCL::RemoveTree(const std::string& folder)
{
    // Records of an earlier call are dropped so a rollback here cannot touch them.
    backupList_.clear();
    folderTimes_.clear();
    const fs::path root = pathOfCodePage(folder);
    struct stat st
    {
    };
    // lstat means a link to a folder is refused rather than followed.
    if (!lstatOf(root, st) || !S_ISDIR(st.st_mode))
        return false; // missing, not a folder, or a link to one
    if (!ensureBackupFolder())
        return false;
    // The root is removed only after everything in it is gone; a failure anywhere falls to
    // rollBack.
    if (backupTree(root) && RemoveFolderEntry(root)) {
        discardBackups();
        backupList_.clear();
        folderTimes_.clear();
        return true;
    }
    // rollBack clears folderTimes_ itself; backupList_ is cleared here.
    rollBack();
    backupList_.clear();
    return false;
}

bool TSFolderRemoverCL::RemoveTreeW(const QString& folder)
{
    return RemoveTree(ToCodePage(folder));
}

bool TSFolderRemoverCL::BackupTree(const std::string& folder)
{
    // Deletes the folder's contents just as RemoveTree does and keeps the folder itself, but
    // clears no earlier records and never rolls back.
    if (!ensureBackupFolder())
        return false;
    return backupTree(pathOfCodePage(folder));
}

bool TSFolderRemoverCL::backupTree(const fs::path& folder)
{
    struct stat own
    {
    };
    if (!lstatOf(folder, own) || !S_ISDIR(own.st_mode))
        return false;
    // The folder's time is taken before anything inside it is deleted, which would change it.
    folderTimes_.emplace_back(folder, own.st_mtim);
    bool listed = false;
    const auto names = listFolder(folder, listed);
    if (!listed)
        return false;
    for (const auto& name : names) {
        const fs::path entry = folder / name;
        struct stat st
        {
        };
        if (!lstatOf(entry, st))
            return false;
        typBackupData b;
        // Each record keeps the entry's permission bits and modification time for rollBack.
        b.Size = st.st_size;
        b.Mode = st.st_mode & 07777;
        b.Time = st.st_mtim;
        b.EntryPath = entry;
        if (S_ISDIR(st.st_mode)) {
            if (!backupTree(entry))
                return false;
            b.Attributes = typBackupData::FolderAttribute;
            backupList_.push_back(b);
            // A folder that stays makes its parent's removal fail, which undoes everything.
            RemoveFolderEntry(entry);
        } else if (S_ISLNK(st.st_mode)) {
            std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
            const ssize_t n = ::readlink(entry.c_str(), target.data(), target.size());
            if (n < 0 || static_cast<size_t>(n) >= target.size())
                return false;
            target.resize(static_cast<size_t>(n));
            b.Attributes = typBackupData::LinkAttribute;
            b.LinkTarget = std::move(target);
            backupList_.push_back(b);
            if (!DeleteFileEntry(entry))
                return false;
        } else if (S_ISREG(st.st_mode)) {
            char name8[32];
            // The counter is never reset, so names stay unique in a reused backup folder: the
            // first file becomes "00000001".
            std::snprintf(name8, sizeof name8, "%08lu", ++backupCounter_);
            const fs::path backup = backupFolder_ / name8;
            // The file goes only once a copy of it has been read back equal to it.
            if (!CopyToBackup(entry, backup) || !sameBytes(entry, backup)) {
                ::unlink(backup.c_str());
                return false;
            }
            b.Attributes = typBackupData::ArchiveAttribute;
            b.BackupPath = backup;
            backupList_.push_back(b);
            if (!DeleteFileEntry(entry))
                return false;
        } else {
            return false; // a device, pipe or socket cannot be backed up
        }
    }
    return true;
}

void TSFolderRemoverCL::discardBackups()
{
    for (auto it = backupList_.rbegin(); it != backupList_.rend(); ++it)
        if (!it->BackupPath.empty())
            ::unlink(it->BackupPath.c_str());
    // rmdir succeeds only on an empty folder; clearing the path then makes the next
    // ensureBackupFolder create a new one.
    if (!backupFolder_.empty() && ::rmdir(backupFolder_.c_str()) == 0)
        backupFolder_.clear();
}

void TSFolderRemoverCL::rollBack()
{
    // Backwards: a folder's own entry follows everything inside it, so it is made again first.
    for (auto it = backupList_.rbegin(); it != backupList_.rend(); ++it) {
        // backupList_ is in post-order, so the reverse walk meets each folder before its contents.
        const typBackupData& b = *it;
        if (b.Attributes & typBackupData::FolderAttribute) {
            // If mkdir fails, the folder is still there, since its removal failed, and its mode is
            // left alone.
            if (::mkdir(b.EntryPath.c_str(), 0700) == 0)
                ::chmod(b.EntryPath.c_str(), b.Mode);
        } else if (b.Attributes & typBackupData::LinkAttribute) {
            if (::symlink(b.LinkTarget.c_str(), b.EntryPath.c_str()) == 0)
                setTimes(b.EntryPath, b.Time, true);
        } else if (!b.BackupPath.empty()) {
            // Moves the backup back without replacing; a file still in place makes the move fail.
            if (moveNoReplace(b.BackupPath, b.EntryPath)) {
                ::chmod(b.EntryPath.c_str(), b.Mode);
                setTimes(b.EntryPath, b.Time, false);
            } else if (sameBytes(b.EntryPath, b.BackupPath)) {
                ::unlink(b.BackupPath.c_str()); // the file was never deleted
            }
            // Otherwise the backup stays in the backup folder: nothing is thrown away.
        }
    }
    // Deleting and moving back changed the times of every folder entered; give them theirs now.
    for (const auto& [path, time] : folderTimes_)
        setTimes(path, time, false);
    folderTimes_.clear();
    // Leaves the backup folder when any backup could not be restored.
    if (!backupFolder_.empty() && ::rmdir(backupFolder_.c_str()) == 0)
        backupFolder_.clear();
}
