// The search edit: defaults, its own painting, first-line paste, keys and mouse, and the shared
// candidate pop-up (matching, the 400 ms delay, size and placement, choosing, lifetime).
#include "controls/Xnssrchitemedit.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

void Pump(int ms = 0)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (ms > 0)
            QThread::msleep(2);
    } while (clock.elapsed() < ms);
}

void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

void SendPress(QWidget* w, QPoint pos, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), QPointF(w->mapToGlobal(pos)), button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

QStringList ListEntries()
{
    QStringList out;
    const XnsCandidateListBox* list = XnsSrchItemEdit::CandidateListBox();
    for (int i = 0; i < list->Count(); ++i)
        out << list->ItemText(i);
    return out;
}

XnsSrchItemEdit::TItems MakeItems(const QStringList& texts)
{
    XnsSrchItemEdit::TItems items;
    int n = 0;
    for (const QString& t : texts)
        items.push_back(XnsSrchItemEdit::TItem{t, QVariant(100 + n++)});
    return items;
}

class SrchEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->setGeometry(40, 40, 320, 120);
        edit = new XnsSrchItemEdit(host.get());
        edit->setGeometry(10, 10, 200, 20);
        other = new QLineEdit(host.get());
        other->setGeometry(10, 60, 100, 20);
    }

    void ShowAndFocus()
    {
        host->show();
        QApplication::setActiveWindow(host.get());
        edit->setFocus(Qt::OtherFocusReason);
        Pump();
        ASSERT_TRUE(edit->hasFocus());
    }

    // Types nothing: puts the text in and asks for the list, then lets the 400 ms pass at once.
    void Request(const QString& text, bool force = false)
    {
        edit->SetText(text);
        edit->UpdateList(force);
        edit->FireListTimerForTests();
    }

    std::unique_ptr<QWidget> host;
    XnsSrchItemEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

// --- Defaults ------------------------------------------------------------------------------------------

