#include "controls/Xnssrchitemedit.h"

#include "platform/Text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

bool IsListStyle(XnsSrchItemEdit::TComboBoxStyle style)
{
    return style == XnsSrchItemEdit::csDropDownList || style == XnsSrchItemEdit::csOwnerDrawFixed ||
           style == XnsSrchItemEdit::csOwnerDrawVariable;
}

// Puts a value back when the scope ends, also when a handler throws.
template <typename T> class RestoreOnExit
{
public:
    RestoreOnExit(T& target, T value) : Target(target), Value(std::move(value)) {}
    ~RestoreOnExit() { Target = std::move(Value); }
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;

private:
    T& Target;
    T Value;
};

} // namespace

XnsSrchItemEdit::XnsSrchItemEdit(QWidget* parent) : QLineEdit(parent)
{
    AcquirePopup();

    // The frame is ours to draw; the text sits at the top of the text rectangle, which Layout places.
    setFrame(false);
    // The line edit would cut every text, also one set by the program, to its limit (32,767 by default);
    // the field limits only what the user puts in (MaxLength).
    QLineEdit::setMaxLength(std::numeric_limits<int>::max());
    QLineEdit::setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ApplyBackColor(ExitColor_);

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            AppDeactivate();
    });
    // A press anywhere on the field's window closes the list, as the focused control's cancel mode does;
    // the same filter sees the presses on the drop-down button.
    qApp->installEventFilter(this);

    DropButton_ = new QToolButton(this);
    DropButton_->setText(QString(QChar(0x25BC)));
    QFont buttonFont = DropButton_->font();
    buttonFont.setPointSize(6);
    DropButton_->setFont(buttonFont);
    DropButton_->setCursor(Qt::ArrowCursor);
    DropButton_->setFocusPolicy(Qt::NoFocus);
    DropButton_->setGeometry(width() - 16 - 1, 1, 16, height() - 2);
    DropButton_->setVisible(true); // until the first evaluation of ButtonDisp and ButtonUse

    ListTimer = new QTimer(this);
    ListTimer->setSingleShot(true);
    ListTimer->setInterval(400);
    connect(ListTimer, &QTimer::timeout, this, &XnsSrchItemEdit::ListTimerTimer);

    connect(this, &QLineEdit::textChanged, this, &XnsSrchItemEdit::Change);
}

XnsSrchItemEdit::~XnsSrchItemEdit()
{
    ListTimer->stop();
    qApp->removeEventFilter(this);
    if (XnsCandidateListBox* list = CandidateListBox(); list && list->Owner() == this) {
        HideList();
        list->Bind(nullptr);
    }
    ReleasePopup();
}

// --- Properties ----------------------------------------------------------------------------------------

void XnsSrchItemEdit::SetAlignment(TAlignment value)
{
    Alignment_ = value;
    const Qt::Alignment horizontal = value == taCenter         ? Qt::AlignHCenter
                                     : value == taRightJustify ? Qt::AlignRight
                                                               : Qt::AlignLeft;
    QLineEdit::setAlignment(horizontal | Qt::AlignTop);
    UpdateTextRect();
}

void XnsSrchItemEdit::SetAlignmentReadOnly(TAlignment value)
{
    AlignmentReadOnly_ = value;
    update();
}

void XnsSrchItemEdit::AddItem(const QString& text)
{
    // The string list's own look-up ignores case, so "ABC" is not added beside "abc".
    for (const TItem& item : Items_)
        if (QString::compare(item.Text, text, Qt::CaseInsensitive) == 0)
            return;
    Items_.push_back(TItem{text, QVariant()});
}

void XnsSrchItemEdit::SetText(const QString& value)
{
    ListEnabled = false;
    RestoreOnExit<bool> enable(ListEnabled, true);
    setText(value);
}

QString XnsSrchItemEdit::TrimText() const
{
    return Trim(text());
}

void XnsSrchItemEdit::SetBeBorder(bool value)
{
    BeBorder_ = value;
    update();
}

void XnsSrchItemEdit::SetShowList(bool value)
{
    ShowList_ = value;
    update();
}

int XnsSrchItemEdit::ButtonWidth() const
{
    return DropButton_->width();
}

