#include "NotRegularFile.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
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
    }
    return "?";
}

bool PlaceNotRegularFile(NotRegularKind kind, const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case NotRegularKind::Pipe:
        return ::mkfifo(native.constData(), 0644) == 0;
    case NotRegularKind::Folder:
        return QDir().mkdir(path);
    case NotRegularKind::NullDevice:
        return ::symlink("/dev/null", native.constData()) == 0;
    case NotRegularKind::ZeroDevice:
        return ::symlink("/dev/zero", native.constData()) == 0;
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