TEST(SrchEditDefaults, NewControlHasDocumentedValues)
{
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
        {"EditRect zero", e.EditRect().left == 0 && e.EditRect().top == 0 && e.EditRect().right == 0 &&
                              e.EditRect().bottom == 0,
         true},
        {"button caption", e.DropButton()->text(), U("▼")},
        {"button font size", e.DropButton()->font().pointSize(), 6},
        {"button cursor", e.DropButton()->cursor().shape() == Qt::ArrowCursor, true},
        {"no events assigned", !e.OnChange && !e.OnExtractItem && !e.OnKeyPress && !e.OnWndProc, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(SrchEditDefaults, TrimKeepsIdeographicSpace)
{
    XnsSrchItemEdit e;
    e.SetText(U(" \t\x01" "　ab　 \r\n"));
    EXPECT_EQ(e.TrimText(), U("　ab　"));
    e.SetText(U("　　"));
    EXPECT_EQ(e.TrimText(), U("　　"));
    e.SetText(U(" \t "));
    EXPECT_EQ(e.TrimText(), QString());
}

TEST(SrchEditDefaults, SetItemsAndListFontCopy)
{
    XnsSrchItemEdit e;
    XnsSrchItemEdit::TItems items = MakeItems({U("a"), U("b")});
    e.SetItems(items);
    items.clear();
    ASSERT_EQ(e.Items().size(), 2);
    e.AddItem(U("a"));
    e.AddItem(U("c"));
    ASSERT_EQ(e.Items().size(), 3);
    EXPECT_EQ(e.Items()[2].Text, U("c"));
}

// --- Text rectangle, button and painting ---------------------------------------------------------------

TEST_F(SrchEdit, TextRectFollowsLayoutMarginsAndButton)
{
    host->show();
    Pump();
    const int h = QFontMetrics(edit->font()).size(Qt::TextSingleLine, U("剛")).height();
    struct Case
    {
        XnsSrchItemEdit::TTextLayout layout;
        int top;
        int bottom;
    };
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
    EXPECT_EQ(edit->DropButton()->geometry(), QRect(200 - 16 - 1, 1, 16, 18));
    EXPECT_EQ(edit->EditRect().right, 183 - 3);
    edit->SetButtonWidth(20);
    EXPECT_EQ(edit->DropButton()->geometry(), QRect(200 - 20 - 1, 1, 20, 18));
    EXPECT_EQ(edit->EditRect().right, 179 - 3);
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
        edit->SetEnterColor(0x00112233);
        edit->SetExitColor(0x00445566);
        edit->SetReadOnlyColor(0x00778899);
        edit->SetReadOnlyBorderColor(0x000000AA);
        edit->SetBorderColor(0x0000BB00);
        edit->SetDisableBorderColor(0x00CC0000);
        QFont f = edit->font();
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
        img.fill(Qt::magenta);
        edit->render(&img);
        return img;
    }

    static int CountColour(const QImage& img, QColor c)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    }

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
    const Case cases[] = {
        {"unfocused", false, false, true, true, QColor(0x66, 0x55, 0x44), QColor(0x00, 0xBB, 0x00), true},
        {"focused", true, false, true, true, QColor(0x33, 0x22, 0x11), QColor(0x00, 0xBB, 0x00), true},
        {"read-only", false, true, true, true, QColor(0x99, 0x88, 0x77), QColor(0xAA, 0x00, 0x00), true},
        {"read-only focused", true, true, true, true, QColor(0x99, 0x88, 0x77), QColor(0xAA, 0x00, 0x00), true},
        {"disabled", false, false, false, true, QColor(0x66, 0x55, 0x44), QColor(0x00, 0x00, 0xCC), true},
        {"no border", false, false, true, false, QColor(0x66, 0x55, 0x44), QColor(0x66, 0x55, 0x44), true},
    };
    for (const Case& c : cases) {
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
    other->setFocus();
    Pump();
    edit->SetText(U("WW"));
    struct Case
    {
        XnsSrchItemEdit::TAlignment a;
        int shift;
    };
    // dx counts twice for left-justified text, once otherwise.
    const Case cases[] = {{XnsSrchItemEdit::taLeftJustify, 6}, {XnsSrchItemEdit::taCenter, 3},
                          {XnsSrchItemEdit::taRightJustify, 3}};
    for (const Case& c : cases) {
        edit->SetAlignment(c.a);
        edit->Setdx(0);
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
    EXPECT_EQ(topmost(Render()) - y0, 2);
    edit->Setdy(0);

    // Text wider than the text rectangle is cut at its right edge.
    edit->SetText(QString(60, QLatin1Char('W')));
    const QImage img = Render();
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
        other->setFocus();
        Pump();
        const QImage unfocused = Render();
        edit->setFocus();
        edit->deselect();
        edit->setCursorPosition(3);
        Pump();
        const QImage focused = Render();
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
    for (int channel = 0; channel < 2; ++channel) {
        for (const Case& c : cases) {
            edit->SetReadOnly(false);
            edit->SetText(c.start);
            edit->setSelection(c.selStart, c.selLen);
            edit->SetReadOnly(c.readOnly);
            QGuiApplication::clipboard()->setText(c.clip);
            if (channel == 0) {
                SendKey(edit, Qt::Key_V, Qt::ControlModifier);
            } else {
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
    edit->OnKeyPress = [](QObject*, QChar& key) {
        if (key.unicode() >= '0' && key.unicode() <= '9')
            return;
        key = key == QLatin1Char('a') ? QChar(QLatin1Char('A')) : QChar();
    };
    edit->SetText(QString());
    SendKey(edit, Qt::Key_1, Qt::NoModifier, U("1"));
    SendKey(edit, Qt::Key_X, Qt::NoModifier, U("x"));
    SendKey(edit, Qt::Key_A, Qt::NoModifier, U("a"));
    SendKey(edit, Qt::Key_unknown, Qt::NoModifier, U("１")); // full-width digit is not ASCII
    EXPECT_EQ(edit->text(), U("1A"));
    // An Enter whose character the filter discards still reaches the window (its default button);
    // other discarded keys stop at the field.
    struct KeyRecorder : QObject
    {
        std::vector<int> keys;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                keys.push_back(static_cast<QKeyEvent*>(e)->key());
            return false;
        }
    } recorder;
    host->installEventFilter(&recorder);
    SendKey(edit, Qt::Key_Return, Qt::NoModifier, U("\r"));
    SendKey(edit, Qt::Key_B, Qt::NoModifier, U("b"));
    host->removeEventFilter(&recorder);
    EXPECT_EQ(recorder.keys, std::vector<int>{Qt::Key_Return});
    EXPECT_EQ(edit->text(), U("1A"));

    // What the input method commits passes the same filter.
    QInputMethodEvent commit;
    commit.setCommitString(U("2b3"));
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(edit->text(), U("1A23"));
}

TEST_F(SrchEdit, CharCaseTurnsEveryRouteIn)
{
    ShowAndFocus();
    edit->SetText(U("abC"));
    edit->SetCharCase(XnsSrchItemEdit::ecUpperCase);
    EXPECT_EQ(edit->text(), U("ABC"));
    SendKey(edit, Qt::Key_D, Qt::NoModifier, U("d"));
    edit->PasteTextForTests(U("ef\ngh"));
    edit->SetText(edit->text() + U("ｱi"));
    EXPECT_EQ(edit->text(), U("ABCDEFｱI"));
    edit->SetCharCase(XnsSrchItemEdit::ecLowerCase);
    EXPECT_EQ(edit->text(), U("abcdefｱi"));
    edit->SetCharCase(XnsSrchItemEdit::ecNormal);
    SendKey(edit, Qt::Key_X, Qt::ShiftModifier, U("X"));
    EXPECT_EQ(edit->text(), U("abcdefｱiX"));
}

TEST_F(SrchEdit, OnlyLeftButtonFiresOnMouseDown)
{
    ShowAndFocus();
    std::vector<Qt::MouseButton> seen;
    edit->OnMouseDown = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) { seen.push_back(b); };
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
    other->setFocus();
    edit->setFocus();
    Pump();
    EXPECT_EQ(edit->Color(), 0x000000FFu);
    edit->SetText(U("hello"));
    edit->setSelection(1, 3);
    other->setFocus();
    Pump();
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->Color(), 0x0000FF00u);

    // AutoSelect selects the whole text on entry; without it nothing is selected.
    edit->setFocus(Qt::TabFocusReason);
    Pump();
    EXPECT_EQ(edit->selectedText(), U("hello"));
    other->setFocus();
    edit->SetAutoSelect(false);
    edit->setFocus(Qt::TabFocusReason);
    Pump();
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(SrchEdit, ChangeAsksForTheListOnlyWithAnOnChangeHandler)
{
    ShowAndFocus();
    edit->SetUpdateListAtChange(true);
    SendKey(edit, Qt::Key_A, Qt::NoModifier, U("a"));
    EXPECT_FALSE(edit->ListTimerActiveForTests());

    int changes = 0;
    edit->OnChange = [&](QObject*) { ++changes; };
    SendKey(edit, Qt::Key_B, Qt::NoModifier, U("b"));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(edit->ListTimerActiveForTests());

    edit->SetUpdateListAtChange(false);
    edit->FireListTimerForTests();
    SendKey(edit, Qt::Key_C, Qt::NoModifier, U("c"));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(edit->ListTimerActiveForTests());
}

TEST_F(SrchEdit, WindowEventsAreSeenBeforeTheField)
{
    std::vector<int> types;
    edit->OnWndMsg = [&](QObject*, std::int32_t msg, std::int32_t w, std::int32_t l) {
        EXPECT_EQ(w, 0);
        EXPECT_EQ(l, 0);
        types.push_back(msg);
    };
    bool procFirst = false;
    edit->OnWndProc = [&](QObject*, QEvent*) { procFirst = types.empty() || procFirst; };
    host->show();
    Pump();
    EXPECT_TRUE(procFirst);
    EXPECT_NE(std::find(types.begin(), types.end(), static_cast<int>(QEvent::Show)), types.end());
}

// --- Candidate list ------------------------------------------------------------------------------------

TEST_F(SrchEdit, MatchingIsCaseSensitivePrefixOnUntrimmedText)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("ab"), U("abc"), U("b"), U("　x"), U("ABC")}));
    struct Case
    {
        const char* name;
        QString typed;
        bool extract;
        bool force;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"prefix", U("ab"), true, false, {U("ab"), U("abc")}},
        {"case-sensitive", U("AB"), true, false, {U("ABC")}},
        {"leading blank", U(" ab"), true, false, {}},
        {"no match", U("abcd"), true, false, {}},
        {"full-width space is text", U("　"), true, false, {U("　x")}},
        {"extract off lists all", U("zz"), false, false, {U("ab"), U("abc"), U("b"), U("　x"), U("ABC")}},
        {"forced empty lists all", U(""), true, true, {U("ab"), U("abc"), U("b"), U("　x"), U("ABC")}},
    };
    for (const Case& c : cases) {
        edit->SetExtract(c.extract);
        Request(c.typed, c.force);
        EXPECT_EQ(edit->ListShowing(), !c.expected.isEmpty()) << c.name;
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(ListEntries(), c.expected) << c.name;
        }
        edit->HideList();
    }
}

