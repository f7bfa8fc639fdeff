/*
 * Finds the running binary's folder by reading /proc/self/exe once and caching it for the process,
 * while letting tests put a folder of their own in its place; the override is checked under a
 * mutex first and wins while it is non-empty.
 */
#include "platform/ExeDir.h"

#include <QFile>

#include <mutex>
#include <string>
#include <unistd.h>

namespace {

std::mutex g_overrideMutex;
QString& overrideDir()
{
    static QString dir;
    return dir;
}

QString readExeDir()
{
    // The link target may be long; grow until it fits.
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return QStringLiteral(".");
        // readlink adds no terminator and cuts a long target short, so only a result shorter than
        // the buffer is known to be complete.
        if (static_cast<size_t>(n) < buf.size()) {
            buf.resize(static_cast<size_t>(n));
            break;
        }
        buf.resize(buf.size() * 2);
    }
    const auto slash = buf.rfind('/');
    if (slash == std::string::npos)
        return QStringLiteral(".");
    // "/usr/bin/app" gives "/usr/bin"; a binary in the root keeps "/" rather than an empty text.
    buf.resize(slash == 0 ? 1 : slash);
    return QFile::decodeName(QByteArray(buf.data(), static_cast<qsizetype>(buf.size())));
}

} // namespace

QString GetExeDir()
{
    {
        std::lock_guard lock(g_overrideMutex);
        if (!overrideDir().isEmpty())
            return overrideDir();
    }
    static const QString dir = readExeDir();
    return dir;
}

void SetExeDirForTests(const QString& dir)
{
    std::lock_guard lock(g_overrideMutex);
    QString d = dir;
    while (d.size() > 1 && d.endsWith(u'/'))
        d.chop(1);
    overrideDir() = d;
}
