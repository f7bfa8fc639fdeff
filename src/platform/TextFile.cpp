#include "platform/TextFile.h"

#include "platform/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A temporary file of AtomicFile is "." + the target's name + "." + six random letters or digits +
// ".tmp".
constexpr qsizetype kTemporaryRandom = 6;
constexpr char kTemporarySuffix[] = ".tmp";
constexpr qsizetype kTemporarySuffixLength = sizeof kTemporarySuffix - 1;

#if LEDGORA_TEST_HOOKS
std::atomic<long long> g_failAfter{-1};
std::atomic<long long> g_written{0};

QMutex g_refusingMutex;
QString g_refusingFolder; // absolute, cleaned
int g_refusingErrno = 0;

// The errno a folder made to refuse writes by the test seam gives, or 0.
int refusedIn(const QString& folder)
{
    QMutexLocker lock(&g_refusingMutex);
    if (g_refusingErrno == 0 || g_refusingFolder.isEmpty())
        return 0;
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) == g_refusingFolder ? g_refusingErrno : 0;
}
#endif

void setError(QString* error, int err)
{
    if (error)
        *error = FileErrorReason(err);
}

} // namespace

std::string CrLfToLf(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        out.push_back(bytes[i]);
    }
    return out;
}

std::string LfToCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

bool FileFitsInString(long long fileSize, unsigned long long limit)
{
    return fileSize >= 0 && static_cast<unsigned long long>(fileSize) <= limit;
}

int OpenRegularFileForReading(const char* nativePath, int* errnoValue, LinkFollowing links)
{
    const auto refuse = [errnoValue](int err) {
        if (errnoValue)
            *errnoValue = err;
        return -1;
    };
    // O_NONBLOCK: opening a named pipe that no program writes to, or a device that waits for a line,
    // would otherwise wait for ever. A regular file ignores it; it is cleared below all the same.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == LinkFollowing::Refuse)
        flags |= O_NOFOLLOW;
    int fd = -1;
    do
        fd = ::open(nativePath, flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        // A socket cannot be opened at all (ENXIO), so the opened file cannot be looked at: the name is.
        struct stat named {};
        if (err == ENXIO &&
            (links == LinkFollowing::Refuse ? ::lstat(nativePath, &named) : ::stat(nativePath, &named)) == 0 &&
            !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode))
            return refuse(kNotRegularFileError);
        return refuse(err);
    }
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = kNotRegularFileError;
    else if (const int status = ::fcntl(fd, F_GETFL); status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        return refuse(err);
    }
    return fd;
}

int OpenRegularFileForReading(const QString& path, int* errnoValue)
{
    return OpenRegularFileForReading(QFile::encodeName(path).constData(), errnoValue);
}

bool OpenRegularFile(QFile& file, const QString& path, QString* error)
{
    int err = 0;
    const int fd = OpenRegularFileForReading(path, &err);
    if (fd < 0) {
        setError(error, err);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, EBADF);
        return false;
    }
    return true;
}

bool ReadFileBytes(const QString& path, std::string& bytes, QString* error)
{
    bytes.clear();
    int openErr = 0;
    const int fd = OpenRegularFileForReading(path, &openErr);
    if (fd < 0) {
        setError(error, openErr);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        setError(error, err);
        return false;
    }
    // st_size is 64 bits wide in every build; size_t is 32 in the 32-bit program, where a cast would
    // make a 4 GiB file look empty and a 2 GiB one overflow the string.
    if (!FileFitsInString(st.st_size, bytes.max_size())) {
        ::close(fd);
        setError(error, EOVERFLOW);
        return false;
    }
    int err = 0;
    try {
        if (st.st_size > 0)
            bytes.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                err = errno;
                break;
            }
            if (n == 0)
                break;
            // A file that grows while it is read can still outgrow the string.
            if (static_cast<size_t>(n) > bytes.max_size() - bytes.size()) {
                err = EOVERFLOW;
                break;
            }
            bytes.append(buf, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        // The address space has no room for the file although a string could hold it.
        err = ENOMEM;
    }
    ::close(fd);
    if (err != 0) {
        bytes.clear();
        bytes.shrink_to_fit();
        setError(error, err);
        return false;
    }
    return true;
}

AtomicFile::AtomicFile(QString path, Durability durability) : path_(std::move(path)), durability_(durability) {}

AtomicFile::~AtomicFile()
{
    Discard();
}

#if LEDGORA_TEST_HOOKS
void AtomicFile::SetFailAfterBytesForTests(long long bytes)
{
    g_failAfter = bytes;
    g_written = 0;
}

void AtomicFile::SetRefusingFolderForTests(const QString& folder, int errnoValue)
{
    QMutexLocker lock(&g_refusingMutex);
    g_refusingFolder = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    g_refusingErrno = folder.isEmpty() ? 0 : errnoValue;
}
#endif

