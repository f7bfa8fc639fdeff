/*
 * Checks the company-info dialog from its fields through to the settings file. The plain tests
 * build the dialog alone for field order, length limits, key filters, paste, the SetValues and
 * Values round trip, and Enter and Escape. CompanyInfoSaveTest opens it from the main window's
 * menu over a temporary program folder holding a known settings file, checking that unsavable text
 * is refused with nothing written and that savable text is written as code-page bytes.
 * ZipToAddressTest loads a small postal table and checks the lookup into the first address line.
 */
#include "windows/CompanyInfoFrm.h"

#include "data/ZipTable.h"
#include "windows/MainFrm.h"

#include "support/FileBytes.h"
#include "support/Keyboard.h"
#include "support/RecordingPresenter.h"
#include "support/TempExeDir.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The widget Tab moves to from w.
QWidget* NextTabStop(QWidget* w)
{
    // Walks the focus chain past widgets without Tab focus; if no other widget takes it, the loop
    // ends back at w and w itself is returned.
    QWidget* next = w->nextInFocusChain();
    while (next != w && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

TEST(CompanyInfoForm, FieldsInTheirOrderWithTheirLimitsAndFilters)
{
    TCompanyInfoForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("自社情報"));
    EXPECT_EQ(form.size(), QSize(420, 292));
    // Maximum lengths in the order of Edits(); the last, 2, is the tax rate's limit exercised
    // below.
    const int limits[] = {256, 128, 32, 256, 256, 64, 64, 256, 256, 2};
    for (size_t i = 0; i < form.Edits().size(); ++i) {
        EXPECT_EQ(form.Edits()[i]->maxLength(), limits[i]) << i;
        // The last field has no successor, so the tab-order check stops one short.
        if (i + 1 < form.Edits().size()) {
            EXPECT_EQ(NextTabStop(form.Edits()[i]), form.Edits()[i + 1]) << i;
        }
    }
    // Click focus keeps the lookup button out of the Tab chain, which is why each field's next tab
    // stop is the next field.
    EXPECT_EQ(form.ZipToAddressBtn->focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(form.ResistBtn->isDefault());

    struct Case
    {
        QLineEdit* field;
        const char16_t* typed;
        const char16_t* expected;
    };
    // Trace of the zip case: of 1, a, 0, -, 0, １, 0, blank, 1 only the ASCII digits and the hyphen
    // pass, giving 10-001.
    const Case cases[] = {
        {form.ZipNumberEdit, u"1a0-0１0 1", u"10-001"}, // letters, full-width digits and blanks refused
        {form.TaxEdit, u"-a8", u"8"},                   // no hyphen in the tax rate
        {form.TaxEdit, u"108", u"10"},                  // two characters at most
        {form.CompanyNameEdit, u"a-１ b", u"a-１ b"},   // the other fields take anything
    };
    for (const Case& c : cases) {
        c.field->clear();
        TypeText(c.field, QString::fromUtf16(c.typed));
        EXPECT_EQ(c.field->text(), QString::fromUtf16(c.expected)) << c.field->objectName().toStdString();
    }

    // Backspace is a control character and passes; a pasted text is not filtered.
    form.TaxEdit->setText(QStringLiteral("12"));
    PressKey(form.TaxEdit, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(form.TaxEdit->text(), QStringLiteral("1"));
    form.ZipNumberEdit->clear();
    QApplication::clipboard()->setText(QStringLiteral("〒100"));
    PressKey(form.ZipNumberEdit, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(form.ZipNumberEdit->text(), QStringLiteral("〒100"));
}

TEST(CompanyInfoForm, StoredValuesAreShownWholeAndComeBackUnchanged)
{
    TCompanyInfoForm form;
    CompanyInfoValues values;
    // Blanks at both ends check that neither SetValues nor Values trims anything.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = QStringLiteral(" value %1 ").arg(i);
    values[9] = QStringLiteral("123"); // longer than the field's two characters, from an edited file
    // Three hundred characters, past the first field's limit of 256, must still come back whole.
    values[0] = QString(300, u'x');
    form.SetValues(values);
    EXPECT_EQ(form.Values(), values);

    // The typing limit stays.
    form.SetValues(CompanyInfoValues{});
    TypeText(form.TaxEdit, QStringLiteral("123"));
    EXPECT_EQ(form.TaxEdit->text(), QStringLiteral("12"));
}

TEST(CompanyInfoForm, EnterInAFilteredFieldConfirmsAndEscapeCancels)
{
    TCompanyInfoForm form;
    form.SetValues(CompanyInfoValues{});
    // The focused tax field runs a key filter, so this checks that Return still gets through it
    // and accepts the dialog.
    const int accepted = RunModal(form, [&] {
        form.TaxEdit->setFocus();
        TypeText(form.TaxEdit, QStringLiteral("8"));
        PressKey(form.TaxEdit, Qt::Key_Return, QStringLiteral("\r"));
    });
    EXPECT_EQ(accepted, QDialog::Accepted);
    EXPECT_EQ(form.TaxEdit->text(), QStringLiteral("8"));

    const int cancelled = RunModal(form, [&] { PressKey(form.ZipNumberEdit, Qt::Key_Escape, QStringLiteral("\x1b")); });
    EXPECT_EQ(cancelled, QDialog::Rejected);
}

// The dialog as the main window's menu opens it, on a program folder whose settings file holds
// kStoredIni.
class CompanyInfoSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.IsValid());
        // The settings file is written before the main window exists; dir has already redirected
        // the program folder here, because members are built before SetUp runs.
        PutFileBytes(Ini(), kStoredIni);
        main = std::make_unique<TMainForm>();
        // The dialog is a child of the main window, and Open reaches it through the global
        // CompanyInfoForm, so the pointer must be set before any test body runs.
        CompanyInfoForm = new TCompanyInfoForm(main.get());
    }
    void TearDown() override
    {
        // Destroying the main window takes its child dialog with it, so the global pointer is
        // cleared right after to leave nothing dangling.
        main.reset();
        CompanyInfoForm = nullptr;
    }
    // Opens the dialog through the menu, runs inside while it is shown, and cancels it if it stays.
    void Open(const std::function<void(TCompanyInfoForm&)>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, main.get(), [&] {
            ran = true;
            inside(*CompanyInfoForm);
            if (CompanyInfoForm->isVisible())
                CompanyInfoForm->reject();
        });
        // The timer was queued before the trigger, and ran is checked as soon as trigger returns,
        // so events must have been processed while the menu action ran.
        main->CompanyMenu->trigger();
        EXPECT_TRUE(ran);
    }
    QString Ini() const { return dir.FilePath(QStringLiteral("ledgora.ini")); }

    // [設定] REPRESENT=Yamada, in CP932.
    const std::string kStoredIni = "[\x90\xdd\x92\xe8]\r\nREPRESENT=Yamada\r\n";
    RecordingPresenter presenter;
    TempExeDir dir;
    // Declared last, so the presenter and the folder override are in place before the main window
    // is built, and they outlive it on destruction.
    std::unique_ptr<TMainForm> main;
};

