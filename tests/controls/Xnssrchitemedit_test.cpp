// The search edit's own part: defaults, its painting, first-line paste, keys, mouse, focus and change.
#include "controls/Xnssrchitemedit.h"
#include "support/SrchEditFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace srchedit_test;
// --- Defaults ------------------------------------------------------------------------------------------

TEST(SrchEditDefaults, NewControlHasDocumentedValues)
{
    // Each property is held in a QVariant so values of different types fit one table; colours read
    // as 0x00BBGGRR, so the selection default 0xFF0000 is blue and the read-only default 0xC0C0C0
    // is grey.
    XnsSrchItemEdit e;
    struct Case
    {
        const char* name;
        QVariant actual;
        QVariant expected;
    };
    const std::vector<Case> cases = {
        {"Alignment", e.Alignment(), XnsSrchItemEdit::taLeftJustify},
        {"AlignmentReadOnly", e.AlignmentReadOnly(), XnsSrchItemEdit::taLeftJustify},
        {"Items empty", e.Items().isEmpty(), true},
        {"ListFont", e.ListFont() == QFont(), true},
        {"Sorted", e.Sorted(), false},
        {"Extract", e.Extract(), true},
        {"MaxDispItems", e.MaxDispItems(), 20},
        {"ListColor", e.ListColor(), 0xFFFFFFu},
        {"SelectListColor", e.SelectListColor(), 0xFF0000u},
        {"ListFontColor", e.ListFontColor(), 0x000000u},
        {"SelectListFontColor", e.SelectListFontColor(), 0xFFFFFFu},
        {"Text", e.Text(), QString()},
        {"BeBorder", e.BeBorder(), true},
        {"ShowList", e.ShowList(), true},
        {"ListShowing", e.ListShowing(), false},
        {"RefPopup", e.RefPopup() == nullptr, true},
        {"ItemIndex", e.ItemIndex(), -1},
        {"Selection", e.Selection(), QString()},
        {"ButtonDisp", e.ButtonDisp(), false},
        {"ButtonUse", e.ButtonUse(), false},
        {"ButtonWidth", e.ButtonWidth(), 16},
        {"Style", e.Style(), XnsSrchItemEdit::csDropDown},
        {"ReadOnly", e.ReadOnly(), false},
        {"EnterColor", e.EnterColor(), 0xFFFFFFu},
        {"ExitColor", e.ExitColor(), 0xFFFFFFu},
        {"ReadOnlyColor", e.ReadOnlyColor(), 0xC0C0C0u},
        {"ReadOnlyBorderColor", e.ReadOnlyBorderColor(), clBtnShadow},
        {"BorderColor", e.BorderColor(), 0x808080u},
        {"dx", e.dx(), 0},
        {"dy", e.dy(), 0},
        {"Layout", e.Layout(), XnsSrchItemEdit::tlCenter},
        {"BlockReturnKey", e.BlockReturnKey(), true},
        {"TrimText", e.TrimText(), QString()},
        {"UpdateListAtChange", e.UpdateListAtChange(), false},
        {"DisableFontColor", e.DisableFontColor(), 0x808080u},
        {"DisableBorderColor", e.DisableBorderColor(), 0xC0C0C0u},
        {"AutoSelect", e.AutoSelect(), true},
        {"ImeMode", e.ImeMode(), imDontCare},
        {"CharCase", e.CharCase(), XnsSrchItemEdit::ecNormal},
        {"PopupMenu", e.PopupMenu() == nullptr, true},
        {"Margins", e.Margins() == QMargins(3, 3, 3, 3), true},
        {"EditRect zero",
         e.EditRect().left == 0 && e.EditRect().top == 0 && e.EditRect().right == 0 && e.EditRect().bottom == 0, true},
        {"button caption", e.DropButton()->text(), U("▼")},
        {"button font size", e.DropButton()->font().pointSize(), 6},
        {"button cursor", e.DropButton()->cursor().shape() == Qt::ArrowCursor, true},
        {"no events assigned", !e.OnChange && !e.OnExtractItem && !e.OnKeyPress && !e.OnWndProc, true},
    };
    // Every row is checked even after a failure, and the name tells which one differed.
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(SrchEditDefaults, TrimKeepsIdeographicSpace)
{
    XnsSrchItemEdit e;
    e.SetText(U(" \t\x01"
                "　ab　 \r\n"));
    EXPECT_EQ(e.TrimText(), U("　ab　"));
    e.SetText(U("　　"));
    EXPECT_EQ(e.TrimText(), U("　　"));
    e.SetText(U(" \t "));
    // Text made only of ASCII blanks trims to empty.
    EXPECT_EQ(e.TrimText(), QString());
}

TEST(SrchEditDefaults, SetItemsAndListFontCopy)
{
    XnsSrchItemEdit e;
    XnsSrchItemEdit::TItems items = MakeItems({U("a"), U("b")});
    // SetItems keeps its own copy: clearing the source afterwards still leaves both entries.
    e.SetItems(items);
    items.clear();
    ASSERT_EQ(e.Items().size(), 2);
    // The string list's look-up ignores case: "A" is already there as "a".
    e.AddItem(U("a"));
    e.AddItem(U("A"));
    e.AddItem(U("c"));
    ASSERT_EQ(e.Items().size(), 3);
    // "a" and "A" both found the existing "a", so only "c" was added, at index 2.
    EXPECT_EQ(e.Items()[2].Text, U("c"));
}

// --- Text rectangle, button and painting ---------------------------------------------------------------

TEST_F(SrchEdit, TextRectFollowsLayoutMarginsAndButton)
{
    // The expected numbers take the fixture's field as 200 pixels wide and 20 high, shown but not
    // focused.
    host->show();
    Pump();
    // h is the height of one line in the field's font; the centre and bottom cases are derived
    // from it.
    const int h = QFontMetrics(edit->font()).size(Qt::TextSingleLine, U("剛")).height();
    struct Case
    {
        XnsSrchItemEdit::TTextLayout layout;
        int top;
        int bottom;
    };
    // Top spans 1 to 19. Centre starts at 10 - h / 2 but never above 1, so with h = 16 the top is
    // 2. Bottom puts the top at 20 - h - 3, 1 with h = 16, and ends at 17. Left and right stay at
    // the 3-pixel margins, 3 and 197.
    const Case cases[] = {
        {XnsSrchItemEdit::tlTop, 1, 19},
        {XnsSrchItemEdit::tlCenter, std::max(10 - h / 2, 1), 19},
        {XnsSrchItemEdit::tlBottom, 20 - h - 3, 17},
    };
    for (const Case& c : cases) {
        edit->SetLayout(c.layout);
        EXPECT_EQ(edit->EditRect().left, 3) << c.layout;
        EXPECT_EQ(edit->EditRect().right, 197) << c.layout;
        EXPECT_EQ(edit->EditRect().top, c.top) << c.layout;
        EXPECT_EQ(edit->EditRect().bottom, c.bottom) << c.layout;
    }
    edit->SetButtonUse(true);
    edit->SetButtonDisp(true);
    ASSERT_TRUE(edit->DropButton()->isVisible());
    // The button sits 1 pixel in from the right and top edges and is 2 pixels shorter than the
    // field: x = 200 - 16 - 1 = 183, height 18.
    EXPECT_EQ(edit->DropButton()->geometry(), QRect(200 - 16 - 1, 1, 16, 18));
    // The text rectangle then ends 3 pixels left of the button, 183 - 3 = 180.
    EXPECT_EQ(edit->EditRect().right, 183 - 3);
    edit->SetButtonWidth(20);
    EXPECT_EQ(edit->DropButton()->geometry(), QRect(200 - 20 - 1, 1, 20, 18));
    EXPECT_EQ(edit->EditRect().right, 179 - 3);
    // Resizing places the button again: x = 150 - 20 - 1 = 129 and height 24 - 2 = 22.
    edit->resize(150, 24);
    EXPECT_EQ(edit->DropButton()->geometry(), QRect(150 - 20 - 1, 1, 20, 22));
}

TEST_F(SrchEdit, ButtonShowsOnlyWhenWantedUsableAndEditable)
{
    host->show();
    Pump();
    struct Case
    {
        bool disp, use, readOnly, visible;
    };
    // Only the row with ButtonDisp and ButtonUse on and ReadOnly off shows the button.
    const Case cases[] = {
        {false, false, false, false}, {true, false, false, false}, {false, true, false, false},
        {true, true, false, true},    {true, true, true, false},
    };
    for (const Case& c : cases) {
        edit->SetReadOnly(c.readOnly);
        edit->SetButtonDisp(c.disp);
        edit->SetButtonUse(c.use);
        EXPECT_EQ(edit->DropButton()->isVisible(), c.visible) << c.disp << c.use << c.readOnly;
    }
    // Making a read-only field editable again brings the button back.
    edit->SetReadOnly(true);
    EXPECT_FALSE(edit->DropButton()->isVisible());
    edit->SetReadOnly(false);
    EXPECT_TRUE(edit->DropButton()->isVisible());
}

class SrchEditPaint : public SrchEdit
{
protected:
    void SetUp() override
    {
        SrchEdit::SetUp();
        // The colours are all distinct, so each pixel tells which setting painted it; in
        // 0x00BBGGRR, 0x00445566 paints as (0x66, 0x55, 0x44).
        edit->SetEnterColor(0x00112233);
        edit->SetExitColor(0x00445566);
        edit->SetReadOnlyColor(0x00778899);
        edit->SetReadOnlyBorderColor(0x000000AA);
        edit->SetBorderColor(0x0000BB00);
        edit->SetDisableBorderColor(0x00CC0000);
        QFont f = edit->font();
        // A 14-pixel font without antialiasing gives glyph pixels exactly in TextColor, which
        // CountColour and LeftmostColumn search for.
        f.setPixelSize(14);
        f.setStyleStrategy(QFont::NoAntialias);
        edit->setFont(f);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::All, QPalette::Text, TextColor);
        edit->setPalette(pal);
    }

    QImage Render()
    {
        QImage img(edit->size(), QImage::Format_RGB32);
        // Filled with magenta first, so any pixel the field does not paint stays recognisable.
        img.fill(Qt::magenta);
        edit->render(&img);
        return img;
    }

    // Counts exact matches of one colour over the whole image.
    static int CountColour(const QImage& img, QColor c)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    }

    // Scans column by column, so the first hit is the smallest x; -1 when the colour is absent.
    static int LeftmostColumn(const QImage& img, QColor c)
    {
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixelColor(x, y) == c)
                    return x;
        return -1;
    }

    const QColor TextColor = QColor(0x10, 0x20, 0x30);
};

