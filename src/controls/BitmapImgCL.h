#pragma once
// One picture for the grid's image registry, with an id drawn from a counter shared by the whole
// process (the first id is 1; ids only grow and are never reused).

#include <QImage>
#include <QString>

class BitmapImgCL
{
public:
    BitmapImgCL();                                    // empty picture, new id
    explicit BitmapImgCL(const void*);                // the same; the argument is ignored
    BitmapImgCL(const BitmapImgCL& src);              // copies the picture and keeps the source's id
    BitmapImgCL& operator=(const BitmapImgCL& other); // copies the picture, keeps this id
    virtual ~BitmapImgCL();

    // Takes the source's size and pixels (a deep copy: later changes of the source do not reach
    // it). Returns this holder's id.
    int CopyFrom(const QImage& source);
    // Loads a picture file. Returns the id, or 0 (picture left empty, reason in *error) when the
    // file is missing or not a picture.
    int LoadFromFile(const QString& fileName, QString* error = nullptr);
    // Takes the clipboard's picture. Returns the id, or 0 when the clipboard holds no picture.
    int LoadFromClipboard();

    int GetWidth() const { return Bitmap.width(); }
    int GetHeight() const { return Bitmap.height(); }
    const QImage& GetBitmap() const { return Bitmap; }

    friend bool operator==(const BitmapImgCL& a, const BitmapImgCL& b) { return a.ID == b.ID; }
    friend bool operator>(const BitmapImgCL& a, const BitmapImgCL& b) { return a.ID > b.ID; }

    QImage Bitmap;
    int ID = 0;

    static int LastID;

private:
    void NewID();
};
