/*
 * Makes the non-regular things the reader tests use, and names them. PlaceNotRegularFile creates
 * one at a path, NotRegularKindName labels it for a trace, and NotRegularReason gives the message
 * a reader is expected to show for it. HangGuard arms the process's alarm for the life of a scope.
 */
#include "NotRegularFile.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

const char* NotRegularKindName(NotRegularKind kind)
{
    switch (kind) {
    case NotRegularKind::Pipe:
        return "pipe";
    case NotRegularKind::Folder:
        return "folder";
    case NotRegularKind::NullDevice:
        return "/dev/null";
    case NotRegularKind::ZeroDevice:
        return "/dev/zero";
    case NotRegularKind::Socket:
        return "socket";
    }
    // Reached only for a value outside the enum's named ones.
    return "?";
}

namespace {

// The socket file stays in the folder after its descriptor is closed.
bool PlaceSocket(const QByteArray& native)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the path and an ending zero byte, which the zeroed address supplies;
    // a longer path is refused.
    if (static_cast<size_t>(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Binding creates the socket file; closing the descriptor right after leaves the file with
    // nothing listening on it.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

bool PlaceNotRegularFile(NotRegularKind kind, const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case NotRegularKind::Pipe:
        return ::mkfifo(native.constData(), 0644) == 0;
    case NotRegularKind::Folder:
        return QDir().mkdir(path);
    case NotRegularKind::NullDevice:
        // A symbolic link at the path leads to the device, so a reader that follows it reaches the
        // device.
        return ::symlink("/dev/null", native.constData()) == 0;
    case NotRegularKind::ZeroDevice:
        return ::symlink("/dev/zero", native.constData()) == 0;
    case NotRegularKind::Socket:
        return PlaceSocket(native);
    }
    return false;
}

QString NotRegularReason(NotRegularKind kind)
{
    return kind == NotRegularKind::Folder ? QStringLiteral("同じ名前のフォルダーがあります。")
                                          : QStringLiteral("通常のファイルではありません。");
}

HangGuard::HangGuard(unsigned seconds)
{
    ::alarm(seconds);
}

HangGuard::~HangGuard()
{
    ::alarm(0);
}
