/*
 * Each override compares the entry's file name with the name its test set and fails on a match,
 * else passes the step on to the base class.
 */
#include "support/FailingFolderRemover.h"

#include <fstream>

bool FailingFolderRemover::DeleteFileEntry(const std::filesystem::path& path)
{
    if (path.filename() == failDeleteOf)
        return false;
    return TSFolderRemoverCL::DeleteFileEntry(path);
}

bool FailingFolderRemover::RemoveFolderEntry(const std::filesystem::path& path)
{
    if (path.filename() == failRemoveOf)
        return false;
    return TSFolderRemoverCL::RemoveFolderEntry(path);
}

bool FailingFolderRemover::CopyToBackup(const std::filesystem::path& source, const std::filesystem::path& backup)
{
    if (source.filename() == failCopyOf)
        return false;
    if (!TSFolderRemoverCL::CopyToBackup(source, backup))
        return false;
    // The backup is made first, then its first byte has its lowest bit flipped, so the copy keeps
    // its length but differs; 0x41 becomes 0x40.
    if (source.filename() == corruptCopyOf) {
        std::fstream f(backup, std::ios::in | std::ios::out | std::ios::binary);
        char c = 0;
        f.get(c);
        f.seekp(0);
        f.put(static_cast<char>(c ^ 0x01));
    }
    return true;
}
