/*
 * Checks, before decoding, whether a picture of a given size and pixel format would pass Qt's
 * image-reader allocation limit. It rounds each line up to whole 32-bit words and counts at least
 * 32 bits a pixel.
 */
#include "platform/PictureLimit.h"

#include <QImageReader>
#include <QPixelFormat>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

bool PictureFitsAllocationLimit(QSize size, QImage::Format format)
{
    const int limit = QImageReader::allocationLimit();
    if (limit == 0 || size.isEmpty())
        return true;
    // The readers count what the picture becomes once drawn: 32 bits a pixel for the smaller formats.
    const std::int64_t bits = std::max<std::int64_t>(QImage::toPixelFormat(format).bitsPerPixel(), 32);
    const std::int64_t width = size.width();
    const std::int64_t height = size.height();
    // A line needing more than INT_MAX bits is refused before any product can overflow.
    if (width > (INT_MAX - 31) / bits)
        return false;
    // Example: 1000x1000 RGB888 counts 32 bits, so (32000 + 31) / 32 * 4 = 4000 bytes a line and
    // 4,000,000 bytes in all. That passes a limit of 4 MB (4,194,304 bytes).
    const std::int64_t bytes = (width * bits + 31) / 32 * 4 * height;
    if (bytes > std::numeric_limits<qsizetype>::max())
        return false;
    return bytes <= static_cast<std::int64_t>(limit) * 1024 * 1024;
}
