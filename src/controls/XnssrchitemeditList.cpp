// The candidate list of XnsSrchItemEdit: the one pop-up shared by every field, the 400 ms request
// delay, filling, placement, and choosing an entry.
#include "controls/Xnssrchitemedit.h"

#include "data/MessageBoxes.h"
#include "platform/Text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace {

// The one pop-up every field shares. AcquirePopup creates it when the first holder arrives, and
// ReleasePopup deletes it when the last holder leaves.
XnsCandidatePopup* Popup = nullptr;
// The number of fields that hold Popup. ReleasePopup resets it to 0 whenever it deletes Popup.
int RefCount = 0;

// Detaches a field's OnChange for the rest of a scope and puts it back, also when a handler throws.
class DetachOnChange
{
public:
    // Saved takes the handler by move while Slot stays bound to the field's member, so that
    // emptying Slot afterwards leaves only the saved copy.
    explicit DetachOnChange(XnsSrchItemEdit::TNotifyEvent& slot) : Slot(slot), Saved(std::move(slot))
    {
        Slot = nullptr;
    }
    // Runs on every scope exit, including an exception thrown by a handler. Any handler assigned
    // to the slot inside the scope is overwritten here.
    ~DetachOnChange() { Slot = std::move(Saved); }
    DetachOnChange(const DetachOnChange&) = delete;
    DetachOnChange& operator=(const DetachOnChange&) = delete;

private:
    XnsSrchItemEdit::TNotifyEvent& Slot;
    XnsSrchItemEdit::TNotifyEvent Saved;
};

// The largest text width among entries, as the list's canvas measures it. Measuring a text shapes it,
// which for 10,000 entries costs far more than the pause a keystroke may take; but only the widest
// entry matters. The sum of the characters' own advances is cheap and, short of positive kerning,
// within a pixel of the shaped width, so entries are shaped from the largest sum down and the
// rest skipped once their sum cannot reach the widest shaped width found, nor floor (a width at or below
// which the result changes nothing for the caller). Shaped widths are kept in cache for the next fill,
// as long as the font stays. Returns the widest shaped width, or a value at or below floor.
int WidestText(const QFont& font, const XnsSrchItemEdit::TItems& entries, QHash<QString, int>& cache, int floor)
{
    const QFontMetrics fm(font);
    const QFontMetricsF fmf(font);
    // Holds one advance per UTF-16 code unit, with -1 marking a unit not yet measured. Each
    // character is therefore measured at most once per call, however many entries repeat it.
    std::vector<float> advance(0x10000, -1.0f);
    std::vector<std::pair<double, qsizetype>> order;
    order.reserve(static_cast<std::size_t>(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        double sum = 0;
        for (QChar c : entries[i].Text) {
            if (c.isSurrogate()) {
                // The huge sum sorts such entries first, and the skip test below can never pass
                // them by.
                sum = 1e12; // characters beyond the basic plane are always shaped
                break;
            }
            float& a = advance[c.unicode()];
            if (a < 0)
                a = static_cast<float>(fmf.horizontalAdvance(c));
            sum += a;
        }
        order.emplace_back(sum, i);
    }
    // Sorted by estimated width, largest first. Once one entry fails the test below, every later
    // entry fails it too, so the loop can stop there.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = 0;
    for (const auto& [sum, index] : order) {
        // Allows 1 px plus 0.5% for shaping and rounding. For example, a sum of 300 gives 300 + 1
        // + 1.5 = 302.5; if 303 is already found, this entry and all later ones are skipped.
        if (sum + 1.0 + sum / 200.0 <= std::max(widest, floor))
            break;
        const QString& text = entries[index].Text;
        auto known = cache.constFind(text);
        if (known == cache.constEnd())
            known = cache.insert(text, fm.horizontalAdvance(text));
        widest = std::max(widest, *known);
    }
    // Returns 0 for an empty list.
    return widest;
}

} // namespace

// --- The list box ----------------------------------------------------------------------------------------

XnsCandidateListBox::XnsCandidateListBox(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list never takes keyboard focus; keys reach it only through PressKey.
    setFocusPolicy(Qt::NoFocus);
    // Lets hover move the selection through ListMouseMove without a button pressed.
    viewport()->setMouseTracking(true);
    // With a step of 1, the scroll bar's value is a row index (see TopIndex).
    verticalScrollBar()->setSingleStep(1);
}

