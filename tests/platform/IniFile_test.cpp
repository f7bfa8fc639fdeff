#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "support/NotRegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// CP932 bytes, by hand: 設定 = 90DD 92E8, 顧客 = 8CDA 8B71, お名前 = 82A8 96BC 914F.
const std::string kSettei = "\x90\xdd\x92\xe8";
const std::string kKokyaku = "\x8c\xda\x8b\x71";
const std::string kOnamae = "\x82\xa8\x96\xbc\x91\x4f";

class IniFileTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        AtomicFile::SetFailAfterBytesForTests(-1);
        AtomicFile::SetRefusingFolderForTests(QString(), 0);
    }
    void put(const std::string& bytes) { ASSERT_TRUE(WriteFileAtomically(path, bytes)); }
    std::string bytes() const
    {
        std::string b;
        EXPECT_TRUE(ReadFileBytes(path, b));
        return b;
    }
    QString read(const char* section, const char* key, const char* def = "DEF") const
    {
        return IniFile(path).ReadString(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(def));
    }
    void write(const char* section, const char* key, const char* value)
    {
        IniFile(path).WriteString(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(value));
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ledgora.ini"));
};

TEST_F(IniFileTest, ReadsValuesAsTheProfileFunctionsDo)
{
    put("; a comment=not a key\r\n"
        "[" + kSettei + "]\r\n"
        "WIN_TOP=120\r\n"
        "  win_left  =   77  \r\n"
        "SCW_05=\r\n"
        "QUOTED=\"  spaced  \"\r\n"
        "VT=\v\t x \v\r\n"
        "SINGLE='x'\r\n"
        "HALF=\"open\r\n"
        "TWICE=\"\"a\"\"\r\n"
        "SORT" + kKokyaku + "_00=@" + kOnamae + "\r\n"
        "WIN_TOP=999\r\n"
        "no equals sign\r\n"
        "\r\n"
        "[ Other ]\r\n"
        "WIN_TOP=1\r\n"
        "[" + kSettei + "]\r\n"
        "LATE=in a second section of the same name\r\n"
        "[Unclosed \r\n"
        "K=in a section whose ] was lost\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"設定", "WIN_TOP", "120"},           // the first of duplicate keys
        {"設定", "WIN_LEFT", "77"},           // key matched without case, value trimmed
        {"設定", "SCW_05", ""},               // present but empty is not the default
        {"設定", "QUOTED", "  spaced  "},     // one pair of quotes removed, inside kept
        {"設定", "SINGLE", "x"},
        {"設定", "VT", "x"},                  // vertical tabs are blanks too
        {"設定", "HALF", "\"open"},           // an unmatched quote stays
        {"設定", "TWICE", "\"a\""},           // only one pair goes
        {"設定", "SORT顧客_00", "@お名前"},
        {"設定", "sort顧客_00", "@お名前"},
        {"設定", "MISSING", "DEF"},
        {"設定", "no equals sign", "DEF"},
        {"設定", "; a comment", "DEF"},
        {"other", "win_top", "1"},            // section matched without case and blanks
        {"設定", "LATE", "DEF"},              // only the first section of a name counts
        {"NONE", "WIN_TOP", "DEF"},
        {"unclosed", "k", "in a section whose ] was lost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(read(c.section, c.key), QString::fromUtf8(c.expected));
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(read("設定", "FONTSIZE", "9"), QStringLiteral("9"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, SeveralKeysReadInKeyOrderEachWithItsDefault)
{
    const auto keys = [](const char* a, const char* b, const char* c) {
        return std::vector<std::pair<QString, QString>>{{QStringLiteral("B"), QString::fromUtf8(a)},
                                                        {QStringLiteral("a"), QString::fromUtf8(b)},
                                                        {QStringLiteral("MISSING"), QString::fromUtf8(c)}};
    };
    const auto expect = [](const char* a, const char* b, const char* c) {
        return std::vector<QString>{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c)};
    };
    EXPECT_EQ(IniFile(path).ReadStrings(QStringLiteral("S"), keys("d1", "d2", "d3")), expect("d1", "d2", "d3"));
    put("[s]\r\nA= 1 \r\nB=\"two\"\r\n[T]\r\nMISSING=no\r\n");
    EXPECT_EQ(IniFile(path).ReadStrings(QStringLiteral("S"), keys("d1", "d2", "d3")), expect("two", "1", "d3"));
    EXPECT_EQ(IniFile(path).ReadStrings(QStringLiteral("U"), keys("d1", "d2", "d3")), expect("d1", "d2", "d3"));
}

TEST_F(IniFileTest, LineEndsAndSectionNamesWithTrailBytes)
{
    // LF-only lines read the same. "]" is 5D, and so is the second byte of 望 (96 5D): it must not end
    // the section name.
    put("[\x96\x5d]\nK=v1\n[A]\r\nK=v2");
    EXPECT_EQ(read("望", "K"), QStringLiteral("v1"));
    EXPECT_EQ(read("a", "k"), QStringLiteral("v2"));
}

TEST_F(IniFileTest, WriteCreatesTheFileInCp932WithCrLf)
{
    write("設定", "SORT顧客_00", "@お名前");
    EXPECT_EQ(bytes(), "[" + kSettei + "]\r\nSORT" + kKokyaku + "_00=@" + kOnamae + "\r\n");
    write("設定", "SORT顧客_01", "");
    EXPECT_EQ(bytes(), "[" + kSettei + "]\r\nSORT" + kKokyaku + "_00=@" + kOnamae + "\r\nSORT" + kKokyaku +
                           "_01=\r\n");
    EXPECT_EQ(read("設定", "SORT顧客_01"), QString());
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLine)
{
    const std::string before = "; settings of the register\r\n"
                               "[" + kSettei + "]\r\n"
                               "FONTSIZE = 9\r\n"
                               "; keep me\r\n"
                               "WIN_TOP=50\r\n"
                               "\r\n"
                               "[PASTCARD]\n"          // an LF-only line stays LF-only
                               "PTOZIP1_X=44.000000\r\n"
                               "\r\n";
    put(before);
    write("設定", "fontsize", "12");       // replaced in place, keeping the file's spelling of the key
    write("設定", "WIN_LEFT", "30");       // added after the section's last line, before the blank line
    write("PASTCARD", "PTOZIP1_Y", "12.9"); // added to the last section
    write("Neu", "A", "b");                // a new section at the end
    EXPECT_EQ(bytes(), "; settings of the register\r\n"
                       "[" + kSettei + "]\r\n"
                       "FONTSIZE=12\r\n"
                       "; keep me\r\n"
                       "WIN_TOP=50\r\n"
                       "WIN_LEFT=30\r\n"
                       "\r\n"
                       "[PASTCARD]\n"
                       "PTOZIP1_X=44.000000\r\n"
                       "PTOZIP1_Y=12.9\r\n"
                       "\r\n"
                       "[Neu]\r\n"
                       "A=b\r\n");
}

TEST_F(IniFileTest, WriteEndsALastLineThatHadNoLineEnd)
{
    put("[A]\r\nX=1");
    write("A", "Y", "2");
    EXPECT_EQ(bytes(), "[A]\r\nX=1\r\nY=2\r\n");
}

TEST_F(IniFileTest, SeveralKeysGoInOneReplacement)
{
    put("[B]\r\nZ=0\r\n");
    ASSERT_TRUE(IniFile(path).WriteStrings(QStringLiteral("A"), {{QStringLiteral("X"), QStringLiteral("1")},
                                                                   {QStringLiteral("Y"), QStringLiteral("2")},
                                                                   {QStringLiteral("x"), QStringLiteral("3")}}));
    EXPECT_EQ(bytes(), "[B]\r\nZ=0\r\n[A]\r\nX=3\r\nY=2\r\n");
}

TEST_F(IniFileTest, AFailedWriteRaisesAndLeavesTheFile)
{
    put("[A]\r\nX=1\r\n");
    AtomicFile::SetFailAfterBytesForTests(3);
    try {
        write("A", "X", "2");
        FAIL() << "no exception";
    } catch (const IniFileError& e) {
        // The file the user knows and the reason, never the temporary file.
        EXPECT_EQ(e.Path(), path);
        EXPECT_EQ(e.Reason(), QStringLiteral("ディスクの空き容量が不足しています。"));
        EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(QStringLiteral(".ledgora.ini."))) << e.Message().toStdString();
    }
    AtomicFile::SetFailAfterBytesForTests(-1);
    EXPECT_EQ(bytes(), "[A]\r\nX=1\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ledgora.ini")});

    // A folder that does not exist cannot take the file either.
    IniFile nowhere(dir.filePath(QStringLiteral("no/such/ledgora.ini")));
    EXPECT_THROW(nowhere.WriteString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("1")), IniFileError);
}

