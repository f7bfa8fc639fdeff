#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<long long> g_failAfter{-1};
std::atomic<long long> g_written{0};

QString errnoText(const char* what, const std::string& path, int err)
{
    return QString::fromUtf8(what) + QStringLiteral(" [") + QString::fromUtf8(path.c_str()) +
           QStringLiteral("]: ") + QString::fromLocal8Bit(std::strerror(err));
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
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

bool ReadFileBytes(const QString& path, std::string& bytes, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, f.errorString() + QStringLiteral(" [") + path + QStringLiteral("]"));
        return false;
    }
    const qint64 size = f.size();
    bytes.clear();
    if (size > 0)
        bytes.reserve(static_cast<size_t>(size));
    char buf[65536];
    for (;;) {
        const qint64 n = f.read(buf, sizeof buf);
        if (n < 0) {
            setError(error, f.errorString() + QStringLiteral(" [") + path + QStringLiteral("]"));
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    return true;
}

AtomicFile::AtomicFile(QString path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile()
{
    Discard();
}

void AtomicFile::SetFailAfterBytesForTests(long long bytes)
{
    g_failAfter = bytes;
    g_written = 0;
}

bool AtomicFile::Open(QString* error)
{
    Discard();
    const QByteArray target = QFile::encodeName(path_);
    std::string dir = ".";
    if (const auto slash = std::string_view(target.constData(), static_cast<size_t>(target.size())).rfind('/');
        slash != std::string_view::npos)
        dir.assign(target.constData(), slash == 0 ? 1 : slash);
    const std::string base = QFile::encodeName(QFileInfo(path_).fileName()).toStdString();
    tempPath_ = dir + "/." + base + ".XXXXXX";
    fd_ = ::mkstemp(tempPath_.data());
    if (fd_ < 0) {
        const int err = errno;
        setError(error, errnoText("cannot create a temporary file", tempPath_, err));
        tempPath_.clear();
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
    return true;
}

bool AtomicFile::Write(std::string_view bytes, QString* error)
{
    if (fd_ < 0 || failed_) {
        setError(error, QStringLiteral("the file is not open for writing [") + path_ + QStringLiteral("]"));
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        size_t chunk = left;
        const long long limit = g_failAfter.load();
        if (limit >= 0) {
            const long long room = limit - g_written.load();
            if (room <= 0) {
                failed_ = true;
                setError(error, errnoText("cannot write", tempPath_, ENOSPC));
                return false;
            }
            if (static_cast<long long>(chunk) > room)
                chunk = static_cast<size_t>(room);
        }
        const ssize_t n = ::write(fd_, p, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            failed_ = true;
            setError(error, errnoText("cannot write", tempPath_, err));
            return false;
        }
        g_written += n;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFile::Commit(QString* error)
{
    if (fd_ < 0 || failed_) {
        setError(error, QStringLiteral("the file was not written [") + path_ + QStringLiteral("]"));
        Discard();
        return false;
    }
    if (::fsync(fd_) != 0) {
        const int err = errno;
        setError(error, errnoText("cannot flush", tempPath_, err));
        Discard();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        setError(error, errnoText("cannot close", tempPath_, err));
        Discard();
        return false;
    }
    const QByteArray target = QFile::encodeName(path_);
    if (::rename(tempPath_.c_str(), target.constData()) != 0) {
        const int err = errno;
        setError(error, errnoText("cannot replace", target.toStdString(), err));
        Discard();
        return false;
    }
    tempPath_.clear();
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
