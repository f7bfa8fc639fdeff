#pragma once
// Printed text that does not fit its place is drawn smaller until it fits, never below 6 points; only a
// text that does not fit even then is cut (by its box, as any text is). The reports lay their texts out
// and say what "fits" means for each place; the search for the size lives here, so both reports shrink
// alike, and the measures are the pixel-sized font metrics the painting and the PDF use.

#include "platform/report/QuickRep.h"

#include <QString>
#include <QStringList>
#include <cstdlib>
#include <utility>

// The smallest height, in pixels, that a text is shrunk to: 6 points. A font height is pixels at 96 per
// inch whatever the report's zoom, so this holds for every report.
constexpr int QRMinFontHeight = 8;

// The font one pixel (three quarters of a point) smaller: the same face and style, the height's sign
// kept.
TQRFont QRSmallerFont(const TQRFont& font);

// The font a text is drawn in: `designed` when fits(designed) holds, else the largest of the heights one
// pixel apart below it, down to QRMinFontHeight, for which fits holds; the smallest one when none does.
// A font designed at or below the minimum is kept. fits is asked from the designed height down and is
// asked last about the font returned, so a caller may keep the layout its last call made.
template <typename Fits> TQRFont QRFitFont(const TQRFont& designed, Fits&& fits)
{
    TQRFont font = designed;
    while (!fits(std::as_const(font)) && std::abs(font.Height) > QRMinFontHeight)
        font = QRSmallerFont(font);
    return font;
}

// Height in report pixels of one line of a memo in the font: the distance between its painted lines.
int QRLineHeight(const TQRFont& font, double zoom = 100.0);

// The lines a memo paints into a box `width` pixels wide: each of `lines`, and with wordWrap each broken
// so that every piece fits the width (after the last blank that keeps the piece inside, else at a
// character, as the PDF writer breaks; a piece holds at least one character).
QStringList QRPaintedLines(const QStringList& lines, const TQRFont& font, int width, bool wordWrap,
                           double zoom = 100.0);

// Whether painted lines lie inside a box of width x height pixels: none wider than the box, and all of
// them, one line height apart from its top, above its bottom.
bool QRLinesFitBox(const QStringList& lines, const TQRFont& font, int width, int height, double zoom = 100.0);

// Gives the label the largest font, from `designed` down, in which its caption is no wider than `room`
// pixels (QRFitFont); a caption that fits keeps `designed`.
void QRFitLabelToWidth(TQRLabel& label, const TQRFont& designed, int room, double zoom = 100.0);
