/*
 * Builds the main window and checks its layout: menu captions and shortcuts, buttons and
 * quick-search fields, the positions of the top panel's controls at several widths, and how
 * status-bar panels are painted. Each test constructs its own TMainForm. The geometry tests
 * install the program's font substitutions and show the window before measuring. The pixel test
 * paints a panel into an image and requires each pixel to be a blend of white and the panel's
 * colour.
 */
#include "windows/MainFrm.h"
#include "windows/StatusPanels.h"
#include "platform/Fonts.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Lists a menu's item texts in order, writing ― for each separator so separators take part in the
// comparison.
QStringList Captions(const QMenu* menu)
{
    QStringList list;
    for (const QAction* a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("―") : a->text());
    return list;
}

TEST(MainFormLayout, MenusHoldEveryItemInOrder)
{
    TMainForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tallyhold フリー版"));
    QStringList menus;
    for (const QAction* a : form.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("顧客管理(&E)"),
                                  QStringLiteral("ツール(&T)"), QStringLiteral("ヘルプ(&H)")}));
    // File menu: ampersands mark the access keys, and the conversion command comes last.
    EXPECT_EQ(Captions(form.F1),
              (QStringList{QStringLiteral("保存(&S)"), QStringLiteral("―"), QStringLiteral("顧客データCSV出力(&C)"),
                           QStringLiteral("―"), QStringLiteral("メール作成(&M)"), QStringLiteral("―"),
                           QStringLiteral("顧客一覧表印刷(&P)"), QStringLiteral("―"),
                           QStringLiteral("顧客一覧表PDF出力(&D)"), QStringLiteral("―"),
                           QStringLiteral("システム終了(&X)"), QStringLiteral("―"),
                           QStringLiteral("データコンバート")}));
    // The conversion action is in the menu but set invisible.
    EXPECT_FALSE(form.DataCovertMenu->isVisible());
    EXPECT_EQ(Captions(form.E1), (QStringList{QStringLiteral("顧客参照(&R)"), QStringLiteral("―"),
                                              QStringLiteral("顧客追加(&W)"), QStringLiteral("顧客情報変更(&C)"),
                                              QStringLiteral("顧客情報削除(&D)")}));
    EXPECT_EQ(Captions(form.ToolMenu),
              (QStringList{QStringLiteral("メールテンプレートの編集(&T)"), QStringLiteral("メールの作成(&M)"),
                           QStringLiteral("―"), QStringLiteral("はがきの宛名印刷(&L)"), QStringLiteral("―"),
                           QStringLiteral("自社情報の設定(&C)")}));
    EXPECT_EQ(Captions(form.H1),
              (QStringList{QStringLiteral("Tallyhold フリー版 ヘルプ(&H)"), QStringLiteral("―"),
                           QStringLiteral("Vellcrestホームページ(&S)"),
                           QStringLiteral("Tallyhold フリー版 サポートページ(&P)"),
                           QStringLiteral("ソフトウェア更新情報の確認(&V)"), QStringLiteral("Vellcrestへお問合せ(&Q)"),
                           QStringLiteral("―"), QStringLiteral("Tallyhold フリー版  について(&A)")}));
    // The grid's context menu repeats the customer commands with its own captions and access keys.
    EXPECT_EQ(Captions(form.PopupMenu),
              (QStringList{QStringLiteral("顧客参照(&R)"), QStringLiteral("顧客追加(&W)"),
                           QStringLiteral("顧客変更(&H)"), QStringLiteral("顧客削除(&D)"), QStringLiteral("―"),
                           QStringLiteral("メール作成(&S)"), QStringLiteral("―"), QStringLiteral("はがきの宛名印刷"),
                           QStringLiteral("―"), QStringLiteral("顧客一覧表をコピー(&C)")}));
    EXPECT_EQ(form.SaveMenu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(form.LookCustomerMainMenu->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(form.DeleteCustomerMainMenu->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form.HelpMenu->shortcut(), QKeySequence(Qt::Key_F1));
    // Built commands are enabled.
    EXPECT_TRUE(form.EndMenu->isEnabled());
    EXPECT_TRUE(form.CSVMenu->isEnabled());
}

TEST(MainFormLayout, ButtonsAndQuickSearchFields)
{
    TMainForm form;
    // The ten top-panel buttons, in the order their captions are expected below.
    const QToolButton* buttons[] = {form.LookStocBtn, form.CustomerDeleteBtn, form.WarehousingBtn,
                                    form.CustomerChangeBtn, form.MailBtn, form.CustomerSortBtn,
                                    form.SaveBtn, form.DispUpBtn, form.DispDownBtn, form.EndSysBtn};
    QStringList captions;
    for (const QToolButton* b : buttons)
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("顧客参照"), QStringLiteral("顧客削除"),
                                     QStringLiteral("顧客追加"), QStringLiteral("顧客変更"),
                                     QStringLiteral("メール作成"), QStringLiteral("ソート設定"),
                                     QStringLiteral("保存"), QStringLiteral("大きく表示"),
                                     QStringLiteral("小さく表示"), QStringLiteral("終了")}));
    // Command buttons are 60×48; the display-size buttons are 90×24.
    EXPECT_EQ(form.LookStocBtn->size(), QSize(60, 48));
    EXPECT_EQ(form.DispUpBtn->size(), QSize(90, 24));
    // The size buttons take focus only by click, not by Tab.
    EXPECT_EQ(form.DispUpBtn->focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(form.EndSysBtn->isEnabled());
    EXPECT_EQ(form.QuickSearchGroup->title(), QStringLiteral("クイック検索"));
    // Sign and serial parts take four characters, the hidden branch field three, the name 128.
    EXPECT_EQ(form.CustomerNumberUEdit->maxLength(), 4);
    EXPECT_EQ(form.CustomerNumberLEdit->maxLength(), 4);
    EXPECT_EQ(form.BranchTurnEdit->maxLength(), 3);
    EXPECT_EQ(form.NameEdit->maxLength(), 128);
    EXPECT_TRUE(form.BranchTurnEdit->isHidden());
    // Input method events are off for the sign field, so composed input such as kana doesn't reach
    // it.
    EXPECT_FALSE(form.CustomerNumberUEdit->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(form.NotFoundLabel->text(), QStringLiteral("表示対象となる顧客情報は存在しません"));
}

TEST(MainFormLayout, TopPanelFitsTheDefaultWindowAndGreysUnusableCommands)
{
    // With the program's fonts, at the default width of 1000 pixels: every control of the top panel
    // lies inside the window, and the quick-search fields inside their group's frame.
    InstallFontSubstitutions();
    TMainForm form;
    form.resize(1000, 500);
    form.show();
    QApplication::processEvents();
    // End button's rectangle in window coordinates; its right edge must lie within the 1000-pixel
    // width.
    const QRect endButton(form.EndSysBtn->mapTo(&form, QPoint(0, 0)), form.EndSysBtn->size());
    EXPECT_LE(endButton.right(), form.width() - 1);
    // contentsRect is in the group's coordinates and each edit's geometry in its parent's, so this
    // check holds only while the edits are children of the group.
    const QRect inside = form.QuickSearchGroup->contentsRect();
    for (const QLineEdit* edit : {form.CustomerNumberUEdit, form.CustomerNumberLEdit, form.NameEdit})
        EXPECT_TRUE(inside.contains(edit->geometry())) << edit->geometry().x() << "+" << edit->width() << " in "
                                                       << inside.x() << "+" << inside.width();

    // A coloured caption shows its colour while the command can be used, and greys like any other
    // while it cannot.
    const QPalette pal = form.CustomerDeleteBtn->palette();
    EXPECT_EQ(pal.color(QPalette::Active, QPalette::ButtonText), QColor(0xFF, 0, 0));
    EXPECT_NE(pal.color(QPalette::Disabled, QPalette::ButtonText), QColor(0xFF, 0, 0));
    EXPECT_EQ(form.MailBtn->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 0xFF));
    EXPECT_NE(form.MailBtn->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(0, 0, 0xFF));
}

