#pragma once
// Printed text that does not fit its place is drawn smaller until it fits, never below 6 points; only a
// text that does not fit even then is cut (by its box, as any text is; a memo ends on its last line
// that lies wholly inside the box). The reports lay their texts out and say what "fits" means for each
// place; the search for the size lives here, so both reports shrink alike, and the measures are the
// pixel-sized font metrics the painting and the PDF use.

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
// That is the font's line spacing, or with tight (TQRMemo::TightLines) the font's size in pixels, as the
// PDF sets lines, where that is less. The two are the same in the faces the reports are designed for;
// a face whose line spacing is wider than its size (the IPA faces) sets its lines closer when tight.
int QRLineHeight(const TQRFont& font, double zoom = 100.0, bool tight = false);

// The font a memo's lines are drawn in, and whether they are set tight (TQRMemo::TightLines): as
// QRFitFont with the lines the font's line spacing apart; when no height down to the minimum fits so,
// the largest height whose lines fit one font size apart, else the smallest height, tight. So a text
// that fits at its font's spacing is drawn as it always was, and one that would be cut at 6 points in
// a face of wider spacing is set as closely as the PDF sets it. fits(font, tight) says whether the
// lines fit at that spacing; it is asked last about the font and spacing returned, and with tight only
// where that spacing is closer.
template <typename Fits> TQRFont QRFitLines(const TQRFont& designed, double zoom, bool& tight, Fits&& fits)
{
    tight = false;
    bool fitted = false;
    int askedHeight = 0;
    const auto ask = [&](const TQRFont& font, bool tightly) {
        askedHeight = font.Height;
        return fitted = fits(std::as_const(font), tightly);
    };
    TQRFont font = QRFitFont(designed, [&](const TQRFont& f) { return ask(f, false); });
    if (fitted)
        return font;
    tight = true;
    font = QRFitFont(designed, [&](const TQRFont& f) {
        return QRLineHeight(f, zoom, true) < QRLineHeight(f, zoom) && ask(f, true);
    });
    // Fits nowhere: the smallest font, tight. It was asked last unless tight is no closer at its size
    // (its spacing is then the same either way) and a larger font was asked after it.
    if (!fitted && askedHeight != font.Height)
        ask(font, true);
    return font;
}

// The lines a memo paints into a box `width` pixels wide: each of `lines`, and with wordWrap each broken
// so that every piece fits the width (after the last blank that keeps the piece inside, else at a
// character, as the PDF writer breaks; a piece holds at least one character).
QStringList QRPaintedLines(const QStringList& lines, const TQRFont& font, int width, bool wordWrap,
                           double zoom = 100.0);

// Whether painted lines lie inside a box of width x height pixels: none wider than the box, and all of
// them, one line height (QRLineHeight, with tight) apart from its top, above its bottom.
bool QRLinesFitBox(const QStringList& lines, const TQRFont& font, int width, int height, double zoom = 100.0,
                   bool tight = false);

// Gives the label the largest font, from `designed` down, in which its caption is no wider than `room`
// pixels (QRFitFont); a caption that fits keeps `designed`.
void QRFitLabelToWidth(TQRLabel& label, const TQRFont& designed, int room, double zoom = 100.0);
