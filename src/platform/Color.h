#pragma once
// Colours as the forms, settings and controls give them: 32-bit values laid out 0x00BBGGRR. The one
// place where they become Qt colours. A value whose highest byte is 0xFF names a system colour by its
// index (as clBtnShadow does); any other highest byte is ignored (the grid keeps a flag there).

#include <QColor>
#include <cstdint>

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSkyBlue = 0xF0CAA6;

// System colours (highest byte 0xFF, lowest byte the system colour index).
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clGrayText = 0xFF000011;

// The colour of the lower 24 bits (red in the lowest byte); a system colour comes from the application's
// palette (an unknown index gives the palette's window colour). Always opaque.
QColor ToQColor(TColor c);

// The 0x00BBGGRR value of an opaque Qt colour.
TColor FromQColor(const QColor& c);
