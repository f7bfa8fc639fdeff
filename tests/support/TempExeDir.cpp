/*
 * Points the program-folder lookup at a temporary folder while alive, and on destruction clears
 * that override and both AtomicFile failure seams.
 */
#include "TempExeDir.h"

#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include <QDir>

TempExeDir::TempExeDir()
{
    if (dir_.isValid())
        SetExeDirForTests(dir_.path());
}

TempExeDir::~TempExeDir()
{
    SetExeDirForTests(QString());
    AtomicFile::SetFailAfterBytesForTests(-1);
    AtomicFile::SetRefusingFolderForTests(QString(), 0);
}

bool TempExeDir::MakeFolder(const QString& relative) const
{
    return QDir(dir_.path()).mkpath(relative);
}
