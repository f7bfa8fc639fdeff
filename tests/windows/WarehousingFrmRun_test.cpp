// The entry window in the real program, started in a temporary program folder and typed at from the
// keyboard: adding and changing a customer, as the customer file then holds them.
#include "support/CustomerFileBytes.h"
#include "support/ProgramFolder.h"

#include <QDate>
#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kFirst = "00-0001,山田　太郎,様,,,100-0001,東京都,,,2024/03/05,,,,0,3,1970,03/05,1,ﾔﾏﾀﾞ ﾀﾛｳ,,,,\r\n";

std::string Today()
{
    const QDate today = QDate::currentDate();
    return QString::asprintf("%04d/%02d/%02d", today.year(), today.month(), today.day()).toStdString();
}

TEST(EntryWindowRun, AddAndChangeFromTheKeyboardReachTheCustomerFile)
{
    struct Case
    {
        const char* name;
        const char* keys;
        const char* question;
        std::string rows;
    };
    const Case cases[] = {
        // F3, a name (the proposed number 00-0002, today's date, 不明/不明/未定), Enter through the
        // honorific and the reading into the sex list, 1 for 男性; Up back to the number fields and on
        // round to the add button.
        {"add", "F3 Shift+S a t o Return Return Return 1 Up Up Up Up Up Up Up Return Ctrl+S quit",
         "yesno\tTallyhold フリー版\t顧客番号[00-0002] お名前[Sato]を登録してもよろしいですか",
         std::string(kFirst) + "00-0002,Sato,様,,,,,,,%DATE%,,,,0,4,,,99,,,,,\r\n"},
        // F4 on the first customer: the name's end, more text, and Up round to the change button (the
        // number fields take no focus in change mode).
        {"change", "F4 End Space Shift+X Up Up Return Ctrl+S quit",
         "yesno\tTallyhold フリー版\t顧客番号[00-0001]の顧客情報変更してもよろしいですか",
         "00-0001,山田　太郎 X,様,,,100-0001,東京都,,,2024/03/05,,,,0,3,1970,03/05,1,ﾔﾏﾀﾞ ﾀﾛｳ,,,,\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        ASSERT_TRUE(folder.IsValid());
        folder.WriteFile(QStringLiteral("DATA/customer.dat"), Complement(Cp932(kCustomerNameLine) + Cp932(kFirst)));
        EXPECT_EQ(folder.TypeKeys(QString::fromUtf8(c.keys), QStringLiteral("yes")),
                  QStringList{QString::fromUtf8(c.question)});
        std::string rows = c.rows;
        if (const size_t at = rows.find("%DATE%"); at != std::string::npos)
            rows.replace(at, 6, Today());
        EXPECT_EQ(folder.ReadFile(QStringLiteral("DATA/customer.dat")),
                  Complement(Cp932(kCustomerNameLine) + Cp932(rows.c_str())));
    }
}

} // namespace