// A write after which the file would hold exactly its bytes writes nothing: it succeeds in a folder
// that refuses every write, and the file keeps its inode and time. Any other difference in the bytes
// the write would leave (spacing, quotes, line ends, a new key or file) is a write, which the folder
// refuses, and the file stays as it was.
TEST_F(IniFileTest, AWriteThatChangesNoByteWritesNothing)
{
    struct Case {
        const char* name;
        std::string before; // "-": no file
        std::vector<std::pair<const char*, const char*>> values; // written into section 設定
        bool writes;
    };
    const std::string head = "; mine\r\n[" + kSettei + "]\r\n";
    const Case cases[] = {
        {"no file", "-", {{"FONTSIZE", "9"}}, true},
        {"the value stored", head + "FONTSIZE=9\r\nWIN_TOP=50\r\n", {{"FONTSIZE", "9"}}, false},
        {"the key in other case", head + "FontSize=9\r\n", {{"FONTSIZE", "9"}}, false},
        {"several values stored", head + "FONTSIZE=9\r\nWIN_TOP=50\r\n", {{"WIN_TOP", "50"}, {"FONTSIZE", "9"}},
         false},
        {"the first of duplicate keys", head + "FONTSIZE=9\r\nFONTSIZE=12\r\n", {{"FONTSIZE", "9"}}, false},
        {"a text in CP932", head + "COMPANY_NAME=A\x8e\xd0\r\n", {{"COMPANY_NAME", "A社"}}, false},
        {"another value", head + "FONTSIZE=9\r\n", {{"FONTSIZE", "10"}}, true},
        {"one of several values differs", head + "FONTSIZE=9\r\nWIN_TOP=50\r\n",
         {{"FONTSIZE", "9"}, {"WIN_TOP", "51"}}, true},
        {"blanks around the =", head + "FONTSIZE = 9\r\n", {{"FONTSIZE", "9"}}, true},
        {"blanks after the value", head + "FONTSIZE=9 \r\n", {{"FONTSIZE", "9"}}, true},
        {"a quoted value", head + "FONTSIZE=\"9\"\r\n", {{"FONTSIZE", "9"}}, true},
        {"an LF-only line", head + "FONTSIZE=9\n", {{"FONTSIZE", "9"}}, true},
        {"a last line without its line end", head + "FONTSIZE=9", {{"FONTSIZE", "9"}}, true},
        {"the key missing", head, {{"FONTSIZE", "9"}}, true},
        {"the section missing", "[PASTCARD]\r\nFONTSIZE=9\r\n", {{"FONTSIZE", "9"}}, true},
    };
    const QByteArray native = QFile::encodeName(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        struct stat was {};
        if (c.before != "-") {
            put(c.before);
            // An hour ago, so that a rewrite within the same second still shows.
            std::filesystem::last_write_time(path.toStdString(), std::filesystem::file_time_type::clock::now() -
                                                                     std::chrono::hours(1));
            ASSERT_EQ(::stat(native.constData(), &was), 0);
        }
        std::vector<std::pair<QString, QString>> values;
        for (const auto& [key, value] : c.values)
            values.emplace_back(QString::fromUtf8(key), QString::fromUtf8(value));
        AtomicFile::SetRefusingFolderForTests(dir.path(), EROFS);
        QString error;
        const bool written = IniFile(path).WriteStrings(QStringLiteral("設定"), values, &error);
        AtomicFile::SetRefusingFolderForTests(QString(), 0);
        EXPECT_EQ(written, !c.writes);
        EXPECT_EQ(error, c.writes ? QStringLiteral("読み取り専用のため書き込めません。") : QString());
        if (c.before == "-") {
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        EXPECT_EQ(bytes(), c.before);
        struct stat now {};
        ASSERT_EQ(::stat(native.constData(), &now), 0);
        EXPECT_EQ(now.st_ino, was.st_ino);
        EXPECT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec);
        EXPECT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ledgora.ini")});
}

// A settings file that is a pipe, a folder or a device is never waited on nor read: reading gives the
// defaults, and a write raises with the reason and leaves the thing as it was.
TEST_F(IniFileTest, WhatIsNotARegularFileGivesDefaultsAndRefusesWrites)
{
    const HangGuard guard;
    for (const NotRegularKind kind : kNotRegularKinds) {
        SCOPED_TRACE(NotRegularKindName(kind));
        QDir(dir.path()).rmdir(QStringLiteral("ledgora.ini"));
        QFile::remove(path);
        ASSERT_TRUE(PlaceNotRegularFile(kind, path));
        EXPECT_EQ(read("A", "X"), QStringLiteral("DEF"));
        try {
            write("A", "X", "2");
            ADD_FAILURE() << "no exception";
        } catch (const IniFileError& e) {
            EXPECT_EQ(e.Path(), path);
            EXPECT_EQ(e.Reason(), NotRegularReason(kind));
        }
        const QFileInfo info(path);
        EXPECT_TRUE(info.exists() && !info.isFile());
    }
}

} // namespace

