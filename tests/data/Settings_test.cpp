/*
 * Tests the settings functions that read and write an INI file in the program folder, which SetUp
 * points at a temporary directory through SetExeDirForTests. Keys and values are stored in the
 * code page with CRLF line ends. A write replaces an existing key in place or adds the key after
 * the keys already in its section, and other sections and comment lines are kept. put and bytes
 * write and read the raw file, so expected contents are compared byte for byte.
 */
#include "data/Settings.h"
#include "platform/ExeDir.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// CP932 by hand: 設定 = 90DD 92E8, 顧客 = 8CDA 8B71, お名前 = 82A8 96BC 914F,
// 顧客番号_記号部 = 8CDA 8B71 94D4 8D86 5F 8B4C 8D86 9594.
const std::string kSettei = "\x90\xdd\x92\xe8";
const std::string kKokyaku = "\x8c\xda\x8b\x71";
const std::string kOnamae = "\x82\xa8\x96\xbc\x91\x4f";

// The forty keys with their defaults in six-decimal form, as SavePostCardPos writes them.
const std::string kDefaultPastcard = "[PASTCARD]\r\n"
                                     "PTOZIP1_X=44.000000\r\nPTOZIP1_Y=12.900000\r\n"
                                     "PTOZIP2_X=51.000000\r\nPTOZIP2_Y=12.900000\r\n"
                                     "PTOZIP3_X=58.000000\r\nPTOZIP3_Y=12.900000\r\n"
                                     "PTOZIP4_X=66.000000\r\nPTOZIP4_Y=12.900000\r\n"
                                     "PTOZIP5_X=73.000000\r\nPTOZIP5_Y=12.900000\r\n"
                                     "PTOZIP6_X=80.000000\r\nPTOZIP6_Y=12.900000\r\n"
                                     "PTOZIP7_X=87.000000\r\nPTOZIP7_Y=12.900000\r\n"
                                     "PTOADDRESS_X=27.000000\r\nPTOADDRESS_Y=37.200000\r\n"
                                     "PTOCOMPANY_X=27.000000\r\nPTOCOMPANY_Y=56.300000\r\n"
                                     "PTONAME_X=27.000000\r\nPTONAME_Y=65.300000\r\n"
                                     "PFROMADDRESS1_X=5.600000\r\nPFROMADDRESS1_Y=99.100000\r\n"
                                     "PFROMADDRESS2_X=6.800000\r\nPFROMADDRESS2_Y=104.700000\r\n"
                                     "PFROMNAME_X=5.600000\r\nPFROMNAME_Y=112.600000\r\n"
                                     "PFROMZIP1_X=6.200000\r\nPFROMZIP1_Y=123.000000\r\n"
                                     "PFROMZIP2_X=10.100000\r\nPFROMZIP2_Y=123.000000\r\n"
                                     "PFROMZIP3_X=14.400000\r\nPFROMZIP3_Y=123.000000\r\n"
                                     "PFROMZIP4_X=19.100000\r\nPFROMZIP4_Y=123.000000\r\n"
                                     "PFROMZIP5_X=23.100000\r\nPFROMZIP5_Y=123.000000\r\n"
                                     "PFROMZIP6_X=27.300000\r\nPFROMZIP6_Y=123.000000\r\n"
                                     "PFROMZIP7_X=31.200000\r\nPFROMZIP7_Y=123.000000\r\n";

class SettingsTest : public ::testing::Test
{
protected:
    // Points the program folder at the temporary directory, so SettingsFilePath and every read and
    // write resolve there.
    void SetUp() override { SetExeDirForTests(dir.path()); }
    void TearDown() override
    {
        SetExeDirForTests(QString());
        // -1 turns write-failure injection off. Resetting it here covers a test that fails before
        // reaching its own reset.
        AtomicFile::SetFailAfterBytesForTests(-1);
    }
    QString iniPath() const { return dir.filePath(QStringLiteral("ledgora.ini")); }
    // Writes exact starting bytes through the atomic writer, so each test controls the whole file.
    void put(const std::string& bytes) { ASSERT_TRUE(WriteFileAtomically(iniPath(), bytes)); }
    std::string bytes() const
    {
        std::string b;
        EXPECT_TRUE(ReadFileBytes(iniPath(), b));
        return b;
    }