TEST(MainFormLayout, ANarrowWindowCutsTheTopPanelOffInsteadOfSqueezingIt)
{
    InstallFontSubstitutions();
    TMainForm form;
    // Positions at 1217×581 serve as the designed layout.
    form.resize(1217, 581);
    form.show();
    QApplication::processEvents();
    const QList<QWidget*> controls = {form.LookStocBtn,          form.CustomerDeleteBtn, form.MailBtn,
                                      form.SaveBtn,              form.QuickSearchGroup,  form.CustomerNumberUEdit,
                                      form.NameEdit,             form.DispUpBtn,         form.DispDownBtn,
                                      form.EndSysBtn};
    auto places = [&] {
        QList<QRect> rects;
        for (QWidget* w : controls)
            rects << QRect(w->mapTo(&form, QPoint(0, 0)), w->size());
        return rects;
    };
    const QList<QRect> designed = places();
    // Narrowing the window must move nothing: controls keep their rectangles and are cut off
    // instead.
    for (int width : {300, 600}) {
        form.resize(width, 581);
        QApplication::processEvents();
        // The window must really be that narrow, not held wider by a minimum size.
        ASSERT_EQ(form.width(), width);
        const QList<QRect> now = places();
        for (qsizetype i = 0; i < controls.size(); ++i)
            EXPECT_EQ(now[i], designed[i]) << width << " " << i;
    }
    // Side by side, never over each other.
    for (qsizetype i = 1; i < 5; ++i)
        EXPECT_GT(designed[i].left(), designed[i - 1].right()) << i;
    // Indexes follow the controls list: the display-size button (7) lies right of the quick-search
    // group (4), and the end button (9) right of it.
    EXPECT_GT(designed[7].left(), designed[4].right());
    EXPECT_GT(designed[9].left(), designed[7].right());
}