void XnsCandidateListBox::Clear()
{
    Entries.clear();
    // -1 means no row is selected.
    Selected = -1;
}

void XnsCandidateListBox::SortEntries()
{
    // The sort is stable, so texts equal apart from case keep their order from Items_.
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const XnsSrchItemEdit::TItem& a, const XnsSrchItemEdit::TItem& b) {
                         return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
                     });
}

int XnsCandidateListBox::TopIndex() const
{
    return verticalScrollBar()->value();
}

void XnsCandidateListBox::UpdateScrollRange()
{
    // The number of whole rows that fit, at least 1. A 100 px viewport with 16 px rows gives 6,
    // and 10 entries then give a top index from 0 to 4.
    const int visible = std::max(1, viewport()->height() / RowHeight);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setRange(0, std::max(0, Count() - visible));
}

void XnsCandidateListBox::SetItemIndex(int index)
{
    // Any index out of range clears the selection instead of failing.
    Selected = index >= 0 && index < Count() ? index : -1;
    if (Selected >= 0) {
        const int visible = std::max(1, viewport()->height() / RowHeight);
        // Scrolls just far enough to show the row. With 6 visible rows and the top at 0, selecting
        // row 8 moves the top to 3, so row 8 becomes the last visible row.
        if (Selected < TopIndex())
            verticalScrollBar()->setValue(Selected);
        else if (Selected >= TopIndex() + visible)
            verticalScrollBar()->setValue(Selected - visible + 1);
    }
    viewport()->update();
}

void XnsCandidateListBox::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollRange();
}

void XnsCandidateListBox::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setFont(Look.Font);
    const QFontMetrics fm(Look.Font);
    // Every row uses the height of one full-width character, so text sits at the same offset in
    // every row whatever its script.
    const int h = fm.size(Qt::TextSingleLine, QString(QChar(0x3042))).height(); // あ
    const int offset = (RowHeight - h) / 2;
    const int width = viewport()->width();
    const int first = TopIndex();
    // The extra row paints the partly visible row at the bottom edge.
    const int last = std::min(Count(), first + viewport()->height() / RowHeight + 1);
    p.fillRect(viewport()->rect(), Look.Color);
    for (int i = first; i < last; ++i) {
        const QRect r(0, (i - first) * RowHeight, width, RowHeight);
        const bool selected = i == Selected;
        p.fillRect(r, selected ? Look.SelectColor : Look.Color);
        p.setPen(selected ? Look.SelectFontColor : Look.FontColor);
        p.drawText(QPoint(r.left() + Look.TextLeft, r.top() + offset + fm.ascent()), ItemText(i));
    }
}

void XnsCandidateListBox::mouseMoveEvent(QMouseEvent* e)
{
    if (Owner_)
        Owner_->ListMouseMove(static_cast<int>(e->position().y()));
    QAbstractScrollArea::mouseMoveEvent(e);
}

void XnsCandidateListBox::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // The row under the pointer is selected first, because SelectFromList (through ListMouseDown)
    // reads ItemIndex.
    if (e->button() == Qt::LeftButton)
        SetItemIndex(TopIndex() + pos.y() / RowHeight);
    if (Owner_)
        Owner_->ListMouseDown(e->button(), e->modifiers(), pos.x(), pos.y());
    e->accept();
}

void XnsCandidateListBox::keyPressEvent(QKeyEvent* e)
{
    PressKey(e->key());
    e->accept();
}

void XnsCandidateListBox::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // Focus that lands here is handed straight back to the field.
    if (Owner_)
        Owner_->setFocus(Qt::OtherFocusReason);
}

