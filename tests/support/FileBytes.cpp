/*
 * Turns a failed whole-file read into the MissingFile marker and a failed write into a test
 * failure with path and error.
 */
#include "FileBytes.h"

#include "platform/TextFile.h"

#include <gtest/gtest.h>

std::string FileBytes(const QString& path)
{
    std::string bytes;
    return ReadFileBytes(path, bytes) ? bytes : MissingFile;
}

void PutFileBytes(const QString& path, const std::string& bytes)
{
    QString error;
    EXPECT_TRUE(WriteFileAtomically(path, bytes, &error)) << path.toStdString() << ": " << error.toStdString();
}
