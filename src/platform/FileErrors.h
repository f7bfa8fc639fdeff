#pragma once
// Why a file could not be read or written, in words the user understands. Every file operation that
// fails (AtomicFile, ReadFileBytes, IniFile and the files built on them) reports one of these texts
// as its error, never a developer's message or the path of a temporary file: the caller knows which
// file the user meant and names it beside the reason (data/FileErrorBox.h shows the box).

#include <QString>

// The code of a file that is not a regular file: a named pipe, a device or a socket found where the
// program reads a file. No errno value says this, so it has one of its own, below every errno value.
// A folder in a file's place keeps EISDIR and its own reason.
constexpr int kNotRegularFileError = -1000;

// The reason for an errno value, in Japanese: no space left, no permission, read-only, I/O error,
// missing file or folder, a folder of the same name, a file too large to read, not a regular file
// (kNotRegularFileError), or, for any other value, a general text that carries the number.
QString FileErrorReason(int errnoValue);

// Whether a file was to be read or written.
enum class FileAccess { Read, Write };

// The text of the file-error box: what could not be done, the full path of the file the user knows,
// and the reason (left out when empty).
QString FileErrorText(FileAccess access, const QString& path, const QString& reason);
