// The allocation limit of picture reading: the declared-size check agrees with the check Qt's image
// readers make when they allocate a picture.
#include "platform/PictureLimit.h"

#include <QImageIOHandler>
#include <QImageReader>
#include <gtest/gtest.h>

#include <climits>

namespace {

// Lowers the limit to one megabyte, so that pictures at it are small to allocate.
class PictureLimitTest : public ::testing::Test
{
protected:
    void SetUp() override { QImageReader::setAllocationLimit(1); }
    void TearDown() override { QImageReader::setAllocationLimit(saved_); }

    const int saved_ = QImageReader::allocationLimit();
};

TEST_F(PictureLimitTest, AgreesWithTheReadersAtTheLimit)
{
    // 1 MB is 262,144 pixels of 32 bits and 131,072 of 64.
    const QSize sizes[] = {{512, 512},   {512, 513}, {513, 511},   {1, 262144},       {1, 262145},
                           {262145, 1},  {256, 512}, {256, 513},   {3, 87381},        {3, 87382},
                           {1000, 1000}, {1, 1},     {INT_MAX, 1}, {INT_MAX, INT_MAX}};
    const QImage::Format formats[] = {QImage::Format_Mono,        QImage::Format_Indexed8, QImage::Format_Grayscale8,
                                      QImage::Format_RGB888,      QImage::Format_RGB32,    QImage::Format_ARGB32,
                                      QImage::Format_Grayscale16, QImage::Format_RGBX64,   QImage::Format_RGBA64,
                                      QImage::Format_RGBA32FPx4};
    for (const QImage::Format format : formats)
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", " << size.width() << " x " << size.height());
            QImage image;
            EXPECT_EQ(PictureFitsAllocationLimit(size, format), QImageIOHandler::allocateImage(size, format, &image));
        }
}

TEST_F(PictureLimitTest, AnUnknownFormatCountsThirtyTwoBitsAndNoLimitPassesEverything)
{
    EXPECT_TRUE(PictureFitsAllocationLimit(QSize(512, 512), QImage::Format_Invalid));
    EXPECT_FALSE(PictureFitsAllocationLimit(QSize(512, 513), QImage::Format_Invalid));
    // A size without pixels is the reader's to refuse.
    EXPECT_TRUE(PictureFitsAllocationLimit(QSize(0, 100000000), QImage::Format_RGB32));
    EXPECT_TRUE(PictureFitsAllocationLimit(QSize(-1, -1), QImage::Format_RGB32));
    QImageReader::setAllocationLimit(0);
    EXPECT_TRUE(PictureFitsAllocationLimit(QSize(32000, 32000), QImage::Format_RGB32));
}

} // namespace
