// The sort-key dialog: what it shows for given keys, what its lists offer, and the keys it gives back.
#include "windows/ChangeRowSetFrm.h"

#include "controls/Xnsgrid.h"
#include "support/RecordingPresenter.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Columns 1 to 4: 番号, 名前, 住所 and a second 名前 (two columns may share a header).
class SortDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.SetColCount(5);
        grid.SetRowCount(2);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        const QStringList headers = {QString(), QStringLiteral("番号"), QStringLiteral("名前"), QStringLiteral("住所"),
                                     QStringLiteral("名前")};
        for (int c = 1; c < 5; ++c)
            grid.SetCellText(0, c, headers[c]);
    }

    // Runs Execute on keys; whileOpen acts on the open dialog, which is then cancelled if it is still
    // open. Returns Execute's result.
    bool Run(std::array<int, 3>& keys, const std::function<void()>& whileOpen)
    {
        QTimer::singleShot(0, &form, [&] {
            whileOpen();
            if (form.isVisible())
                form.reject();
        });
        return form.Execute(&grid, keys);
    }

    // The items a combo offers when its list opens.
    QStringList Offered(int p)
    {
        form.CBox[p]->showPopup();
        QStringList items;
        for (int i = 0; i < form.CBox[p]->count(); ++i)
            items << form.CBox[p]->itemText(i);
        form.CBox[p]->hidePopup();
        return items;
    }

    // Opens combo p's list and chooses the entry with this text ("" for no key).
    void Choose(int p, const QString& text, bool descending = false)
    {
        form.CBox[p]->showPopup();
        const int index = form.CBox[p]->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        form.CBox[p]->setCurrentIndex(index);
        form.CBox[p]->hidePopup();
        (descending ? form.DescendingBtn[p] : form.AscendingBtn[p])->setChecked(true);
    }

    XnsGrid grid;
    TChangeRowSetForm form;
    RecordingPresenter presenter;
};

TEST_F(SortDialogTest, ShowsTheKeysItWasGiven)
{
    struct Case
    {
        std::array<int, 3> keys;
        std::array<int, 3> index;      // the selected combo entries
        std::array<bool, 3> ascending; // which radio of each row is on
    };
    for (const Case& c :
         {Case{{1, 0, 0}, {1, 0, 0}, {true, true, true}}, Case{{-2, 3, -1}, {2, 3, 1}, {false, true, false}},
          Case{{9, 0, 0}, {-1, 0, 0}, {true, true, true}}}) {
        std::array<int, 3> keys = c.keys;
        Run(keys, [&] {
            for (int p = 0; p < 3; ++p) {
                EXPECT_EQ(form.CBox[p]->count(), 5) << p; // every column and the empty entry
                EXPECT_EQ(form.CBox[p]->currentIndex(), c.index[p]) << p;
                EXPECT_EQ(form.AscendingBtn[p]->isChecked(), c.ascending[p]) << p;
                EXPECT_NE(form.AscendingBtn[p]->isChecked(), form.DescendingBtn[p]->isChecked()) << p;
            }
        });
        EXPECT_EQ(keys, c.keys);
    }
    EXPECT_EQ(form.ColumnNames, (QStringList{QString(), QStringLiteral("番号"), QStringLiteral("名前"),
                                             QStringLiteral("住所"), QStringLiteral("名前")}));
}

TEST_F(SortDialogTest, ListsOfferOnlyTheColumnsNotChosenElsewhere)
{
    const QString none;
    const QString number = QStringLiteral("番号");
    const QString name = QStringLiteral("名前");
    const QString address = QStringLiteral("住所");
    struct Case
    {
        std::array<int, 3> keys;
        int combo;
        QStringList offered;
        int selected; // the combo's selection after its list opened
    };
    for (const Case& c : {
             // The first never offers the empty entry.
             Case{{1, 0, 0}, 0, {number, name, address, name}, 0},
             Case{{1, 0, 0}, 1, {none, name, address, name}, 0},
             Case{{1, 2, 0}, 2, {none, address}, 0},
             Case{{1, -3, 0}, 1, {none, name, address, name}, 2},
             // Two keys on one column: the other combos offer nothing, so their choice is gone;
             // the clashing ones offer every column but the clash.
             Case{{1, 3, 3}, 0, {}, -1},
             Case{{3, -3, 0}, 1, {none, number, name, name}, -1},
         }) {
        SCOPED_TRACE(testing::Message() << c.keys[0] << "," << c.keys[1] << "," << c.keys[2] << " combo " << c.combo);
        std::array<int, 3> keys = c.keys;
        Run(keys, [&] {
            EXPECT_EQ(Offered(c.combo), c.offered);
            EXPECT_EQ(form.CBox[c.combo]->currentIndex(), c.selected);
        });
    }
}