TEST_F(SrchEdit, ExtractHandlerDecidesAndSortedSorts)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("pear"), U("Apple"), U("fig"), U("banana")}));
    std::vector<QString> asked;
    edit->OnExtractItem = [&](QObject*, const QString& typed, const QString& check, bool& take) {
        EXPECT_TRUE(take);
        EXPECT_EQ(typed, U("a"));
        asked.push_back(check);
        take = check.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    };
    edit->SetSorted(true);
    Request(U("a"));
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(ListEntries(), (QStringList{U("Apple"), U("banana"), U("pear")}));
}

TEST_F(SrchEdit, RequestsRestartTheDelaySoABurstFillsOnce)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("abc")}));
    int fills = 0;
    edit->OnExtractItem = [&](QObject*, const QString&, const QString&, bool&) { ++fills; };
    edit->SetText(U("a"));
    for (int i = 0; i < 5; ++i) {
        edit->UpdateList(false);
        Pump(100);
    }
    EXPECT_EQ(fills, 0);
    Pump(450);
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(edit->ListShowing());
    EXPECT_FALSE(edit->ListTimerActiveForTests());
}

TEST_F(SrchEdit, RequestRules)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("abc")}));
    // An unforced request with blank text stops the delay and hides a shown list.
    Request(U("a"));
    ASSERT_TRUE(edit->ListShowing());
    edit->SetText(U("  "));
    edit->UpdateList(false);
    EXPECT_FALSE(edit->ListTimerActiveForTests());
    EXPECT_FALSE(edit->ListShowing());
    // A forced request starts it even then.
    edit->UpdateList(true);
    EXPECT_TRUE(edit->ListTimerActiveForTests());
    // ShowList off: a request stops the delay.
    edit->SetShowList(false);
    edit->SetText(U("a"));
    edit->UpdateList(false);
    EXPECT_FALSE(edit->ListTimerActiveForTests());
    edit->UpdateList(false);
    EXPECT_FALSE(edit->ListTimerActiveForTests());
    edit->SetShowList(true);

    struct Case
    {
        const char* name;
        std::function<void()> setup;
    };
    const Case noList[] = {
        {"not focused", [&] { other->setFocus(); }},
        {"hidden", [&] { edit->hide(); }},
    };
    for (const Case& c : noList) {
        edit->show();
        edit->setFocus();
        Pump();
        edit->SetText(U("a"));
        edit->UpdateList(true);
        c.setup();
        Pump();
        edit->FireListTimerForTests();
        EXPECT_FALSE(edit->ListShowing()) << c.name;
    }
}

