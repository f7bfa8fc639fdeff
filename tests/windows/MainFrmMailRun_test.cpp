// The mail commands in the real program, started in a temporary program folder and typed at from the
// keyboard: what reaches the mail program and what the template editor leaves in the template.
#include "support/CustomerFileBytes.h"
#include "support/NotRegularFile.h"
#include "support/ProgramFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kFirst = "00-0001,山田,様,営業部,部長,,,,,,,,,,,,,,,山田商店,,taro@example.jp,\r\n";

// Runs the program on a register of one customer (its row is the current one), types keys into it
// and answers its questions; the last key ends the program without its close. Returns the test log.
QStringList TypeInto(const ProgramFolder& folder, const char* keys, const char* answers = "")
{
    folder.WriteFile(QStringLiteral("DATA/customer.dat"), Complement(Cp932(kCustomerNameLine) + Cp932(kFirst)));
    return folder.TypeKeys(QString::fromUtf8(keys), QString::fromUtf8(answers));
}

TEST(MailCommandsRun, F6AndTheToolsMenuHandTheFilledTemplateToTheMailProgram)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    folder.WriteFile(QStringLiteral("DATA/mail_template.txt"), Cp932("[%お名前%]様\r\n[%勤務先%] [%役職%]\r\n"));
    // 山田様 CR LF 山田商店 部長 CR LF
    const QString open = QStringLiteral("open mailto:taro@example.jp?subject=&body=%E5%B1%B1%E7%94%B0%E6%A7%98%0D%0A"
                                        "%E5%B1%B1%E7%94%B0%E5%95%86%E5%BA%97%20%E9%83%A8%E9%95%B7%0D%0A");
    EXPECT_EQ(TypeInto(folder, "F6 Alt+T M quit"), (QStringList{open, open}));
}

TEST(MailCommandsRun, TheEditorSavesWhatIsTypedAndTheNextMailUsesIt)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    folder.WriteFile(QStringLiteral("DATA/mail_template.txt"), Cp932("[%お名前%]様"));
    // Tools > template editor; at the end of the text type "hi"; Ctrl+Tab to お名前, Space inserts its
    // placeholder and the focus is back in the text; Ctrl+Tab, then Tab through 所属部署, 役職, 勤務先
    // to 保存; Space, Yes; then a mail.
    const QStringList log =
        TypeInto(folder, "Alt+T T Ctrl+End Return H I Ctrl+Tab Space Ctrl+Tab Tab Tab Tab Tab Space F6 quit", "yes");
    EXPECT_EQ(folder.ReadFile(QStringLiteral("DATA/mail_template.txt")), Cp932("[%お名前%]様\r\nhi[%お名前%]\r\n"));
    EXPECT_EQ(log,
              (QStringList{
                  QStringLiteral("yesno\tTallyhold フリー版\tメールテンプレートマスタを更新します、よろしいですか。"),
                  // 山田様 CR LF hi山田 CR LF
                  QStringLiteral("open mailto:taro@example.jp?subject=&body=%E5%B1%B1%E7%94%B0%E6%A7%98"
                                 "%0D%0Ahi%E5%B1%B1%E7%94%B0%0D%0A")}));
}

TEST(MailCommandsRun, AUtf16TemplateStaysUtf16ThroughTheEditorAndFillsTheMail)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // [%お名前%]様 in UTF-16LE with its mark, no line end.
    const std::string line("\xFF\xFE[\0%\0\x4A\x30\x0D\x54\x4D\x52%\0]\0\xD8\x69", 18);
    folder.WriteFile(QStringLiteral("DATA/mail_template.txt"), line);
    // Tools > template editor; a new line "hi" at the end; Ctrl+Tab, then Tab to 保存; Space, Yes; a mail.
    const QStringList log =
        TypeInto(folder, "Alt+T T Ctrl+End Return H I Ctrl+Tab Tab Tab Tab Tab Space F6 quit", "yes");
    EXPECT_EQ(folder.ReadFile(QStringLiteral("DATA/mail_template.txt")),
              line + std::string("\r\0\n\0h\0i\0\r\0\n\0", 12));
    ASSERT_EQ(log.size(), 2);
    // 山田様 CR LF hi CR LF
    EXPECT_EQ(log[1], QStringLiteral("open mailto:taro@example.jp?subject=&body=%E5%B1%B1%E7%94%B0%E6%A7%98"
                                     "%0D%0Ahi%0D%0A"));
}

TEST(MailCommandsRun, WithoutATemplateBothCommandsNameItsPathAndNothingIsOpened)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const QString error =
        QStringLiteral("error\tTallyhold フリー版\tメールテンプレートファイル[%1]のオープンに失敗しました。"
                       "インストール時の問題かアクセス権が存在しない可能性があります。")
            .arg(folder.FilePath(QStringLiteral("DATA/mail_template.txt")));
    EXPECT_EQ(TypeInto(folder, "Alt+T T F6 quit"), (QStringList{error, error}));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("DATA/mail_template.txt")), "");
}

TEST(MailCommandsRun, ATemplateThatIsNotARegularFileIsNamedAndNeverWaitedOn)
{
    for (const NotRegularKind kind : kNotRegularKinds) {
        SCOPED_TRACE(NotRegularKindName(kind));
        ProgramFolder folder;
        ASSERT_TRUE(folder.IsValid());
        const QString path = folder.FilePath(QStringLiteral("DATA/mail_template.txt"));
        ASSERT_TRUE(PlaceNotRegularFile(kind, path));
        const QString error =
            QStringLiteral("error\tTallyhold フリー版\tメールテンプレートファイル[%1]のオープンに失敗しました。"
                           "インストール時の問題かアクセス権が存在しない可能性があります。")
                .arg(path);
        EXPECT_EQ(TypeInto(folder, "F6 Alt+T T quit"), (QStringList{error, error}));
        const QFileInfo info(path);
        EXPECT_TRUE(info.exists() && !info.isFile());
    }
}

} // namespace
