/*
 * Tests of the postcard command started from the main window's menu items. SetUp puts two
 * customers in the global register, builds the main window and the two global forms the command
 * uses, and replaces the report preview with a callback. That callback counts previews and keeps a
 * copy of the items placed on the one page. Run starts a zero-interval single-shot timer just
 * before triggering a menu item. Its timeout fires inside the position dialog's own event loop,
 * where it records whether the dialog is visible and runs the test's answer. Placed and Caption
 * then find the printed labels by control name.
 */
#include "windows/MainFrm.h"

#include "data/Customercdef.h"
#include "data/Settings.h"
#include "output/HagakiQRFrm.h"
#include "output/PostCardSettingFrm.h"
#include "platform/ExeDir.h"
#include "platform/Fonts.h"

#include "support/RecordingPresenter.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

class PostcardCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallFontSubstitutions();
        ASSERT_TRUE(dir.isValid());
        SetExeDirForTests(dir.path());
        Customers.ClearCustomers();
        Customers.LoadFailed = false;
        // The global postcard positions are reset, so a position saved by an earlier test cannot
        // move the labels.
        PostCardPos = typPostCardPos{};

        typCustomerData c;
        c.Number = QStringLiteral("00-0001");
        // The blanks let the first test check that the printed name drops them: " 山田 " with 様
        // prints as 山田, an ideographic space, then 様.
        c.Name = QStringLiteral(" 山田 ");
        c.Honorific = QStringLiteral("様");
        c.ZipCode = QStringLiteral("123-4567");
        c.Address = QStringLiteral("東京都港区");
        c.Company = QStringLiteral("ABC商事");
        Customers.PutCustomer(c);
        // The second customer reuses c, so it keeps the address and company. Only the number,
        // name, honorific and a two-digit zip code change.
        c.Number = QStringLiteral("00-0002");
        c.Name = QStringLiteral("佐藤");
        c.Honorific = QString();
        c.ZipCode = QStringLiteral("12");
        Customers.PutCustomer(c);

        main = std::make_unique<TMainForm>();
        main->SetupGridColumns();
        main->LoadSortKeys();
        main->RefreshGrid();
        HagakiQRForm = new THagakiQRForm(main.get());
        PostCardSettingForm = new TPostCardSettingForm(main.get());
        // Called in place of showing the preview. It checks that the report is the postcard form's
        // and has exactly one page, then copies that page's items for Placed and Caption.
        TQuickRep::SetPreviewRunnerForTests([this](TQuickRep& report) {
            ++previews;
            EXPECT_EQ(&report, &HagakiQRForm->HagakiQuickRep);
            EXPECT_EQ(report.PageCount(), 1);
            placed = report.Pages().at(0).Items;
        });
        dialog.setSingleShot(true);
        dialog.setInterval(0);
        // The connection is kept so TearDown can remove this lambda, which captures this, before
        // the fixture is gone.
        connect = QObject::connect(&dialog, &QTimer::timeout, [this] {
            dialogShown = PostCardSettingForm->isVisible();
            // An empty answer leaves the dialog for the command to handle alone.
            if (answer)
                answer();
        });
    }
    void TearDown() override
    {
        QObject::disconnect(connect);
        TQuickRep::SetPreviewRunnerForTests(nullptr);
        // The two forms have main as their parent, so they are destroyed with it. Their global
        // pointers are nulled next so none is left dangling.
        main.reset();
        HagakiQRForm = nullptr;
        PostCardSettingForm = nullptr;
        Customers.ClearCustomers();
        SetExeDirForTests(QString());
        PostCardPos = typPostCardPos{};
    }

    // Starts the command from a menu item; `act` runs inside the position dialog when it comes up.
    void Run(QAction* item, std::function<void()> act)
    {
        // The timer must start before trigger. trigger returns only after the dialog closes, so
        // the timeout can only fire inside the dialog's event loop.
        answer = std::move(act);
        dialogShown = false;
        dialog.start();
        item->trigger();
        // When no dialog came up, the timeout has not fired yet. Stopping it keeps it from firing
        // during a later Run.
        dialog.stop();
    }

    // Searches the last preview's items by control name and returns null when no item has that
    // name.
    const TQRPlacedItem* Placed(const QString& name) const
    {
        for (const TQRPlacedItem& item : placed) {
            if (item.Control->Name == name)
                return &item;
        }
        return nullptr;
    }
    QString Caption(const QString& name) const
    {
        const TQRPlacedItem* item = Placed(name);
        // dynamic_cast gives null for an item that is not a label. An absent item and a non-label
        // therefore both read as "(missing)", which cannot be confused with an empty caption.
        const auto* label = item ? dynamic_cast<const TQRLabel*>(item->Control.get()) : nullptr;
        return label ? label->Caption : QStringLiteral("(missing)");
    }

    QTemporaryDir dir;
    RecordingPresenter presenter;
    std::unique_ptr<TMainForm> main;
    QTimer dialog;
    QMetaObject::Connection connect;
    std::function<void()> answer;
    bool dialogShown = false;
    int previews = 0;
    std::vector<TQRPlacedItem> placed;
};

