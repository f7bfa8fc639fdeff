#pragma once
// Things that stand where the program reads a file but are not regular files, for the tests of every
// reader that must refuse them at once: a named pipe that no program writes to (whose plain open
// waits for ever), a folder, the devices /dev/null and /dev/zero (endless), and a UNIX socket (whose
// open fails with ENXIO before the opened file could be looked at).

#include <QString>

enum class NotRegularKind { Pipe, Folder, NullDevice, ZeroDevice, Socket };

inline constexpr NotRegularKind kNotRegularKinds[] = {NotRegularKind::Pipe, NotRegularKind::Folder,
                                                      NotRegularKind::NullDevice, NotRegularKind::ZeroDevice,
                                                      NotRegularKind::Socket};

// "pipe", "folder", "/dev/null", "/dev/zero", "socket": for SCOPED_TRACE.
const char* NotRegularKindName(NotRegularKind kind);

// Puts the thing at path, which must not exist: a named pipe, a folder, a symbolic link to the
// device, or a bound (not listening) UNIX socket. False when it cannot be made.
bool PlaceNotRegularFile(NotRegularKind kind, const QString& path);

// The reason a reader gives for it: a folder's own, and for the others that it is not a regular file.
QString NotRegularReason(NotRegularKind kind);

// Ends the test program (SIGALRM) when it is still alive after the given seconds, so that a reader
// that waits on a pipe fails the run at once instead of hanging it; switched off again when it goes.
class HangGuard
{
public:
    explicit HangGuard(unsigned seconds = 30);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};
