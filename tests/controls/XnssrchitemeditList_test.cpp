// The search edit's shared candidate pop-up: matching, the 400 ms delay, size and placement, choosing
// an entry and the events it fires, what hides the list, and the pop-up's lifetime.
#include "controls/Xnssrchitemedit.h"
#include "support/RecordingPresenter.h"
#include "support/SrchEditFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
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
// --- Candidate list ------------------------------------------------------------------------------------

TEST_F(SrchEdit, MatchingIsCaseSensitivePrefixOnUntrimmedText)
{
    ShowAndFocus();
    // The list mixes an upper-case entry, a lone-letter entry and one starting with an ideographic
    // space, so each rule below has an entry it must keep and one it must drop.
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
        // An empty expected list also means the pop-up must stay hidden, since a request that
        // matches nothing shows no list.
        EXPECT_EQ(edit->ListShowing(), !c.expected.isEmpty()) << c.name;
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(ListEntries(), c.expected) << c.name;
        }
        // Hiding after each case keeps one case's list from being counted as the next one's.
        edit->HideList();
    }
}

TEST_F(SrchEdit, ExtractHandlerDecidesAndSortedSorts)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("pear"), U("Apple"), U("fig"), U("banana")}));
    std::vector<QString> asked;
    // The handler replaces the prefix rule: take arrives as true and whatever the handler leaves
    // in it decides, so "pear" is kept although "a" is not its prefix.
    edit->OnExtractItem = [&](QObject*, const QString& typed, const QString& check, bool& take) {
        EXPECT_TRUE(take);
        EXPECT_EQ(typed, U("a"));
        asked.push_back(check);
        take = check.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    };
    // Sorting orders the kept entries by character code, so "Apple" with its upper-case A comes
    // before "banana" and "pear"; "fig" has no 'a' and is dropped.
    edit->SetSorted(true);
    Request(U("a"));
    // One call per item, four items, so the handler is asked even about "fig", which it then
    // rejects.
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(ListEntries(), (QStringList{U("Apple"), U("banana"), U("pear")}));
}