TEST_F(SrchEdit, RequestDuringAFillCancelsItAndFailedFillsEndCleanly)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("abc"), U("abd"), U("abe")}));
    // A handler that lets a further request in (as one that processes pending events would) cancels the
    // running fill: nothing is shown and the delay starts afresh.
    int asked = 0;
    edit->OnExtractItem = [&](QObject*, const QString&, const QString&, bool&) {
        if (++asked == 1)
            edit->UpdateList(false);
    };
    Request(U("ab"));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(edit->ListShowing());
    EXPECT_TRUE(edit->ListTimerActiveForTests());
    edit->FireListTimerForTests();
    EXPECT_TRUE(edit->ListShowing());
    EXPECT_EQ(ListEntries().size(), 3);
    edit->HideList();

    // A handler that throws ends the fill with nothing shown; the next fill works again.
    struct NotAStdException
    {
    };
    for (int kind = 0; kind < 2; ++kind) {
        edit->OnExtractItem = [kind](QObject*, const QString&, const QString&, bool&) {
            if (kind == 0)
                throw std::runtime_error("extract failed");
            throw NotAStdException{};
        };
        Request(U("ab"));
        EXPECT_FALSE(edit->ListShowing()) << kind;
        edit->OnExtractItem = nullptr;
        Request(U("ab"));
        EXPECT_TRUE(edit->ListShowing()) << kind;
        edit->HideList();
    }
}

