/*
 * Tests the message-box helpers through RecordingPresenter, which records each box and replies
 * with queued answers. There are two families of helpers: plain ones taking CP932 bytes (or UTF-8
 * literals) and W ones taking UTF-16. Both take %s arguments and %% escapes. The fixture sets the
 * shared caption before each test and clears it afterwards. ShowMessageWithCheck adds a "do not
 * show again" box whose ticked answers are kept in the user's settings under a value name.
 */
#include "data/MessageBoxes.h"
#include "platform/Cp932.h"
#include "support/RecordingPresenter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QObject>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MessageBoxesTest : public ::testing::Test
{
protected:
    // The caption is shared state across calls; TearDown clears it so later tests do not inherit
    // it.
    void SetUp() override { SetMessageCaptionW(QStringLiteral("Tallyhold フリー版")); }
    void TearDown() override { SetMessageCaptionW(QString()); }
    RecordingPresenter presenter;
};

TEST_F(MessageBoxesTest, ReturnCodesOfEveryBox)
{
    struct Case {
        const char* name;
        int (*ask)();
        int platformResult;
        int expected;
        MessageIcon icon;
        MessageButtons buttons;
    };
    // Ok-only boxes return 1. Questions return 0 for Yes, 1 for No and 2 for Cancel, whatever the
    // icon. The AskYesNo forms use the Information icon and the Warning forms use the Warning
    // icon.
    const Case cases[] = {
        {"ShowError", [] { return ShowError(nullptr, "e"); }, IdOk, 1, MessageIcon::Error, MessageButtons::Ok},
        {"ShowErrorW", [] { return ShowErrorW(nullptr, u"e"); }, IdOk, 1, MessageIcon::Error, MessageButtons::Ok},
        {"ShowWarning", [] { return ShowWarning(nullptr, "w"); }, IdOk, 1, MessageIcon::Warning, MessageButtons::Ok},
        {"ShowWarningW", [] { return ShowWarningW(nullptr, u"w"); }, IdOk, 1, MessageIcon::Warning,
         MessageButtons::Ok},
        {"ShowInfo", [] { return ShowInfo(nullptr, "i"); }, IdOk, 1, MessageIcon::Information, MessageButtons::Ok},
        {"ShowInfoW", [] { return ShowInfoW(nullptr, u"i"); }, IdOk, 1, MessageIcon::Information,
         MessageButtons::Ok},
        {"AskYesNo yes", [] { return AskYesNo(nullptr, "q"); }, IdYes, 0, MessageIcon::Information,
         MessageButtons::YesNo},
        {"AskYesNoW yes", [] { return AskYesNoW(nullptr, u"q"); }, IdYes, 0, MessageIcon::Information,
         MessageButtons::YesNo},
        {"AskYesNoW no", [] { return AskYesNoW(nullptr, u"q"); }, IdNo, 1, MessageIcon::Information,
         MessageButtons::YesNo},
        {"AskYesNoWarning yes", [] { return AskYesNoWarning(nullptr, "q"); }, IdYes, 0, MessageIcon::Warning,
         MessageButtons::YesNo},
        {"AskYesNoWarningW no", [] { return AskYesNoWarningW(nullptr, u"q"); }, IdNo, 1, MessageIcon::Warning,
         MessageButtons::YesNo},
        {"AskYesNoCancel yes", [] { return AskYesNoCancel(nullptr, "q"); }, IdYes, 0, MessageIcon::Information,
         MessageButtons::YesNoCancel},
        {"AskYesNoCancel no", [] { return AskYesNoCancel(nullptr, "q"); }, IdNo, 1, MessageIcon::Information,
         MessageButtons::YesNoCancel},
        {"AskYesNoCancelW cancel", [] { return AskYesNoCancelW(nullptr, u"q"); }, IdCancel, 2,
         MessageIcon::Information, MessageButtons::YesNoCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.boxes.clear();
        // Answer queues the results the next boxes will return, in order; one per case here.
        presenter.Answer({c.platformResult});
        EXPECT_EQ(c.ask(), c.expected);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].icon, c.icon);
        EXPECT_EQ(presenter.boxes[0].buttons, c.buttons);
        EXPECT_EQ(presenter.boxes[0].caption, QStringLiteral("Tallyhold フリー版"));
    }
}