TEST(MainFormLayout, StatusBarPanelsDrawTheirTextInTheirColour)
{
    TMainForm form;
    ASSERT_EQ(form.StatusBar->Panels.size(), 9u);
    const int widths[] = {5, 70, 70, 70, 70, 70, 70, 70, 50};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(form.StatusBar->Panels[static_cast<size_t>(i)].Width, widths[i]) << i;
    EXPECT_EQ(form.StatusBar->Panels[6].Text, QStringLiteral("F6:メール作成"));

    struct Case {
        int panel;
        QRgb colour;
    };
    const Case cases[] = {{1, qRgb(0, 0, 0)},   {2, qRgb(0, 0x80, 0)}, {3, qRgb(0xFF, 0, 0)},
                          {5, qRgb(0xFF, 0, 0)}, {6, qRgb(0, 0, 0xFF)}};
    for (const Case& c : cases) {
        QImage image(70, 20, QImage::Format_RGB32);
        // Filled grey first, so the image starts from something other than the white the panel
        // paints.
        image.fill(Qt::gray);
        {
            QPainter painter(&image);
            // Without text antialiasing, glyph edges aren't smoothed into extra shades.
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            // Paints the panel into the whole 70×20 image.
            form.StatusBarDrawPanel(painter, c.panel, QRect(0, 0, 70, 20));
        }
        // The panel is filled white and the text is drawn in its colour: every other pixel is a blend of
        // white and that colour, and some pixels carry most of it.
        const QColor target(c.colour);
        double strongest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor px(image.pixel(x, y));
                // Pairs each channel of the pixel with the same channel of the target colour.
                const int channels[3][2] = {{px.red(), target.red()}, {px.green(), target.green()},
                                            {px.blue(), target.blue()}};
                double share = -1;
                for (const auto& ch : channels) {
                    // Where the target channel is 255, white and the colour agree, so the pixel
                    // must be 255 there.
                    if (ch[1] == 255) {
                        EXPECT_EQ(ch[0], 255) << c.panel;
                        continue;
                    }
                    // Share of the colour in this channel, 0 for white and 1 for the colour: for
                    // red (255,0,0), a pixel (255,64,64) gives (255-64)/255 ≈ 0.75 in green and
                    // blue.
                    const double t = (255.0 - ch[0]) / (255.0 - ch[1]);
                    // The first channel sets the share and the others must match it within 0.1, so
                    // each pixel is one white-to-colour blend.
                    if (share < 0)
                        share = t;
                    EXPECT_NEAR(t, share, 0.1) << c.panel << " at " << x << "," << y;
                }
                strongest = std::max(strongest, share);
            }
        }
        // Some pixel must carry over 60% of the colour, showing that text was drawn and not only
        // the white fill.
        EXPECT_GT(strongest, 0.6) << c.panel;
    }
}

} // namespace
