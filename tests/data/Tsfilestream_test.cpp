/*
 * Tests that TSFileStreamCL reads a file line by line and writes one that replaces the target only
 * on Close. Line ends are CR LF or LF, and a lone CR stays in the line. The stream refuses a
 * second Open, reading in write mode, writing in read mode and a Close with nothing open. Each
 * case's file is prepared with WriteFileAtomically and checked afterwards with ReadFileBytes.
 */
#include "data/Tsfilestream.h"

#include "platform/TextFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a QString from UTF-8 bytes for the QString path overloads.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(FileStream, HandsOutLinesAsTextModeReadsThem)
{
    struct Case
    {
        const char* name;
        std::string disk;
        std::vector<std::string> lines;
    };
    // Each case pairs the bytes on disk with the lines ReadLine must hand back. For example
    // "a\rb\r\r\n" gives the single line "a\rb\r", since only the final CR LF ends it.
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"last line without a line end", "a\r\nb", {"a", "b"}},
        {"empty line in the middle", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"lone CR stays", "a\rb\r\r\n", {"a\rb\r"}},
        {"LF only", "x\ny\n", {"x", "y"}},
        {"a line of 100,000 bytes", std::string(100000, 'L') + "\r\n", {std::string(100000, 'L')}},
        {"empty file", "", {}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(u("f.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileAtomically(path, c.disk));
        TSFileStreamCL file;
        ASSERT_TRUE(file.Open(path, TSFileStreamCL::ReadMode));
        EXPECT_FALSE(file.Open(path, TSFileStreamCL::ReadMode)) << "already open";
        std::vector<std::string> lines;
        std::string line;
        // ReadLine returns false at the end. An empty file stops at once and yields no lines,
        // while an empty line in between still comes back as "".
        while (file.ReadLine(line))
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_FALSE(file.WriteLine("x")) << "not open for writing";
        EXPECT_TRUE(file.Close());
        EXPECT_FALSE(file.Close()) << "nothing open";
    }
}

TEST(FileStream, WrittenFileReplacesTheOldOneOnlyWhenClosed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u("f.txt"));
    // "old" is what a write stream destroyed without Close must leave behind.
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    {
        TSFileStreamCL file;
        ASSERT_TRUE(file.Open(path, TSFileStreamCL::WriteMode));
        ASSERT_TRUE(file.WriteLine("one\ntwo\r\n"));
        std::string line;
        EXPECT_FALSE(file.ReadLine(line)) << "not open for reading";
    } // never closed: discarded
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "old");

    TSFileStreamCL file;
    // Open also takes a std::string_view path, here the UTF-8 bytes of the same QString.
    ASSERT_TRUE(file.Open(std::string_view(path.toUtf8().constData()), TSFileStreamCL::WriteMode));
    ASSERT_TRUE(file.WriteLine("one\ntwo\r\n"));
    ASSERT_TRUE(file.Close());
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    // Each LF in the written text comes out as CR LF, and a CR already before it stays, so
    // "two\r\n" becomes "two\r\r\n".
    EXPECT_EQ(bytes, "one\r\ntwo\r\r\n");
    EXPECT_STREQ(TSFileStreamCL::GetClassName(), "TSFileStreamCL");

    // Any mode but 1 opens the file for writing, but only mode 2 takes lines.
    {
        TSFileStreamCL other;
        ASSERT_TRUE(other.Open(path, 3));
        EXPECT_FALSE(other.WriteLine("x"));
    }

    TSFileStreamCL missing;
    QString error;
    // A target in a folder that does not exist makes Open fail and fill the error text.
    EXPECT_FALSE(missing.Open(dir.filePath(u("none/f.txt")), TSFileStreamCL::WriteMode, &error));
    EXPECT_FALSE(error.isEmpty());
    // Reading a file that is not there fails too, with the same error argument reused.
    EXPECT_FALSE(missing.Open(dir.filePath(u("none.txt")), TSFileStreamCL::ReadMode, &error));
}

} // namespace