    QTemporaryDir dir;
};

TEST_F(SettingsTest, TheFileLivesInTheProgramFolder)
{
    EXPECT_EQ(SettingsFilePath(), iniPath());
}

// ReadSetting returns the given default when the file is missing and does not create it. The first
// WriteSetting creates the file with the section header, and later new keys follow in call order.
TEST_F(SettingsTest, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt)
{
    EXPECT_EQ(ReadSetting(QStringLiteral("WIN_TOP"), QStringLiteral("50")), QStringLiteral("50"));
    EXPECT_EQ(ReadSetting(QStringLiteral("SORT顧客_00"), QString()), QString());
    EXPECT_FALSE(QFile::exists(iniPath()));
    WriteSetting(QStringLiteral("SORT顧客_00"), QStringLiteral("@お名前"));
    WriteSetting(QStringLiteral("顧客番号_記号部"), QStringLiteral("AB"));
    WriteSetting(QStringLiteral("FONTSIZE"), QStringLiteral("9"));
    EXPECT_EQ(bytes(), "[" + kSettei + "]\r\n" +
                           "SORT" + kKokyaku + "_00=@" + kOnamae + "\r\n" +
                           "\x8c\xda\x8b\x71\x94\xd4\x8d\x86_\x8b\x4c\x8d\x86\x95\x94=AB\r\n"
                           "FONTSIZE=9\r\n");
    EXPECT_EQ(ReadSetting(QStringLiteral("SORT顧客_00"), QString()), QStringLiteral("@お名前"));
}

// A key present with an empty value reads as empty, not as the default, and a key of the same name
// in another section is ignored. WriteSetting changes WIN_TOP only in its own section, keeps the
// comment and PASTCARD lines, and writes an empty value as a bare key=.
TEST_F(SettingsTest, EmptyValueIsNotTheDefaultAndOtherSectionsAreKept)
{
    put("; written by hand\r\n"
        "[PASTCARD]\r\n"
        "WIN_TOP=7\r\n"
        "[" + kSettei + "]\r\n"
        "SCW_05=\r\n"
        "WIN_TOP=120\r\n");
    EXPECT_EQ(ReadSetting(QStringLiteral("SCW_05"), QStringLiteral("-1")), QString());
    EXPECT_EQ(ReadSetting(QStringLiteral("WIN_TOP"), QStringLiteral("50")), QStringLiteral("120"));
    WriteSetting(QStringLiteral("WIN_TOP"), QStringLiteral("-8"));
    WriteSetting(QStringLiteral("SORT顧客_01"), QString());
    EXPECT_EQ(bytes(), "; written by hand\r\n"
                       "[PASTCARD]\r\n"
                       "WIN_TOP=7\r\n"
                       "[" + kSettei + "]\r\n"
                       "SCW_05=\r\n"
                       "WIN_TOP=-8\r\n"
                       "SORT" + kKokyaku + "_01=\r\n");
}

// SetFailAfterBytesForTests(0) makes atomic writes fail. WriteSetting and SavePostCardPos then
// throw IniFileError, TryWriteSetting returns false with a message, and the file keeps its
// original bytes.
TEST_F(SettingsTest, AWriteThatFailsRaisesAndChangesNothing)
{
    put("[" + kSettei + "]\r\nWIN_TOP=1\r\n");
    AtomicFile::SetFailAfterBytesForTests(0);
    EXPECT_THROW(WriteSetting(QStringLiteral("WIN_TOP"), QStringLiteral("2")), IniFileError);
    QString error;
    EXPECT_FALSE(TryWriteSetting(QStringLiteral("WIN_TOP"), QStringLiteral("2"), &error));
    EXPECT_FALSE(error.isEmpty());
    typPostCardPos pos;
    EXPECT_THROW(SavePostCardPos(pos), IniFileError);
    AtomicFile::SetFailAfterBytesForTests(-1);
    EXPECT_EQ(bytes(), "[" + kSettei + "]\r\nWIN_TOP=1\r\n");
}