TEST_F(SrchEdit, RequestsRestartTheDelaySoABurstFillsOnce)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("abc")}));
    int fills = 0;
    // With a single item each fill calls the handler once, so fills counts fills.
    edit->OnExtractItem = [&](QObject*, const QString&, const QString&, bool&) { ++fills; };
    edit->SetText(U("a"));
    // Five requests 100 ms apart: each restarts the 400 ms delay, so 500 ms after the first one it
    // has not yet run out.
    for (int i = 0; i < 5; ++i) {
        edit->UpdateList(false);
        Pump(100);
    }
    EXPECT_EQ(fills, 0);
    // 450 ms after the last restart is past the 400 ms delay, so exactly one fill runs and the
    // timer is then idle.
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
    // Two ASCII spaces count as blank text.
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
    // A second request while ShowList is off leaves the delay stopped as well.
    edit->UpdateList(false);
    EXPECT_FALSE(edit->ListTimerActiveForTests());
    edit->SetShowList(true);

    struct Case
    {
        const char* name;
        std::function<void()> setup;
    };
    // Each case starts the delay while the field is focused and visible, then takes one of these
    // away before the timer fires; the list must not open, so focus and visibility count at the
    // moment the timer fires, not only when it starts.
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
        // Fires the timer at once instead of waiting 400 ms.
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
        // Only the first call re-enters UpdateList; later fills see asked above 1 and run through.
        if (++asked == 1)
            edit->UpdateList(false);
    };
    Request(U("ab"));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(edit->ListShowing());
    // The cancelled fill leaves the restarted delay running; firing it gives a full fill with all
    // three "ab" entries.
    EXPECT_TRUE(edit->ListTimerActiveForTests());
    edit->FireListTimerForTests();
    EXPECT_TRUE(edit->ListShowing());
    EXPECT_EQ(ListEntries().size(), 3);
    edit->HideList();

    // A handler that throws ends the fill with nothing shown; the next fill works again. A failed
    // extraction ends quietly; any other exception is shown in an error box, as a failed command's is.
    struct NotAStdException
    {
    };
    RecordingPresenter boxes;
    // kind 0 throws a std::runtime_error, which must end quietly; kind 1 throws a type outside
    // std::exception, which must show one error box. Boxes accumulate over the loop, none after
    // kind 0 and one after kind 1, so the count equals kind.
    for (int kind = 0; kind < 2; ++kind) {
        edit->OnExtractItem = [kind](QObject*, const QString&, const QString&, bool&) {
            if (kind == 0)
                throw std::runtime_error("extract failed");
            throw NotAStdException{};
        };
        Request(U("ab"));
        EXPECT_FALSE(edit->ListShowing()) << kind;
        ASSERT_EQ(boxes.boxes.size(), std::size_t(kind)) << kind;
        if (kind == 1) {
            EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Error);
            EXPECT_EQ(boxes.boxes[0].text, QString());
        }
        // Without a handler the prefix rule applies again and all three entries match "ab".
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
    // Colours are given as 0x00BBGGRR, so 0x00102030 must paint as red 0x30, green 0x20, blue
    // 0x10, as the checks below expect.
    edit->SetListColor(0x00102030);
    edit->SetSelectListColor(0x00405060);
    edit->SetListFontColor(0x00708090);
    edit->SetSelectListFontColor(0x00A0B0C0);
    QFont f;
    f.setPixelSize(12);
    // Without antialiasing, glyph pixels carry exactly the font colour, so searching for that
    // colour is reliable.
    f.setStyleStrategy(QFont::NoAntialias);
    edit->SetListFont(f);
    Request(U("ab"));
    // The first Down selects row 0 and the second moves to row 1, so row 1 paints in the selection
    // colours and row 0 in the list colours.
    SendKey(edit, Qt::Key_Down);
    SendKey(edit, Qt::Key_Down);
    QWidget* viewport = XnsSrchItemEdit::CandidateListBox()->viewport();
    QImage img(viewport->size(), QImage::Format_RGB32);
    viewport->render(&img);
    const int right = img.width() - 1;
    // The rightmost column at y = 2 lies inside row 0 and past any text, so it shows the row's
    // background; RowHeight + 2 does the same for row 1.
    EXPECT_EQ(img.pixelColor(right, 2), QColor(0x30, 0x20, 0x10));                                  // row 0
    EXPECT_EQ(img.pixelColor(right, XnsCandidateListBox::RowHeight + 2), QColor(0x60, 0x50, 0x40)); // row 1
    // Searches the first 40 columns of one row, where the short entry text is drawn.
    auto has = [&](int row, QColor c) {
        for (int y = row * XnsCandidateListBox::RowHeight; y < (row + 1) * XnsCandidateListBox::RowHeight; ++y)
            for (int x = 0; x < 40; ++x)
                if (img.pixelColor(x, y) == c)
                    return true;
        return false;
    };
    EXPECT_TRUE(has(0, QColor(0x90, 0x80, 0x70)));
    EXPECT_TRUE(has(1, QColor(0xC0, 0xB0, 0xA0)));
    // The selection font colour must not appear in the unselected row.
    EXPECT_FALSE(has(0, QColor(0xC0, 0xB0, 0xA0)));
}