void XnsSrchItemEdit::SetButtonWidth(int value)
{
    DropButton_->resize(value, DropButton_->height());
    PlaceButton();
    UpdateTextRect();
}

void XnsSrchItemEdit::UpdateButtonVisibility()
{
    ButtonEvaluated = true;
    DropButton_->setVisible(ButtonDisp_ && ButtonUse_ && !isReadOnly());
}

void XnsSrchItemEdit::SetButtonDisp(bool value)
{
    ButtonDisp_ = value;
    UpdateButtonVisibility();
    PlaceButton();
    UpdateTextRect();
}

void XnsSrchItemEdit::SetButtonUse(bool value)
{
    ButtonUse_ = value;
    UpdateButtonVisibility();
    UpdateTextRect();
}

void XnsSrchItemEdit::SetReadOnly(bool value)
{
    setReadOnly(value);
    ApplyBackColor(value ? ReadOnlyColor_ : ExitColor_);
    SetButtonDisp(ButtonDisp_);
    update();
}

#define XNS_STORE_AND_REPAINT(Setter, Type, Member)                                                                    \
    void XnsSrchItemEdit::Setter(Type value)                                                                           \
    {                                                                                                                  \
        Member = value;                                                                                                \
        update();                                                                                                      \
    }
XNS_STORE_AND_REPAINT(SetEnterColor, TColor, EnterColor_)
XNS_STORE_AND_REPAINT(SetExitColor, TColor, ExitColor_)
XNS_STORE_AND_REPAINT(SetReadOnlyColor, TColor, ReadOnlyColor_)
XNS_STORE_AND_REPAINT(SetReadOnlyBorderColor, TColor, ReadOnlyBorderColor_)
XNS_STORE_AND_REPAINT(SetBorderColor, TColor, BorderColor_)
XNS_STORE_AND_REPAINT(SetDisableFontColor, TColor, DisableFontColor_)
XNS_STORE_AND_REPAINT(SetDisableBorderColor, TColor, DisableBorderColor_)
XNS_STORE_AND_REPAINT(Setdx, int, dx_)
XNS_STORE_AND_REPAINT(Setdy, int, dy_)
#undef XNS_STORE_AND_REPAINT

void XnsSrchItemEdit::SetColor(TColor value)
{
    ApplyBackColor(value);
}

void XnsSrchItemEdit::SetLayout(TTextLayout value)
{
    Layout_ = value;
    UpdateTextRect();
    update();
}

void XnsSrchItemEdit::SetImeMode(TImeMode value)
{
    ImeMode_ = value;
    ApplyImeMode(this, value);
}

namespace {

// Turns letters to one case as they come in, by every route (typing, paste, drop, input method,
// assignment): the line edit runs its validator after each change.
class CharCaseValidator : public QValidator
{
public:
    CharCaseValidator(QObject* parent, bool upper) : QValidator(parent), Upper(upper) {}
    State validate(QString& input, int&) const override
    {
        QString cased = Upper ? input.toUpper() : input.toLower();
        if (cased.size() == input.size()) // a letter whose other case is longer (ß) stays as typed
            input = cased;
        return Acceptable;
    }

private:
    bool Upper;
};

} // namespace

void XnsSrchItemEdit::SetCharCase(TEditCharCase value)
{
    CharCase_ = value;
    // Only our own case validator is replaced; a validator the owner set is left to the owner.
    const auto* old = dynamic_cast<const CharCaseValidator*>(validator());
    if (old || value != ecNormal)
        setValidator(value == ecNormal ? nullptr : new CharCaseValidator(this, value == ecUpperCase));
    delete old;
    if (value != ecNormal)
        setText(value == ecUpperCase ? text().toUpper() : text().toLower());
}

void XnsSrchItemEdit::SetMargins(const QMargins& margins)
{
    Margins_ = margins;
    UpdateTextRect();
}

// --- Colours and painting ------------------------------------------------------------------------------

TColor XnsSrchItemEdit::GetBackColor() const
{
    if (isReadOnly())
        return ReadOnlyColor_;
    return hasFocus() ? EnterColor_ : ExitColor_;
}