namespace {

// Names match as the profile functions compare them: without case, and a letter's case is a Unicode
// property, so the full-width Latin, Greek and Cyrillic letters of CP932 have it too. Width and kana
// kind are no case: each form is a name of its own.
TEST_F(IniFileTest, NamesMatchWithoutCaseButNotAcrossWidthOrKana)
{
    write("ＡＢｃ設定", "ＦＯＮＴサイズ", "1");
    write("ＡＢｃ設定", "ΑΒΓ", "2");
    write("ＡＢｃ設定", "ЖИЛ", "3");
    write("ＡＢｃ設定", "あいう", "4");
    write("ＡＢｃ設定", "ｱｲｳ", "5");
    write("ＡＢｃ設定", "Ⅳ", "6");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"ａｂＣ設定", "ｆｏｎｔサイズ", "1"}, // full-width letters in the other case
        {"ＡＢｃ設定", "αβγ", "2"},
        {"ＡＢｃ設定", "жил", "3"},
        {"ＡＢｃ設定", "Ⅳ", "6"},
        {"ＡＢｃ設定", "ⅳ", "6"},                // CP932 holds both cases of the Roman numerals
        {"ABc設定", "ＦＯＮＴサイズ", "DEF"},    // ASCII is not the full-width letter
        {"ＡＢｃ設定", "FONTサイズ", "DEF"},
        {"ＡＢｃ設定", "あいう", "4"},
        {"ＡＢｃ設定", "アイウ", "DEF"},        // katakana is neither hiragana nor half-width katakana
        {"ＡＢｃ設定", "ｱｲｳ", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(read(c.section, c.key), QString::fromUtf8(c.expected));
    }
    // A write in the other case replaces the key instead of adding a second one.
    write("ａｂｃ設定", "ｆｏｎｔサイズ", "7");
    EXPECT_EQ(read("ＡＢＣ設定", "ＦＯＮＴサイズ"), QStringLiteral("7"));
    const std::string after = bytes();
    EXPECT_EQ(after.find("\x82\x60\x82\x61\x82\x83"), 1u); // the section line keeps its spelling
    // ... and so does the key: ＦＯＮＴサイズ=7
    EXPECT_NE(after.find("\r\n\x82\x65\x82\x6e\x82\x6d\x82\x73\x83\x54\x83\x43\x83\x59=7\r\n"), std::string::npos);
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 7);
}