void XnsCandidateListBox::PressKey(int key)
{
    // The owner's handlers can run user events. The QPointer lets later steps see whether the
    // field still exists.
    QPointer<XnsSrchItemEdit> owner = Owner_;
    // The owner gets the key first; a true result consumes it.
    if (owner && owner->ListKeyDown(key))
        return;
    const int visible = std::max(1, viewport()->height() / RowHeight);
    switch (key) {
    case Qt::Key_Down:
        if (Count() > 0)
            SetItemIndex(std::min(Selected + 1, Count() - 1));
        break;
    case Qt::Key_Up:
        if (Count() > 0)
            SetItemIndex(std::max(Selected - 1, 0));
        break;
    case Qt::Key_PageDown:
        if (Count() > 0)
            SetItemIndex(std::min(std::max(Selected, 0) + visible - 1, Count() - 1));
        break;
    case Qt::Key_PageUp:
        if (Count() > 0)
            SetItemIndex(std::max(Selected - visible + 1, 0));
        break;
    case Qt::Key_Home:
        if (Count() > 0)
            SetItemIndex(0);
        break;
    case Qt::Key_End:
        if (Count() > 0)
            SetItemIndex(Count() - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        if (owner)
            owner->ListKeyPress(key);
        break;
    default:
        break;
    }
}

// --- The pop-up ------------------------------------------------------------------------------------------

XnsCandidatePopup::XnsCandidatePopup()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // The field keeps the keyboard focus while the list is open: showing the pop-up never activates it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    List = new XnsCandidateListBox(this);
}

void XnsCandidatePopup::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The list always fills the whole pop-up.
    List->setGeometry(rect());
}

// --- Sharing the pop-up ----------------------------------------------------------------------------------

XnsCandidatePopup* XnsSrchItemEdit::CandidatePopup()
{
    return Popup;
}

XnsCandidateListBox* XnsSrchItemEdit::CandidateListBox()
{
    return Popup ? Popup->ListBox() : nullptr;
}

int XnsSrchItemEdit::PopupRefCount()
{
    return RefCount;
}

void XnsSrchItemEdit::AcquirePopup()
{
    // Later holders only count; the pop-up is built once.
    if (RefCount >= 1) {
        ++RefCount;
        return;
    }
    Popup = new XnsCandidatePopup();
    RefCount = 1;
}

void XnsSrchItemEdit::ReleasePopup()
{
    // A count of 1 or less deletes the pop-up and resets the count to 0.
    if (RefCount < 2) {
        delete Popup;
        Popup = nullptr;
        RefCount = 0;
        return;
    }
    --RefCount;
}

// --- Requests and filling --------------------------------------------------------------------------------

void XnsSrchItemEdit::UpdateList(bool force)
{
    // Without force, blank text cancels any pending request and hides the list.
    const bool empty = IsBlankText(text());
    if (!force && empty) {
        ListTimer->stop();
        HideList();
        return;
    }
    // A pending, not-yet-run request is pushed back by restarting the timer. It is dropped, and
    // the list hidden, when the text is blank or lists are turned off.
    if (ListTimer->isActive() && !Filling) {
        ListTimer->stop();
        if (!empty && ShowList_)
            ListTimer->start();
        else
            HideList();
        return;
    }
    // A fill that is running stops at its next item, and FillCandidates returns false.
    if (Filling)
        CancelFill = true;
    if (ShowList_)
        ListTimer->start(); // a running timer starts its 400 ms afresh
    else
        ListTimer->stop();
}

void XnsSrchItemEdit::HideList()
{
    // Tag 1 marks the pop-up as shown for a candidate list. Only then does hiding apply.
    if (!Popup || !Popup->isVisible() || Popup->Tag != 1)
        return;
    Popup->hide();
    Popup->Tag = 0;
}

bool XnsSrchItemEdit::ListShowing() const
{
    return Popup && Popup->isVisible() && Popup->Tag == 1;
}

bool XnsSrchItemEdit::ListTimerActiveForTests() const
{
    return ListTimer->isActive();
}

void XnsSrchItemEdit::FireListTimerForTests()
{
    if (ListTimer->isActive())
        ListTimerTimer();
}

bool XnsSrchItemEdit::CanShowList() const
{
    // The list may open only while the field has focus, is visible, and has lists enabled.
    return hasFocus() && ShowList_ && ListEnabled && isVisible();
}

void XnsSrchItemEdit::EndFill()
{
    Filling = false;
    CancelFill = false;
    // Painting was turned off for the fill in ListTimerTimer; it is turned back on here.
    if (Popup)
        Popup->ListBox()->setUpdatesEnabled(true);
}