TColor XnsSrchItemEdit::FrameColor() const
{
    if (!isEnabled())
        return DisableBorderColor_;
    return isReadOnly() ? ReadOnlyBorderColor_ : BorderColor_;
}

void XnsSrchItemEdit::ApplyBackColor(TColor color)
{
    Color_ = color;
    // The native painting of the focused field fills with the palette's base colour. Only a real change
    // touches the palette: a palette change schedules another paint.
    const QColor wanted = ToQColor(color);
    QPalette pal = palette();
    if (pal.color(QPalette::Active, QPalette::Base) == wanted &&
        pal.color(QPalette::Disabled, QPalette::Base) == wanted &&
        pal.color(QPalette::Inactive, QPalette::Base) == wanted)
        return;
    pal.setColor(QPalette::All, QPalette::Base, wanted);
    setPalette(pal);
}

void XnsSrchItemEdit::paintEvent(QPaintEvent* e)
{
    const TColor back = GetBackColor();
    const QColor frame = ToQColor(FrameColor());
    const QRect client = rect();

    if (hasFocus()) {
        ApplyBackColor(back);
        QLineEdit::paintEvent(e);
        if (BeBorder_) {
            QPainter p(this);
            p.setPen(frame);
            p.setBrush(Qt::NoBrush);
            p.drawRect(client.adjusted(0, 0, -1, -1));
        }
        return;
    }

    QPainter p(this);
    p.fillRect(client, ToQColor(back));
    if (BeBorder_) {
        p.setPen(frame);
        p.setBrush(Qt::NoBrush);
        p.drawRect(client.adjusted(0, 0, -1, -1));
    }

    const QString value = text();
    if (value.isEmpty())
        return;
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(value);
    const TAlignment a = isReadOnly() ? AlignmentReadOnly_ : Alignment_;
    int x = 0;
    switch (a) {
    case taLeftJustify:
        x = EditRect_.left + 2 * dx_;
        break;
    case taCenter:
        x = EditRect_.left + (EditRect_.right - EditRect_.left) / 2 - w / 2 + dx_;
        break;
    case taRightJustify:
        x = EditRect_.right - w + dx_;
        break;
    }
    const int y = EditRect_.top + dy_;
    p.setClipRect(
        QRect(EditRect_.left, EditRect_.top, EditRect_.right - EditRect_.left, EditRect_.bottom - EditRect_.top));
    // A disabled field keeps the text colour of an enabled one; only its frame tells.
    p.setPen(palette().color(QPalette::Active, QPalette::Text));
    p.setFont(font());
    p.drawText(QPoint(x, y + fm.ascent()), value);
}

void XnsSrchItemEdit::UpdateTextRect()
{
    if (!parentWidget())
        return;
    const QRect client = rect();
    const int crLeft = client.left();
    const int crTop = client.top();
    const int crRight = client.left() + client.width();
    const int crBottom = client.top() + client.height();
    TRect r = EditRect_;
    r.left = crLeft + Margins_.left();
    r.right = crRight - Margins_.right();
    if (!DropButton_->isHidden())
        r.right = std::min(r.right, DropButton_->x() - Margins_.right());

    const QString sample = text().isEmpty() ? QString(QChar(0x525B)) : text(); // 剛
    const int h = QFontMetrics(font()).size(Qt::TextSingleLine, sample).height();
    switch (Layout_) {
    case tlTop:
        r.top = crTop + (Margins_.top() - 2);
        r.bottom = crBottom - (Margins_.bottom() - 2);
        break;
    case tlCenter:
        r.top = std::max((crTop + crBottom) / 2 - h / 2, Margins_.top() - 2);
        r.bottom = crBottom - (Margins_.bottom() - 2);
        break;
    case tlBottom:
        r.top = crBottom - h - Margins_.bottom();
        r.bottom = crBottom - Margins_.bottom();
        break;
    }
    EditRect_ = r;

    // The native editing while focused lays its text out in the same rectangle, so the text does not
    // move when the field takes the focus. The line edit keeps margins of its own inside the text
    // margins (2 pixels left and right, 1 above), taken off here; it clips at the rectangle's bottom, so
    // the bottom is left open to keep descenders of a tall fallback font whole.
    setTextMargins(std::max(0, r.left - crLeft - 2), std::max(0, r.top - crTop - 1), std::max(0, crRight - r.right - 2),
                   0);
    update();
}

