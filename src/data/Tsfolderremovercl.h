#pragma once
// File and folder operations on code-page (CP932) paths, each with a UTF-16 twin ending in W: copying,
// deleting, creating a folder, moving, and removing a whole folder tree in a way that can be rolled
// back. Errors are reported as false; nothing is shown to the user.
//
// Symbolic links are never followed into: a link is copied, backed up and deleted as a link.

#include <QString>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// One step of a folder-tree removal, recorded so that it can be undone.
struct typBackupData
{
    static constexpr uint32_t FolderAttribute = 0x10;
    static constexpr uint32_t ArchiveAttribute = 0x20;
    static constexpr uint32_t LinkAttribute = 0x400;

    int64_t Size = 0;
    uint32_t Attributes = 0; // FolderAttribute for a folder, LinkAttribute for a symbolic link
    uint32_t Mode = 0;       // permission bits, given back on rollback
    struct timespec Time
    {
    };                                // last change, given back on rollback
    std::filesystem::path EntryPath;  // the folder or file that was removed
    std::filesystem::path BackupPath; // a file's verified copy; empty for a folder or a link
    std::string LinkTarget;           // a symbolic link's target
};

class TSFolderRemoverCL
{
public:
    TSFolderRemoverCL();
    virtual ~TSFolderRemoverCL();
    TSFolderRemoverCL(const TSFolderRemoverCL&) = delete;
    TSFolderRemoverCL& operator=(const TSFolderRemoverCL&) = delete;

    // Copies a file or a whole folder. When the destination is an existing folder the source goes into
    // it under its own name, else the destination is the new name. Never overwrites: false, with
    // nothing copied, when anything of that name is already there. A file is never copied onto itself
    // and a folder never into itself.
    bool CopyFiles(const std::string& source, const std::string& destination);
    bool CopyFilesW(const QString& source, const QString& destination);
    // As CopyFiles, but existing files are replaced (each one whole, through a temporary file) and
    // missing folders on the way to the destination are created.
    bool CopyFilesQuiet(const std::string& source, const std::string& destination);
    bool CopyFilesQuietW(const QString& source, const QString& destination);
    // Deletes a file, a link or a whole folder tree for good. False when the path does not exist or
    // something could not be deleted.
    bool DeleteFiles(const std::string& path);
    bool DeleteFilesW(const QString& path);
    // Creates one folder; false when it exists or its parent does not.
    bool CreateDir(const std::string& path);
    bool CreateDirW(const QString& path);

    // Removes a folder and everything in it. Every file is first copied to a private backup folder and
    // the copy compared with it; only then is the file deleted. When anything fails, everything done so
    // far is undone (folders made again, files moved back with their permissions and times) and false
    // is returned. False for a path that is not a real folder (a symbolic link to one is refused).
    bool RemoveTree(const std::string& folder);
    bool RemoveTreeW(const QString& folder);
    // The recursive step of RemoveTree: backs up and deletes the contents of one folder, appending to
    // the backup list. False at the first failure (nothing is undone here).
    bool BackupTree(const std::string& folder);

    // True when a file, folder or link of that path exists (a link is not followed).
    bool PathExists(const std::string& path);
    bool PathExistsW(const QString& path);
    bool ChangeDir(const std::string& path);
    bool ChangeDirW(const QString& path);
    // Renames a file or folder; a file is copied across file systems. Never replaces an existing path.
    bool MovePath(const std::string& existing, const std::string& newPath);
    bool MovePathW(const QString& existing, const QString& newPath);

    // The system temporary folder read at construction, and the steps of the removal under way.
    const QString& TemporaryFolder() const { return temporaryFolder_; }
    const std::vector<typBackupData>& BackupList() const { return backupList_; }

protected:
    // Seams for tests: the primitive steps of a removal. Each returns false on failure.
    virtual bool DeleteFileEntry(const std::filesystem::path& path);
    virtual bool RemoveFolderEntry(const std::filesystem::path& path);
    virtual bool CopyToBackup(const std::filesystem::path& source, const std::filesystem::path& backup);

private:
    bool backupTree(const std::filesystem::path& folder);
    bool ensureBackupFolder();
    void rollBack();
    void discardBackups();
    bool copy(const std::filesystem::path& source, const std::filesystem::path& destination, bool replace);

    QString temporaryFolder_;
    std::filesystem::path backupFolder_; // private folder (mode 0700) made for one removal
    unsigned long backupCounter_ = 0;
    std::vector<typBackupData> backupList_;
    std::vector<std::pair<std::filesystem::path, struct timespec>> folderTimes_; // every folder entered
};