TEST_F(SrchEdit, ListRowsPaintInListAndSelectionColours)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("abc"), U("abd")}));
    edit->SetListColor(0x00102030);
    edit->SetSelectListColor(0x00405060);
    edit->SetListFontColor(0x00708090);
    edit->SetSelectListFontColor(0x00A0B0C0);
    QFont f;
    f.setPixelSize(12);
    f.setStyleStrategy(QFont::NoAntialias);
    edit->SetListFont(f);
    Request(U("ab"));
    SendKey(edit, Qt::Key_Down);
    SendKey(edit, Qt::Key_Down);
    QWidget* viewport = XnsSrchItemEdit::CandidateListBox()->viewport();
    QImage img(viewport->size(), QImage::Format_RGB32);
    viewport->render(&img);
    const int right = img.width() - 1;
    EXPECT_EQ(img.pixelColor(right, 2), QColor(0x30, 0x20, 0x10));                              // row 0
    EXPECT_EQ(img.pixelColor(right, XnsCandidateListBox::RowHeight + 2), QColor(0x60, 0x50, 0x40)); // row 1
    auto has = [&](int row, QColor c) {
        for (int y = row * XnsCandidateListBox::RowHeight; y < (row + 1) * XnsCandidateListBox::RowHeight; ++y)
            for (int x = 0; x < 40; ++x)
                if (img.pixelColor(x, y) == c)
                    return true;
        return false;
    };
    EXPECT_TRUE(has(0, QColor(0x90, 0x80, 0x70)));
    EXPECT_TRUE(has(1, QColor(0xC0, 0xB0, 0xA0)));
    EXPECT_FALSE(has(0, QColor(0xC0, 0xB0, 0xA0)));
}

