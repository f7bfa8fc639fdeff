#pragma once
// A private temporary folder for the code under test: TMPDIR points at it for the life of the object
// (QDir::tempPath follows it), and the old value comes back afterwards. Tests that must leave no
// temporary file behind check Left() at their end. Folders of the test itself are made before it (a
// fixture declares them first), or they would be found in it.

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

class PrivateTempDir
{
public:
    PrivateTempDir();
    ~PrivateTempDir();
    PrivateTempDir(const PrivateTempDir&) = delete;
    PrivateTempDir& operator=(const PrivateTempDir&) = delete;

    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return dir_.path(); }
    // Every name in the folder, hidden ones included, except Qt's own runtime folder (which Qt makes
    // there when XDG_RUNTIME_DIR is unset; it is not the program's).
    QStringList Left() const;

private:
    QTemporaryDir dir_;
    QByteArray old_;
    bool hadOld_ = false;
};
