#include "windows/ChangeRowSetFrm.h"

#include "controls/Xnsgrid.h"
#include "data/MessageBoxes.h"
#include "windows/FormFonts.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>
#include <cstdlib>
#include <utility>

TChangeRowSetForm* ChangeRowSetForm = nullptr;

namespace {

// Height of a list row: fixed by the window's design, not taken from the font.
constexpr int kItemHeight = 12;

QString DisplayText(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("<指定なし>") : text;
}

// No column is chosen twice: the first key differs from both others (an empty first key from an empty
// second or third one as well), and the second and third differ unless both are empty.
bool KeysDistinct(const QString& first, const QString& second, const QString& third)
{
    return first != second && first != third && (second.isEmpty() || second != third);
}

// Hands the drawing of every list row to the combo's owner.
class TKeyItemDelegate final : public QAbstractItemDelegate
{
public:
    explicit TKeyItemDelegate(TKeyComboBox* combo) : QAbstractItemDelegate(combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        // The selection colours for a selected row, the list's own otherwise; the owner fills with
        // the brush and writes with the pen it finds.
        const bool selected = option.state & QStyle::State_Selected;
        painter->setBrush(selected ? option.palette.highlight() : option.palette.base());
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(combo_->font());
        if (combo_->OnDrawItem)
            combo_->OnDrawItem(combo_, index.row(), *painter, option.rect);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), kItemHeight);
    }

private:
    TKeyComboBox* combo_;
};

} // namespace

TKeyComboBox::TKeyComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new TKeyItemDelegate(this));
}

void TKeyComboBox::showPopup()
{
    if (OnDropDown)
        OnDropDown(this);
    QComboBox::showPopup();
}

void TKeyComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (currentIndex() >= 0)
        option.currentText = DisplayText(currentText());
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

TChangeRowSetForm::TChangeRowSetForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("ソート設定"));
    // A dialog border with the system menu's close box only; the dialog keeps its designed size.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(PGothicFont());
    setFixedSize(239, 235);

    const std::array<QString, 3> captions = {QStringLiteral("最優先される項目"),
                                             QStringLiteral("２番目に優先される項目"),
                                             QStringLiteral("３番目に優先される項目")};
    for (int p = 0; p < 3; ++p) {
        auto* group = new QGroupBox(captions[static_cast<size_t>(p)], this);
        group->setGeometry(8, 8 + p * 64, 223, 58);

        auto* combo = new TKeyComboBox(group);
        combo->setObjectName(QStringLiteral("CBox_%1").arg(p));
        combo->setGeometry(8, 24, 145, 22);
        combo->setMaxVisibleItems(24);
        combo->OnDropDown = [this](TKeyComboBox* sender) { CBoxDropDown(sender); };
        combo->OnDrawItem = [this](TKeyComboBox* sender, int index, QPainter& canvas, const QRect& rect) {
            CBoxDrawItem(sender, index, canvas, rect);
        };

        // The two radio buttons of a group exclude each other: they share the group as parent.
        auto* ascending = new QRadioButton(QStringLiteral("昇順"), group);
        ascending->setObjectName(QStringLiteral("RBtn_%10").arg(p));
        ascending->setGeometry(162, 16, 56, 18);
        auto* descending = new QRadioButton(QStringLiteral("降順"), group);
        descending->setObjectName(QStringLiteral("RBtn_%11").arg(p));
        descending->setGeometry(162, 35, 56, 18);
        ascending->setChecked(true);

        GroupBoxes[static_cast<size_t>(p)] = group;
        CBox[static_cast<size_t>(p)] = combo;
        AscendingBtn[static_cast<size_t>(p)] = ascending;
        DescendingBtn[static_cast<size_t>(p)] = descending;
    }

    SettingBtn = new QPushButton(QStringLiteral("設定"), this);
    SettingBtn->setGeometry(76, 202, 75, 25);
    Button2 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Button2->setGeometry(156, 202, 75, 25);
    connect(SettingBtn, &QPushButton::clicked, this, &TChangeRowSetForm::SettingBtnClick);
    // The cancel button; Escape and the close box reach QDialog::reject as well.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TChangeRowSetForm::Execute(XnsGrid* grid, std::array<int, 3>& keys)
{
    ColumnNames.clear();
    ColumnNames.append(QString());
    for (int i = 1; i < grid->ColCount(); ++i)
        ColumnNames.append(grid->GetCellText(0, i));

    for (size_t p = 0; p < 3; ++p) {
        TKeyComboBox* combo = CBox[p];
        combo->clear();
        combo->addItems(ColumnNames);
        // A key beyond the columns selects nothing.
        const int column = std::abs(keys[p]);
        combo->setCurrentIndex(column < ColumnNames.size() ? column : -1);
        if (keys[p] < 0)
            DescendingBtn[p]->setChecked(true);
        else
            AscendingBtn[p]->setChecked(true);
    }
    CBox[0]->setFocus();

    if (exec() != QDialog::Accepted)
        return false;

    for (size_t p = 0; p < 3; ++p) {
        // The first column with the chosen text: of two columns with one header, the lower number.
        const int j = std::max<int>(0, static_cast<int>(ColumnNames.indexOf(CBox[p]->currentText())));
        keys[p] = j == 0 ? 0 : (AscendingBtn[p]->isChecked() ? j : -j);
    }
    // An empty second key lets the third move up; nothing moves into an empty first key.
    if (keys[1] == 0 && keys[2] != 0) {
        keys[1] = keys[2];
        keys[2] = 0;
    }
    return true;
}

void TChangeRowSetForm::CBoxDropDown(TKeyComboBox* sender)
{
    const auto b = static_cast<size_t>(std::find(CBox.begin(), CBox.end(), sender) - CBox.begin());
    if (b >= CBox.size())
        return;
    const QString current = sender->currentText();
    std::array<QString, 3> texts = {CBox[0]->currentText(), CBox[1]->currentText(), CBox[2]->currentText()};

    sender->clear();
    int selection = -1;
    for (const QString& s : std::as_const(ColumnNames)) {
        texts[b] = s;
        if (!KeysDistinct(texts[0], texts[1], texts[2]))
            continue;
        if (b == 0 && s.isEmpty())
            continue;
        if (selection < 0 && s == current)
            selection = sender->count();
        sender->addItem(s);
    }
    sender->setCurrentIndex(selection);
}

void TChangeRowSetForm::CBoxDrawItem(TKeyComboBox* sender, int index, QPainter& canvas, const QRect& rect)
{
    canvas.fillRect(rect, canvas.brush());
    const QFontMetrics metrics(canvas.font());
    canvas.drawText(rect.left() + 2, rect.top() + metrics.ascent(), DisplayText(sender->itemText(index)));
}

void TChangeRowSetForm::SettingBtnClick()
{
    if (KeysDistinct(CBox[0]->currentText(), CBox[1]->currentText(), CBox[2]->currentText())) {
        accept();
        return;
    }
    ShowErrorW(this, u"同一の項目は指定できません");
}
