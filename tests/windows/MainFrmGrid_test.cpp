/*
 * Drives the main window's customer grid against the shared Customers register, without reading
 * any window files. Each test puts customers into the register and runs the grid's start-up steps.
 * It then checks cell texts, the numbers the form lists, or the sort keys and widths read from and
 * written to the settings file. The fixture points the program folder at a fresh temporary
 * directory, so every setting written lands there and each test starts with an empty register. Two
 * sort paths are expected to give identical row orders: RefreshGrid filling rows in key order, and
 * the grid's own SortRows.
 */
#include "windows/MainFrm.h"

#include "data/Customercdef.h"
#include "data/Settings.h"
#include "platform/ExeDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Builds a register entry with only number, name, sex and birth year set. Sex and year default to
// UnsetInt, which the grid shows as an empty year and, as the first test shows for sex, as 男性.
typCustomerData Customer(const char* number, const char* name, int sex = UnsetInt, int birthYear = UnsetInt)
{
    typCustomerData c;
    c.Number = QString::fromUtf8(number);
    c.Name = QString::fromUtf8(name);
    c.Sex = sex;
    c.BirthYear = birthYear;
    return c;
}

class MainGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Settings are read from and written to the program folder, so pointing it at this test's
        // temporary directory keeps tests apart. The register is global, so it is emptied and its
        // load-failure flag cleared before each test.
        SetExeDirForTests(dir.path());
        Customers.ClearCustomers();
        Customers.LoadFailed = false;
    }
    void TearDown() override
    {
        // TearDown also runs after failed assertions, so the global register and program folder
        // are reset before the next test either way.
        Customers.ClearCustomers();
        SetExeDirForTests(QString());
    }
    // The start-up steps of the grid, without the files.
    void Start(TMainForm& form)
    {
        // Columns first, then the saved sort keys, then the rows; every test here uses this order.
        form.SetupGridColumns();
        form.LoadSortKeys();
        form.RefreshGrid();
    }
    // Reads one column from row 1 to the last row, skipping header row 0, so the list follows the
    // grid's current row order.
    static QStringList Column(TMainForm& form, int col)
    {
        QStringList texts;
        for (int row = 1; row < form.CustomerGrid->RowCount(); ++row)
            texts << form.CustomerGrid->GetCellText(row, col);
        return texts;
    }
    // Copies ListedNumbers into a QStringList for comparison with literal lists; this is what the
    // form offers to other readers, which can differ from the grid's rows.
    static QStringList Listed(TMainForm& form)
    {
        QStringList numbers;
        for (const QString& n : form.ListedNumbers())
            numbers << n;
        return numbers;
    }
    // Temporary program folder, removed when the fixture is destroyed, after TearDown has pointed
    // the program folder away from it.
    QTemporaryDir dir;
};

