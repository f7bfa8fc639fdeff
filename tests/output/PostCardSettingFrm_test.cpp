/*
 * Tests the postcard print-position dialog, which loads the [PASTCARD] section of ledgora.ini in
 * the program directory into 28 fields. On Print it checks every field, writes the positions back
 * and updates the global PostCardPos. The fixture points the program directory at a temporary
 * folder and resets PostCardPos and the AtomicFile failure seam around each test. RunModal shows
 * the dialog and runs a callback that drives it while it is open. Afterwards the result code, the
 * file's bytes and PostCardPos are compared, with Pastcard building the expected text.
 */
#include "output/PostCardSettingFrm.h"

#include "data/Settings.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include "support/FileBytes.h"
#include "support/GermanLocale.h"
#include "support/Keyboard.h"
#include "support/RecordingPresenter.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// "[PASTCARD]" with every key at its default, in six-decimal form, except the ones a test replaces.
std::string Pastcard(const std::vector<std::pair<std::string, std::string>>& changed = {})
{
    // Forty keys in the order the file is expected to hold them, each followed by CR LF.
    const char* lines[] = {
        "PTOZIP1_X=44.000000",       "PTOZIP1_Y=12.900000",      "PTOZIP2_X=51.000000",
        "PTOZIP2_Y=12.900000",       "PTOZIP3_X=58.000000",      "PTOZIP3_Y=12.900000",
        "PTOZIP4_X=66.000000",       "PTOZIP4_Y=12.900000",      "PTOZIP5_X=73.000000",
        "PTOZIP5_Y=12.900000",       "PTOZIP6_X=80.000000",      "PTOZIP6_Y=12.900000",
        "PTOZIP7_X=87.000000",       "PTOZIP7_Y=12.900000",      "PTOADDRESS_X=27.000000",
        "PTOADDRESS_Y=37.200000",    "PTOCOMPANY_X=27.000000",   "PTOCOMPANY_Y=56.300000",
        "PTONAME_X=27.000000",       "PTONAME_Y=65.300000",      "PFROMADDRESS1_X=5.600000",
        "PFROMADDRESS1_Y=99.100000", "PFROMADDRESS2_X=6.800000", "PFROMADDRESS2_Y=104.700000",
        "PFROMNAME_X=5.600000",      "PFROMNAME_Y=112.600000",   "PFROMZIP1_X=6.200000",
        "PFROMZIP1_Y=123.000000",    "PFROMZIP2_X=10.100000",    "PFROMZIP2_Y=123.000000",
        "PFROMZIP3_X=14.400000",     "PFROMZIP3_Y=123.000000",   "PFROMZIP4_X=19.100000",
        "PFROMZIP4_Y=123.000000",    "PFROMZIP5_X=23.100000",    "PFROMZIP5_Y=123.000000",
        "PFROMZIP6_X=27.300000",     "PFROMZIP6_Y=123.000000",   "PFROMZIP7_X=31.200000",
        "PFROMZIP7_Y=123.000000",
    };
    std::string text = "[PASTCARD]\r\n";
    // The line is copied so a replacement can rewrite it; the key is the text before '=', and if a
    // key appears twice in changed the later value wins.
    for (std::string line : lines) {
        const std::string key = line.substr(0, line.find('='));
        for (const auto& [k, v] : changed) {
            if (k == key)
                line = key + "=" + v;
        }
        text += line + "\r\n";
    }
    return text;
}

class PostCardDialogTest : public ::testing::Test
{
protected:
    // SetExeDirForTests makes iniPath the file the dialog reads and writes; clearing PostCardPos
    // keeps one test's values from reaching the next.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetExeDirForTests(dir.path());
        PostCardPos = typPostCardPos{};
    }
    void TearDown() override
    {
        // -1 is the value these tests use to end a forced write failure.
        AtomicFile::SetFailAfterBytesForTests(-1);
        SetExeDirForTests(QString());
        PostCardPos = typPostCardPos{};
    }
    QString iniPath() const { return dir.filePath(QStringLiteral("ledgora.ini")); }
    std::string bytes() const { return FileBytes(iniPath()); }
    void put(const std::string& b) const { PutFileBytes(iniPath(), b); }

    QTemporaryDir dir;
    RecordingPresenter presenter;
    // Members are destroyed in reverse order, so the form goes before the presenter and the
    // folder.
    TPostCardSettingForm form;
};

