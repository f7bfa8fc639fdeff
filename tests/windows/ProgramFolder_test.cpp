// The program started as a user starts it: a copy of the binary in a fresh program folder.
#include "platform/TextFile.h"
#include "support/CustomerFileBytes.h"
#include "support/ProgramFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProgramFolderEndToEnd, TheProgramStartsInAFreshFolderAndStaysUp)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    EXPECT_TRUE(QFileInfo(folder.FilePath(QStringLiteral("DATA"))).isDir());
    EXPECT_TRUE(QFileInfo(folder.FilePath(QStringLiteral("PHOTO"))).isDir());
    // The main window never closes by itself: the run ends at the timeout, not with a crash or an exit.
    const auto result = folder.Run({}, {}, {}, 4000);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut) << result.output.toStdString();
    // No box was needed to start with an empty folder.
    EXPECT_EQ(folder.LogLines(), QStringList()) << result.output.toStdString();
}

// The mail command and the template editor both refuse to work without DATA/mail_template.txt, and
// the editor cannot create it, so the ready program folder of the build must ship one: in the code
// page with CR LF, holding the placeholders that the mail command fills.
TEST(ProgramFolderEndToEnd, TheReadyFolderShipsAMailTemplateThatTheMailCommandFills)
{
    const QString shipped =
        QFileInfo(QStringLiteral(LEDGORA_PROGRAM_PATH)).absolutePath() + QStringLiteral("/DATA/mail_template.txt");
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(shipped, bytes)) << shipped.toStdString();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line ends in a bare LF at byte " << i;
    for (const char* placeholder : {"[%お名前%]", "[%勤務先%]", "[%所属部署%]", "[%役職%]"})
        EXPECT_NE(bytes.find(Cp932(placeholder)), std::string::npos) << placeholder;

    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    ASSERT_TRUE(folder.WriteFile(QStringLiteral("DATA/mail_template.txt"), bytes));
    folder.WriteFile(QStringLiteral("DATA/customer.dat"),
                     Complement(Cp932("顧客番号,お名前,敬称,所属部署,役職,勤務先名,ｅメール\r\n"
                                      "00-0001,山田,様,営業部,部長,山田商店,taro@example.jp\r\n")));
    const QStringList log = folder.TypeKeys(QStringLiteral("F6 quit"));
    ASSERT_EQ(log.size(), 1) << log.join(u'\n').toStdString();
    const QString& open = log.first();
    EXPECT_TRUE(open.startsWith(QStringLiteral("open mailto:taro@example.jp?subject=&body="))) << open.toStdString();
    // 山田, 山田商店, 営業部 and 部長 filled in, and no "[%" left unfilled.
    for (const char* filled : {"%E5%B1%B1%E7%94%B0", "%E5%B1%B1%E7%94%B0%E5%95%86%E5%BA%97",
                               "%E5%96%B6%E6%A5%AD%E9%83%A8", "%E9%83%A8%E9%95%B7"})
        EXPECT_TRUE(open.contains(QLatin1StringView(filled))) << filled;
    EXPECT_FALSE(open.contains(QStringLiteral("%5B%25"))) << open.toStdString();
}

} // namespace