TEST_F(MainGridTest, FillsEveryColumnWithItsDisplayText)
{
    typCustomerData c;
    c.Number = QStringLiteral("00-0001");
    c.RegDate = QStringLiteral("2024/03/05");
    c.Name = QStringLiteral("山田　太郎");
    c.Honorific = QStringLiteral("様");
    c.Reading = QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ");
    c.Sex = UnsetInt;
    c.BloodType = 3;
    c.BirthYear = 1970;
    c.Birthday = QStringLiteral("03/05");
    c.Importance = 99;
    c.Company = QStringLiteral("株式会社");
    c.Post = QStringLiteral("部長");
    c.ZipCode = QStringLiteral("100-0001");
    c.Address = QStringLiteral("東京都");
    c.Phone = QStringLiteral("03-0000-0000");
    c.EMail = QStringLiteral("a@example.jp");
    c.Fax = QStringLiteral("fax");
    c.Summary = QStringLiteral("summary");
    Customers.PutCustomer(c);

    TMainForm form;
    Start(form);
    // Row 0 is the header, so one customer gives two rows.
    ASSERT_EQ(form.CustomerGrid->RowCount(), 2);
    // Expected texts for columns 1 to 16, indexed col - 1. Coded values appear as text: unset sex
    // as 男性, blood type 3 as ＡＢ型, importance 99 as 未定. The address cell ends in a space after 東京都,
    // and fax and summary appear in none of these columns.
    const QStringList expected = {
        QStringLiteral("00-0001"), QStringLiteral("2024/03/05"), QStringLiteral("山田　太郎"), QStringLiteral("様"),
        QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), QStringLiteral("男性"), QStringLiteral("ＡＢ型"), QStringLiteral("1970"),
        QStringLiteral("03/05"), QStringLiteral("未定"), QStringLiteral("株式会社"), QStringLiteral("部長"),
        QStringLiteral("100-0001"), QStringLiteral("東京都 "), QStringLiteral("03-0000-0000"),
        QStringLiteral("a@example.jp")};
    for (int col = 1; col <= 16; ++col)
        EXPECT_EQ(form.CustomerGrid->GetCellText(1, col), expected[col - 1]) << col;
    EXPECT_EQ(form.CustomerGrid->GetCellText(0, 1), QStringLiteral("顧客番号"));
    EXPECT_EQ(form.CustomerGrid->GetCellText(0, 16), QStringLiteral("ｅメール"));
    // Column 14, the address column, starts 180 pixels wide.
    EXPECT_EQ(form.CustomerGrid->ColWidths(14), 180);
    // The first data row is selected after start-up.
    EXPECT_EQ(form.SelectedNumber(), QStringLiteral("00-0001"));
}

TEST_F(MainGridTest, QuickSearchBySignPartSerialAndName)
{
    for (const auto& c : {Customer("A-0001", "山田"), Customer("AB-0001", "田中"), Customer("A-1200", "小山"),
                          Customer("A-0012", "佐藤　山"), Customer("B-0001", "山本")})
        Customers.PutCustomer(c);
    TMainForm form;
    Start(form);
    // Start-up lists all five in number order: A-0012 comes before A-1200, and AB- after every A-
    // number.
    EXPECT_EQ(Listed(form), (QStringList{QStringLiteral("A-0001"), QStringLiteral("A-0012"), QStringLiteral("A-1200"),
                                         QStringLiteral("AB-0001"), QStringLiteral("B-0001")}));

    // The sign field matches numbers by their leading text, so A also takes AB-0001 but not
    // B-0001.
    form.CustomerNumberUEdit->setText(QStringLiteral("A"));
    EXPECT_EQ(Listed(form), (QStringList{QStringLiteral("A-0001"), QStringLiteral("A-0012"), QStringLiteral("A-1200"),
                                         QStringLiteral("AB-0001")}));
    // The serial field matches from the start of the part after the dash: 12 takes 1200 but not
    // 0012.
    form.CustomerNumberLEdit->setText(QStringLiteral("12"));
    EXPECT_EQ(Listed(form), (QStringList{QStringLiteral("A-1200")}));
    // 00 takes 0001 and 0012 but not 1200, whose serial starts with 12.
    form.CustomerNumberLEdit->setText(QStringLiteral("00"));
    EXPECT_EQ(Listed(form), (QStringList{QStringLiteral("A-0001"), QStringLiteral("A-0012")}));
    form.NameEdit->setText(QStringLiteral(" 山\t"));
    EXPECT_EQ(Listed(form), (QStringList{QStringLiteral("A-0001"), QStringLiteral("A-0012")}));
    // The ideographic space is part of the search text.
    form.NameEdit->setText(QStringLiteral("　山"));
    EXPECT_EQ(Listed(form), (QStringList{QStringLiteral("A-0012")}));

    // Nothing matches: the grid hides, keeping its former rows, and offers none to any reader.
    form.NameEdit->setText(QStringLiteral("存在しない"));
    EXPECT_TRUE(form.CustomerGrid->isHidden());
    EXPECT_EQ(form.CustomerGrid->GetCellText(1, 1), QStringLiteral("A-0012"));
    EXPECT_TRUE(form.ListedNumbers().empty());
    EXPECT_EQ(form.SelectedNumber(), QString());

    // A following match shows the grid again with fresh rows.
    form.CustomerNumberUEdit->clear();
    form.CustomerNumberLEdit->clear();
    form.NameEdit->setText(QStringLiteral("山本"));
    EXPECT_FALSE(form.CustomerGrid->isHidden());
    EXPECT_EQ(Listed(form), (QStringList{QStringLiteral("B-0001")}));
}

