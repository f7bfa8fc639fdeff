#pragma once
// Keys and input-method modes as the grid controls see them: the virtual-key numbers that the
// editing rules are written against, and the input-method modes an owner may ask for.

class QKeyEvent;
class QWidget;

namespace vk {
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Prior = 0x21;
inline constexpr int Next = 0x22;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int F1 = 0x70;
inline constexpr int Oem8 = 0xDF;
inline constexpr int ProcessKey = 229; // the input method is composing
} // namespace vk

// The virtual-key number of a key press: letters 0x41-0x5A, digits 0x30-0x39, keypad 0x60-0x6F,
// function keys from 0x70, punctuation by the key it sits on (0xBA-0xC0, 0xDB-0xE2). A key that
// types a character no key of the Japanese layout has gives 0xDF; an unknown key without text 0.
int VirtualKeyOf(const QKeyEvent& event);

// Input-method modes of the class library (numbering kept: forms and owners pass these values).
enum TImeMode : int {
    imDisable = 0,
    imClose = 1,
    imOpen = 2,
    imDontCare = 3,
    imSAlpha = 4,
    imAlpha = 5,
    imHira = 6,
    imSKata = 7,
    imKata = 8,
    imChinese = 9,
    imSHanguel = 10,
    imHanguel = 11,
};

// Applies a mode to a widget: imDisable switches the input method off; imClose, imSAlpha and imAlpha
// keep it on but ask for Latin input; every other mode leaves the choice to the input method
// (hiragana or katakana cannot be forced on this platform).
void ApplyImeMode(QWidget* widget, TImeMode mode);