bool AtomicFile::Open(QString* error)
{
    Discard();
    const QByteArray target = QFile::encodeName(path_);
    std::string dir = ".";
    if (const auto slash = std::string_view(target.constData(), static_cast<size_t>(target.size())).rfind('/');
        slash != std::string_view::npos)
        dir.assign(target.constData(), slash == 0 ? 1 : slash);
    const std::string base = QFile::encodeName(QFileInfo(path_).fileName()).toStdString();
#if LEDGORA_TEST_HOOKS
    if (const int refused = refusedIn(QFile::decodeName(QByteArray::fromStdString(dir)))) {
        fail(refused, error);
        return false;
    }
#endif
    // The ".tmp" after the six random characters keeps the name apart from any hidden file a user
    // keeps beside the target (".customer.dat.backup"), so that the start-up sweep can tell them apart.
    tempPath_ = dir + "/." + base + ".XXXXXX" + kTemporarySuffix;
    fd_ = ::mkstemps(tempPath_.data(), static_cast<int>(kTemporarySuffixLength));
    if (fd_ < 0) {
        tempPath_.clear();
        fail(errno, error);
        return false;
    }
    // Keep the permissions of the file being replaced, else the usual ones of a new file.
    struct stat st {};
    if (::stat(target.constData(), &st) == 0)
        ::fchmod(fd_, st.st_mode & 07777);
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    failed_ = false;
    errno_ = 0;
    return true;
}

void AtomicFile::fail(int err, QString* error)
{
    failed_ = true;
    errno_ = err;
    setError(error, err);
}

bool AtomicFile::Write(std::string_view bytes, QString* error)
{
    if (fd_ < 0 || failed_) {
        // The reason of the failure that ended the writing (an Open that failed included).
        setError(error, errno_ != 0 ? errno_ : EBADF);
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        size_t chunk = left;
#if LEDGORA_TEST_HOOKS
        const long long limit = g_failAfter.load();
        if (limit >= 0) {
            const long long room = limit - g_written.load();
            if (room <= 0) {
                fail(ENOSPC, error);
                return false;
            }
            if (static_cast<long long>(chunk) > room)
                chunk = static_cast<size_t>(room);
        }
#endif
        const ssize_t n = ::write(fd_, p, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, error);
            return false;
        }
#if LEDGORA_TEST_HOOKS
        g_written += n;
#endif
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFile::Commit(QString* error)
{
    if (fd_ < 0 || failed_) {
        setError(error, errno_ != 0 ? errno_ : EBADF);
        Discard();
        return false;
    }
    if (durability_ == Durability::Synced && ::fsync(fd_) != 0) {
        fail(errno, error);
        Discard();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail(errno, error);
        Discard();
        return false;
    }
    const QByteArray target = QFile::encodeName(path_);
    if (::rename(tempPath_.c_str(), target.constData()) != 0) {
        fail(errno, error);
        Discard();
        return false;
    }
    tempPath_.clear();
    if (durability_ == Durability::Unsynced)
        return true;
    // Make the rename itself durable.
    const QByteArray dir = QFile::encodeName(QFileInfo(path_).absolutePath());
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void AtomicFile::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error)
{
    AtomicFile f(path);
    return f.Open(error) && f.Write(bytes, error) && f.Commit(error);
}

bool CopyFileAtomically(int sourceFd, const QString& target, Durability durability, QString* error)
{
    struct stat st {};
    if (::fstat(sourceFd, &st) != 0) {
        setError(error, errno);
        return false;
    }
    AtomicFile out(target, durability);
    if (!out.Open(error))
        return false;
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t n = ::read(sourceFd, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            setError(error, errno);
            return false;
        }
        if (n == 0)
            break;
        if (!out.Write(std::string_view(buf.data(), static_cast<size_t>(n)), error))
            return false;
    }
    if (!out.Commit(error))
        return false;
    ::chmod(QFile::encodeName(target).constData(), st.st_mode & 07777);
    return true;
}

bool IsAtomicFileTemporaryName(const QString& fileName, const QString& targetName)
{
    if (targetName.isEmpty() ||
        fileName.size() != 1 + targetName.size() + 1 + kTemporaryRandom + kTemporarySuffixLength ||
        !fileName.startsWith(u'.') || QStringView(fileName).mid(1, targetName.size()) != targetName ||
        fileName[1 + targetName.size()] != u'.' || !fileName.endsWith(QLatin1String(kTemporarySuffix)))
        return false;
    const qsizetype random = 1 + targetName.size() + 1;
    for (qsizetype i = random; i < random + kTemporaryRandom; ++i) {
        const char16_t c = fileName[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

int RemoveStaleTemporaryFiles(const QString& folder, const QStringList& targetNames, long long minAgeSeconds)
{
    return RemoveStaleTemporaryFiles(
        folder, [&](const QString& target) { return targetNames.contains(target); }, minAgeSeconds);
}

int RemoveStaleTemporaryFiles(const QString& folder, const std::function<bool(const QString&)>& isTargetName,
                              long long minAgeSeconds)
{
    // Only hidden names can be temporaries: a folder of a hundred thousand photographs is read by name
    // alone, unsorted, and nothing but a hidden file is looked at further.
    const QDir dir(folder, QStringLiteral(".*"), QDir::Unsorted,
                   QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    const QStringList names = dir.entryList();
    const time_t now = ::time(nullptr);
    int removed = 0;
    for (const QString& name : names) {
        // The target a temporary name stands for lies between the leading "." and the "." before the
        // six characters mkstemps filled in.
        constexpr qsizetype around = 1 + 1 + kTemporaryRandom + kTemporarySuffixLength;
        if (name.size() <= around)
            continue;
        const QString target = name.mid(1, name.size() - around);
        if (!IsAtomicFileTemporaryName(name, target) || !isTargetName(target))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (static_cast<long long>(now - st.st_mtime) < minAgeSeconds)
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}