TEST_F(MainGridTest, ReadersSkipRowsWhoseCustomerIsGone)
{
    for (const auto& c : {Customer("00-0001", "a"), Customer("00-0002", "b"), Customer("00-0003", "c")})
        Customers.PutCustomer(c);
    TMainForm form;
    Start(form);
    // The register loses a customer after the rows were filled; the grid row stays, but
    // ListedNumbers leaves it out.
    Customers.EraseCustomer(QStringLiteral("00-0002"));
    EXPECT_EQ(Listed(form), (QStringList{QStringLiteral("00-0001"), QStringLiteral("00-0003")}));
}

TEST_F(MainGridTest, ThreeKeySortWithTiesInNumberOrder)
{
    // Sex ascending ("不明" < "女性" < "男性"), then name descending; ties keep number order.
    for (const auto& c : {Customer("00-0005", "い", 0), Customer("00-0001", "あ", 1), Customer("00-0002", "い", 0),
                          Customer("00-0003", "う", 2), Customer("00-0004", "あ", 0), Customer("00-0006", "い", UnsetInt)})
        Customers.PutCustomer(c);
    // Saved keys are column titles; a leading @ asks for descending order.
    WriteSetting(QStringLiteral("SORT顧客_00"), QStringLiteral("性別"));
    WriteSetting(QStringLiteral("SORT顧客_01"), QStringLiteral("@お名前"));
    TMainForm form;
    Start(form);
    // Each key is a column number whose sign gives the direction: 6 is sex ascending, -3 is name
    // descending, 0 is unused.
    EXPECT_EQ(form.SortKeys, (std::array<int, 3>{6, -3, 0}));
    // 00-0003 (sex 2, 不明) and 00-0001 (sex 1, 女性) lead. 00-0006 has no sex and sorts among the
    // sex-0 rows under 男性. There names い come before あ, and the three い rows keep number order.
    EXPECT_EQ(Column(form, 1), (QStringList{QStringLiteral("00-0003"), QStringLiteral("00-0001"),
                                            QStringLiteral("00-0002"), QStringLiteral("00-0005"),
                                            QStringLiteral("00-0006"), QStringLiteral("00-0004")}));

    // The grid's own sort through CustomerGridSort gives the same order from number order.
    form.SortKeys = {1, 0, 0};
    form.RefreshGrid();
    form.SortKeys = {6, -3, 0};
    // Sorts rows 1 to RowCount-1, leaving the header in place.
    ASSERT_TRUE(form.CustomerGrid->SortRows(1, form.CustomerGrid->RowCount() - 1));
    EXPECT_EQ(Column(form, 1), (QStringList{QStringLiteral("00-0003"), QStringLiteral("00-0001"),
                                            QStringLiteral("00-0002"), QStringLiteral("00-0005"),
                                            QStringLiteral("00-0006"), QStringLiteral("00-0004")}));
}

TEST_F(MainGridTest, RefillOrderMatchesTheGridsOwnSort)
{
    // Names sharing long beginnings, prefixes of each other and empty ones; years in both orders.
    const char* names[] = {"佐藤　太郎", "佐藤　太", "佐藤　太郎左衛門", "佐藤", "", "佐藤　太一", "a", "ab", "a\x01"};
    // 37 and 120 share no factor, so (i*37)%120+1 visits every number from 1 to 120 once, in
    // scrambled order: i=0 gives 00-0001, i=1 gives 00-0038, i=2 gives 00-0075.
    for (int i = 0; i < 120; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "00-%04d", (i * 37) % 120 + 1);
        // Names cycle through all nine via (i*7)%9, sex through 0 to 2 and years through 1990 to
        // 1996, so every key has many ties.
        Customers.PutCustomer(Customer(number, names[(i * 7) % 9], i % 3, 1990 + (i * 13) % 7));
    }
    // Key sets: name then year descending; name descending, then sex, then year; year alone;
    // number descending.
    for (const std::array<int, 3> keys : {std::array<int, 3>{3, -8, 0}, std::array<int, 3>{-3, 6, 8},
                                          std::array<int, 3>{8, 0, 0}, std::array<int, 3>{-1, 0, 0}}) {
        TMainForm form;
        form.SetupGridColumns();
        // Filling in number order gives SortRows a known start before the keys change.
        form.SortKeys = {1, 0, 0};
        form.RefreshGrid();
        form.SortKeys = keys;
        ASSERT_TRUE(form.CustomerGrid->SortRows(1, form.CustomerGrid->RowCount() - 1));
        const QStringList bySortRows = Column(form, 1);
        // RefreshGrid with the same keys must reproduce the SortRows order row for row, ties
        // included.
        form.RefreshGrid();
        EXPECT_EQ(Column(form, 1), bySortRows) << keys[0] << "," << keys[1] << "," << keys[2];
    }
}