TEST_F(SrchEdit, PopupSizeAndPlacement)
{
    ShowAndFocus();
    // Twenty-five entries, "item00" to "item24", more than the default limit of 20 shown rows.
    QStringList texts;
    for (int i = 0; i < 25; ++i)
        texts << U("item%1").arg(i, 2, 10, QLatin1Char('0'));
    edit->SetItems(MakeItems(texts));
    Request(U("item"));
    ASSERT_TRUE(edit->ListShowing());
    XnsCandidatePopup* popup = XnsSrchItemEdit::CandidatePopup();
    // The pop-up's top-left is 2 pixels left of the field and directly under its bottom edge.
    const QPoint under = edit->mapToGlobal(QPoint(-2, edit->height()));
    EXPECT_EQ(popup->geometry().topLeft(), under);
    EXPECT_EQ(popup->width(), edit->width()); // never narrower than the field
    // 20 rows plus 2 pixels of frame; the other 5 rows need the scroll bar, so its maximum is
    // above 0.
    EXPECT_EQ(popup->height(), 20 * XnsCandidateListBox::RowHeight + 2);
    EXPECT_GT(XnsSrchItemEdit::CandidateListBox()->verticalScrollBar()->maximum(), 0);
    edit->HideList();

    // With a limit of 30 all 25 rows fit: 25 * RowHeight + 2.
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
    // Only two entries match "w", so the height shrinks to 2 rows plus the frame.
    EXPECT_EQ(popup->height(), 2 * XnsCandidateListBox::RowHeight + 2);
    edit->HideList();

    // Near the bottom of the desktop the pop-up stands above the field, 4 pixels clear of it.
    const QRect desk = edit->screen()->virtualGeometry();
    // 60 pixels above the desktop's bottom there is no room under the field for the list.
    host->move(host->x(), desk.bottom() - 60);
    Pump();
    Request(U("w"));
    ASSERT_TRUE(edit->ListShowing());
    // bottom() is inclusive, so bottom() + 1 is the first row under the pop-up, which must sit 4
    // pixels above the field's top; x keeps the same 2-pixel offset as below the field.
    EXPECT_EQ(popup->geometry().bottom() + 1, edit->mapToGlobal(QPoint(0, 0)).y() - 4);
    EXPECT_EQ(popup->x(), edit->mapToGlobal(QPoint(-2, 0)).x());
}

TEST_F(SrchEdit, PopupNeverTakesTheFocus)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("abc")}));
    Request(U("a"));
    // A short pump lets any activation change caused by showing the pop-up arrive before the focus
    // is checked.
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
        // Each handler appends to log; the text handler also appends "!" so later handlers and the
        // field show whether they receive its change, and the after-handler overwrites the text to
        // show whether its change is used.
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
    // The three list events come in this order, the later two seeing the "!" added by the text
    // handler; "change" is absent, so OnChange stays silent while the chosen text goes in; 102 is
    // the object stored with "onion".
    EXPECT_EQ(log, (std::vector<std::string>{"text:onion", "object:onion!:102", "after:onion!:102"}));
    EXPECT_EQ(edit->text(), U("onion!")); // what the after-handler leaves is not applied
    EXPECT_EQ(edit->ItemIndex(), 1);      // position in the candidate list, not in Items (2)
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
    // Return with no entry selected only closes the list: ItemIndex stays -1 and the typed text is
    // kept.
    SendKey(edit, Qt::Key_Return);
    EXPECT_EQ(edit->ItemIndex(), -1);
    EXPECT_EQ(edit->text(), U("on"));
    EXPECT_FALSE(edit->ListShowing());

    Request(U("on"));
    log.clear();
    SendKey(edit, Qt::Key_Down);
    // Up from the first entry returns to no selection rather than wrapping, so the next Return
    // chooses nothing and no handler runs.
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
    // The move lands at y = RowHeight + 3, in row 1, and hovering alone selects that row.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, XnsCandidateListBox::RowHeight + 3), QPointF(0, 0), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    EXPECT_EQ(list->ItemIndex(), 1);
    // A right press reaches the list but chooses nothing, so the pop-up stays up.
    SendPress(list->viewport(), QPoint(10, XnsCandidateListBox::RowHeight + 3), Qt::RightButton);
    EXPECT_TRUE(edit->ListShowing());
    // A left press at y = 3 chooses row 0, "one", which the text handler turns into "one!".
    SendPress(list->viewport(), QPoint(10, 3), Qt::LeftButton);
    EXPECT_EQ(edit->text(), U("one!"));
    EXPECT_FALSE(edit->ListShowing());
    // Both presses reach OnMouseDown, each with the list box, not the field, as sender.
    EXPECT_EQ(senders, (std::vector<QObject*>{list, list}));
}

