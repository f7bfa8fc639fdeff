#pragma once
// The most memory a picture file may take to be read: the allocation limit of Qt's image readers
// (QImageReader::allocationLimit, in megabytes; 0 for none). QImageReader::read refuses a picture whose
// image would pass it, so every reader of the program that reads a picture whole is held to it; a
// reader that decodes a picture at another size checks the declared size here first.

#include <QImage>
#include <QSize>

// Whether a picture of `size` pixels, read whole into an image of `format`, stays within the limit,
// counted as the image readers count it: at least 32 bits a pixel (an unknown format counts 32), every
// line rounded up to whole 32-bit words, a picture exactly at the limit allowed. A size too large for
// any image does not. A size without pixels is left to the reader and passes.
bool PictureFitsAllocationLimit(QSize size, QImage::Format format);