TEST_F(MainGridTest, YearsSortAsTextAndEmptyFirst)
{
    for (const auto& c : {Customer("00-0001", "a", 0, 1970), Customer("00-0002", "b", 0, 999),
                          Customer("00-0003", "c", 0, UnsetInt), Customer("00-0004", "d", 0, 2001)})
        Customers.PutCustomer(c);
    WriteSetting(QStringLiteral("SORT顧客_00"), QStringLiteral("生年"));
    TMainForm form;
    Start(form);
    // Birth years compare as text, so 999 comes after 2001, and the unset year shows empty and
    // sorts first.
    EXPECT_EQ(Column(form, 8),
              (QStringList{QString(), QStringLiteral("1970"), QStringLiteral("2001"), QStringLiteral("999")}));
}

TEST_F(MainGridTest, SavedSortKeys)
{
    struct Case {
        const char* k0;
        const char* k1;
        const char* k2;
        std::array<int, 3> keys;
    };
    // Each case writes only its non-null settings into a fresh settings file and expects the keys
    // read back; a null entry writes no setting at all.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, {1, 0, 0}},
        {"@お名前", "顧客番号", "", {-3, 1, 0}},
        {"", "お名前", "登録日", {1, 0, 0}},          // an empty key ends the reading
        {"摘要", "@住所", "", {1, -14, 0}},           // no grid column: the key keeps its default
        {"名前", "@", "電話番号", {1, 0, 15}},        // unknown names keep their defaults
    };
    for (const Case& c : cases) {
        // Removes the previous case's file so its keys don't carry over.
        QFile::remove(SettingsFilePath());
        const char* values[] = {c.k0, c.k1, c.k2};
        for (int n = 0; n < 3; ++n)
            if (values[n])
                WriteSetting(QStringLiteral("SORT顧客_0%1").arg(n), QString::fromUtf8(values[n]));
        TMainForm form;
        form.SetupGridColumns();
        form.LoadSortKeys();
        EXPECT_EQ(form.SortKeys, c.keys) << (c.k0 ? c.k0 : "-");
    }

    TMainForm form;
    form.SetupGridColumns();
    // Writing keys back: -3 becomes @お名前, 16 becomes the e-mail column's title, and 0 an empty
    // value.
    form.SortKeys = {-3, 16, 0};
    std::vector<std::pair<QString, QString>> values;
    form.AppendSortKeySettings(values);
    ASSERT_TRUE(WriteSettings(values));
    EXPECT_EQ(ReadSetting(QStringLiteral("SORT顧客_00"), QStringLiteral("x")), QStringLiteral("@お名前"));
    EXPECT_EQ(ReadSetting(QStringLiteral("SORT顧客_01"), QStringLiteral("x")), QStringLiteral("ｅメール"));
    EXPECT_EQ(ReadSetting(QStringLiteral("SORT顧客_02"), QStringLiteral("x")), QString());
}