TEST_F(SrchEditChoose, ItemIndexSetterAppliesAfterHandlerAndKeepsOnChangeWhenAHandlerThrows)
{
    // With no list shown, index 2 of Items is "onion", and unlike a choice made with Enter, the
    // after-handler's "ignored" is what the field ends up holding.
    edit->SetItemIndex(2);
    EXPECT_EQ(log, (std::vector<std::string>{"text:onion", "object:onion!:102", "after:onion!:102"}));
    EXPECT_EQ(edit->text(), U("ignored"));
    EXPECT_EQ(edit->ItemIndex(), 2);
    // The candidate list is shorter than ItemIndex + 1: Selection is empty.
    EXPECT_EQ(edit->Selection(), QString());

    // An index past the end of Items falls back to -1.
    edit->SetItemIndex(9);
    EXPECT_EQ(edit->ItemIndex(), -1);
    EXPECT_EQ(edit->Selection(), QString());

    edit->OnSetEditTextFromList = [](QObject*, QString&) { throw std::runtime_error("handler failed"); };
    // The handler's exception passes out of SetItemIndex, yet OnChange is assigned again
    // afterwards, as the single "change" entry shows.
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
    // Selection gives the chosen entry of the candidate list, "one" after one Down and Return.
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
    // Each case is run against a freshly opened list, so every trigger is tested on a showing
    // list.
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
        // The focus is given back each time, since two of the cases take it away.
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
    // The left press hides the shown list without starting a new delay and leaves the focus in the
    // field.
    SendPress(button, QPoint(3, 3), Qt::LeftButton);
    EXPECT_FALSE(edit->ListShowing());
    EXPECT_FALSE(edit->ListTimerActiveForTests()); // one press, one toggle
    EXPECT_TRUE(edit->hasFocus());
    // With the list hidden, a press starts the delay; the right button toggles as the left one
    // does.
    SendPress(button, QPoint(3, 3), Qt::RightButton);
    EXPECT_TRUE(edit->ListTimerActiveForTests());
    edit->FireListTimerForTests();
    EXPECT_TRUE(edit->ListShowing());
}

TEST_F(SrchEdit, ListStyleClickForcesARequest)
{
    ShowAndFocus();
    edit->SetItems(MakeItems({U("abc")}));
    // In the default csDropDown style a click on the field starts no request.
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
    // The fixture's field is the only one, so the count starts at 1.
    const int base = XnsSrchItemEdit::PopupRefCount();
    ASSERT_EQ(base, 1);
    XnsCandidatePopup* popup = XnsSrchItemEdit::CandidatePopup();
    // A second field owned by host shares the single pop-up instead of creating its own.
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
    // The second field's timer fires last, so the list now shows its items and names it as owner.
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

    // Resetting host destroys the fixture's field, the last one left, so the count reaches 0 and
    // the pop-up and its list box are gone.
    host.reset();
    EXPECT_EQ(XnsSrchItemEdit::PopupRefCount(), 0);
    EXPECT_EQ(XnsSrchItemEdit::CandidatePopup(), nullptr);
    EXPECT_EQ(XnsSrchItemEdit::CandidateListBox(), nullptr);

    // A new field after the last one creates a fresh pop-up.
    XnsSrchItemEdit again;
    // This stack field starts the count at 1 again and brings a new pop-up with it.
    EXPECT_EQ(XnsSrchItemEdit::PopupRefCount(), 1);
    EXPECT_NE(XnsSrchItemEdit::CandidatePopup(), nullptr);
}

} // namespace