TEST_F(CompanyInfoSaveTest, TextTheSettingsFileCannotHoldKeepsTheDialogOpenAndWritesNothing)
{
    struct Typed
    {
        int field; // position in the tab order
        const char16_t* text;
    };
    struct Case
    {
        std::vector<Typed> typed;
        bool enter; // 登録 by Enter in the last typed field instead of a click
        const char16_t* label;
        const char16_t* refused;
        int focus;
    };
    const Case cases[] = {
        // The caption's parenthesised hint is not part of the field's name.
        {{{0, u"Café𠮷"}}, false, u"自社名", u"é（U+00E9）、𠮷（U+20BB7）", 0},
        {{{1, u"𠮷田"}}, true, u"代表者名", u"𠮷（U+20BB7）", 1},
        // The first in tab order; each character once.
        {{{7, u"é"}, {4, u"ビル😀😀"}}, false, u"住所２", u"😀（U+1F600）", 4},
        {{{9, u"😀"}}, true, u"消費税率", u"😀（U+1F600）", 9}, // pasted: the key filter never saw it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.label).toStdString());
        presenter.boxes.clear();
        Open([&](TCompanyInfoForm& dialog) {
            for (const Typed& t : c.typed)
                dialog.Edits()[static_cast<size_t>(t.field)]->setText(QString::fromUtf16(t.text));
            if (c.enter) {
                QLineEdit* last = dialog.Edits()[static_cast<size_t>(c.typed.back().field)];
                last->setFocus();
                PressKey(last, Qt::Key_Return, QStringLiteral("\r"));
            } else {
                // Focus is put on the button first, so focus found on a field afterwards comes
                // from the refusal.
                dialog.ResistBtn->setFocus();
                dialog.ResistBtn->click();
            }
            ASSERT_EQ(presenter.boxes.size(), 1u);
            EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
            EXPECT_EQ(presenter.boxes[0].owner, &dialog);
            EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf16(c.label) +
                                                   QStringLiteral("に保存できない文字が含まれています：") +
                                                   QString::fromUtf16(c.refused) +
                                                   QStringLiteral("\n別の文字に置き換えてください。"));
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.focusWidget(), dialog.Edits()[static_cast<size_t>(c.focus)]);
            for (const Typed& t : c.typed)
                EXPECT_EQ(dialog.Edits()[static_cast<size_t>(t.field)]->text(), QString::fromUtf16(t.text));
        });
        // Byte equality with kStoredIni shows that the refusal left the settings file untouched.
        EXPECT_EQ(FileBytes(Ini()), kStoredIni);
    }
}