// A value typed or pasted with line breaks must not end its line early: the rest would become lines
// of their own, here a second FONTSIZE and a new section that later reads and writes would use.
TEST_F(IniFileTest, ALineBreakInAValueNeverMakesNewLines)
{
    put("[" + kSettei + "]\r\nCOMPANY_NAME=old\r\nFONTSIZE=9\r\n");
    IniFile(path).WriteString(QStringLiteral("設定"), QStringLiteral("COMPANY_NAME"),
                              QStringLiteral("A社\r\nFONTSIZE=72\n[PASTCARD]\rPTOZIP1_X=0"));
    EXPECT_EQ(bytes(), "[" + kSettei + "]\r\n"
                       "COMPANY_NAME=A\x8e\xd0  FONTSIZE=72 [PASTCARD] PTOZIP1_X=0\r\n"
                       "FONTSIZE=9\r\n");
    EXPECT_EQ(read("設定", "COMPANY_NAME"), QStringLiteral("A社  FONTSIZE=72 [PASTCARD] PTOZIP1_X=0"));
    EXPECT_EQ(read("設定", "FONTSIZE"), QStringLiteral("9"));
    EXPECT_EQ(read("PASTCARD", "PTOZIP1_X"), QStringLiteral("DEF"));
}

} // namespace