TEST_F(SrchEditPaint, FrameAndBackgroundInEachState)
{
    ShowAndFocus();
    edit->SetText(U("WWW"));
    struct Case
    {
        const char* name;
        bool focused, readOnly, enabled, border;
        QColor back, frame;
        bool textDrawn;
    };
    // Focus switches the background to EnterColor; read-only uses ReadOnlyColor and
    // ReadOnlyBorderColor whether focused or not; disabled keeps the exit background but takes the
    // disable border colour; without a border the corner pixels show the background.
    const Case cases[] = {
        {"unfocused", false, false, true, true, QColor(0x66, 0x55, 0x44), QColor(0x00, 0xBB, 0x00), true},
        {"focused", true, false, true, true, QColor(0x33, 0x22, 0x11), QColor(0x00, 0xBB, 0x00), true},
        {"read-only", false, true, true, true, QColor(0x99, 0x88, 0x77), QColor(0xAA, 0x00, 0x00), true},
        {"read-only focused", true, true, true, true, QColor(0x99, 0x88, 0x77), QColor(0xAA, 0x00, 0x00), true},
        {"disabled", false, false, false, true, QColor(0x66, 0x55, 0x44), QColor(0x00, 0x00, 0xCC), true},
        {"no border", false, false, true, false, QColor(0x66, 0x55, 0x44), QColor(0x66, 0x55, 0x44), true},
    };
    for (const Case& c : cases) {
        // The field is enabled before the focus moves so it can take the focus; the case's enabled
        // state comes after.
        edit->setEnabled(true);
        edit->SetReadOnly(c.readOnly);
        edit->SetBeBorder(c.border);
        if (c.focused)
            edit->setFocus(Qt::OtherFocusReason);
        else
            other->setFocus(Qt::OtherFocusReason);
        edit->setEnabled(c.enabled);
        edit->deselect(); // entry selects the text, which would paint in the highlight colours
        Pump();
        ASSERT_EQ(edit->hasFocus(), c.focused) << c.name;
        const QImage img = Render();
        // Corners (0,0) and (w-1,h-1) are frame pixels; (1,1) and (w-2,h-2) lie just inside the
        // frame.
        EXPECT_EQ(img.pixelColor(0, 0), c.frame) << c.name;
        EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() - 1), c.frame) << c.name;
        EXPECT_EQ(img.pixelColor(1, 1), c.back) << c.name;
        EXPECT_EQ(img.pixelColor(img.width() - 2, img.height() - 2), c.back) << c.name;
        // The text keeps the font's colour in every state, the disabled one included.
        EXPECT_GT(CountColour(img, TextColor), 10) << c.name;
    }
}