TEST_F(SrchEdit, PopupSizeAndPlacement)
{
    ShowAndFocus();
    QStringList texts;
    for (int i = 0; i < 25; ++i)
        texts << U("item%1").arg(i, 2, 10, QLatin1Char('0'));
    edit->SetItems(MakeItems(texts));
    Request(U("item"));
    ASSERT_TRUE(edit->ListShowing());
    XnsCandidatePopup* popup = XnsSrchItemEdit::CandidatePopup();
    const QPoint under = edit->mapToGlobal(QPoint(-2, edit->height()));
    EXPECT_EQ(popup->geometry().topLeft(), under);
    EXPECT_EQ(popup->width(), edit->width()); // never narrower than the field
    EXPECT_EQ(popup->height(), 20 * XnsCandidateListBox::RowHeight + 2);
    EXPECT_GT(XnsSrchItemEdit::CandidateListBox()->verticalScrollBar()->maximum(), 0);
    edit->HideList();

    edit->SetMaxDispItems(30);
    Request(U("item"));
    EXPECT_EQ(popup->height(), 25 * XnsCandidateListBox::RowHeight + 2);
    edit->HideList();

    // An entry wider than the field widens the pop-up to its text width + 22.
    QFont listFont;
    listFont.setPixelSize(13);
    edit->SetListFont(listFont);
    const QString wide = U("wide") + QString(60, QLatin1Char('M'));
    edit->SetItems(MakeItems({U("w"), wide}));
    Request(U("w"));
    EXPECT_EQ(popup->width(), QFontMetrics(listFont).horizontalAdvance(wide) + 22);
    EXPECT_EQ(popup->height(), 2 * XnsCandidateListBox::RowHeight + 2);
    edit->HideList();

    // Near the bottom of the desktop the pop-up stands above the field, 4 pixels clear of it.
    const QRect desk = edit->screen()->virtualGeometry();
    host->move(host->x(), desk.bottom() - 60);
    Pump();
    Request(U("w"));
    ASSERT_TRUE(edit->ListShowing());
    EXPECT_EQ(popup->geometry().bottom() + 1, edit->mapToGlobal(QPoint(0, 0)).y() - 4);
    EXPECT_EQ(popup->x(), edit->mapToGlobal(QPoint(-2, 0)).x());
}

TEST_F(SrchEdit, PopupNeverTakesTheFocus)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("abc")}));
    Request(U("a"));
    Pump(20);
    ASSERT_TRUE(edit->ListShowing());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(QApplication::activeWindow(), host.get());
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

class SrchEditChoose : public SrchEdit
{
protected:
    void SetUp() override
    {
        SrchEdit::SetUp();
        edit->SetItems(MakeItems({U("zero"), U("one"), U("onion"), U("two")}));
        edit->OnChange = [this](QObject*) { log.push_back("change"); };
        edit->OnSetEditTextFromList = [this](QObject*, QString& s) {
            log.push_back("text:" + s.toStdString());
            s += QStringLiteral("!");
        };
        edit->OnSetEditObjectFromList = [this](QObject*, QString& s, const QVariant& o) {
            log.push_back("object:" + s.toStdString() + ":" + std::to_string(o.toInt()));
        };
        edit->OnAfterEditTextFromList = [this](QObject*, QString& s, const QVariant& o) {
            log.push_back("after:" + s.toStdString() + ":" + std::to_string(o.toInt()));
            s = QStringLiteral("ignored");
        };
    }
    std::vector<std::string> log;
};

TEST_F(SrchEditChoose, EnterOnAnEntryFiresTheListEventsInOrderWithoutOnChange)
{
    ShowAndFocus();
    Request(U("on"));
    log.clear();
    ASSERT_EQ(ListEntries(), (QStringList{U("one"), U("onion")}));
    SendKey(edit, Qt::Key_Down);
    SendKey(edit, Qt::Key_Down);
    EXPECT_EQ(XnsSrchItemEdit::CandidateListBox()->ItemIndex(), 1);
    SendKey(edit, Qt::Key_Return);
    EXPECT_EQ(log, (std::vector<std::string>{"text:onion", "object:onion!:102", "after:onion!:102"}));
    EXPECT_EQ(edit->text(), U("onion!")); // what the after-handler leaves is not applied
    EXPECT_EQ(edit->ItemIndex(), 1);        // position in the candidate list, not in Items (2)
    EXPECT_FALSE(edit->ListShowing());
    EXPECT_TRUE(static_cast<bool>(edit->OnChange));
    // OnChange is back: a typed key fires it.
    SendKey(edit, Qt::Key_X, Qt::NoModifier, U("x"));
    EXPECT_EQ(log.back(), "change");
}

