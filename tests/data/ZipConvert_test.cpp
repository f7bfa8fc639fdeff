/*
 * Checks the conversion of the national postal-code list into the program's zip.csv form, first on
 * bytes and then on files in a temporary program folder. ConvertNationalZipList keeps only lines
 * of exactly 15 fields. It writes field 2 and field 6 bare and fields 7 and 8 quoted, each row
 * ending CR LF. Rows are sorted by the code's decoded text, and the last line of a code wins.
 * ConvertZipFile reads KEN_ALL.CSV beside the program and leaves zip.csv as it was when reading or
 * writing fails; the table already loaded changes only on the next LoadZipTable.
 */
#include "data/ZipConvert.h"

#include "data/ZipTable.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "support/FileBytes.h"
#include "support/NotRegularFile.h"
#include "support/TempExeDir.h"

#include <string>

namespace {

// What ken_all_small.csv converts to: 0600000,北海道,"札幌市中央区","以下に掲載がない場合" /
// 1000005,東京都,"千代田区","丸の内" (the later of its two lines) / 9000001,沖縄県,"那覇市","港町"一"丁目"
// (the quotes inside left as they are). The 14- and 16-field lines and the empty line are skipped.
const std::string kSmallZip =
    "0600000,\x96k\x8a\x43\x93\xb9,\"\x8e\x44\x96y\x8es\x92\x86\x89\x9b\x8b\xe6\","
    "\"\x88\xc8\x89\xba\x82\xc9\x8c\x66\x8d\xda\x82\xaa\x82\xc8\x82\xa2\x8f\xea\x8d\x87\"\r\n"
    "1000005,\x93\x8c\x8b\x9e\x93s,\"\x90\xe7\x91\xe3\x93\x63\x8b\xe6\",\"\x8a\xdb\x82\xcc\x93\xe0\"\r\n"
    "9000001,\x89\xab\x93\xea\x8c\xa7,\"\x93\xdf\x94\x65\x8es\",\"\x8d`\x92\xac\"\x88\xea\"\x92\x9a\x96\xda\"\r\n";

// Bytes of the small national-list fixture, whose converted form kSmallZip spells out.
std::string Fixture()
{
    return FileBytes(QStringLiteral(LEDGORA_FIXTURES_DIR "/ken_all_small.csv"));
}

TEST(ZipConvertTest, NationalListFixture)
{
    EXPECT_EQ(ConvertNationalZipList(Fixture()), kSmallZip);
}

TEST(ZipConvertTest, LinesAndTheirConversion)
{
    struct Case
    {
        const char* name;
        std::string input;
        std::string expected;
    };
    // Six fields after the nine each case writes make the 15 a line must have; the case with lines
    // of 10 and 16 fields shows that any other count is dropped.
    const std::string rest = ",0,0,0,0,0,0";
    const Case cases[] = {
        {"fields 2, 6, 7 and 8, quotes removed", "J,\"O\",\"C\",\"a\",\"b\",\"c\",\"P\",\"T\",\"U\"" + rest,
         "C,P,\"T\",\"U\"\r\n"},
        {"nothing trimmed", "J,O, 1 ,a,b,c, P ,\" T \",U" + rest, " 1 , P ,\" T \",\"U\"\r\n"},
        {"a comma inside quotes stays in its field", "J,O,C,a,b,c,P,\"T,1\",U" + rest, "C,P,\"T,1\",\"U\"\r\n"},
        {"LF line ends and no end after the last line", "J,O,3,a,b,c,P,T,U" + rest + "\nJ,O,1,a,b,c,P,T,U" + rest,
         "1,P,\"T\",\"U\"\r\n3,P,\"T\",\"U\"\r\n"},
        {"a lone CR is data", "J,O,1,a,b,c,P,T,U\rV" + rest + "\r\n", "1,P,\"T\",\"U\rV\"\r\n"},
        {"order is by code, not by line",
         "J,O,200,a,b,c,P,T,U" + rest + "\r\nJ,O,1000,a,b,c,P,T,U" + rest + "\r\nJ,O,0999,a,b,c,P,T,U" + rest,
         "0999,P,\"T\",\"U\"\r\n1000,P,\"T\",\"U\"\r\n200,P,\"T\",\"U\"\r\n"},
        {"the last line of a code wins",
         "J,O,5,a,b,c,P,first,U" + rest + "\r\nJ,O,4,a,b,c,P,T,U" + rest + "\r\nJ,O,5,a,b,c,P,second,U" + rest +
             "\r\nJ,O,5,a,b,c,P,third,U" + rest,
         "4,P,\"T\",\"U\"\r\n5,P,\"third\",\"U\"\r\n"},
        {"no line of 15 fields gives an empty file", "\r\n\r\nJ,O,5,a,b,c,P,T,U,0\r\nJ,O,5,a,b,c,P,T,U" + rest + ",0",
         ""},
        {"an empty list", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertNationalZipList(c.input), c.expected) << c.name;
}

TEST(ZipConvertTest, CodesOrderByTheirTextNotTheirBytes)
{
    // "漾" (CP932 E0 40, U+6F3E) comes before "ｱ" (B1, U+FF71) as text, after it as bytes.
    const std::string rest = ",a,b,c,P,T,U,0,0,0,0,0,0\r\n";
    // Three records whose codes are ｱ, 漾 and z; z comes first in byte and text order alike, so
    // only the other two show that the comparison is on decoded text.
    const std::string input = "J,O,\xb1" + rest + "J,O,\xe0\x40" + rest + "J,O,z" + rest;
    EXPECT_EQ(ConvertNationalZipList(input), "z,P,\"T\",\"U\"\r\n\xe0\x40,P,\"T\",\"U\"\r\n\xb1,P,\"T\",\"U\"\r\n");
}

class ZipConvertFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.IsValid()); }
    std::string Zip() const { return FileBytes(dir.FilePath(QStringLiteral("zip.csv"))); }
    TempExeDir dir;
};

