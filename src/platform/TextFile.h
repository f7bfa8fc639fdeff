#pragma once
// Text files with CR LF line ends (read with every CR LF turned into LF, written with every LF turned
// into CR LF), and the one way every replaced file is written: a temporary file in the same folder,
// flushed, synced and closed with every result checked, then renamed over the old file.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>

class QFile;

// Text-mode reading: every CR LF becomes LF; a lone CR stays.
std::string CrLfToLf(std::string_view bytes);

// Text-mode writing: every LF becomes CR LF (an LF already preceded by CR is written as CR CR LF,
// as the run time does).
std::string LfToCrLf(std::string_view text);

// Whether the last part of a path may be a symbolic link to the file.
enum class LinkFollowing { Follow, Refuse };

// Opens a file the program reads by name, refusing at once what is not a regular file: a folder with
// EISDIR, a named pipe, a device or a socket with kNotRegularFileError (platform/FileErrors.h). The
// open never waits (a pipe with no writer, a terminal) and touches no terminal as a controlling one;
// the opened file itself is looked at, so nothing put in the file's place after a check is read, and
// nothing endless (/dev/zero) is read either. With LinkFollowing::Refuse a link fails with ELOOP.
// Returns the descriptor (close-on-exec, reading as usual), or -1 with the errno value or
// kNotRegularFileError in *errnoValue when given.
int OpenRegularFileForReading(const char* nativePath, int* errnoValue = nullptr,
                              LinkFollowing links = LinkFollowing::Follow);
int OpenRegularFileForReading(const QString& path, int* errnoValue = nullptr);

// The same, for readers that take a device (pictures through QImageReader): file, which must not be
// open, is opened read-only on the descriptor and closes it. Returns false, with the reason
// (platform/FileErrors.h) in *error when given, when the file is refused or cannot be opened.
bool OpenRegularFile(QFile& file, const QString& path, QString* error = nullptr);

// Reads a whole file as bytes. Returns false, with the reason (platform/FileErrors.h) in *error when
// given, when the file does not exist or cannot be read, or is not a regular file
// (OpenRegularFileForReading).
// A file larger than a string can hold (in the 32-bit program, far less than a file can be) is
// refused with the reason that it is too large, before any of it is read.
bool ReadFileBytes(const QString& path, std::string& bytes, QString* error = nullptr);

// Whether a file of fileSize bytes (the 64-bit size the system reports) can be read whole into a string
// that holds at most limit bytes, without the size being cut to the width of size_t first.
bool FileFitsInString(long long fileSize, unsigned long long limit);

// Whether a replaced file reaches the disk before its rename is kept: Synced fsyncs the file before
// the rename and the folder after it. Unsynced leaves both to the system, for copies that can be made
// again, where a sync per file would cost seconds over hundreds of files; a crash may then leave an
// empty or old file under the name, but a failed write never leaves a half-written one.
enum class Durability { Synced, Unsynced };

// Writes a file whole or not at all. The bytes go to a private temporary file in the target's folder,
// which is flushed, fsynced (Durability::Synced) and closed, then renamed over the target; the folder
// is synced last (Durability::Synced). On any failure the target is left as it was, the temporary
// file is removed, and false is returned with the reason (platform/FileErrors.h) in *error when
// given; once a step failed, the later ones give the same reason.
class AtomicFile
{
public:
    explicit AtomicFile(QString path, Durability durability = Durability::Synced);
    ~AtomicFile(); // discards the temporary file unless Commit succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(QString* error = nullptr);
    bool Write(std::string_view bytes, QString* error = nullptr);
    bool Commit(QString* error = nullptr);
    void Discard();

#if LEDGORA_TEST_HOOKS
    // Test seam: every AtomicFile fails its writes once this many bytes have been written in this
    // process (negative switches it off). CI runs as root, so permissions cannot make writes fail.
    static void SetFailAfterBytesForTests(long long bytes);
    // Test seam: every AtomicFile whose target lies in this folder fails to open with errnoValue, as a
    // read-only or broken folder would (an empty folder switches it off).
    static void SetRefusingFolderForTests(const QString& folder, int errnoValue);
#endif

private:
    void fail(int err, QString* error);

    QString path_;
    Durability durability_;
    std::string tempPath_;
    int fd_ = -1;
    bool failed_ = false;
    int errno_ = 0;
};

// Whether fileName is a name AtomicFile gives the temporary file of a target named targetName: "."
// + targetName + "." + six letters or digits + ".tmp".
bool IsAtomicFileTemporaryName(const QString& fileName, const QString& targetName);

// Removes the temporary files AtomicFile left in folder for the targets named (file names in that
// folder) when a run was killed in the middle of a write: regular files of exactly that pattern, last
// changed at least minAgeSeconds ago, so that the write of a second running copy is never touched.
// Nothing else in the folder is looked at, not even a hidden file of the same shape for another name.
// Returns how many were removed.
int RemoveStaleTemporaryFiles(const QString& folder, const QStringList& targetNames, long long minAgeSeconds);

// The same for a folder whose targets follow a rule rather than a list: a temporary file is one for
// the target name that isTargetName accepts ("." + that name + "." + six letters or digits + ".tmp").
int RemoveStaleTemporaryFiles(const QString& folder, const std::function<bool(const QString&)>& isTargetName,
                              long long minAgeSeconds);

// Convenience: AtomicFile for a whole byte string.
bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error = nullptr);

// Replaces (or creates) target with a copy of the file open as sourceFd, read from where it stands to
// its end, through an AtomicFile with `durability`; the copy then takes the source's permission bits
// (a failure to set them is not a failed copy). Returns false, with the reason (platform/FileErrors.h)
// in *error when given, when reading or replacing fails; the target is then as it was. sourceFd stays
// open.
bool CopyFileAtomically(int sourceFd, const QString& target, Durability durability, QString* error = nullptr);
