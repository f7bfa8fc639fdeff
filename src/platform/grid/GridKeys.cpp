/*
 * Translates Qt key events into the virtual-key numbers declared in GridKeys.h, which the grid's
 * editing code compares against, and applies input-method modes to widgets. VirtualKeyOf tries
 * ranges first (digits, letters, function keys). It then checks keypad operators, but only when
 * the keypad flag is set, and then a table of named keys and punctuation. Last, it falls back on
 * the text the key produced. ApplyImeMode sets the widget's input-method attribute and hints, and
 * asks the input method to re-read them when the widget has focus.
 */
#include "platform/grid/GridKeys.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QWidget>

int VirtualKeyOf(const QKeyEvent& event)
{
    const int k = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    // Keypad digits get their own numbers: keypad 5 gives 0x65, while the top-row 5 gives 0x35.
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return keypad ? 0x60 + (k - Qt::Key_0) : 0x30 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 0x41 + (k - Qt::Key_A);
    // Function keys are consecutive, so F5 gives vk::F1 + 4.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vk::F1 + (k - Qt::Key_F1);
    // Checked before the switch below, because that switch maps the same Qt keys to punctuation
    // numbers. Without the keypad flag, an asterisk gives 0xBA.
    if (keypad) {
        switch (k) {
        case Qt::Key_Asterisk:
            return 0x6A;
        case Qt::Key_Plus:
            return 0x6B;
        case Qt::Key_Minus:
            return 0x6D;
        case Qt::Key_Period:
            return 0x6E;
        case Qt::Key_Slash:
            return 0x6F;
        default:
            break;
        }
    }
    switch (k) {
    case Qt::Key_Backspace:
        return vk::Back;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and is folded into Tab. Keypad Enter and Return give the same
    // number.
    case Qt::Key_Backtab:
        return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Return;
    case Qt::Key_Shift:
        return vk::Shift;
    case Qt::Key_Control:
        return vk::Control;
    case Qt::Key_Alt:
        return vk::Menu;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_Space:
        return vk::Space;
    case Qt::Key_PageUp:
        return vk::Prior;
    case Qt::Key_PageDown:
        return vk::Next;
    case Qt::Key_End:
        return vk::End;
    case Qt::Key_Home:
        return vk::Home;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_Insert:
        return vk::Insert;
    case Qt::Key_Delete:
        return vk::Delete;
    case Qt::Key_Menu:
        return 0x5D;
    case Qt::Key_Henkan:
        return 0x1C;
    case Qt::Key_Muhenkan:
        return 0x1D;
    case Qt::Key_Zenkaku_Hankaku:
        return 0xF3;
    // Shifted digits of the Japanese layout sit on the digit keys.
    case Qt::Key_Exclam:
        return 0x31;
    case Qt::Key_QuoteDbl:
        return 0x32;
    case Qt::Key_NumberSign:
        return 0x33;
    case Qt::Key_Dollar:
        return 0x34;
    case Qt::Key_Percent:
        return 0x35;
    case Qt::Key_Ampersand:
        return 0x36;
    case Qt::Key_Apostrophe:
        return 0x37;
    case Qt::Key_ParenLeft:
        return 0x38;
    case Qt::Key_ParenRight:
        return 0x39;
    case Qt::Key_Colon:
    case Qt::Key_Asterisk:
        return 0xBA;
    case Qt::Key_Semicolon:
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Equal:
        return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    case Qt::Key_At:
    case Qt::Key_QuoteLeft:
        return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
    case Qt::Key_yen:
        return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_AsciiCircum:
    case Qt::Key_AsciiTilde:
        return 0xDE;
    case Qt::Key_Underscore:
        return 0xE2;
    default:
        break;
    }
    // An unlisted key that still types a visible character gives vk::Oem8. Anything else gives 0.
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F)
        return vk::Oem8;
    return 0;
}

void ApplyImeMode(QWidget* widget, TImeMode mode)
{
    if (!widget)
        return;
    // Only imDisable turns the input method off.
    widget->setAttribute(Qt::WA_InputMethodEnabled, mode != imDisable);
    Qt::InputMethodHints hints = widget->inputMethodHints();
    if (mode == imClose || mode == imSAlpha || mode == imAlpha)
        hints |= Qt::ImhPreferLatin;
    else
        hints &= ~Qt::InputMethodHints(Qt::ImhPreferLatin);
    widget->setInputMethodHints(hints);
    // Only a focused widget's input method is told to re-read the enabled state and hints.
    if (widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}