TEST_F(ZipConvertFileTest, ConvertsTheProgramFoldersListAndLeavesTheLoadedTableAlone)
{
    PutFileBytes(dir.FilePath(QStringLiteral("zip.csv")), "1234567,P,\"T\",\"U\"\r\n");
    ASSERT_TRUE(LoadZipTable());
    PutFileBytes(dir.FilePath(QStringLiteral("KEN_ALL.CSV")), Fixture());

    EXPECT_EQ(ConvertZipFile(), ZipConvertResult::Written);
    EXPECT_EQ(Zip(), kSmallZip);
    QString p, c, t;
    // The loaded table still answers for the old 1234567 and not for the new 1000005, so
    // converting rewrites the file without reloading the table.
    EXPECT_TRUE(LookupZip(QStringLiteral("1234567"), p, c, t));
    EXPECT_FALSE(LookupZip(QStringLiteral("1000005"), p, c, t));

    // What the next start loads.
    ASSERT_TRUE(LoadZipTable());
    EXPECT_TRUE(LookupZip(QStringLiteral("9000001"), p, c, t));
    // The reader drops a quote inside quotes that is not doubled.
    EXPECT_EQ(t, QStringLiteral("港町一丁目"));
    // ZipTable outlives this test, so its rows are cleared to keep them out of the tests that
    // follow.
    ZipTable.clear();
}

TEST_F(ZipConvertFileTest, OldTableStaysWhenTheListIsMissingOrTheTableCannotBeWritten)
{
    const std::string old = "1234567,P,\"T\",\"U\"\r\n";
    PutFileBytes(dir.FilePath(QStringLiteral("zip.csv")), old);
    // With no KEN_ALL.CSV the result is SourceMissing and zip.csv keeps its old bytes.
    EXPECT_EQ(ConvertZipFile(), ZipConvertResult::SourceMissing);
    EXPECT_EQ(Zip(), old);

    PutFileBytes(dir.FilePath(QStringLiteral("KEN_ALL.CSV")), Fixture());
    // The write is made to fail after 20 bytes, part way through the new table; the old zip.csv
    // still holding its bytes shows that a part-written table does not replace it.
    AtomicFile::SetFailAfterBytesForTests(20);
    QString error;
    EXPECT_EQ(ConvertZipFile(&error), ZipConvertResult::WriteFailed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Zip(), old);
}

TEST_F(ZipConvertFileTest, AListThatCannotBeReadIsNotMissing)
{
    const HangGuard guard; // a conversion that waited on the pipe would hang here
    const std::string old = "1234567,P,\"T\",\"U\"\r\n";
    PutFileBytes(dir.FilePath(QStringLiteral("zip.csv")), old);
    // A folder under the list's name exists but cannot be read as a file; a pipe or a device is not
    // read at all.
    const QString list = dir.FilePath(QStringLiteral("KEN_ALL.CSV"));
    for (const NotRegularKind kind : kNotRegularKinds) {
        SCOPED_TRACE(NotRegularKindName(kind));
        ASSERT_TRUE(PlaceNotRegularFile(kind, list));
        QString error;
        EXPECT_EQ(ConvertZipFile(&error), ZipConvertResult::ReadFailed);
        EXPECT_EQ(error, NotRegularReason(kind));
        EXPECT_EQ(Zip(), old);
        // The folder kind is removed with rmdir and every other kind with QFile::remove, so the
        // next kind can take the same name.
        ASSERT_TRUE(QFile::remove(list) || QDir(dir.Path()).rmdir(QStringLiteral("KEN_ALL.CSV")));
    }
}

} // namespace