TEST_F(SrchEditPaint, UnfocusedTextMovesWithDxAndDyAndIsClipped)
{
    ShowAndFocus();
    // dx and dy act on the unfocused text, so the focus is moved away first.
    other->setFocus();
    Pump();
    edit->SetText(U("WW"));
    struct Case
    {
        XnsSrchItemEdit::TAlignment a;
        int shift;
    };
    // dx counts twice for left-justified text, once otherwise.
    const Case cases[] = {
        {XnsSrchItemEdit::taLeftJustify, 6}, {XnsSrchItemEdit::taCenter, 3}, {XnsSrchItemEdit::taRightJustify, 3}};
    for (const Case& c : cases) {
        edit->SetAlignment(c.a);
        edit->Setdx(0);
        // The difference between the leftmost text columns at dx 0 and dx 3 is the shift: 2 * 3 =
        // 6 for left-justified text, 3 otherwise.
        const int x0 = LeftmostColumn(Render(), TextColor);
        edit->Setdx(3);
        const int x3 = LeftmostColumn(Render(), TextColor);
        ASSERT_GE(x0, 0);
        EXPECT_EQ(x3 - x0, c.shift) << c.a;
    }
    // Read-only text follows AlignmentReadOnly instead.
    edit->Setdx(0);
    edit->SetAlignment(XnsSrchItemEdit::taLeftJustify);
    edit->SetAlignmentReadOnly(XnsSrchItemEdit::taRightJustify);
    edit->SetReadOnly(true);
    // Right-justified "WW" in a 200-pixel field starts well past column 100.
    EXPECT_GT(LeftmostColumn(Render(), TextColor), 100);
    edit->SetReadOnly(false);

    edit->SetLayout(XnsSrchItemEdit::tlTop);
    auto topmost = [&](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == TextColor)
                    return y;
        return -1;
    };
    edit->Setdy(0);
    const int y0 = topmost(Render());
    edit->Setdy(2);
    // With tlTop, dy = 2 moves the topmost text row down by 2.
    EXPECT_EQ(topmost(Render()) - y0, 2);
    edit->Setdy(0);

    // Text wider than the text rectangle is cut at its right edge.
    edit->SetText(QString(60, QLatin1Char('W')));
    const QImage img = Render();
    // From the text rectangle's right edge to the end of the field no text pixel may appear.
    for (int x = edit->EditRect().right; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            ASSERT_NE(img.pixelColor(x, y), TextColor) << x << "," << y;
}