void XnsSrchItemEdit::PlaceButton()
{
    if (DropButton_->isHidden() || !parentWidget())
        return;
    const QRect client = rect();
    DropButton_->setGeometry(client.left() + client.width() - DropButton_->width() - 1, client.top() + 1,
                             DropButton_->width(), client.height() - 2);
}

// --- Events ------------------------------------------------------------------------------------------

bool XnsSrchItemEdit::event(QEvent* e)
{
    if (OnWndProc)
        OnWndProc(this, e);
    if (OnWndMsg)
        OnWndMsg(this, static_cast<std::int32_t>(e->type()), 0, 0);
    return QLineEdit::event(e);
}

bool XnsSrchItemEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonPress)
        return QLineEdit::eventFilter(watched, e);
    if (watched == DropButton_) {
        ButtonMouseDown();
        return false;
    }
    if (watched->isWidgetType() && hasFocus() && ListShowing()) {
        auto* target = static_cast<QWidget*>(watched);
        if (target->window() == window()) {
            const auto* me = static_cast<QMouseEvent*>(e);
            const QPoint onButton = DropButton_->mapFromGlobal(me->globalPosition().toPoint());
            const bool inButton = DropButton_->isVisible() && onButton.x() >= 0 &&
                                  onButton.x() < DropButton_->width() && onButton.y() >= 0 &&
                                  onButton.y() < DropButton_->height();
            if (!inButton)
                HideList();
        }
    }
    return QLineEdit::eventFilter(watched, e);
}

void XnsSrchItemEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    PlaceButton();
    UpdateTextRect();
}

void XnsSrchItemEdit::showEvent(QShowEvent* e)
{
    QLineEdit::showEvent(e);
    // A window shown again (a dialog's next showing) enters its field anew, however it was hidden.
    if (!e->spontaneous())
        Entered_ = false;
    // Stands for the window's creation: the button is judged, placed and the text rectangle laid out.
    if (!ButtonEvaluated)
        SetButtonDisp(ButtonDisp_);
    else
        UpdateTextRect();
}

void XnsSrchItemEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::ParentChange)
        UpdateTextRect();
    else if (e->type() == QEvent::EnabledChange)
        update();
}