TEST_F(MessageBoxesTest, TextsAreFormattedInTheirOwnKind)
{
    QObject owner;
    const std::string path = ToCodePage(QStringLiteral("/home/利用者/ledgora.chm"));
    // Both the format and the path are CP932 bytes; %s takes the path and the box text arrives as
    // UTF-16.
    ShowError(&owner, ToCodePage(QStringLiteral("ヘルプファイル[%s]のオープンに失敗しました。")), path);
    presenter.Answer({IdNo});
    EXPECT_EQ(AskYesNoW(&owner, u"顧客番号[%s] お名前[%s]を登録してもよろしいですか", QStringLiteral("00-0001"),
                        QStringLiteral("山田 太郎")),
              1);
    // %% becomes a single % and the line break is kept.
    ShowInfoW(nullptr, u"100%% 完了\n次の行");
    ASSERT_EQ(presenter.boxes.size(), 3u);
    EXPECT_EQ(presenter.boxes[0].owner, &owner);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(presenter.boxes[0].text, QStringLiteral("ヘルプファイル[/home/利用者/ledgora.chm]のオープンに失敗しました。"));
    EXPECT_EQ(presenter.boxes[1].text, QStringLiteral("顧客番号[00-0001] お名前[山田 太郎]を登録してもよろしいですか"));
    EXPECT_EQ(presenter.boxes[2].text, QStringLiteral("100% 完了\n次の行"));
}

TEST_F(MessageBoxesTest, CaptionsOfBothKinds)
{
    // From the code page: both kinds show the same characters.
    SetMessageCaption(ToCodePage(QStringLiteral("Tallyhold フリー版")));
    EXPECT_EQ(MessageCaptionW(), QStringLiteral("Tallyhold フリー版"));
    EXPECT_EQ(MessageCaption(), "Tallyhold \x83\x74\x83\x8a\x81\x5b\x94\xc5");
    // From UTF-16: the plain boxes see what CP932 can hold. No length limit either way.
    const QString longCaption = QStringLiteral("顧客台帳😀") + QString(100, u'x');
    SetMessageCaptionW(longCaption);
    ShowError(nullptr, "a");
    ShowErrorW(nullptr, u"b");
    ASSERT_EQ(presenter.boxes.size(), 2u);
    // The emoji has no CP932 form, so the plain box shows "?" in its place; the W box keeps it.
    // The 100 trailing letters are not cut in either.
    EXPECT_EQ(presenter.boxes[0].caption, QStringLiteral("顧客台帳?") + QString(100, u'x'));
    EXPECT_EQ(presenter.boxes[1].caption, longCaption);
}