TEST_F(SrchEditPaint, TextStaysInPlaceWhenTheFieldTakesTheFocus)
{
    // High enough that the line edit's own top margin has room above the text rectangle.
    edit->resize(200, 26);
    ShowAndFocus();
    edit->SetText(U("WWW"));
    auto topmost = [&](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == TextColor)
                    return y;
        return -1;
    };
    for (auto layout : {XnsSrchItemEdit::tlTop, XnsSrchItemEdit::tlCenter, XnsSrchItemEdit::tlBottom}) {
        edit->SetLayout(layout);
        // Unfocused first, then focused with nothing selected and the caret after the third W, so
        // both renders paint "WWW" in TextColor.
        other->setFocus();
        Pump();
        const QImage unfocused = Render();
        edit->setFocus();
        edit->deselect();
        edit->setCursorPosition(3);
        Pump();
        const QImage focused = Render();
        // For each layout the first text column and row must match between the two renders.
        EXPECT_EQ(LeftmostColumn(focused, TextColor), LeftmostColumn(unfocused, TextColor)) << layout;
        EXPECT_EQ(topmost(focused), topmost(unfocused)) << layout;
    }
}

// --- Paste ---------------------------------------------------------------------------------------------

TEST_F(SrchEdit, PasteTakesFirstLineThroughKeyboardAndMenu)
{
    ShowAndFocus();
    struct Case
    {
        const char* name;
        QString clip;
        QString start;
        int selStart, selLen;
        bool readOnly;
        QString expected;
        int cursor;
    };
    // cursor -1 means the caret is not checked. "XY" with the caret at 1 and "abc\r\ndef" pasted
    // gives "XabcY" with the caret after "abc", at 4; a bare CR also ends the first line. A
    // leading line break makes the first line empty, which still deletes the selected "bc". A NUL
    // anywhere refuses the whole paste, and an empty clipboard changes nothing.
    const std::vector<Case> cases = {
        {"two lines CR LF", U("abc\r\ndef"), U("XY"), 1, 0, false, U("XabcY"), 4},
        {"two lines LF", U("abc\ndef"), U("XY"), 2, 0, false, U("XYabc"), 5},
        {"two lines CR", U("abc\rdef"), U(""), 0, 0, false, U("abc"), 3},
        {"replaces selection", U("12"), U("abcd"), 1, 2, false, U("a12d"), 3},
        {"leading line break deletes selection", U("\r\nxyz"), U("abcd"), 1, 2, false, U("ad"), 1},
        {"empty clipboard", U(""), U("abcd"), 1, 2, false, U("abcd"), -1},
        {"read-only", U("zz"), U("abcd"), 0, 0, true, U("abcd"), -1},
        {"NUL refuses", QString::fromUtf16(u"a\0b", 3), U("ab"), 2, 0, false, U("ab"), -1},
        {"ideographic space kept", U("　名前　"), U(""), 0, 0, false, U("　名前　"), 4},
    };
    // Channel 0 pastes with Ctrl+V, channel 1 through the context menu's entry, found by its Paste
    // shortcut text; both must give the same results.
    for (int channel = 0; channel < 2; ++channel) {
        for (const Case& c : cases) {
            // The field is editable while the start text and selection are set, then takes the
            // case's read-only state.
            edit->SetReadOnly(false);
            edit->SetText(c.start);
            edit->setSelection(c.selStart, c.selLen);
            edit->SetReadOnly(c.readOnly);
            QGuiApplication::clipboard()->setText(c.clip);
            if (channel == 0) {
                SendKey(edit, Qt::Key_V, Qt::ControlModifier);
            } else {
                // The menu is owned here and freed at the end of each case.
                std::unique_ptr<QMenu> menu(edit->CreateContextMenu());
                QAction* paste = nullptr;
                for (QAction* a : menu->actions())
                    if (a->text().contains(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
                        paste = a;
                // A read-only field's menu has no paste entry at all.
                ASSERT_EQ(paste == nullptr, c.readOnly) << c.name;
                if (paste)
                    paste->trigger();
            }
            EXPECT_EQ(edit->text(), c.expected) << c.name << " channel " << channel;
            if (c.cursor >= 0) {
                EXPECT_EQ(edit->cursorPosition(), c.cursor) << c.name << " channel " << channel;
                EXPECT_FALSE(edit->hasSelectedText()) << c.name;
            }
        }
    }
    edit->SetReadOnly(false);
}

// MaxLength bounds what the user puts in, never a text the program sets: a long name read from the
// customer file leaves the field as it came in.
TEST_F(SrchEdit, MaxLengthLimitsInputNotAssignedText)
{
    ShowAndFocus();
    const QString longText(40000, QLatin1Char('x'));
    edit->SetText(longText);
    EXPECT_EQ(edit->Text(), longText);
    // MaxLength 0 sets no limit, so all 40000 characters are kept.
    EXPECT_EQ(edit->MaxLength(), 0);

    edit->SetMaxLength(5);
    // A limit of 5 does not cut text the program sets: all 8 characters stay.
    edit->SetText(U("abcdefgh"));
    EXPECT_EQ(edit->Text(), U("abcdefgh"));

    struct Case
    {
        const char* name;
        QString start;
        int selStart, selLen;
        int route; // 0 typed, 1 pasted, 2 committed by the input method
        QString input;
        QString expected;
    };
    // Typing into "abcdefgh" under a limit of 5 adds nothing, but typing over all 8 selected
    // characters replaces them with "z". Pasting "123456\r\nx" after "ab" uses only the first
    // line, cut to the 3 characters of room left, "ab123"; a commit of five kana after "abc" keeps
    // 2, "abcあい".
    const std::vector<Case> cases = {
        {"typing up to the limit", U("abc"), 3, 0, 0, U("d"), U("abcd")},
        {"typing into a full field", U("abcde"), 5, 0, 0, U("f"), U("abcde")},
        {"typing into an over-long field", U("abcdefgh"), 2, 0, 0, U("z"), U("abcdefgh")},
        {"typing over a selection", U("abcdefgh"), 0, 8, 0, U("z"), U("z")},
        {"paste cut to the room left", U("ab"), 2, 0, 1, U("123456\r\nx"), U("ab123")},
        {"input method commit cut", U("abc"), 3, 0, 2, U("あいうえお"), U("abcあい")},
    };
    for (const Case& c : cases) {
        edit->SetText(c.start);
        edit->setSelection(c.selStart, c.selLen);
        // With no selection the caret is put at selStart explicitly.
        if (c.selLen == 0)
            edit->setCursorPosition(c.selStart);
        if (c.route == 0) {
            SendKey(edit, Qt::Key_Z, Qt::NoModifier, c.input);
        } else if (c.route == 1) {
            edit->PasteTextForTests(c.input);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(c.input);
            QApplication::sendEvent(edit, &commit);
        }
        EXPECT_EQ(edit->Text(), c.expected) << c.name;
    }
    // A full field still takes its shortcuts.
    edit->SetText(U("abcde"));
    edit->setCursorPosition(5);
    // Ctrl+A selects everything even though the field is full.
    SendKey(edit, Qt::Key_A, Qt::ControlModifier, U("a"));
    EXPECT_EQ(edit->selectedText(), U("abcde"));
}

TEST_F(SrchEdit, DropInsertsFirstLineOnly)
{
    ShowAndFocus();
    struct Case
    {
        const char* name;
        QString dropped;
        bool readOnly;
        QString expected;
    };
    const Case cases[] = {
        {"two lines", U("first\r\nsecond"), false, U("abfirst")},
        {"NUL refuses", QString::fromUtf16(u"x\0y", 3), false, U("ab")},
        {"read-only", U("zz"), true, U("ab")},
    };
    for (const Case& c : cases) {
        edit->SetReadOnly(false);
        edit->SetText(U("ab"));
        edit->SetReadOnly(c.readOnly);
        QMimeData mime;
        mime.setText(c.dropped);
        // Dropped 5 pixels from the right edge, past "ab", so the text lands at the end: "ab" +
        // "first".
        const QPoint at(edit->width() - 5, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        EXPECT_EQ(edit->text(), c.expected) << c.name;
    }
    edit->SetReadOnly(false);
}

// --- Keys, mouse, focus and change --------------------------------------------------------------------

TEST_F(SrchEdit, KeysReachOnKeyDownAndFiltersSeeTypedCharacters)
{
    ShowAndFocus();
    std::vector<int> seen;
    // OnKeyDown receives the key as a vk code, not a Qt::Key value, with the field as sender.
    edit->OnKeyDown = [&](QObject* sender, int& key, Qt::KeyboardModifiers) {
        EXPECT_EQ(sender, edit);
        seen.push_back(key);
    };
    for (int key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up, Qt::Key_Escape})
        SendKey(edit, key);
    EXPECT_EQ(seen, (std::vector<int>{vk::Return, vk::Down, vk::Up, vk::Escape}));

    // A key-down handler that zeroes the key swallows it; a key-press handler filters characters.
    edit->OnKeyDown = [](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == 0x58) // X
            key = 0;
    };
    // Digits pass, 'a' becomes 'A', and anything else is set to a null QChar, which discards the
    // character.
    edit->OnKeyPress = [](QObject*, QChar& key) {
        if (key.unicode() >= '0' && key.unicode() <= '9')
            return;
        key = key == QLatin1Char('a') ? QChar(QLatin1Char('A')) : QChar();
    };
    edit->SetText(QString());
    SendKey(edit, Qt::Key_1, Qt::NoModifier, U("1"));
    // X is zeroed in OnKeyDown, so its character never reaches OnKeyPress.
    SendKey(edit, Qt::Key_X, Qt::NoModifier, U("x"));
    SendKey(edit, Qt::Key_A, Qt::NoModifier, U("a"));
    // U+FF11 lies outside '0' to '9', so the filter discards it and the text ends as "1A".
    SendKey(edit, Qt::Key_unknown, Qt::NoModifier, U("１")); // full-width digit is not ASCII
    EXPECT_EQ(edit->text(), U("1A"));
    // An Enter whose character the filter discards still reaches the window (its default button);
    // other discarded keys stop at the field.
    struct KeyRecorder : QObject
    {
        // Records only the key presses that reach the window itself.
        std::vector<int> keys;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                keys.push_back(static_cast<QKeyEvent*>(e)->key());
            return false;
        }
    } recorder;
    host->installEventFilter(&recorder);
    // The filter discards both "\r" and "b"; only the Return is passed on to the window, and
    // neither changes the text.
    SendKey(edit, Qt::Key_Return, Qt::NoModifier, U("\r"));
    SendKey(edit, Qt::Key_B, Qt::NoModifier, U("b"));
    host->removeEventFilter(&recorder);
    EXPECT_EQ(recorder.keys, std::vector<int>{Qt::Key_Return});
    EXPECT_EQ(edit->text(), U("1A"));

    // What the input method commits passes the same filter.
    QInputMethodEvent commit;
    // The digits of "2b3" pass and "b" is discarded, giving "1A23".
    commit.setCommitString(U("2b3"));
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(edit->text(), U("1A23"));
}