TEST_F(SrchEditChoose, EnterWithoutSelectionAndUpOnFirstEntryChooseNothing)
{
    ShowAndFocus();
    Request(U("on"));
    SendKey(edit, Qt::Key_Return);
    EXPECT_EQ(edit->ItemIndex(), -1);
    EXPECT_EQ(edit->text(), U("on"));
    EXPECT_FALSE(edit->ListShowing());

    Request(U("on"));
    log.clear();
    SendKey(edit, Qt::Key_Down);
    SendKey(edit, Qt::Key_Up);
    EXPECT_EQ(XnsSrchItemEdit::CandidateListBox()->ItemIndex(), -1);
    SendKey(edit, Qt::Key_Return);
    EXPECT_EQ(edit->ItemIndex(), -1);
    EXPECT_EQ(edit->text(), U("on"));
    EXPECT_TRUE(log.empty());
}

TEST_F(SrchEditChoose, MouseInTheListSelectsAndChooses)
{
    ShowAndFocus();
    std::vector<QObject*> senders;
    edit->OnMouseDown = [&](QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        senders.push_back(sender);
    };
    Request(U("o"));
    XnsCandidateListBox* list = XnsSrchItemEdit::CandidateListBox();
    QMouseEvent move(QEvent::MouseMove, QPointF(10, XnsCandidateListBox::RowHeight + 3), QPointF(0, 0),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    EXPECT_EQ(list->ItemIndex(), 1);
    SendPress(list->viewport(), QPoint(10, XnsCandidateListBox::RowHeight + 3), Qt::RightButton);
    EXPECT_TRUE(edit->ListShowing());
    SendPress(list->viewport(), QPoint(10, 3), Qt::LeftButton);
    EXPECT_EQ(edit->text(), U("one!"));
    EXPECT_FALSE(edit->ListShowing());
    EXPECT_EQ(senders, (std::vector<QObject*>{list, list}));
}

TEST_F(SrchEditChoose, ItemIndexSetterAppliesAfterHandlerAndKeepsOnChangeWhenAHandlerThrows)
{
    edit->SetItemIndex(2);
    EXPECT_EQ(log, (std::vector<std::string>{"text:onion", "object:onion!:102", "after:onion!:102"}));
    EXPECT_EQ(edit->text(), U("ignored"));
    EXPECT_EQ(edit->ItemIndex(), 2);
    // The candidate list is shorter than ItemIndex + 1: Selection is empty.
    EXPECT_EQ(edit->Selection(), QString());

    edit->SetItemIndex(9);
    EXPECT_EQ(edit->ItemIndex(), -1);
    EXPECT_EQ(edit->Selection(), QString());

    edit->OnSetEditTextFromList = [](QObject*, QString&) { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(edit->SetItemIndex(1), std::runtime_error);
    ASSERT_TRUE(static_cast<bool>(edit->OnChange));
    log.clear();
    edit->SetText(U("typed"));
    EXPECT_EQ(log, std::vector<std::string>{"change"});
}

TEST_F(SrchEditChoose, SelectionReadsTheCandidateList)
{
    ShowAndFocus();
    Request(U("on"));
    SendKey(edit, Qt::Key_Down);
    SendKey(edit, Qt::Key_Return);
    EXPECT_EQ(edit->Selection(), U("one"));
}

// --- What hides the list --------------------------------------------------------------------------------

TEST_F(SrchEdit, HidingTriggers)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("abc"), U("abd")}));
    struct Case
    {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Escape", [&] { SendKey(edit, Qt::Key_Escape); }},
        {"focus lost", [&] { other->setFocus(); }},
        {"press on another control of the window", [&] { SendPress(other, QPoint(5, 5), Qt::LeftButton); }},
        {"press on the field", [&] { SendPress(edit, QPoint(5, 5), Qt::LeftButton); }},
        {"composition starts",
         [&] {
             QInputMethodEvent ime(U("か"), {});
             QApplication::sendEvent(edit, &ime);
         }},
        {"application deactivated",
         [&] {
             // Qt emits this when the last window of the program loses the activation.
             emit qApp->applicationStateChanged(Qt::ApplicationInactive);
         }},
    };
    for (const Case& c : cases) {
        edit->setFocus();
        Pump();
        Request(U("ab"));
        ASSERT_TRUE(edit->ListShowing()) << c.name;
        c.act();
        Pump();
        EXPECT_FALSE(edit->ListShowing()) << c.name;
    }
}