void XnsSrchItemEdit::keyPressEvent(QKeyEvent* e)
{
    const int key = VirtualKeyOf(*e);
    switch (key) {
    case vk::Return:
        SelectFromList();
        break;
    case vk::Down:
        if (CandidatePopup() && CandidatePopup()->isVisible())
            CandidateListBox()->PressKey(Qt::Key_Down);
        else
            UpdateList(true);
        break;
    case vk::Up:
        if (CandidatePopup() && CandidatePopup()->isVisible())
            CandidateListBox()->PressKey(Qt::Key_Up);
        break;
    case vk::Escape:
        HideList();
        break;
    default:
        break;
    }

    if (OnKeyDown) {
        int k = key;
        OnKeyDown(this, k, e->modifiers());
        if (k == 0) {
            e->accept();
            return;
        }
    }

    if (e->matches(QKeySequence::Paste)) {
        WMPasteClipboard();
        e->accept();
        return;
    }

    const QString typed = e->text();
    if (OnKeyPress && !typed.isEmpty()) {
        const QString kept = FilterTyped(typed);
        if (kept.isEmpty()) {
            // Enter and Escape whose character was discarded still go on to the window (its default
            // and cancel buttons), as their key-down did before the character was judged.
            if (key == vk::Return || key == vk::Escape)
                e->ignore();
            else
                e->accept();
            return;
        }
        if (kept != typed) {
            if (!isReadOnly())
                insert(FitToMaxLength(kept));
            e->accept();
            return;
        }
    }
    const bool shortcut = (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    if (!typed.isEmpty() && typed.at(0).isPrint() && !shortcut && !isReadOnly() && FitToMaxLength(typed) != typed) {
        // A full field takes no more typing, as the native edit's limit refuses it.
        insert(FitToMaxLength(typed));
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

QString XnsSrchItemEdit::FitToMaxLength(const QString& text) const
{
    if (MaxLength_ <= 0)
        return text;
    const qsizetype kept = QLineEdit::text().size() - selectedText().size();
    qsizetype room = std::max<qsizetype>(0, MaxLength_ - kept);
    // Never half a surrogate pair.
    if (room > 0 && room < text.size() && text.at(room - 1).isHighSurrogate())
        --room;
    return text.left(room);
}

QString XnsSrchItemEdit::FilterTyped(const QString& typed)
{
    QString kept;
    for (QChar c : typed) {
        QChar k = c;
        OnKeyPress(this, k);
        if (!k.isNull())
            kept.append(k);
    }
    return kept;
}

void XnsSrchItemEdit::keyReleaseEvent(QKeyEvent* e)
{
    if (OnKeyUp) {
        int k = VirtualKeyOf(*e);
        OnKeyUp(this, k, e->modifiers());
        if (k == 0) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyReleaseEvent(e);
}

void XnsSrchItemEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // The input method's own candidate window and ours must not stand over each other: composing closes
    // the list.
    if (!e->preeditString().isEmpty())
        HideList();
    // Characters the input method commits are typed characters and pass the key filter, as typed ones do.
    if (!e->commitString().isEmpty()) {
        const QString kept = FitToMaxLength(OnKeyPress ? FilterTyped(e->commitString()) : e->commitString());
        if (kept != e->commitString()) {
            QInputMethodEvent filtered(e->preeditString(), e->attributes());
            filtered.setCommitString(kept, e->replacementStart(), e->replacementLength());
            QLineEdit::inputMethodEvent(&filtered);
            e->accept();
            return;
        }
    }
    QLineEdit::inputMethodEvent(e);
}

void XnsSrchItemEdit::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(e);
        return;
    }
    if (IsListStyle(Style_))
        UpdateList(true);
    QPointer<XnsSrchItemEdit> self(this);
    QLineEdit::mousePressEvent(e);
    if (self && OnMouseDown) {
        const QPoint pos = e->position().toPoint();
        OnMouseDown(this, e->button(), e->modifiers(), pos.x(), pos.y());
    }
}

void XnsSrchItemEdit::mouseMoveEvent(QMouseEvent* e)
{
    QLineEdit::mouseMoveEvent(e);
    if (OnMouseMove) {
        const QPoint pos = e->position().toPoint();
        OnMouseMove(this, e->modifiers(), pos.x(), pos.y());
    }
}

void XnsSrchItemEdit::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::MiddleButton) {
        // The middle button pastes the primary selection: first line only, as every other paste.
        if (QGuiApplication::clipboard()->supportsSelection()) {
            setCursorPosition(cursorPositionAt(pos));
            WMPaste(QGuiApplication::clipboard()->text(QClipboard::Selection));
        }
        e->accept();
    } else {
        QLineEdit::mouseReleaseEvent(e);
    }
    QPointer<XnsSrchItemEdit> self(this);
    if (OnMouseUp)
        OnMouseUp(this, e->button(), e->modifiers(), pos.x(), pos.y());
    if (self && e->button() == Qt::LeftButton && rect().contains(pos) && OnClick)
        OnClick(this);
}

void XnsSrchItemEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    if (OnDblClick)
        OnDblClick(this);
}

void XnsSrchItemEdit::focusInEvent(QFocusEvent* e)
{
    // A menu that closes, or the window becoming active again (the user coming back from another
    // window or from a message box), gives the focus back to where it stood: the field was never left,
    // so it is not entered again (no OnEnter, no selecting everything, the caret where it was). A field
    // that was given the focus while its window was inactive is entered now.
    if (e->reason() == Qt::PopupFocusReason || (e->reason() == Qt::ActiveWindowFocusReason && Entered_)) {
        QLineEdit::focusInEvent(e);
        return;
    }
    Entered_ = true;
    UpdateTextRect();
    ApplyBackColor(isReadOnly() ? ReadOnlyColor_ : EnterColor_);
    QLineEdit::focusInEvent(e);
    // The line edit selects everything on a Tab entry by itself; AutoSelect decides here.
    if (AutoSelect_ && !text().isEmpty() && !isReadOnly() && isEnabled())
        selectAll();
    else if (hasSelectedText() && selectedText() == text())
        deselect();
    if (OnEnter)
        OnEnter(this);
}