TEST_F(SrchEdit, CharCaseTurnsEveryRouteIn)
{
    ShowAndFocus();
    edit->SetText(U("abC"));
    // Switching to upper case converts the text already there.
    edit->SetCharCase(XnsSrchItemEdit::ecUpperCase);
    EXPECT_EQ(edit->text(), U("ABC"));
    SendKey(edit, Qt::Key_D, Qt::NoModifier, U("d"));
    // The typed "d", the pasted first line "ef" and assigned text all come out upper-case; the
    // half-width katakana ｱ has no case and stays as it is.
    edit->PasteTextForTests(U("ef\ngh"));
    edit->SetText(edit->text() + U("ｱi"));
    EXPECT_EQ(edit->text(), U("ABCDEFｱI"));
    edit->SetCharCase(XnsSrchItemEdit::ecLowerCase);
    // Lower case converts the whole text back.
    EXPECT_EQ(edit->text(), U("abcdefｱi"));
    edit->SetCharCase(XnsSrchItemEdit::ecNormal);
    // With ecNormal, a typed upper-case X stays upper-case.
    SendKey(edit, Qt::Key_X, Qt::ShiftModifier, U("X"));
    EXPECT_EQ(edit->text(), U("abcdefｱiX"));
}

TEST_F(SrchEdit, OnlyLeftButtonFiresOnMouseDown)
{
    ShowAndFocus();
    std::vector<Qt::MouseButton> seen;
    edit->OnMouseDown = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) { seen.push_back(b); };
    // The right and middle presses are not reported; only the left press reaches the handler.
    SendPress(edit, QPoint(20, 10), Qt::RightButton);
    SendPress(edit, QPoint(20, 10), Qt::MiddleButton);
    SendPress(edit, QPoint(20, 10), Qt::LeftButton);
    EXPECT_EQ(seen, std::vector<Qt::MouseButton>{Qt::LeftButton});
}