// The code-page messages of the windows are Japanese literals of a UTF-8 source: taken as CP932 bytes
// they would show as garbage. Bytes made at run time are CP932 and stay as they are.
TEST_F(MessageBoxesTest, CodePageLiteralsShowWhatTheySay)
{
    SetMessageCaption("Tallyhold フリー版");
    EXPECT_EQ(MessageCaption(), "Tallyhold \x83\x74\x83\x8a\x81\x5b\x94\xc5");
    EXPECT_EQ(MessageCaptionW(), QStringLiteral("Tallyhold フリー版"));
    const std::string path = ToCodePage(QStringLiteral("/home/利用者/ヘルプ.chm"));
    ShowError(nullptr, "郵便番号の桁数が７桁ではありません。\n処理を中止します。");
    ShowError(nullptr, "ヘルプファイル[%s]のオープンに失敗しました。", path);
    ShowInfo(nullptr, "100%% done");
    // CP932 bytes given at run time, in each of the kinds a caller may hold them.
    const std::string cp932 = ToCodePage(QStringLiteral("同一の項目は指定できません"));
    ShowError(nullptr, cp932);
    ShowError(nullptr, std::string_view(cp932));
    ShowError(nullptr, QByteArray::fromStdString(cp932));
    // A string_view of CP932 bytes is taken as CP932, unlike the UTF-8 literal used above.
    SetMessageCaption(std::string_view("\x83\x74\x83\x8a\x81\x5b"));
    ShowWarning(nullptr, "w");
    ASSERT_EQ(presenter.boxes.size(), 7u);
    EXPECT_EQ(presenter.boxes[0].caption, QStringLiteral("Tallyhold フリー版"));
    EXPECT_EQ(presenter.boxes[0].text, QStringLiteral("郵便番号の桁数が７桁ではありません。\n処理を中止します。"));
    EXPECT_EQ(presenter.boxes[1].text, QStringLiteral("ヘルプファイル[/home/利用者/ヘルプ.chm]のオープンに失敗しました。"));
    EXPECT_EQ(presenter.boxes[2].text, QStringLiteral("100% done"));
    // Boxes 3 to 5 come from std::string, string_view and QByteArray, and all show the same text.
    for (size_t i = 3; i < 6; ++i)
        EXPECT_EQ(presenter.boxes[i].text, QStringLiteral("同一の項目は指定できません")) << i;
    EXPECT_EQ(presenter.boxes[6].caption, QStringLiteral("フリー"));
}

TEST(MessageBoxesFallback, WithoutAPresenterNothingIsConfirmed)
{
    // No presenter installed: questions are never answered Yes behind the user's back.
    ASSERT_EQ(SetMessagePresenter(nullptr), nullptr);
    EXPECT_EQ(ShowErrorW(nullptr, u"x"), 1);
    EXPECT_EQ(AskYesNoW(nullptr, u"x"), 1);
    EXPECT_EQ(AskYesNoCancelW(nullptr, u"x"), 2);
}

} // namespace

namespace {

// The "do not show again" answers go to the user's settings, here redirected into a folder of the
// test's own.
class MessageWithCheckTest : public MessageBoxesTest
{
protected:
    void SetUp() override
    {
        MessageBoxesTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Both formats are redirected, so the stored answer lands in the temporary folder
        // whichever format is used.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    // Sends a fixed text and caption with the given value name. The defaults are a YesNo box with
    // the Information icon and No as the default button.
    int Ask(const char16_t* valueName, unsigned type = MbYesNo | MbIconInformation, int defaultResult = IdNo)
    {
        return ShowMessageWithCheck(&owner, QStringLiteral("次回から確認しますか？"), QStringLiteral("確認"), type,
                                    defaultResult, QString::fromUtf16(valueName));
    }
    QTemporaryDir dir;
    QObject owner;
};

TEST_F(MessageWithCheckTest, ATickedAnswerIsRememberedPerNameAndReturnedWithoutTheBox)
{
    // Shown with its check box; unticked, nothing is remembered.
    presenter.Answer({IdYes});
    EXPECT_EQ(Ask(u"Confirm"), IdYes);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    const RecordingPresenter::Box& box = presenter.boxes[0];
    EXPECT_EQ(box.owner, &owner);
    EXPECT_EQ(box.caption, QStringLiteral("確認"));
    EXPECT_EQ(box.text, QStringLiteral("次回から確認しますか？"));
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(box.defaultButton, IdNo);
    EXPECT_EQ(box.checkBoxText, QStringLiteral("今後、このメッセージを表示しない"));

    // Ticked with No: from now on No comes back at once, for this name only.
    presenter.Answer({IdNo});
    // Tick queues check-box states for the next boxes, in the same way Answer queues results.
    presenter.Tick({true});
    // The remembered No is returned even when the default passed is Yes.
    EXPECT_EQ(Ask(u"Confirm", MbYesNo | MbIconInformation, IdYes), IdNo);
    EXPECT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(Ask(u"Confirm", MbYesNo | MbIconInformation, IdYes), IdNo);
    EXPECT_EQ(presenter.boxes.size(), 2u) << "a remembered answer shows no box";
    Ask(u"Other");
    EXPECT_EQ(presenter.boxes.size(), 3u);

    // Kept for the user, in the user's settings folder.
    QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(files.hasNext());
    QFile stored(files.next());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("Confirm"));