TEST_F(MainGridTest, SavedColumnWidths)
{
    // A leading space in a saved width still reads as 120.
    WriteSetting(QStringLiteral("SCW_03"), QStringLiteral(" 120"));
    // An empty saved width gives column 5 a width of 0.
    WriteSetting(QStringLiteral("SCW_05"), QString());
    // SCW_00 is written, yet column 0 keeps its width of 10.
    WriteSetting(QStringLiteral("SCW_00"), QStringLiteral("77"));
    // Grid column n uses table entry n-1, so entry 2 backs column 3; its width is kept to restore
    // the shared table afterwards.
    const int nameWidth = CustomerColumns[2].Width;
    TMainForm form;
    form.SetupGridColumns();
    EXPECT_EQ(form.CustomerGrid->ColWidths(3), 120);
    EXPECT_EQ(CustomerColumns[2].Width, 120); // the table keeps the saved width for the report
    EXPECT_EQ(form.CustomerGrid->ColWidths(5), 0);
    EXPECT_EQ(form.CustomerGrid->ColWidths(0), 10);
    // Column 2 has no saved width and keeps its 70.
    EXPECT_EQ(form.CustomerGrid->ColWidths(2), 70);
    // CustomerColumns is shared with later tests; entries 2 and 4 back the two columns given saved
    // widths here, so both are set back.
    CustomerColumns[2].Width = nameWidth;
    CustomerColumns[4].Width = 64;
}

TEST_F(MainGridTest, FontSizeSetsRowHeightAndIsSaved)
{
    TMainForm form;
    form.SetupGridColumns();
    // Row height depends on the screen's vertical dpi, so the expected height is computed from it.
    const int dpi = form.CustomerGrid->logicalDpiY();
    struct Case {
        int given;
        int used;
    };
    // Sizes of 0 and below become 9; the others are used as given, 30 included.
    for (const Case c : {Case{12, 12}, Case{9, 9}, Case{0, 9}, Case{-3, 9}, Case{30, 30}}) {
        form.SetGridFontSize(c.given);
        EXPECT_EQ(form.CustomerGrid->font().pointSize(), c.used);
        EXPECT_EQ(form.CustomerGrid->CustomFont1().Font.pointSize(), c.used);
        // Point size converted to pixels, rounded to nearest, plus 5: 12 pt at 96 dpi gives
        // (1152+36)/72 = 16, plus 5 = 21.
        EXPECT_EQ(form.CustomerGrid->DefaultRowHeight(), (c.used * dpi + 36) / 72 + 5);
        // Each call saves the size actually used, not the one given.
        EXPECT_EQ(ReadSetting(QStringLiteral("FONTSIZE"), QString()), QString::number(c.used));
    }
    // Only at 96 dpi is the exact height known in advance.
    if (dpi == 96) {
        form.SetGridFontSize(12);
        EXPECT_EQ(form.CustomerGrid->DefaultRowHeight(), 21);
    }
}

TEST_F(MainGridTest, CellPlacement)
{
    TMainForm form;
    form.SetupGridColumns();
    // Calls the cell-attribute callback with set placements and returns what it leaves; placements
    // the callback doesn't change come back as passed in.
    auto place = [&](int row, int col) {
        TColor back = 0;
        int font = 0, l = 0, r = 0, t = 0, b = 0, id = 0;
        StrPosX x = spRightWrap;
        StrPosY y = spBottom;
        VARIANT_BOOL merge = 0, img = 0;
        form.CustomerGridCellAttr(form.CustomerGrid, row, col, back, font, x, y, merge, l, r, t, b, img, id);
        return std::pair<StrPosX, StrPosY>(x, y);
    };
    // Header cells past column 0 are centred both ways.
    EXPECT_EQ(place(0, 3), (std::pair<StrPosX, StrPosY>(spCenter, spMiddle)));
    // Column 0 is left untouched in header and data rows alike.
    EXPECT_EQ(place(0, 0), (std::pair<StrPosX, StrPosY>(spRightWrap, spBottom)));
    EXPECT_EQ(place(2, 0), (std::pair<StrPosX, StrPosY>(spRightWrap, spBottom)));
    // Data rows centre columns 4 and 6 to 10 and left-align the rest.
    for (int col : {4, 6, 7, 8, 9, 10})
        EXPECT_EQ(place(2, col).first, spCenter) << col;
    for (int col : {1, 2, 3, 5, 11, 12, 13, 14, 15, 16})
        EXPECT_EQ(place(2, col).first, spLeft) << col;
    EXPECT_EQ(place(2, 3).second, spBottom); // the grid's DefaultCellY applies
}

