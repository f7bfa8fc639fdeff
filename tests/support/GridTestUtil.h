#pragma once
// A small visible XnsGrid with known geometry for the grid tests, and rendering into an image.

#include "controls/Xnsgrid.h"

#include <QImage>
#include <memory>

// 4 columns of 60 pixels, 6 rows of 20 pixels, one fixed row and column, no scroll bars or frame,
// 240 x 120 pixels; a monospace font so that text widths are predictable.
std::unique_ptr<XnsGrid> MakeTestGrid();

// The grid's viewport as painted now.
QImage RenderGrid(XnsGrid& grid);

// The pixel's colour as 0x00BBGGRR.
TColor PixelAt(const QImage& image, int x, int y);

// Number of pixels in the rectangle whose colour is not `background`.
int InkCount(const QImage& image, const QRect& rect, TColor background);