    // Forgotten, the box shows again; an empty name never remembers.
    ForgetMessageCheck(QStringLiteral("Confirm"));
    Ask(u"Confirm");
    EXPECT_EQ(presenter.boxes.size(), 4u);
    presenter.Tick({true});
    // With an empty name, a ticked answer is not kept, so both calls show a box.
    Ask(u"");
    Ask(u"");
    EXPECT_EQ(presenter.boxes.size(), 6u);
}

TEST_F(MessageWithCheckTest, CancelIsNeverRememberedAndNamesStayApart)
{
    presenter.Answer({IdCancel});
    presenter.Tick({true});
    // A ticked Cancel is not kept, so the next call shows the box again and returns the new
    // answer.
    EXPECT_EQ(Ask(u"a/b", MbYesNoCancel), IdCancel);
    presenter.Answer({IdYes});
    EXPECT_EQ(Ask(u"a/b", MbYesNoCancel), IdYes);
    EXPECT_EQ(presenter.boxes.size(), 2u);

    // Names that differ only in separators are different names.
    presenter.Answer({IdYes, IdNo});
    presenter.Tick({true, true});
    Ask(u"a/b");
    Ask(u"a\\b");
    EXPECT_EQ(Ask(u"a/b"), IdYes);
    EXPECT_EQ(Ask(u"a\\b"), IdNo);
    EXPECT_EQ(presenter.boxes.size(), 4u);
    // After ForgetMessageCheck with an empty name, "a/b" shows its box again.
    ForgetMessageCheck(QString());
    Ask(u"a/b");
    EXPECT_EQ(presenter.boxes.size(), 5u);
}

TEST_F(MessageWithCheckTest, TypeChoosesButtonsAndIcon)
{
    const struct {
        unsigned type;
        MessageButtons buttons;
        MessageIcon icon;
        int defaultResult;
        int expectedDefault; // a default the buttons do not offer falls back to the first button
    } cases[] = {
        {MbOk | MbIconError, MessageButtons::Ok, MessageIcon::Error, IdOk, IdOk},
        {MbOkCancel | MbIconWarning, MessageButtons::OkCancel, MessageIcon::Warning, IdCancel, IdCancel},
        {MbYesNo | MbIconInformation, MessageButtons::YesNo, MessageIcon::Information, IdOk, 0},
        {MbYesNoCancel, MessageButtons::YesNoCancel, MessageIcon::Information, IdNo, IdNo},
    };
    for (const auto& c : cases) {
        presenter.boxes.clear();
        ShowMessageWithCheck(nullptr, QStringLiteral("t"), QString(), c.type, c.defaultResult, QString());
        ASSERT_EQ(presenter.boxes.size(), 1u) << c.type;
        EXPECT_EQ(presenter.boxes[0].buttons, c.buttons) << c.type;
        EXPECT_EQ(presenter.boxes[0].icon, c.icon) << c.type;
        EXPECT_EQ(presenter.boxes[0].defaultButton, c.expectedDefault) << c.type;
        EXPECT_EQ(presenter.boxes[0].caption, QStringLiteral("Tallyhold フリー版")) << "no caption: the program's";
    }
    presenter.boxes.clear();
    // An unsupported button type returns -1 without showing any box.
    EXPECT_EQ(ShowMessageWithCheck(nullptr, QStringLiteral("t"), QString(), 0x02 /* abort, retry, ignore */, IdOk,
                                   QStringLiteral("x")),
              -1);
    EXPECT_TRUE(presenter.boxes.empty());
}

} // namespace
