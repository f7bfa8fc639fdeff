// The hidden postal-list conversion and the own-company dialog in the real program, started in a
// temporary program folder and typed at from the keyboard.
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MainFilesRun, TheRevealedConversionItemWritesZipCsv)
{
    const std::string old = "1234567,P,\"T\",\"U\"\r\n";
    const std::string list = "1,\"2\",\"7654321\",\"a\",\"b\",\"c\",\"P2\",\"T2\",\"U2\",0,0,0,0,0,0\r\n"
                             "1,\"2\",\"0000001\",\"a\",\"b\",\"c\",\"P1\",\"T1\",\"U1\",0,0,0,0,0,0\r\n";
    struct Case
    {
        const char* keys;
        std::string zip;
    };
    // The File menu's last item is the conversion once Ctrl+Shift+F12 has shown it; before that it is
    // the close item, and nothing is converted.
    for (const Case& c :
         {Case{"Ctrl+Shift+F12 Alt+F Up Return quit", "0000001,P1,\"T1\",\"U1\"\r\n7654321,P2,\"T2\",\"U2\"\r\n"},
          Case{"Ctrl+F12 Alt+F Esc quit", old}}) {
        SCOPED_TRACE(c.keys);
        ProgramFolder folder;
        ASSERT_TRUE(folder.IsValid());
        ASSERT_TRUE(folder.WriteFile(QStringLiteral("zip.csv"), old));
        ASSERT_TRUE(folder.WriteFile(QStringLiteral("KEN_ALL.CSV"), list));
        EXPECT_EQ(folder.TypeKeys(QString::fromUtf8(c.keys)), QStringList());
        EXPECT_EQ(folder.ReadFile(QStringLiteral("zip.csv")), c.zip);
    }
}

TEST(MainFilesRun, OwnCompanyDetailsTypedAndConfirmedWithEnterReachTheSettingsFile)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // Tools menu, 自社情報の設定(&C); the company name field has the focus; Tab twice to the postal
    // code, where a letter is refused; Enter confirms from there.
    EXPECT_EQ(folder.TypeKeys(QStringLiteral("Alt+T C X Tab Tab 1 A - 2 Return quit")), QStringList());
    const std::string ini = folder.ReadFile(QStringLiteral("ledgora.ini"));
    EXPECT_NE(ini.find("\r\nCOMPANY_NAME=x\r\nREPRESENT=\r\nZIPNUMBER=1-2\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\r\nTAX_RATE=5\r\n"), std::string::npos) << ini;
}

} // namespace
