#pragma once
// The one box for every file that cannot be read or written: it names the full path of the file the
// user knows (customer.dat, ledgora.ini, zip.csv, an export or PDF file, the mail template), never a
// temporary file, and gives the reason in Japanese (platform/FileErrors.h).

#include "platform/FileErrors.h" // FileAccess

#include <QString>

class QObject;

// Shows the error box (error icon, OK) through the installed message presenter, modal to owner, and
// returns its result (IdOk). An empty reason shows the file alone.
int ShowFileError(QObject* owner, FileAccess access, const QString& path, const QString& reason);
