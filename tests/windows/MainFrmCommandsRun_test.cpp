// The main window's commands in the real program, started in a temporary program folder and typed
// at from the keyboard: what they leave in the customer file.
#include "support/CustomerFileBytes.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kFirst = "00-0001,山田　太郎,様,,,100-0001,東京都,,,2024/03/05,,,,0,3,1970,03/05,1,ﾔﾏﾀﾞ ﾀﾛｳ,,,,\r\n";
const char* const kSecond = "00-0002,鈴木,,,,,,,,,,,,,,,,,,,,,\r\n";

// Runs the program on a register of two customers, types keys into it (the first customer's row is
// the current one) and answers its questions; the last key ends the program without its close.
// Returns the log of message boxes.
QStringList TypeInto(const ProgramFolder& folder, const char* keys, const char* answers)
{
    folder.WriteFile(QStringLiteral("DATA/customer.dat"),
                     Complement(Cp932(kCustomerNameLine) + Cp932(kFirst) + Cp932(kSecond)));
    return folder.TypeKeys(QString::fromUtf8(keys), QString::fromUtf8(answers));
}

const QString kDeleteQuestion = QStringLiteral(
    "yesno\tTallyhold フリー版\t顧客情報[顧客番号：00-0001][お名前：山田　太郎]を削除してもよろしいですか");

TEST(MainCommandsRun, ADeletionReachesTheCustomerFileOnlyWhenSaved)
{
    struct Case
    {
        const char* keys;
        const char* answers;
        std::string customerDat;
    };
    const std::string both = Complement(Cp932(kCustomerNameLine) + Cp932(kFirst) + Cp932(kSecond));
    const std::string second = Complement(Cp932(kCustomerNameLine) + Cp932(kSecond));
    for (const Case& c :
         {Case{"F5 Ctrl+S quit", "yes", second}, Case{"F5 quit", "yes", both}, Case{"F5 Ctrl+S quit", "no", both},
          // Opening the File menu saves.
          Case{"F5 Alt+F Esc quit", "yes", second}}) {
        SCOPED_TRACE(testing::Message() << c.keys << " / " << c.answers);
        ProgramFolder folder;
        ASSERT_TRUE(folder.IsValid());
        EXPECT_EQ(TypeInto(folder, c.keys, c.answers), QStringList{kDeleteQuestion});
        EXPECT_EQ(folder.ReadFile(QStringLiteral("DATA/customer.dat")), c.customerDat);
    }
}

} // namespace
