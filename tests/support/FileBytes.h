#pragma once
// Reading and writing whole files in tests, for comparing a file's bytes with the bytes expected.

#include <QString>
#include <string>

// What FileBytes gives for a file that does not exist or cannot be read.
inline const std::string MissingFile = "<missing>";

// The file's bytes, or MissingFile.
std::string FileBytes(const QString& path);

// Writes the bytes as the whole file; a failure fails the running test.
void PutFileBytes(const QString& path, const std::string& bytes);