TEST_F(PostCardDialogTest, ShowsTheDefaultsAndPrintingWritesAllFortyPositions)
{
    // With no file, the dialog shows defaults and Print creates the file.
    ASSERT_EQ(bytes(), MissingFile);
    std::vector<std::pair<QLineEdit*, const char*>> shown;
    const int result = RunModal(form, [&] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("はがき印刷設定"));
        // 28 fields for 40 keys: each zip digit has only an X field, and one top field per side
        // gives the Y. All fields show one decimal.
        const std::pair<QLineEdit*, const char*> fields[] = {
            {form.TZip1Edit, "44.0"},     {form.TZip2Edit, "51.0"},       {form.TZip3Edit, "58.0"},
            {form.TZip4Edit, "66.0"},     {form.TZip5Edit, "73.0"},       {form.TZip6Edit, "80.0"},
            {form.TZip7Edit, "87.0"},     {form.TZipTopEdit, "12.9"},     {form.TAddressXEdit, "27.0"},
            {form.TAddressYEdit, "37.2"}, {form.TCompanyXEdit, "27.0"},   {form.TCompanyYEdit, "56.3"},
            {form.TNameXEdit, "27.0"},    {form.TNameYEdit, "65.3"},      {form.FZip1Edit, "6.2"},
            {form.FZip2Edit, "10.1"},     {form.FZip3Edit, "14.4"},       {form.FZip4Edit, "19.1"},
            {form.FZip5Edit, "23.1"},     {form.FZip6Edit, "27.3"},       {form.FZip7Edit, "31.2"},
            {form.FZipTopEdit, "123.0"},  {form.FAddress1XEdit, "5.6"},   {form.FAddress1YEdit, "99.1"},
            {form.FAddress2XEdit, "6.8"}, {form.FAddress2YEdit, "104.7"}, {form.FNameXEdit, "5.6"},
            {form.FNameYEdit, "112.6"},
        };
        for (const auto& [edit, text] : fields) {
            EXPECT_EQ(edit->text(), QString::fromLatin1(text)) << text;
            EXPECT_EQ(edit->maxLength(), 5);
            EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
        }
        form.PrintBtn->click();
    });
    EXPECT_EQ(result, TPostCardSettingForm::ResultPrint);
    // Every key is written in six-decimal form, including ones still at their default.
    EXPECT_EQ(bytes(), Pastcard());
    EXPECT_EQ(PostCardPos.PTOZIP1_X, 44.0);
    EXPECT_EQ(PostCardPos.PFROMZIP7_Y, 123.0);
}