// With no PASTCARD section, LoadPostCardPos yields the defaults, and SavePostCardPos appends a new
// section holding all forty keys after the existing one.
TEST_F(SettingsTest, PostcardPositionsDefaultAndAreWrittenWithSixDecimals)
{
    put("[" + kSettei + "]\r\nFONTSIZE=9\r\n");
    typPostCardPos pos;
    LoadPostCardPos(pos);
    EXPECT_EQ(pos.PTOZIP1_X, 44.0);
    EXPECT_EQ(pos.PTOZIP7_Y, 12.9);
    EXPECT_EQ(pos.PFROMADDRESS2_Y, 104.7);
    EXPECT_EQ(pos.PFROMZIP7_X, 31.2);
    SavePostCardPos(pos);
    EXPECT_EQ(bytes(), "[" + kSettei + "]\r\nFONTSIZE=9\r\n" + kDefaultPastcard);
    // Reading "設定" never looks at "PASTCARD" and the other way round.
    EXPECT_EQ(ReadSetting(QStringLiteral("PTOZIP1_X"), QStringLiteral("none")), QStringLiteral("none"));
}

// Each value is parsed from its leading number. Text and empty values give 0, while a leading
// space and a trailing unit are tolerated. A comma ends the number, so 12,5 gives 12, and exponent
// notation is read. Only a missing key takes its default.
TEST_F(SettingsTest, PostcardValuesAreReadAsTheRunTimeConvertsThem)
{
    put("[PASTCARD]\r\n"
        "PTOZIP1_X=12.5\r\n"
        "PTOZIP1_Y=abc\r\n"
        "PTOADDRESS_X=\r\n"
        "PTOADDRESS_Y= 3.25mm\r\n"
        "PTONAME_X=12,5\r\n"
        "PTONAME_Y=-1e1\r\n");
    typPostCardPos pos;
    LoadPostCardPos(pos);
    EXPECT_EQ(pos.PTOZIP1_X, 12.5);
    EXPECT_EQ(pos.PTOZIP1_Y, 0.0);
    EXPECT_EQ(pos.PTOADDRESS_X, 0.0); // empty is not the default
    EXPECT_EQ(pos.PTOADDRESS_Y, 3.25);
    EXPECT_EQ(pos.PTONAME_X, 12.0);
    EXPECT_EQ(pos.PTONAME_Y, -10.0);
    EXPECT_EQ(pos.PTOZIP2_X, 51.0); // missing: default
    SavePostCardPos(pos);
    // The keys present are replaced in place; the 34 missing ones follow in record order.
    const std::string head = "[PASTCARD]\r\n"
                             "PTOZIP1_X=12.500000\r\n"
                             "PTOZIP1_Y=0.000000\r\n"
                             "PTOADDRESS_X=0.000000\r\n"
                             "PTOADDRESS_Y=3.250000\r\n"
                             "PTONAME_X=12.000000\r\n"
                             "PTONAME_Y=-10.000000\r\n"
                             "PTOZIP2_X=51.000000\r\n";
    // Only the head is compared; the remaining missing keys follow it in key-table order.
    EXPECT_EQ(bytes().substr(0, head.size()), head);
    typPostCardPos again;
    LoadPostCardPos(again);
    // Reloading the saved file gives equal positions, so the six-decimal form round-trips these
    // values.
    EXPECT_EQ(again, pos);
}

// PostCardKeys pairs each key name with a member pointer into typPostCardPos. Index 14 is
// PTOADDRESS_X because the seven zip X/Y pairs fill indexes 0 to 13.
TEST_F(SettingsTest, KeyTableFollowsTheRecordOrder)
{
    EXPECT_STREQ(PostCardKeys.front().name, "PTOZIP1_X");
    EXPECT_STREQ(PostCardKeys[14].name, "PTOADDRESS_X");
    EXPECT_STREQ(PostCardKeys.back().name, "PFROMZIP7_Y");
    // Every field is reached exactly once, in declaration order.
    typPostCardPos pos;
    // Comparing each member pointer's address with consecutive doubles after the first field
    // checks that the table reaches every field once and in declaration order.
    double* first = &pos.PTOZIP1_X;
    for (size_t i = 0; i < PostCardKeys.size(); ++i)
        EXPECT_EQ(&(pos.*PostCardKeys[i].field), first + i) << PostCardKeys[i].name;
    EXPECT_EQ(PostCardPos, typPostCardPos{});
}

} // namespace