TEST_F(SortDialogTest, OkGivesBackTheChosenKeys)
{
    const QString none;
    struct Case
    {
        const char* what;
        std::array<int, 3> keys;
        std::function<void()> choose;
        std::array<int, 3> result;
    };
    for (const Case& c : {
             Case{"unchanged", {1, 0, 0}, [] {}, {1, 0, 0}},
             Case{"unchanged, descending", {-2, 3, -1}, [] {}, {-2, 3, -1}},
             Case{
                 "a second key descending", {1, 0, 0}, [this] { Choose(1, QStringLiteral("住所"), true); }, {1, -3, 0}},
             Case{"a third key without a second moves up",
                  {1, 0, 0},
                  [this] { Choose(2, QStringLiteral("名前"), true); },
                  {1, -2, 0}},
             Case{"the second key removed", {2, 1, -3}, [this, none] { Choose(1, none); }, {2, -3, 0}},
             Case{"the first key changed", {1, 0, 0}, [this] { Choose(0, QStringLiteral("住所"), true); }, {-3, 0, 0}},
             // Two columns with one header: either choice is stored as the lower column number.
             Case{"a shared header", {1, 0, 0}, [this] { form.CBox[1]->setCurrentIndex(4); }, {1, 2, 0}},
         }) {
        SCOPED_TRACE(c.what);
        std::array<int, 3> keys = c.keys;
        const bool confirmed = Run(keys, [&] {
            c.choose();
            form.SettingBtn->click();
        });
        EXPECT_TRUE(confirmed);
        EXPECT_EQ(keys, c.result);
    }
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(SortDialogTest, OneColumnChosenTwiceIsRefusedAndTheDialogStaysOpen)
{
    std::array<int, 3> keys{3, -3, 0};
    const bool confirmed = Run(keys, [&] {
        form.SettingBtn->click();
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
        EXPECT_EQ(presenter.boxes[0].owner, &form);
        EXPECT_EQ(presenter.boxes[0].text, QStringLiteral("同一の項目は指定できません"));
        EXPECT_TRUE(form.isVisible());
        // The choices stay as they are; another column for the second key lets OK pass.
        EXPECT_EQ(form.CBox[1]->currentText(), QStringLiteral("住所"));
        Choose(1, QStringLiteral("番号"));
        form.SettingBtn->click();
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(keys, (std::array<int, 3>{3, 1, 0}));
    EXPECT_EQ(presenter.boxes.size(), 1u);

    // The first key again as the third, and one column as second and third key.
    for (const std::array<int, 3> clash : {std::array<int, 3>{2, 0, -2}, std::array<int, 3>{1, 3, 3}}) {
        presenter.boxes.clear();
        keys = clash;
        EXPECT_FALSE(Run(keys, [&] {
            form.SettingBtn->click();
            EXPECT_TRUE(form.isVisible());
        }));
        EXPECT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(keys, clash);
    }
}

TEST_F(SortDialogTest, CancelAndTheCloseBoxLeaveTheKeysUntouched)
{
    for (const char* how : {"cancel", "close"}) {
        std::array<int, 3> keys{2, -1, 0};
        const bool confirmed = Run(keys, [&] {
            Choose(0, QStringLiteral("住所"), true);
            if (std::string(how) == "cancel")
                form.Button2->click();
            else
                form.close();
        });
        EXPECT_FALSE(confirmed) << how;
        EXPECT_EQ(keys, (std::array<int, 3>{2, -1, 0})) << how;
    }
}

TEST_F(SortDialogTest, TheEmptyEntryReadsNoKey)
{
    // The closed box and the rows of the list draw the empty entry as "<指定なし>".
    auto closedBox = [](const QString& text) {
        TKeyComboBox combo;
        combo.resize(145, 22);
        combo.addItem(text);
        combo.setCurrentIndex(0);
        return combo.grab().toImage();
    };
    EXPECT_EQ(closedBox(QString()), closedBox(QStringLiteral("<指定なし>")));
    EXPECT_NE(closedBox(QString()), closedBox(QStringLiteral("番号")));

    auto listRow = [this](const QString& text) {
        TKeyComboBox combo;
        combo.addItem(text);
        QImage image(145, 12, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::black);
        form.CBoxDrawItem(&combo, 0, painter, image.rect());
        painter.end();
        return image;
    };
    EXPECT_EQ(listRow(QString()), listRow(QStringLiteral("<指定なし>")));
    EXPECT_NE(listRow(QString()), listRow(QStringLiteral("番号")));
}

} // namespace