TEST_F(PostCardDialogTest, ChangedPositionsAreSavedWithAPointUnderAGermanLocale)
{
    // Another section and a vertical key without a field of its own, as a user's file may hold them.
    put("[\x90\xdd\x92\xe8]\r\nFONTSIZE=9\r\n" + Pastcard({{"PTOZIP2_Y", "30.5"}, {"PTONAME_X", "27.04"}}));
    const ScopedGermanLocale german;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (german.Name()) {
        char probe[16];
        // Under the German locale printf writes a comma, so the points in the saved bytes prove
        // the writer does not follow the locale.
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5"); // the locale is really in force
    }
    const int result = RunModal(form, [&] {
        EXPECT_EQ(form.TZipTopEdit->text(), QStringLiteral("12.9"));
        EXPECT_EQ(form.TNameXEdit->text(), QStringLiteral("27.0")); // one decimal
        // Text without a point, with surrounding blanks, with no leading digit or with no trailing
        // digit is accepted: 20, 12.5, 0.5 and 7.0.
        form.TZipTopEdit->setText(QStringLiteral("20"));
        form.TNameYEdit->setText(QStringLiteral(" 12.5 "));
        form.FZip7Edit->setText(QStringLiteral(".5"));
        form.FNameXEdit->setText(QStringLiteral("7."));
        form.PrintBtn->click();
    });
    // The default locale is restored before the checks so later tests run under the C locale.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(result, TPostCardSettingForm::ResultPrint);
    EXPECT_EQ(bytes(),
              "[\x90\xdd\x92\xe8]\r\nFONTSIZE=9\r\n" + Pastcard({{"PTOZIP1_Y", "20.000000"},
                                                                 {"PTOZIP2_Y", "30.500000"}, // kept: no field shows it
                                                                 {"PTONAME_X", "27.000000"}, // as the field showed it
                                                                 {"PTONAME_Y", "12.500000"},
                                                                 {"PFROMZIP7_X", "0.500000"},
                                                                 {"PFROMNAME_X", "7.000000"}}));
    EXPECT_EQ(PostCardPos.PTOZIP1_Y, 20.0);
    EXPECT_EQ(PostCardPos.PTOZIP2_Y, 30.5);
    EXPECT_EQ(PostCardPos.PTONAME_Y, 12.5);
    // The skip comes after the checks, so under the C locale they still run and count.
    if (!german.Name())
        GTEST_SKIP() << "no German locale could be made on this machine; checked under the C locale";
}

TEST_F(PostCardDialogTest, AValueThatIsNotANumberIsRefusedWithTheFocusOnIt)
{
    // 40 instead of the default 37.2, so PostCardPos after a refusal shows the values read when
    // the dialog opened.
    put(Pastcard({{"PTOADDRESS_Y", "40.000000"}}));
    const std::string before = bytes();
    // Each refused on its own; the later field is bad as well, so the focus shows which comes first.
    for (const char* text : {"", "   ", ".", "1.2.3", "1e", "abc", "-", "12,5", "１２"}) {
        PostCardPos = typPostCardPos{};
        const int result = RunModal(form, [&] {
            form.FNameYEdit->setText(QStringLiteral("x"));
            // setText bypasses the key filter tested below, so only the check on Print stands
            // between these texts and the file.
            form.TAddressYEdit->setText(QString::fromUtf8(text));
            form.PrintBtn->click();
            EXPECT_TRUE(form.isVisible()) << text; // the dialog stays open with what was typed
            EXPECT_EQ(form.focusWidget(), form.TAddressYEdit) << text;
            EXPECT_EQ(form.TAddressYEdit->text(), QString::fromUtf8(text));
            form.CancelBtn->click();
        });
        EXPECT_EQ(result, TPostCardSettingForm::ResultCancel) << text;
        ASSERT_FALSE(presenter.boxes.empty());
        EXPECT_EQ(presenter.boxes.back().text, QStringLiteral("入力値が不正です。"));
        EXPECT_EQ(presenter.boxes.back().kind, MessageKind::Error);
        // The error box belongs to the dialog, and neither the file nor PostCardPos is touched.
        EXPECT_EQ(presenter.boxes.back().owner, &form);
        presenter.boxes.clear();
        EXPECT_EQ(bytes(), before) << text;
        EXPECT_EQ(PostCardPos.PTOADDRESS_Y, 40.0); // the values loaded at the showing
    }
}