TEST_F(PostcardCommandTest, PrintsTheSelectedCustomerWithTheSendersDetailsWhereTheDialogSays)
{
    WriteSetting(QStringLiteral("ZIPNUMBER"), QStringLiteral("350-0000"));
    WriteSetting(QStringLiteral("ADDRESS1"), QStringLiteral("埼玉県川越市"));
    WriteSetting(QStringLiteral("REPRESENT"), QStringLiteral("鈴木"));
    // The first customer is selected after SetUp, so the first Run prints that customer.
    ASSERT_EQ(main->SelectedNumber(), QStringLiteral("00-0001"));

    Run(main->MakeLetterMenu, [] {
        PostCardSettingForm->TNameXEdit->setText(QStringLiteral("37"));
        PostCardSettingForm->PrintBtn->click();
    });
    EXPECT_TRUE(dialogShown);
    ASSERT_EQ(previews, 1);
    // Each zip digit is its own label, with the hyphen dropped: Zip0n holds the customer's
    // 123-4567 and Zip1n the sender's 350-0000.
    const char* recipient[] = {"1", "2", "3", "4", "5", "6", "7"};
    const char* sender[] = {"3", "5", "0", "0", "0", "0", "0"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Caption(QStringLiteral("Zip0%1Label").arg(i + 1)), QString::fromLatin1(recipient[i])) << i;
        EXPECT_EQ(Caption(QStringLiteral("Zip1%1Label").arg(i + 1)), QString::fromLatin1(sender[i])) << i;
    }
    EXPECT_EQ(Caption(QStringLiteral("NameLabel")), QStringLiteral("山田　様"));
    EXPECT_EQ(Caption(QStringLiteral("CompanyLabel")), QStringLiteral("ABC商事"));
    EXPECT_EQ(Caption(QStringLiteral("MyAddress1Label")), QStringLiteral("埼玉県川越市"));
    // No second address line is stored, so that label is empty rather than missing.
    EXPECT_EQ(Caption(QStringLiteral("MyAddress2Label")), QString());
    EXPECT_EQ(Caption(QStringLiteral("MyNameLabel")), QStringLiteral("鈴木"));
    // 37 mm from the card's left edge at the report's zoom of 94 (96 pixels per inch at 100).
    ASSERT_NE(Placed(QStringLiteral("NameLabel")), nullptr);
    // Worked value: 37 mm / 25.4 is 1.457 inch, times 96 is 139.8 px, times 0.94 is 131.45, and
    // qRound gives 131.
    EXPECT_EQ(Placed(QStringLiteral("NameLabel"))->Rect.left(), qRound(37 / 25.4 * 96 * 0.94));
    // The dialog's value is also kept in the global positions that the next postcard starts from.
    EXPECT_EQ(PostCardPos.PTONAME_X, 37.0);

    // The next customer from the grid's pop-up menu: boxes the short code leaves empty are cleared.
    main->CustomerGrid->SetRow(2);
    ASSERT_EQ(main->SelectedNumber(), QStringLiteral("00-0002"));
    Run(main->MakeLetterPopMenu, [] { PostCardSettingForm->PrintBtn->click(); });
    ASSERT_EQ(previews, 2);
    // A code shorter than seven digits fills the first boxes and blanks the rest, so no digit from
    // the previous postcard remains.
    const char* shortCode[] = {"1", "2", "", "", "", "", ""};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Caption(QStringLiteral("Zip0%1Label").arg(i + 1)), QString::fromLatin1(shortCode[i])) << i;
    // A customer without an honorific still gets the ideographic space after the name.
    EXPECT_EQ(Caption(QStringLiteral("NameLabel")), QStringLiteral("佐藤　"));
    // Nothing was typed this time, so the 37 mm from the previous run is used again.
    EXPECT_EQ(Placed(QStringLiteral("NameLabel"))->Rect.left(), qRound(37 / 25.4 * 96 * 0.94)); // kept
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(PostcardCommandTest, NothingHappensWithoutACustomerOrWhenTheDialogIsCancelled)
{
    Run(main->MakeLetterMenu, [] { PostCardSettingForm->PrintBtn->click(); });
    ASSERT_EQ(previews, 1);
    // The caption from the first postcard, which the cancelled run must leave in place.
    const QString before = HagakiQRForm->NameLabel->Caption;

    // Cancelled: no preview, no settings written, the report keeps the last postcard.
    QFile::remove(SettingsFilePath());
    main->CustomerGrid->SetRow(2);
    Run(main->MakeLetterMenu, [] {
        PostCardSettingForm->TNameXEdit->setText(QStringLiteral("50"));
        PostCardSettingForm->CancelBtn->click();
    });
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));
    // A cancel leaves the report's labels as the last print set them.
    EXPECT_EQ(HagakiQRForm->NameLabel->Caption, before);

    // The quick search finds nobody: no dialog at all.
    main->NameEdit->setText(QStringLiteral("該当なし"));
    // The search hides every row, so no customer is selected and the command stops before the
    // dialog.
    ASSERT_EQ(main->SelectedNumber(), QString());
    Run(main->MakeLetterMenu, [] { PostCardSettingForm->PrintBtn->click(); });
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));
}

} // namespace