TEST_F(CompanyInfoSaveTest, CharactersTheCodePageHoldsAreWrittenAsItHasThem)
{
    Open([](TCompanyInfoForm& dialog) {
        dialog.CompanyNameEdit->setText(QStringLiteral("㈱髙﨑"));
        dialog.RepresentEdit->setText(QStringLiteral("①"));
        // U+301C, U+2212 and U+00A2 are written as the code page's ～, － and ￠.
        dialog.AddressEdit1->setText(QStringLiteral("～〜−¢"));
        dialog.ResistBtn->click();
    });
    EXPECT_TRUE(presenter.boxes.empty());
    const std::string ini = FileBytes(Ini());
    // Each expected line is searched with the CRLFs on both sides, so a match is the whole value
    // of that key.
    for (const std::string line : {"\r\nCOMPANY_NAME=\x87\x8a\xfb\xfc\xfa\xb1\r\n", "\r\nREPRESENT=\x87\x40\r\n",
                                   "\r\nADDRESS1=\x81\x60\x81\x60\x81\x7c\x81\x91\r\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;
}

class ZipToAddressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.IsValid());
        // The fixture table is copied into the temporary program folder as zip.csv before
        // LoadZipTable, which must then succeed.
        ASSERT_TRUE(QFile::copy(QStringLiteral(LEDGORA_FIXTURES_DIR "/zip_small.csv"),
                                dir.FilePath(QStringLiteral("zip.csv"))));
        ASSERT_TRUE(LoadZipTable());
    }
    // The loaded table is global; clearing it keeps later tests from seeing it.
    void TearDown() override { ZipTable.clear(); }
    TempExeDir dir;
};

TEST_F(ZipToAddressTest, LooksUpTheSevenDigitsOfTheTypedCode)
{
    const QString digitError = QStringLiteral("郵便番号の桁数が７桁ではありません。\n処理を中止します。");
    struct Case
    {
        const char16_t* zip;
        const char16_t* address1; // after the click
        bool error;
    };
    // The lookup ignores the surrounding blanks and the hyphen and needs seven ASCII digits. So
    // 100-0001 reads as 1000001, while 100-001 gives six digits and an error that leaves the
    // address as it was.
    const Case cases[] = {
        {u"100-0001", u"東京都千代田区千代田（改）", false},
        {u" 060-0000 ", u"北海道札幌市中央区以下に掲載がない場合", false},
        {u"9999999", u"", false},        // not in the table: emptied, no message
        {u"1234-567", u"", false},       // the table's hyphenated code is not what the digits look up
        {u"100-001", u"before", true},   // six digits
        {u"1000-0001", u"before", true}, // eight digits
        {u"", u"before", true},
        {u"１００－０００１", u"before", true}, // full-width digits are no digits
    };
    for (const Case& c : cases) {
        // A fresh presenter and form for each case keep each case's box count its own.
        RecordingPresenter presenter;
        TCompanyInfoForm form;
        form.ZipNumberEdit->setText(QString::fromUtf16(c.zip));
        form.AddressEdit1->setText(QStringLiteral("before"));
        // The second address line is filled to show that the lookup writes only the first.
        form.AddressEdit2->setText(QStringLiteral("second line"));
        form.ZipToAddressBtn->click();
        EXPECT_EQ(form.AddressEdit1->text(), QString::fromUtf16(c.address1)) << QString::fromUtf16(c.zip).toStdString();
        EXPECT_EQ(form.ZipNumberEdit->text(), QString::fromUtf16(c.zip));
        EXPECT_EQ(form.AddressEdit2->text(), QStringLiteral("second line"));
        ASSERT_EQ(presenter.boxes.size(), c.error ? 1u : 0u) << QString::fromUtf16(c.zip).toStdString();
        if (c.error) {
            EXPECT_EQ(presenter.boxes[0].text, digitError);
            EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
            EXPECT_EQ(presenter.boxes[0].owner, &form);
        }
    }
}

} // namespace