TEST_F(MainGridTest, SelectionMovesWithinTheRows)
{
    for (const auto& c : {Customer("00-0001", "a"), Customer("00-0002", "b"), Customer("00-0003", "c")})
        Customers.PutCustomer(c);
    TMainForm form;
    Start(form);
    // Row 1 is selected after start-up, so a zero step returns its number.
    EXPECT_EQ(form.MoveSelection(0), QStringLiteral("00-0001"));
    EXPECT_EQ(form.MoveSelection(1), QStringLiteral("00-0002"));
    EXPECT_EQ(form.MoveSelection(1), QStringLiteral("00-0003"));
    // A step past the last row leaves the selection where it was. So does -5 from row 3, which
    // would land before row 1, instead of stopping at the first row.
    EXPECT_EQ(form.MoveSelection(1), QStringLiteral("00-0003"));
    EXPECT_EQ(form.MoveSelection(-5), QStringLiteral("00-0003"));
    // -2 from row 3 reaches row 1 exactly.
    EXPECT_EQ(form.MoveSelection(-2), QStringLiteral("00-0001"));

    // Changes the register entry in place through the pointer FindCustomer returns;
    // RefreshSelectedRow then redraws the selected row from it.
    Customers.FindCustomer(QStringLiteral("00-0001"))->Name = QStringLiteral("changed");
    form.RefreshSelectedRow();
    EXPECT_EQ(form.CustomerGrid->GetCellText(1, 3), QStringLiteral("changed"));
}

TEST_F(MainGridTest, NumberFieldsFilterKeysAndEnterMovesOn)
{
    TMainForm form;
    // The form is shown and activated so setFocus and focus moves take effect.
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    // Sends one key press straight to the widget, with the text a keyboard would give.
    auto type = [](QWidget* w, int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    };
    form.CustomerNumberUEdit->setFocus();
    // Sign field: ASCII letters become upper case and digits pass; minus, kana and full-width
    // digits are dropped, leaving A1.
    type(form.CustomerNumberUEdit, Qt::Key_A, QStringLiteral("a"));
    type(form.CustomerNumberUEdit, Qt::Key_Minus, QStringLiteral("-"));
    type(form.CustomerNumberUEdit, Qt::Key_1, QStringLiteral("1"));
    type(form.CustomerNumberUEdit, Qt::Key_unknown, QStringLiteral("あ"));
    type(form.CustomerNumberUEdit, Qt::Key_unknown, QStringLiteral("１"));
    EXPECT_EQ(form.CustomerNumberUEdit->text(), QStringLiteral("A1"));
    // Backspace passes the filter and deletes as usual.
    type(form.CustomerNumberUEdit, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(form.CustomerNumberUEdit->text(), QStringLiteral("A"));

    // Serial field: only digits pass.
    type(form.CustomerNumberLEdit, Qt::Key_B, QStringLiteral("b"));
    type(form.CustomerNumberLEdit, Qt::Key_Minus, QStringLiteral("-"));
    type(form.CustomerNumberLEdit, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(form.CustomerNumberLEdit->text(), QStringLiteral("2"));

    // Pasted text is not filtered, but the sign part still turns letters into upper case.
    form.CustomerNumberUEdit->clear();
    form.CustomerNumberUEdit->insert(QStringLiteral("ab-"));
    EXPECT_EQ(form.CustomerNumberUEdit->text(), QStringLiteral("AB-"));

    form.CustomerNumberUEdit->setFocus();
    // Return in the sign field moves focus to the serial field and leaves the text as it was.
    type(form.CustomerNumberUEdit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), form.CustomerNumberLEdit);
    EXPECT_EQ(form.CustomerNumberUEdit->text(), QStringLiteral("AB-"));
    // Enter, the keypad key, acts like Return.
    type(form.CustomerNumberLEdit, Qt::Key_Enter, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), form.NameEdit); // the branch field is hidden
}

} // namespace