TEST_F(SrchEdit, DropButtonTogglesTheList)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("abc")}));
    edit->SetButtonUse(true);
    edit->SetButtonDisp(true);
    Request(U("a"));
    ASSERT_TRUE(edit->ListShowing());
    QToolButton* button = edit->DropButton();
    SendPress(button, QPoint(3, 3), Qt::LeftButton);
    EXPECT_FALSE(edit->ListShowing());
    EXPECT_FALSE(edit->ListTimerActiveForTests()); // one press, one toggle
    EXPECT_TRUE(edit->hasFocus());
    SendPress(button, QPoint(3, 3), Qt::RightButton);
    EXPECT_TRUE(edit->ListTimerActiveForTests());
    edit->FireListTimerForTests();
    EXPECT_TRUE(edit->ListShowing());
}

TEST_F(SrchEdit, ListStyleClickForcesARequest)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("abc")}));
    SendPress(edit, QPoint(5, 5), Qt::LeftButton);
    EXPECT_FALSE(edit->ListTimerActiveForTests());
    edit->SetStyle(XnsSrchItemEdit::csDropDownList);
    SendPress(edit, QPoint(5, 5), Qt::LeftButton);
    EXPECT_TRUE(edit->ListTimerActiveForTests());
    // Down without a shown list forces one as well.
    edit->FireListTimerForTests();
    edit->HideList();
    SendKey(edit, Qt::Key_Down);
    EXPECT_TRUE(edit->ListTimerActiveForTests());
}

// --- The shared pop-up's lifetime ------------------------------------------------------------------------

TEST_F(SrchEdit, SharedPopupLivesFromFirstToLastField)
{
    const int base = XnsSrchItemEdit::PopupRefCount();
    ASSERT_EQ(base, 1);
    XnsCandidatePopup* popup = XnsSrchItemEdit::CandidatePopup();
    auto second = new XnsSrchItemEdit(host.get());
    second->setGeometry(10, 90, 200, 20);
    EXPECT_EQ(XnsSrchItemEdit::PopupRefCount(), 2);
    EXPECT_EQ(XnsSrchItemEdit::CandidatePopup(), popup);

    // The pop-up belongs to the field whose timer fired last.
    ShowAndFocus();
    edit->SetItems(MakeItems({U("from first")}));
    second->SetItems(MakeItems({U("from second")}));
    Request(U("from"));
    EXPECT_EQ(XnsSrchItemEdit::CandidateListBox()->Owner(), edit);
    second->setFocus();
    Pump();
    second->SetText(U("from"));
    second->UpdateList(false);
    second->FireListTimerForTests();
    ASSERT_TRUE(second->ListShowing());
    EXPECT_EQ(XnsSrchItemEdit::CandidateListBox()->Owner(), second);
    EXPECT_EQ(ListEntries(), QStringList{U("from second")});

    // Destroying the owner closes the list; the list then calls into nothing.
    delete second;
    EXPECT_EQ(XnsSrchItemEdit::PopupRefCount(), 1);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(XnsSrchItemEdit::CandidateListBox()->Owner(), nullptr);
    SendPress(XnsSrchItemEdit::CandidateListBox()->viewport(), QPoint(3, 3), Qt::LeftButton);
    SendKey(XnsSrchItemEdit::CandidateListBox(), Qt::Key_Return);

    host.reset();
    EXPECT_EQ(XnsSrchItemEdit::PopupRefCount(), 0);
    EXPECT_EQ(XnsSrchItemEdit::CandidatePopup(), nullptr);
    EXPECT_EQ(XnsSrchItemEdit::CandidateListBox(), nullptr);

    // A new field after the last one creates a fresh pop-up.
    XnsSrchItemEdit again;
    EXPECT_EQ(XnsSrchItemEdit::PopupRefCount(), 1);
    EXPECT_NE(XnsSrchItemEdit::CandidatePopup(), nullptr);
}

} // namespace