TEST_F(SrchEdit, FocusLossPutsCaretAtStartAndColours)
{
    ShowAndFocus();
    edit->SetEnterColor(0x000000FF);
    edit->SetExitColor(0x0000FF00);
    // Leaving and entering again makes the field take up the new EnterColor.
    other->setFocus();
    edit->setFocus();
    Pump();
    EXPECT_EQ(edit->Color(), 0x000000FFu);
    edit->SetText(U("hello"));
    edit->setSelection(1, 3);
    other->setFocus();
    Pump();
    // On leaving, the caret moves to 0 and the selection is dropped, whatever it was.
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->Color(), 0x0000FF00u);

    // AutoSelect selects the whole text on entry; without it nothing is selected.
    edit->setFocus(Qt::TabFocusReason);
    Pump();
    // With AutoSelect on, entering by Tab selects all of "hello".
    EXPECT_EQ(edit->selectedText(), U("hello"));
    other->setFocus();
    edit->SetAutoSelect(false);
    edit->setFocus(Qt::TabFocusReason);
    Pump();
    EXPECT_FALSE(edit->hasSelectedText());
}

// The user going to another window and coming back has not left the field: what they type next goes
// where the caret stood, instead of replacing the whole text that entering would have selected.
TEST_F(SrchEdit, AnotherWindowBecomingActiveDoesNotLeaveTheField)
{
    int exits = 0;
    int enters = 0;
    edit->OnExit = [&](QObject*) { ++exits; };
    edit->OnEnter = [&](QObject*) { ++enters; };
    edit->SetEnterColor(0x000000FF);
    edit->SetItems(MakeItems({U("hello"), U("help")}));
    ShowAndFocus();
    // Reset so only entries after this point count.
    enters = 0;
    Request(U("hel"));
    ASSERT_TRUE(edit->ListShowing());
    // Caret between "he" and "l", so the later x lands there: "hexl".
    edit->setCursorPosition(2);

    QWidget elsewhere;
    elsewhere.setGeometry(400, 40, 100, 100);
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    Pump();
    ASSERT_FALSE(edit->hasFocus());
    // The list closes when another window becomes active, even though the field's leaving is not
    // reported.
    EXPECT_FALSE(edit->ListShowing());
    QApplication::setActiveWindow(host.get());
    Pump();
    ASSERT_TRUE(edit->hasFocus());

    EXPECT_EQ(exits, 0);
    EXPECT_EQ(enters, 0);
    // Still EnterColor and nothing selected: no OnExit or OnEnter ran, and nothing selected the
    // text on return.
    EXPECT_EQ(edit->Color(), 0x000000FFu);
    EXPECT_FALSE(edit->hasSelectedText());
    SendKey(edit, Qt::Key_X, Qt::NoModifier, U("x"));
    EXPECT_EQ(edit->Text(), U("hexl"));

    // Given the focus while its window was inactive, the field is entered when the window becomes
    // active; so is the field of a window shown again.
    other->setFocus();
    Pump();
    enters = 0;
    QApplication::setActiveWindow(&elsewhere);
    // The focus is set while elsewhere is active; the entry counts only once host becomes active
    // again.
    edit->setFocus(Qt::OtherFocusReason);
    QApplication::setActiveWindow(host.get());
    Pump();
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(enters, 1);
    // AutoSelect is on by default, so the delayed entry selects the whole text.
    EXPECT_EQ(edit->selectedText(), edit->Text());
    host->hide();
    host->show();
    QApplication::setActiveWindow(host.get());
    Pump();
    ASSERT_TRUE(edit->hasFocus());
    // Hiding and showing host again counts as a second entry.
    EXPECT_EQ(enters, 2);
}

