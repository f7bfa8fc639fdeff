/*
 * Holds one QImage together with an integer ID drawn from a static counter that starts handing out
 * numbers at 1. Each constructor except the copy constructor takes a fresh ID. The loaders replace
 * the image only on success and return the ID, or 0 on failure, leaving the old image in place.
 */
#include "controls/BitmapImgCL.h"

#include "platform/TextFile.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

int BitmapImgCL::LastID = 0;

BitmapImgCL::BitmapImgCL()
{
    NewID();
}

BitmapImgCL::BitmapImgCL(const void*)
{
    NewID();
}

// The copy shares its source's ID, while assignment copies only the picture and keeps the target's
// ID.
BitmapImgCL::BitmapImgCL(const BitmapImgCL& src)
{
    CopyFrom(src.Bitmap);
    ID = src.ID;
}

BitmapImgCL& BitmapImgCL::operator=(const BitmapImgCL& other)
{
    if (this != &other)
        CopyFrom(other.Bitmap);
    return *this;
}

BitmapImgCL::~BitmapImgCL() = default;

void BitmapImgCL::NewID()
{
    ID = ++LastID;
}

int BitmapImgCL::CopyFrom(const QImage& source)
{
    Bitmap = source.copy();
    return ID;
}

// A file that is missing, is not a regular file or does not decode returns 0. When the caller
// passes error, it receives the reason.
int BitmapImgCL::LoadFromFile(const QString& fileName, QString* error)
{
    // The picture's kind is told by its bytes; a pipe or a device is refused before any is read.
    QFile file;
    if (!OpenRegularFile(file, fileName, error))
        return 0;
    QImageReader reader(&file);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return 0;
    }
    Bitmap = std::move(image);
    return ID;
}

int BitmapImgCL::LoadFromClipboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return 0;
    const QImage image = clipboard->image();
    if (image.isNull())
        return 0;
    Bitmap = image.copy();
    return ID;
}
