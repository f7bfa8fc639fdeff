#pragma once
// XnsSrchItemEdit: a one-line text field that paints its own frame, background and text, can carry a
// small drop-down button, pastes only the first line of the clipboard, and offers the entries of its
// item list that begin with what was typed in one candidate pop-up shared by every field of the process.
//
// Events are std::function members named after the events they stand for; an unassigned member is
// simply not called. Every Sender is the field itself, except OnMouseDown called from the candidate
// list, whose Sender is the list box.

#include "platform/Color.h"
#include "platform/grid/GridKeys.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <algorithm>

#include <cstdint>
#include <functional>
#include <optional>

class QEvent;
#include <QMenu>
class QTimer;
class QToolButton;
class XnsCandidateListBox;
class XnsCandidatePopup;

class XnsSrchItemEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    enum TTextLayout { tlTop, tlCenter, tlBottom };
    enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
    enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

    // One candidate: its text and the object stored with it (any value, or none).
    struct TItem
    {
        QString Text;
        QVariant Object;
    };
    using TItems = QList<TItem>;

    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TMouseEvent =
        std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TMouseMoveEvent = std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;
    // Key is the virtual-key number the grid uses too (platform/grid/GridKeys.h: vk::Return, vk::Down,
    // letters 0x41-0x5A, ...); setting it to 0 swallows the key.
    using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
    // Key is one typed UTF-16 character (also each character the input method commits); 0 discards it,
    // another value types that character instead.
    using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
    using TExtractItemEvent =
        std::function<void(QObject* Sender, const QString& EditText, const QString& CheckText, bool& Extract)>;
    using TSetEditTextFromListEvent = std::function<void(QObject* Sender, QString& SettingText)>;
    using TSetEditObjectFromListEvent =
        std::function<void(QObject* Sender, QString& SettingText, const QVariant& Object)>;
    // Every event the field receives, before the field handles it.
    using TWndProcEvent = std::function<void(QObject* Sender, QEvent* Message)>;
    // The same, as three numbers: the event's type, and 0 for the two message parameters Qt has not.
    using TWndMsgEvent =
        std::function<void(QObject* Sender, std::int32_t Msg, std::int32_t WParam, std::int32_t LParam)>;

    explicit XnsSrchItemEdit(QWidget* parent = nullptr);
    ~XnsSrchItemEdit() override;

    // --- Properties ----------------------------------------------------------------------------------
    TAlignment Alignment() const { return Alignment_; }
    void SetAlignment(TAlignment value);
    TAlignment AlignmentReadOnly() const { return AlignmentReadOnly_; }
    void SetAlignmentReadOnly(TAlignment value);

    // The candidate strings with their objects; SetItems copies the given list.
    TItems& Items() { return Items_; }
    const TItems& Items() const { return Items_; }
    void SetItems(const TItems& items) { Items_ = items; }
    // Adds text to Items unless Items already holds it, compared ignoring case.
    void AddItem(const QString& text);

    const QFont& ListFont() const { return ListFont_; }
    void SetListFont(const QFont& font) { ListFont_ = font; }
    bool Sorted() const { return Sorted_; }
    void SetSorted(bool value) { Sorted_ = value; }
    bool Extract() const { return Extract_; }
    void SetExtract(bool value) { Extract_ = value; }
    int MaxDispItems() const { return MaxDispItems_; }
    void SetMaxDispItems(int value) { MaxDispItems_ = value; }
    TColor ListColor() const { return ListColor_; }
    void SetListColor(TColor value) { ListColor_ = value; }
    TColor SelectListColor() const { return SelectListColor_; }
    void SetSelectListColor(TColor value) { SelectListColor_ = value; }
    TColor ListFontColor() const { return ListFontColor_; }
    void SetListFontColor(TColor value) { ListFontColor_ = value; }
    TColor SelectListFontColor() const { return SelectListFontColor_; }
    void SetSelectListFontColor(TColor value) { SelectListFontColor_ = value; }

    // The field's text. SetText assigns it (OnChange fires) without letting the assignment open the list.
    QString Text() const { return text(); }
    void SetText(const QString& value);
    // Text without leading and trailing characters up to U+0020 (U+3000 is kept).
    QString TrimText() const;

    bool BeBorder() const { return BeBorder_; }
    void SetBeBorder(bool value);
    bool ShowList() const { return ShowList_; }
    void SetShowList(bool value);
    // The shared candidate pop-up is shown by a fill and not hidden since.
    bool ListShowing() const;
    QMenu* RefPopup() const { return RefPopup_; }
    void SetRefPopup(QMenu* menu) { RefPopup_ = menu; }

    // Position in the candidate list of the entry last chosen, -1 for none. SetItemIndex puts Items[v]
    // (or an empty text for -1 or an index outside Items) into the field through the list events.
    int ItemIndex() const { return ItemIndex_; }
    void SetItemIndex(int value);
    // Text of candidate-list entry ItemIndex; empty for -1 or an index past the list.
    QString Selection() const;

    bool ButtonDisp() const { return ButtonDisp_; }
    void SetButtonDisp(bool value);
    bool ButtonUse() const { return ButtonUse_; }
    void SetButtonUse(bool value);
    int ButtonWidth() const;
    void SetButtonWidth(int value);
    TComboBoxStyle Style() const { return Style_; }
    void SetStyle(TComboBoxStyle value) { Style_ = value; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool value);

    TColor EnterColor() const { return EnterColor_; }
    void SetEnterColor(TColor value);
    TColor ExitColor() const { return ExitColor_; }
    void SetExitColor(TColor value);
    TColor ReadOnlyColor() const { return ReadOnlyColor_; }
    void SetReadOnlyColor(TColor value);
    TColor ReadOnlyBorderColor() const { return ReadOnlyBorderColor_; }
    void SetReadOnlyBorderColor(TColor value);
    TColor BorderColor() const { return BorderColor_; }
    void SetBorderColor(TColor value);
    TColor DisableFontColor() const { return DisableFontColor_; }
    void SetDisableFontColor(TColor value);
    TColor DisableBorderColor() const { return DisableBorderColor_; }
    void SetDisableBorderColor(TColor value);
    // The control's own colour: set on entry, exit and SetReadOnly and by every focused paint, so a
    // colour assigned here is not what the field shows.
    TColor Color() const { return Color_; }
    void SetColor(TColor value);

    int dx() const { return dx_; }
    void Setdx(int value);
    int dy() const { return dy_; }
    void Setdy(int value);
    TTextLayout Layout() const { return Layout_; }
    void SetLayout(TTextLayout value);
    bool BlockReturnKey() const { return BlockReturnKey_; }
    void SetBlockReturnKey(bool value) { BlockReturnKey_ = value; }
    bool UpdateListAtChange() const { return UpdateListAtChange_; }
    void SetUpdateListAtChange(bool value) { UpdateListAtChange_ = value; }
    // Most UTF-16 units the user can type, paste or drop in (0: no limit). Unlike the line edit's own
    // setMaxLength, which must not be used on this field, it never cuts a text given through SetText, so
    // a longer text read from a file comes back out of the field whole.
    int MaxLength() const { return MaxLength_; }
    void SetMaxLength(int value) { MaxLength_ = std::max(0, value); }
    bool AutoSelect() const { return AutoSelect_; }
    void SetAutoSelect(bool value) { AutoSelect_ = value; }
    // Input-method mode (on/off and a Latin preference; hiragana and katakana cannot be forced here).
    TImeMode ImeMode() const { return ImeMode_; }
    void SetImeMode(TImeMode value);
    // Letters typed, pasted or assigned are turned to upper or lower case.
    TEditCharCase CharCase() const { return CharCase_; }
    void SetCharCase(TEditCharCase value);
    // A menu shown on a right click instead of the standard edit menu (none: the standard one).
    QMenu* PopupMenu() const { return PopupMenu_; }
    void SetPopupMenu(QMenu* menu) { PopupMenu_ = menu; }

    // Per-control margins around the text rectangle (3 pixels each unless changed).
    QMargins Margins() const { return Margins_; }
    void SetMargins(const QMargins& margins);
    // The text rectangle in client pixels (right and bottom exclusive); all 0 until the first UpdateTextRect.
    struct TRect
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    TRect EditRect() const { return EditRect_; }
    // The drop-down button (for placing checks; its behaviour belongs to the field).
    QToolButton* DropButton() const { return DropButton_; }

    // --- Candidate list --------------------------------------------------------------------------------
    // Asks for a refresh of the candidate list: it fills 400 ms after the last request. Without force
    // a text that is empty after Trim hides the list instead.
    void UpdateList(bool force);
    // Hides the shared pop-up when a fill showed it.
    void HideList();

    // The shared pop-up and its list; both exist while PopupRefCount is above 0.
    static XnsCandidatePopup* CandidatePopup();
    static XnsCandidateListBox* CandidateListBox();
    static int PopupRefCount();

    // Test seams for the 400 ms delay: whether it runs, and running its expiry now (nothing when stopped).
    bool ListTimerActiveForTests() const;
    void FireListTimerForTests();
    // Runs the paste of the given text as the clipboard's (keyboard, menu, middle button and drop all
    // end here).
    void PasteTextForTests(const QString& clipboardText) { WMPaste(clipboardText); }
    // The context menu the field shows (its paste entry pastes the first line only); caller owns it.
    QMenu* CreateContextMenu();

    // --- Events ----------------------------------------------------------------------------------------
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TExtractItemEvent OnExtractItem;
    TSetEditTextFromListEvent OnSetEditTextFromList;
    TSetEditObjectFromListEvent OnSetEditObjectFromList;
    TWndProcEvent OnWndProc;
    TWndMsgEvent OnWndMsg;
    TSetEditObjectFromListEvent OnAfterEditTextFromList;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    friend class XnsCandidateListBox;

    TColor GetBackColor() const;
    TColor FrameColor() const;
    void ApplyBackColor(TColor color);
    void UpdateTextRect();
    void PlaceButton();
    void UpdateButtonVisibility();
    void Change();
    // The first line of clipboardText, or nothing when the paste is refused.
    std::optional<QString> PasteLine(const QString& clipboardText) const;
    void WMPaste(const QString& clipboardText);
    void WMPasteClipboard();
    // typed with the characters OnKeyPress discarded left out and those it replaced replaced.
    QString FilterTyped(const QString& typed);
    // text cut to what MaxLength leaves room for when it replaces the selection.
    QString FitToMaxLength(const QString& text) const;
    void ButtonMouseDown();
    void AppDeactivate();

    static void AcquirePopup();
    static void ReleasePopup();
    bool CanShowList() const;
    void ListTimerTimer();
    bool FillCandidates();
    void EndFill();
    void SelectFromList();
    void ListMouseMove(int y);
    void ListMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ListKeyPress(int key);
    bool ListKeyDown(int key);

    TAlignment Alignment_ = taLeftJustify;
    TAlignment AlignmentReadOnly_ = taLeftJustify;
    TItems Items_;
    QFont ListFont_;
    bool Sorted_ = false;
    bool Extract_ = true;
    int MaxDispItems_ = 20;
    TColor ListColor_ = clWhite;
    TColor SelectListColor_ = clBlue;
    TColor ListFontColor_ = clBlack;
    TColor SelectListFontColor_ = clWhite;
    bool BeBorder_ = true;
    bool ShowList_ = true;
    QPointer<QMenu> RefPopup_;
    int ItemIndex_ = -1;
    bool ButtonDisp_ = false;
    bool ButtonUse_ = false;
    TComboBoxStyle Style_ = csDropDown;
    TColor EnterColor_ = clWhite;
    TColor ExitColor_ = clWhite;
    TColor ReadOnlyColor_ = clSilver;
    TColor ReadOnlyBorderColor_ = clBtnShadow;
    TColor BorderColor_ = clGray;
    TColor DisableFontColor_ = clGray;
    TColor DisableBorderColor_ = clSilver;
    TColor Color_ = clWhite;
    int dx_ = 0;
    int dy_ = 0;
    TTextLayout Layout_ = tlCenter;
    bool BlockReturnKey_ = true;
    bool UpdateListAtChange_ = false;
    bool AutoSelect_ = true;
    // Entered and not left since: the window going inactive and active again neither leaves nor enters.
    bool Entered_ = false;
    int MaxLength_ = 0;
    TImeMode ImeMode_ = imDontCare;
    TEditCharCase CharCase_ = ecNormal;
    QPointer<QMenu> PopupMenu_;
    QMargins Margins_{3, 3, 3, 3};
    TRect EditRect_;

    QTimer* ListTimer = nullptr;
    QToolButton* DropButton_ = nullptr;
    bool ButtonEvaluated = false;
    bool ListEnabled = true;
    bool Filling = false;
    bool CancelFill = false;
    // Shaped text widths of candidates in WidthCacheFont, kept between fills.
    QHash<QString, int> WidthCache;
    QFont WidthCacheFont;
};

