#pragma once
// A folder remover whose primitive steps fail on command, for tests of the rollback: the tests run as
// root, so permissions cannot make a deletion fail.

#include "data/Tsfolderremovercl.h"

#include <string>

class FailingFolderRemover : public TSFolderRemoverCL
{
public:
    std::string failDeleteOf;  // file name whose deletion fails
    std::string failRemoveOf;  // folder name whose removal fails
    std::string corruptCopyOf; // file name whose backup copy comes out with one byte changed
    std::string failCopyOf;    // file name whose backup copy fails outright

protected:
    bool DeleteFileEntry(const std::filesystem::path& path) override;
    bool RemoveFolderEntry(const std::filesystem::path& path) override;
    bool CopyToBackup(const std::filesystem::path& source, const std::filesystem::path& backup) override;
};