TEST_F(PostCardDialogTest, LeavingWithoutPrintingSavesNothing)
{
    // A file the program did not write: odd spacing and a value it would write differently.
    const std::string file = "[PASTCARD]\r\nPTOZIP1_X = 45.25\r\n; note\r\n[other]\r\nA=1\r\n";
    put(file);
    // Cancel button, Escape and the window's close all count as leaving without printing.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"cancel button", [&] { form.CancelBtn->click(); }},
        {"escape", [&] { PressKey(form.TZip1Edit, Qt::Key_Escape, QStringLiteral("\x1b")); }},
        {"close box", [&] { form.close(); }},
    };
    for (const auto& [way, leave] : ways) {
        const int result = RunModal(form, [&] {
            EXPECT_EQ(form.TZip1Edit->text(), QStringLiteral("45.2")) << way; // "%.1f" of 45.25
            form.TZip1Edit->setText(QStringLiteral("50"));
            form.FZipTopEdit->setText(QStringLiteral("1"));
            leave();
        });
        EXPECT_EQ(result, TPostCardSettingForm::ResultCancel) << way;
        EXPECT_EQ(bytes(), file) << way;
        // PostCardPos holds the 45.25 read from the file, not the 45.2 shown nor the 50 typed.
        EXPECT_EQ(PostCardPos.PTOZIP1_X, 45.25) << way;
        EXPECT_EQ(PostCardPos.PFROMZIP1_Y, 123.0) << way;
    }
    // No way out raises a message box.
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(PostCardDialogTest, FieldsTakeOnlyDigitsAndThePoint)
{
    form.show();
    QLineEdit* edit = form.TCompanyXEdit;
    edit->clear();
    struct Case
    {
        int key;
        const char16_t* text;
        const char16_t* after;
    };
    // Letters, signs, blanks, comma and a full-width digit are dropped, while Backspace, Left and
    // Delete edit normally. After Left the cursor sits before 2, so Delete removes it. The sixth
    // character 6 is refused by the five-character limit.
    const Case cases[] = {
        {Qt::Key_1, u"1", u"1"},        {Qt::Key_A, u"a", u"1"},     {Qt::Key_Minus, u"-", u"1"},
        {Qt::Key_Plus, u"+", u"1"},     {Qt::Key_Space, u" ", u"1"}, {Qt::Key_Comma, u",", u"1"},
        {Qt::Key_unknown, u"５", u"1"}, // a full-width digit
        {Qt::Key_Period, u".", u"1."},  {Qt::Key_5, u"5", u"1.5"},   {Qt::Key_Backspace, u"\b", u"1."},
        {Qt::Key_2, u"2", u"1.2"},      {Qt::Key_Left, u"", u"1.2"}, {Qt::Key_Delete, u"\x7f", u"1."},
        {Qt::Key_3, u"3", u"1.3"},      {Qt::Key_4, u"4", u"1.34"},  {Qt::Key_5, u"5", u"1.345"},
        {Qt::Key_6, u"6", u"1.345"}, // five characters at most
    };
    for (const Case& c : cases) {
        // PressKey sends the key code together with its text, as typing would.
        PressKey(edit, c.key, QString::fromUtf16(c.text));
        EXPECT_EQ(edit->text(), QString::fromUtf16(c.after)) << QString::fromUtf16(c.text).toStdString();
    }
    form.hide();
}

TEST_F(PostCardDialogTest, ASettingsFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    put(Pastcard());
    const std::string before = bytes();
    const int result = RunModal(form, [&] {
        form.TNameXEdit->setText(QStringLiteral("30"));
        // The write is made to fail after 10 bytes and the seam is switched off right after, so
        // only this save fails.
        AtomicFile::SetFailAfterBytesForTests(10);
        form.PrintBtn->click();
        AtomicFile::SetFailAfterBytesForTests(-1);
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
        // The file the user knows and why (the seam fails as a full disk does).
        EXPECT_EQ(presenter.boxes[0].text, QStringLiteral("次のファイルに書き込めませんでした。\n") + iniPath() +
                                               QStringLiteral("\n\nディスクの空き容量が不足しています。"));
        form.CancelBtn->click();
    });
    EXPECT_EQ(result, TPostCardSettingForm::ResultCancel);
    // The file keeps its old bytes and PostCardPos keeps 27.0, because a failed save changes
    // neither.
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(PostCardPos.PTONAME_X, 27.0); // no postcard is made with positions that were not saved
}

} // namespace
