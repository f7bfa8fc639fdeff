#pragma once
// TSFileStreamCL: a text file as the C run time's text mode sees it, read whole and handed out line by
// line, or written line by line. Reading turns every CR LF into LF (a lone CR stays); writing turns
// every LF into CR LF. A written file replaces the old one only when Close succeeds: the lines go to a
// temporary file in the same folder, which Close flushes, syncs and renames over the target.

#include "platform/TextFile.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

class TSFileStreamCL
{
public:
    enum Mode { None = 0, ReadMode = 1, WriteMode = 2 };

    TSFileStreamCL() = default;
    // A file opened for writing and not closed is discarded: the target stays as it was.
    ~TSFileStreamCL();
    TSFileStreamCL(const TSFileStreamCL&) = delete;
    TSFileStreamCL& operator=(const TSFileStreamCL&) = delete;

    // Mode 1 reads the whole file into memory; any other mode opens it for writing. False, with the
    // reason in *error when given, when something is already open or the file cannot be read or
    // created. `path` is the file-system path; the code-page form takes a CP932 path.
    bool Open(const QString& path, int mode, QString* error = nullptr);
    bool Open(std::string_view codePagePath, int mode);
    // Read mode over bytes already in memory (a file read whole by the caller), as if they were the
    // file's bytes. False when something is already open.
    bool OpenBytes(std::string bytes);

    // The next line without its LF; a last line without LF is handed out whole, and a file that ends
    // in LF gives no empty line after it. False when not reading or every byte has been handed out.
    bool ReadLine(std::string& line);
    // Writes the text (its LFs as CR LF). False when the stream was not opened in mode 2 (another
    // writing mode opens the file but takes no lines) or the write failed.
    bool WriteLine(std::string_view text, QString* error = nullptr);
    // Mode 1 drops the data; mode 2 writes what is pending and replaces the target, true only when all
    // of that succeeded. False when nothing is open.
    bool Close(QString* error = nullptr);

    static const char* GetClassName() { return "TSFileStreamCL"; }

private:
    bool Flush(QString* error);

    int mode_ = None;
    std::string data_; // read mode: the file's bytes after the text-mode conversion
    size_t position_ = 0;
    std::unique_ptr<AtomicFile> out_;
    std::string pending_; // write mode: converted bytes not yet handed to the file
};