void XnsSrchItemEdit::focusOutEvent(QFocusEvent* e)
{
    // A menu popping up (the field's own, or one a handler opens over the candidate list) does not
    // leave the field: the selection stays for the menu's Cut and Copy, and OnExit does not fire.
    if (e->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    // Another window becoming active does not leave the field either: its caret, selection and colour
    // stay for the user's return; only the candidate list goes.
    if (e->reason() == Qt::ActiveWindowFocusReason) {
        HideList();
        QLineEdit::focusOutEvent(e);
        return;
    }
    Entered_ = false;
    HideList();
    QLineEdit::focusOutEvent(e);
    setCursorPosition(0);
    deselect();
    ApplyBackColor(isReadOnly() ? ReadOnlyColor_ : ExitColor_);
    update();
    if (OnExit)
        OnExit(this);
}

QMenu* XnsSrchItemEdit::CreateContextMenu()
{
    QMenu* menu = createStandardContextMenu();
    // The standard paste entry is the one action wired to the line edit's own paste; it is rewired to
    // ours so the menu, like every other way in, pastes the first line only.
    for (QAction* action : menu->actions()) {
        if (QObject::disconnect(action, &QAction::triggered, this, &QLineEdit::paste) ||
            QObject::disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            connect(action, &QAction::triggered, this, &XnsSrchItemEdit::WMPasteClipboard);
    }
    return menu;
}

void XnsSrchItemEdit::contextMenuEvent(QContextMenuEvent* e)
{
    if (PopupMenu_) {
        PopupMenu_->popup(e->globalPos());
        return;
    }
    QPointer<QMenu> menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void XnsSrchItemEdit::dropEvent(QDropEvent* e)
{
    if (isReadOnly() || !e->mimeData()->hasText()) {
        QLineEdit::dropEvent(e);
        return;
    }
    if (const std::optional<QString> line = PasteLine(e->mimeData()->text())) {
        QMimeData firstLine;
        firstLine.setText(FitToMaxLength(*line));
        QDropEvent dropped(e->position(), e->possibleActions(), &firstLine, e->buttons(), e->modifiers(), e->type());
        dropped.setDropAction(e->dropAction());
        QLineEdit::dropEvent(&dropped);
        e->setDropAction(dropped.dropAction());
        e->setAccepted(dropped.isAccepted());
        return;
    }
    e->ignore();
}

// --- Text change and paste ----------------------------------------------------------------------------

void XnsSrchItemEdit::Change()
{
    if (!OnChange)
        return;
    if (UpdateListAtChange_)
        UpdateList(false);
    if (OnChange)
        OnChange(this);
}

std::optional<QString> XnsSrchItemEdit::PasteLine(const QString& clipboardText) const
{
    qsizetype end = 0;
    while (end < clipboardText.size() && clipboardText.at(end) != QLatin1Char('\r') &&
           clipboardText.at(end) != QLatin1Char('\n'))
        ++end;
    QString line = clipboardText.left(end);
    for (QChar c : line)
        if (c.unicode() == 0 || (BlockReturnKey_ && c == QLatin1Char('\r')))
            return std::nullopt;
    return line;
}

void XnsSrchItemEdit::WMPaste(const QString& clipboardText)
{
    if (isReadOnly() || clipboardText.isEmpty())
        return;
    // An empty first line still pastes: it deletes the selection.
    const std::optional<QString> line = PasteLine(clipboardText);
    if (!line)
        return;
    insert(FitToMaxLength(*line));
    deselect();
}

void XnsSrchItemEdit::WMPasteClipboard()
{
    WMPaste(QGuiApplication::clipboard()->text());
}

void XnsSrchItemEdit::ButtonMouseDown()
{
    setFocus(Qt::MouseFocusReason);
    if (ListShowing())
        HideList();
    else
        UpdateList(true);
}

void XnsSrchItemEdit::AppDeactivate()
{
    HideList();
}
