#pragma once
// The program's own folder: every data, settings, help and photograph path is this folder followed by
// "/" and a name ("/DATA/customer.csv", "/ledgora.ini").

#include <QString>

// The folder of the running binary (/proc/self/exe), without a trailing separator. Works before any
// QCoreApplication exists (the customer list reads the settings file during static initialisation).
// Returns "." if the link cannot be read.
QString GetExeDir();

// Test seam: makes GetExeDir return this folder instead (an empty text switches it off again).
void SetExeDirForTests(const QString& dir);
