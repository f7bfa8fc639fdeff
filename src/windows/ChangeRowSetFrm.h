#pragma once
// The sort-key dialog: up to three prioritised sort keys for a grid, each a grid column sorted
// ascending or descending. A key is a signed column number: +c ascending, -c descending, 0 none.
#include <QComboBox>
#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>

class QGroupBox;
class QPainter;
class QPushButton;
class QRadioButton;
class XnsGrid;

// A key combo box of the dialog. Its owner is told before the list opens (and may refill it), and
// draws every row of the list; the empty entry reads "<指定なし>" in the closed box as well.
class TKeyComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TKeyComboBox(QWidget* parent = nullptr);

    std::function<void(TKeyComboBox* sender)> OnDropDown;
    std::function<void(TKeyComboBox* sender, int index, QPainter& canvas, const QRect& rect)> OnDrawItem;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TChangeRowSetForm : public QDialog
{
    Q_OBJECT
public:
    explicit TChangeRowSetForm(QWidget* owner = nullptr);

    // Shows the dialog modally with grid's columns offered and keys shown. Returns true after OK,
    // with keys rewritten (a third key moves up when the second is empty); false after Cancel or
    // the close box, keys untouched.
    bool Execute(XnsGrid* grid, std::array<int, 3>& keys);

    // Entry 0 is the empty text (no key); entry i is the header text of grid column i. Rebuilt by
    // every Execute.
    QStringList ColumnNames;

    std::array<QGroupBox*, 3> GroupBoxes{};
    std::array<TKeyComboBox*, 3> CBox{};          // CBox_0..CBox_2, Tag 0..2 = index
    std::array<QRadioButton*, 3> AscendingBtn{};  // RBtn_00, RBtn_10, RBtn_20 "昇順"
    std::array<QRadioButton*, 3> DescendingBtn{}; // RBtn_01, RBtn_11, RBtn_21 "降順"
    QPushButton* SettingBtn = nullptr;            // "設定"
    QPushButton* Button2 = nullptr;               // "ｷｬﾝｾﾙ"

    // A combo opens its list: it is refilled with the columns that no other combo has chosen (the
    // first never offers the empty entry), keeping its choice when that is still offered.
    void CBoxDropDown(TKeyComboBox* sender);
    // Draws one row of a combo's list: the empty text as "<指定なし>".
    void CBoxDrawItem(TKeyComboBox* sender, int index, QPainter& canvas, const QRect& rect);
    // OK: closes the dialog when no column is chosen twice; otherwise says so and stays open.
    void SettingBtnClick();
};

// Set when the program creates the dialog; the main window's sort command reaches it through this.
extern TChangeRowSetForm* ChangeRowSetForm;