void XnsSrchItemEdit::ListTimerTimer()
{
    // Stopped first, so each expiry runs one fill.
    ListTimer->stop();
    Filling = true;
    // Guarantees EndFill on every return and on exceptions.
    struct EndFillOnExit
    {
        XnsSrchItemEdit* Edit;
        ~EndFillOnExit() { Edit->EndFill(); }
    } endFill{this};

    // Qt must never see an exception leave a timer slot: the fill ends and the failure is shown in the
    // error box any failed command shows (a failed extraction alone ends quietly, in FillCandidates).
    try {
        if (!CanShowList() || !Popup)
            return;
        XnsCandidateListBox* list = Popup->ListBox();
        list->setUpdatesEnabled(false);
        Popup->hide();
        // The shared list is bound to this field before filling, so its events reach the field
        // that asked.
        list->Bind(this);

        if (!FillCandidates()) {
            HideList();
            return;
        }

        if (Sorted_)
            list->SortEntries();
        list->Look.Font = ListFont_;
        list->Look.Color = ToQColor(ListColor_);
        list->Look.FontColor = ToQColor(ListFontColor_);
        list->Look.SelectColor = ToQColor(SelectListColor_);
        list->Look.SelectFontColor = ToQColor(SelectListFontColor_);
        list->Look.TextLeft = Margins_.left();

        QRect geometry = Popup->geometry();
        // The width cache is dropped when the font changes or when it outgrows the items. For
        // example, 100 items clear it above 264 entries.
        if (!(WidthCacheFont == ListFont_) || WidthCache.size() > 2 * Items_.size() + 64) {
            WidthCache.clear();
            WidthCacheFont = ListFont_;
        }
        // Entries no wider than the field leave the pop-up at the field's width: only wider ones are measured.
        const int widest = WidestText(ListFont_, list->Entries, WidthCache, geometry.width() - 22) + 22;
        if (widest > geometry.width())
            geometry.setWidth(widest);

        // Shows at most MaxDispItems_ rows; any more are reached by scrolling.
        const int rows = std::max(0, std::min(list->Count(), MaxDispItems_));
        geometry.setHeight(XnsCandidateListBox::RowHeight * rows + 2);
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect desktop = s ? s->virtualGeometry() : QRect();
        // When the list would pass the bottom of the desktop, it flips above the field. With a top
        // at 900, a field 24 px high, a list 162 px high and a desktop bottom at 1000, the end at
        // 1062 is too low, so the top moves to 900 - 190 = 710.
        if (desktop.y() + desktop.height() < geometry.top() + geometry.height())
            geometry.moveTop(geometry.top() - (height() + geometry.height() + 4));
        Popup->setGeometry(geometry);
        list->UpdateScrollRange();
        // Each fill starts at the top with no row selected.
        list->verticalScrollBar()->setValue(0);

        list->SetItemIndex(-1);
        // Showing leaves the pop-up unactivated; setFocus makes sure typing still goes to the
        // field. Tag 1 records that the list is open.
        if (!Popup->isVisible()) {
            Popup->show();
            setFocus(Qt::OtherFocusReason);
            Popup->Tag = 1;
        }
    } catch (const std::exception& error) {
        ShowErrorW(this, u"%s", QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorW(this, u"%s", QString());
    }
}

bool XnsSrchItemEdit::FillCandidates()
{
    XnsCandidateListBox* list = Popup->ListBox();
    try {
        // The pop-up is placed under the field, 2 px to its left and as wide as it. It keeps its
        // last height (at least 1) until ListTimerTimer sizes it.
        const QPoint topLeft = mapToGlobal(QPoint(-2, height()));
        Popup->setGeometry(QRect(topLeft, QSize(width(), std::max(1, Popup->height()))));
        list->Clear();

        if (!Extract_) {
            list->Entries.reserve(Items_.size());
            for (const TItem& item : Items_) {
                // Checked on each item, so a new request from UpdateList during the fill ends it
                // early.
                if (CancelFill)
                    return false;
                list->Append(item);
            }
        } else {
            const QString typed = text();
            for (const TItem& item : Items_) {
                if (CancelFill)
                    return false;
                bool take = true;
                if (!OnExtractItem) {
                    // Without a handler, an item is taken when its text starts with the typed
                    // text, case-sensitively.
                    take = item.Text.startsWith(typed, Qt::CaseSensitive);
                } else {
                    // The handler decides by setting take; it starts as true.
                    OnExtractItem(this, typed, item.Text, take);
                }
                if (take)
                    list->Append(item);
            }
        }
        // No match hides the list, and the caller does not show it.
        if (list->Count() == 0) {
            HideList();
            return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// --- Choosing ----------------------------------------------------------------------------------------------

void XnsSrchItemEdit::SelectFromList()
{
    if (!Popup || !Popup->isVisible())
        return;
    // SetText below does not fire OnChange; the handler is back when this function returns.
    DetachOnChange detached(OnChange);
    const XnsCandidateListBox* list = Popup->ListBox();
    const int i = list->ItemIndex();
    if (i < 0) {
        ItemIndex_ = -1;
    } else {
        QString s = list->ItemText(i);
        const QVariant object = list->ItemObject(i);
        ItemIndex_ = i;
        // The text handler may change s before the object handler sees it, and SetText applies the
        // result of both.
        if (OnSetEditTextFromList)
            OnSetEditTextFromList(this, s);
        if (OnSetEditObjectFromList)
            OnSetEditObjectFromList(this, s, object);
        SetText(s);
        if (OnAfterEditTextFromList) {
            // The after-handler gets a copy of the field's text. Its changes to the copy are not
            // applied here, unlike in SetItemIndex.
            QString copy = text();
            OnAfterEditTextFromList(this, copy, object);
        }
    }
    HideList();
}

void XnsSrchItemEdit::SetItemIndex(int value)
{
    // Any value out of range becomes -1, which gives empty text and no object.
    if (value < -1 || value >= Items_.size())
        value = -1;
    DetachOnChange detached(OnChange);
    QString s;
    QVariant object;
    if (value != -1) {
        s = Items_[value].Text;
        object = Items_[value].Object;
    }
    if (OnSetEditTextFromList)
        OnSetEditTextFromList(this, s);
    if (OnSetEditObjectFromList)
        OnSetEditObjectFromList(this, s, object);
    SetText(s);
    // ItemIndex_ is set only after SetText, while OnChange is still detached.
    ItemIndex_ = value;
    if (OnAfterEditTextFromList) {
        QString s2 = text();
        OnAfterEditTextFromList(this, s2, object);
        // Here the after-handler's edits are written back to the field.
        SetText(s2);
    }
}

QString XnsSrchItemEdit::Selection() const
{
    const XnsCandidateListBox* list = CandidateListBox();
    // ItemIndex_ indexes the shared list, not Items_. It gives text only while the list still
    // holds that row.
    if (ItemIndex_ < 0 || !list || ItemIndex_ >= list->Count())
        return QString();
    return list->ItemText(ItemIndex_);
}

// --- The list's handlers -----------------------------------------------------------------------------------

void XnsSrchItemEdit::ListMouseMove(int y)
{
    XnsCandidateListBox* list = CandidateListBox();
    // Hovering selects the row under the pointer, as a left press does.
    list->SetItemIndex(list->TopIndex() + y / XnsCandidateListBox::RowHeight);
}

void XnsSrchItemEdit::ListMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // SelectFromList runs user handlers that may delete this field; OnMouseDown is called only if
    // it still exists.
    QPointer<XnsSrchItemEdit> self(this);
    XnsCandidateListBox* list = CandidateListBox();
    if (button == Qt::LeftButton)
        SelectFromList();
    else if (button == Qt::RightButton)
        setFocus(Qt::MouseFocusReason);
    if (self && OnMouseDown)
        OnMouseDown(list, button, shift, x, y);
}

void XnsSrchItemEdit::ListKeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        SelectFromList();
    else if (key == Qt::Key_Escape)
        HideList();
}

bool XnsSrchItemEdit::ListKeyDown(int key)
{
    XnsCandidateListBox* list = CandidateListBox();
    // Up on the first row clears the selection and consumes the key. Otherwise the list's own Up
    // handling would keep row 0 selected.
    if (key == Qt::Key_Up && list->ItemIndex() == 0) {
        list->SetItemIndex(-1);
        return true;
    }
    return false;
}
