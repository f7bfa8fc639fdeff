/*
 * Builds the error text for a file read or write failure and shows it in the shared error box.
 */
#include "data/FileErrorBox.h"

#include "data/MessageBoxes.h"

int ShowFileError(QObject* owner, FileAccess access, const QString& path, const QString& reason)
{
    return ShowErrorW(owner, u"%s", FileErrorText(access, path, reason));
}
