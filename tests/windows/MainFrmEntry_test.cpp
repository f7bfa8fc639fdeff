// The main window's view, add and change commands through the entry window.
#include "support/EntryWindowFixture.h"

#include "windows/MainFrm.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class EntryCommandsTest : public EntryWindowTest
{
protected:
    void SetUp() override
    {
        EntryWindowTest::SetUp();
        main = std::make_unique<TMainForm>();
        MainForm = main.get();
        WarehousingForm = form.get();
        main->SetupGridColumns();
    }
    void TearDown() override
    {
        WarehousingForm = nullptr;
        MainForm = nullptr;
        main.reset();
        EntryWindowTest::TearDown();
    }
    // Runs a main-window command; inside runs while the entry window is shown. Returns whether the
    // entry window was shown at all.
    bool Command(const std::function<void()>& command, const std::function<void()>& inside)
    {
        bool shown = false;
        QTimer::singleShot(0, form.get(), [&] {
            shown = form->isVisible();
            if (shown)
                inside();
            if (form->isVisible())
                form->reject();
        });
        command();
        QCoreApplication::processEvents();
        return shown;
    }
    std::unique_ptr<TMainForm> main;
};

TEST_F(EntryCommandsTest, ViewAndChangeOpenTheSelectedCustomerAndNothingWithoutOne)
{
    Customers.PutCustomer(Customer(QStringLiteral("00-0001"), QStringLiteral("first")));
    Customers.PutCustomer(Customer(QStringLiteral("00-0002"), QStringLiteral("second")));
    main->RefreshGrid();
    main->CustomerGrid->SetRow(2);

    // Button, menu item, pop-up item, Enter and double click in the grid all view.
    const std::vector<std::function<void()>> views = {
        [&] { main->LookStocBtn->click(); },
        [&] { main->LookCustomerMainMenu->trigger(); },
        [&] { main->LookCustomerMenu->trigger(); },
        [&] {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(main->CustomerGrid, &enter);
        },
        [&] { main->CustomerGrid->OnDblClick(main->CustomerGrid); },
    };
    for (const auto& view : views) {
        EXPECT_TRUE(Command(view, [&] {
            EXPECT_EQ(form->Mode, 0);
            EXPECT_EQ(form->CurrentNumber, QStringLiteral("00-0002"));
        }));
    }

    // Change refills the grid afterwards (the quick search applies again).
    EXPECT_TRUE(Command([&] { main->CustomerChangeBtn->click(); }, [&] {
        EXPECT_EQ(form->Mode, 2);
        form->TradeNameEdit->SetText(QStringLiteral("changed"));
        form->ChangeSaveBtn->click();
    }));
    EXPECT_EQ(main->CustomerGrid->GetCellText(2, 3), QStringLiteral("changed"));

    // A quick search that finds nothing hides the grid: no customer is selected.
    main->NameEdit->setText(QStringLiteral("nobody"));
    ASSERT_TRUE(main->CustomerGrid->isHidden());
    EXPECT_FALSE(Command([&] { main->LookStocBtn->click(); }, [] {}));
    EXPECT_FALSE(Command([&] { main->CustomerChangeMainMenu->trigger(); }, [] {}));
}

TEST_F(EntryCommandsTest, AddAppendsTheNewCustomerAndShowsAHiddenGrid)
{
    Customers.PutCustomer(Customer(QStringLiteral("00-0001"), QStringLiteral("first")));
    main->RefreshGrid();
    main->NameEdit->setText(QStringLiteral("nobody"));
    ASSERT_TRUE(main->CustomerGrid->isHidden());

    EXPECT_TRUE(Command([&] { main->WarehousingBtn->click(); }, [&] {
        EXPECT_EQ(form->Mode, 1);
        form->TradeNameEdit->SetText(QStringLiteral("added"));
        form->WarehousingManagementBtn->click();
    }));
    EXPECT_FALSE(main->CustomerGrid->isHidden());
    EXPECT_EQ(main->CustomerGrid->RowCount(), 2);
    EXPECT_EQ(main->CustomerGrid->GetCellText(1, 1), QStringLiteral("00-0002"));
    EXPECT_EQ(main->CustomerGrid->Row(), 1);

    // A cancelled add changes nothing.
    EXPECT_TRUE(Command([&] { main->WarehousingMainMenu->trigger(); }, [] {}));
    EXPECT_EQ(main->CustomerGrid->RowCount(), 2);
    EXPECT_EQ(Customers.GetCount(), 2);
}

} // namespace
