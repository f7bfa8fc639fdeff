/*
 * Tests reading and writing the ten company details kept in ledgora.ini inside a fresh temporary
 * program folder, plus the helper that keeps only the ASCII digits of a postal code. Each fixture
 * test seeds the ini as raw bytes through Put, calls ReadCompanyInfo or WriteCompanyInfo, and then
 * compares values or the file's exact bytes with Bytes. Byte comparison checks that other keys and
 * sections survive, and it also checks the key spelling, key order and CRLF endings.
 */
#include "data/CompanyInfo.h"

#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include "support/FileBytes.h"
#include "support/TempExeDir.h"

#include <string>

namespace {

// Section header bytes that every seeded ini opens with; the company keys are read from and
// written under this section.
const std::string kSettei = "\x90\xdd\x92\xe8"; // 設定

class CompanyInfoTest : public ::testing::Test
{
protected:
    // Stops the test before any read or write if the temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(dir.IsValid()); }
    QString Ini() const { return dir.FilePath(QStringLiteral("ledgora.ini")); }
    void Put(const std::string& bytes) { PutFileBytes(Ini(), bytes); }
    std::string Bytes() const { return FileBytes(Ini()); }
    TempExeDir dir;
};

TEST_F(CompanyInfoTest, FirstOpeningGivesEmptyDetailsAndTaxRateFive)
{
    // With no ini present, every value but the last is empty and the last (index 9, the tax rate)
    // falls back to "5".
    const CompanyInfoValues values = ReadCompanyInfo();
    // The i + 1 bound leaves out the final entry, so indexes 0 to 8 are checked for emptiness
    // here.
    for (size_t i = 0; i + 1 < values.size(); ++i)
        EXPECT_EQ(values[i], QString()) << i;
    EXPECT_EQ(values[9], QStringLiteral("5"));
    // Reading alone must not create the file.
    EXPECT_EQ(Bytes(), MissingFile);
}

TEST_F(CompanyInfoTest, StoredValuesAreReadAndAnEmptyTaxRateStaysEmpty)
{
    // The lower-case "zipnumber" is still found. A TAX_RATE key that is present but empty reads as
    // empty rather than as the default "5", and the absent COMPANY_NAME reads as empty.
    Put("[" + kSettei + "]\r\nREPRESENT=\x8eR\x93\x63\x81@\x91\xbe\x98Y\r\nzipnumber=100-0001\r\nTAX_RATE=\r\n");
    const CompanyInfoValues values = ReadCompanyInfo();
    EXPECT_EQ(values[0], QString());
    EXPECT_EQ(values[1], QStringLiteral("山田　太郎"));
    EXPECT_EQ(values[2], QStringLiteral("100-0001"));
    EXPECT_EQ(values[9], QString());
}

TEST_F(CompanyInfoTest, AllTenKeysAreWrittenAsTypedInOneReplacement)
{
    // FONTSIZE and the whole [PASTCARD] section must come through unchanged; TAX_RATE already
    // exists and is replaced where it stands.
    Put("[" + kSettei + "]\r\nFONTSIZE=9\r\nTAX_RATE=8\r\n[PASTCARD]\r\nPTOZIP1_X=44.000000\r\n");
    const CompanyInfoValues values = {QStringLiteral("山田商店"),
                                      QStringLiteral("山田　太郎"),
                                      QStringLiteral("100-0001"),
                                      QStringLiteral("東京都千代田区"),
                                      QString(),
                                      QStringLiteral(" 03-1234-5678 "),
                                      QString(),
                                      QStringLiteral("A"),
                                      QStringLiteral("B"),
                                      QStringLiteral("10")};
    // Values go in the order company name, representative, postal code, address 1, address 2,
    // telephone, fax, transfer 1, transfer 2, tax rate, matching the keys in the expected file.
    ASSERT_TRUE(WriteCompanyInfo(values));
    // New keys are appended after the section's existing ones and before the next section. Empty
    // values still get a key line, and the telephone's surrounding spaces are kept as typed.
    EXPECT_EQ(Bytes(), "[" + kSettei +
                           "]\r\n"
                           "FONTSIZE=9\r\n"
                           "TAX_RATE=10\r\n"
                           "COMPANY_NAME=\x8eR\x93\x63\x8f\xa4\x93X\r\n"
                           "REPRESENT=\x8eR\x93\x63\x81@\x91\xbe\x98Y\r\n"
                           "ZIPNUMBER=100-0001\r\n"
                           "ADDRESS1=\x93\x8c\x8b\x9e\x93s\x90\xe7\x91\xe3\x93\x63\x8b\xe6\r\n"
                           "ADDRESS2=\r\n"
                           "TELEPHONE_NUMBER= 03-1234-5678 \r\n"
                           "FAX_NUMBER=\r\n"
                           "TRANSFER1=A\r\n"
                           "TRANSFER2=B\r\n"
                           "[PASTCARD]\r\nPTOZIP1_X=44.000000\r\n");
}

TEST_F(CompanyInfoTest, AFailedWriteChangesNothing)
{
    const std::string old = "[" + kSettei + "]\r\nCOMPANY_NAME=old\r\n";
    Put(old);
    CompanyInfoValues values;
    values.fill(QStringLiteral("new"));
    // Injects a write failure after 30 bytes; the old file must remain byte for byte and an error
    // text must be returned.
    AtomicFile::SetFailAfterBytesForTests(30);
    QString error;
    EXPECT_FALSE(WriteCompanyInfo(values, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Bytes(), old);
}

TEST(ZipCodeDigitsTest, KeepsOnlyAsciiDigits)
{
    // Only ASCII 0 to 9 survive: hyphens, spaces and the postal mark are dropped, and full-width
    // digits give an empty result.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"100-0001", u"1000001"},  {u" 100-0001 ", u"1000001"}, {u"1-0-0-0-0-0-1", u"1000001"},
        {u"１００－０００１", u""}, {u"〒100 0001", u"1000001"}, {u"", u""},
    };
    for (const auto& [text, digits] : cases)
        EXPECT_EQ(ZipCodeDigits(QString::fromUtf16(text)), QString::fromUtf16(digits));
}

} // namespace