// The list of the shared candidate pop-up: owner-drawn rows of fixed height over a copy of the matching
// items. It acts on the field that filled it last, through a guarded pointer, so it never calls into a
// destroyed field. Its look (font, colours, text margin) is copied at each fill.
class XnsCandidateListBox : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 16;

    explicit XnsCandidateListBox(QWidget* parent);

    int Count() const { return static_cast<int>(Entries.size()); }
    const QString& ItemText(int index) const { return Entries[static_cast<qsizetype>(index)].Text; }
    const QVariant& ItemObject(int index) const { return Entries[static_cast<qsizetype>(index)].Object; }
    // Selected entry, -1 for none.
    int ItemIndex() const { return Selected; }
    // Selects index (anything outside the entries selects none) and scrolls it into view.
    void SetItemIndex(int index);
    int TopIndex() const;
    // The field the list acts on (none once that field is destroyed).
    XnsSrchItemEdit* Owner() const { return Owner_.data(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    friend class XnsSrchItemEdit;

    struct TLook
    {
        QFont Font;
        QColor Color;
        QColor FontColor;
        QColor SelectColor;
        QColor SelectFontColor;
        int TextLeft = 3;
    };

    void Bind(XnsSrchItemEdit* owner) { Owner_ = owner; }
    void Clear();
    void Append(const XnsSrchItemEdit::TItem& item) { Entries.push_back(item); }
    void SortEntries();
    void UpdateScrollRange();
    // A key as the list box takes it: the owner's key-down handler first, its own moves, then Enter and
    // Escape through the owner's key-press handler.
    void PressKey(int key);

    QPointer<XnsSrchItemEdit> Owner_;
    XnsSrchItemEdit::TItems Entries;
    TLook Look;
    int Selected = -1;
};

// The borderless window that holds the candidate list; it never takes the keyboard focus.
class XnsCandidatePopup : public QWidget
{
    Q_OBJECT

public:
    XnsCandidatePopup();
    XnsCandidateListBox* ListBox() const { return List; }
    // 1 while a fill showed the pop-up, 0 once HideList hid it.
    int Tag = 0;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    XnsCandidateListBox* List;
};
