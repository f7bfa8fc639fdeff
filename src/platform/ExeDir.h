#pragma once
// The program's own folder: every data, settings, help and photograph path is this folder followed by
// "/" and a name ("/DATA/customer.csv", "/ledgora.ini").

#include <QString>

// The folder of the running binary (/proc/self/exe), without a trailing separator. Reads nothing but
// that link, so it works before any QCoreApplication exists. Returns "." if the link cannot be read.
QString GetExeDir();

// Test seam: makes GetExeDir return this folder instead (an empty text switches it off again).
void SetExeDirForTests(const QString& dir);
