/*
 * Turns an errno value into a Japanese reason for the user and builds the text of the file-error
 * box from the kind of access, the path and that reason. Related values share one reason: a full
 * disk, an exceeded quota and a file too large to grow all read as no free space.
 */
#include "platform/FileErrors.h"

#include <cerrno>

QString FileErrorReason(int errnoValue)
{
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスする権限がありません。");
    case EROFS:
        return QStringLiteral("読み取り専用のため書き込めません。");
    case EIO:
        return QStringLiteral("ディスクの読み書き中にエラーが発生しました。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("ファイルまたはフォルダーが見つかりません。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります。");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("システムの資源が不足しています。");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("ファイルが他のプログラムで使用中です。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case EOVERFLOW:
        return QStringLiteral("ファイルが大きすぎます。");
    case kNotRegularFileError:
        return QStringLiteral("通常のファイルではありません。");
    default:
        // A value with no case of its own shows its number, so 22 reads "（エラー番号 22）".
        return QStringLiteral("ファイルの操作に失敗しました（エラー番号 %1）。").arg(errnoValue);
    }
}

QString FileErrorText(FileAccess access, const QString& path, const QString& reason)
{
    QString text = access == FileAccess::Read ? QStringLiteral("次のファイルを読み込めませんでした。\n")
                                              : QStringLiteral("次のファイルに書き込めませんでした。\n");
    text += path;
    // With an empty reason the text ends at the path, with no blank line after it.
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    return text;
}
