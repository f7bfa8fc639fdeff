#pragma once
// A private temporary folder that stands as the program's folder (GetExeDir) while this object lives,
// for tests of code that builds its paths from the program's folder. When it goes, GetExeDir is the
// real folder again and AtomicFile's failure seams are switched off, whatever the test left set.

#include <QString>
#include <QTemporaryDir>

class TempExeDir
{
public:
    TempExeDir();
    ~TempExeDir();
    TempExeDir(const TempExeDir&) = delete;
    TempExeDir& operator=(const TempExeDir&) = delete;

    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& relative) const { return dir_.filePath(relative); }
    // Makes a folder inside (e.g. "PHOTO"); false when it cannot be made.
    bool MakeFolder(const QString& relative) const;

private:
    QTemporaryDir dir_;
};
