#pragma once
// Files as the program's C run time saw them in text mode, and the one way every replaced file is
// written: a temporary file in the same folder, flushed, synced and closed with every result checked,
// then renamed over the old file.

#include <QString>
#include <string>
#include <string_view>

// Text-mode reading: every CR LF becomes LF; a lone CR stays.
std::string CrLfToLf(std::string_view bytes);

// Text-mode writing: every LF becomes CR LF (an LF already preceded by CR is written as CR CR LF,
// as the run time does).
std::string LfToCrLf(std::string_view text);

// Reads a whole file as bytes. Returns false, with a reason in *error when given, when the file does
// not exist or cannot be read.
bool ReadFileBytes(const QString& path, std::string& bytes, QString* error = nullptr);

// Writes a file whole or not at all. The bytes go to a private temporary file in the target's folder,
// which is flushed, fsynced and closed, then renamed over the target; the folder is synced last. On
// any failure the target is left as it was, the temporary file is removed, and false is returned with
// a reason in *error when given.
class AtomicFile
{
public:
    explicit AtomicFile(QString path);
    ~AtomicFile(); // discards the temporary file unless Commit succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(QString* error = nullptr);
    bool Write(std::string_view bytes, QString* error = nullptr);
    bool Commit(QString* error = nullptr);
    void Discard();

    // Test seam: every AtomicFile fails its writes once this many bytes have been written in this
    // process (negative switches it off). CI runs as root, so permissions cannot make writes fail.
    static void SetFailAfterBytesForTests(long long bytes);

private:
    QString path_;
    std::string tempPath_;
    int fd_ = -1;
    bool failed_ = false;
};

// Convenience: AtomicFile for a whole byte string.
bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error = nullptr);
