/*
 * Points TMPDIR at a fresh temporary folder while the object lives, and on destruction restores
 * the old value or unsets it; Left lists what remains in the folder.
 */
#include "PrivateTempDir.h"

#include <QDir>

PrivateTempDir::PrivateTempDir() : old_(qgetenv("TMPDIR")), hadOld_(qEnvironmentVariableIsSet("TMPDIR"))
{
    // An invalid folder leaves TMPDIR as it was.
    if (dir_.isValid())
        qputenv("TMPDIR", QFile::encodeName(dir_.path()));
}

PrivateTempDir::~PrivateTempDir()
{
    if (hadOld_)
        qputenv("TMPDIR", old_);
    else
        qunsetenv("TMPDIR");
}

QStringList PrivateTempDir::Left() const
{
    QStringList names = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.removeIf([](const QString& n) { return n.startsWith(QStringLiteral("runtime-")); });
    return names;
}