// A menu popping up over the field does not leave it: the field's own menu finds the selection for its
// Copy, and a menu opened over the candidate list leaves the list up; no OnExit or OnEnter on the way.
TEST_F(SrchEdit, MenuOverTheFieldDoesNotLeaveIt)
{
    int exits = 0;
    int enters = 0;
    edit->OnExit = [&](QObject*) { ++exits; };
    edit->OnEnter = [&](QObject*) { ++enters; };
    edit->SetItems(MakeItems({U("hello"), U("help")}));
    ShowAndFocus();
    enters = 0;
    edit->SetText(U("hel"));
    edit->UpdateList(false);
    edit->FireListTimerForTests();
    ASSERT_TRUE(edit->ListShowing());

    // This local menu's name hides the fixture's other, hence this->other further down.
    QMenu other;
    other.addAction(U("x"));
    other.popup(edit->mapToGlobal(QPoint(0, 40)));
    Pump(20);
    // The foreign menu is the active pop-up while the list stays up, and closing it leaves the
    // list up too.
    ASSERT_EQ(QApplication::activePopupWidget(), &other);
    EXPECT_TRUE(edit->ListShowing());
    other.close();
    Pump(20);
    EXPECT_TRUE(edit->ListShowing());
    edit->HideList();

    edit->setSelection(1, 2);
    // A mouse context-menu request over the field opens the field's own menu.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &request);
    Pump(20);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The selection "el" survives the menu opening, so the menu's Copy has it to copy.
    EXPECT_EQ(edit->selectedText(), U("el"));
    QAction* copy = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().contains(QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText)))
            copy = a;
    ASSERT_NE(copy, nullptr);
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    // The clipboard was cleared first, so "el" can only come from the menu's Copy.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), U("el"));
    menu->close();
    Pump(20);
    EXPECT_EQ(edit->selectedText(), U("el"));
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(enters, 0);

    // Leaving for another control is still a leaving.
    this->other->setFocus();
    Pump();
    // The one exit here also clears the selection, as leaving does.
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(SrchEdit, ChangeAsksForTheListOnlyWithAnOnChangeHandler)
{
    ShowAndFocus();
    edit->SetUpdateListAtChange(true);
    SendKey(edit, Qt::Key_A, Qt::NoModifier, U("a"));
    // No OnChange handler is assigned, so the change asks for no list even with UpdateListAtChange
    // on.
    EXPECT_FALSE(edit->ListTimerActiveForTests());

    int changes = 0;
    edit->OnChange = [&](QObject*) { ++changes; };
    SendKey(edit, Qt::Key_B, Qt::NoModifier, U("b"));
    EXPECT_EQ(changes, 1);
    // With a handler, one typed key fires it once and starts the delay.
    EXPECT_TRUE(edit->ListTimerActiveForTests());

    edit->SetUpdateListAtChange(false);
    // Firing the timer ends the running delay, so the check after the next key reflects that key
    // alone.
    edit->FireListTimerForTests();
    SendKey(edit, Qt::Key_C, Qt::NoModifier, U("c"));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(edit->ListTimerActiveForTests());
}

TEST_F(SrchEdit, WindowEventsAreSeenBeforeTheField)
{
    std::vector<int> types;
    // OnWndMsg receives each event type with both extra values 0.
    edit->OnWndMsg = [&](QObject*, std::int32_t msg, std::int32_t w, std::int32_t l) {
        EXPECT_EQ(w, 0);
        EXPECT_EQ(l, 0);
        types.push_back(msg);
    };
    bool procFirst = false;
    // procFirst turns true only when an OnWndProc call finds no OnWndMsg recorded yet, and then
    // stays true, so it means OnWndProc ran before the first OnWndMsg.
    edit->OnWndProc = [&](QObject*, QEvent*) { procFirst = types.empty() || procFirst; };
    host->show();
    Pump();
    EXPECT_TRUE(procFirst);
    // Showing the window delivers a Show event to OnWndMsg.
    EXPECT_NE(std::find(types.begin(), types.end(), static_cast<int>(QEvent::Show)), types.end());
}

} // namespace
