// The entry window's photograph: taking a picture file in, removing it, viewing it at its own size,
// copying it to the clipboard and saving it to a file of the user's choice; and the photograph
// folder's file, read when a customer is shown and written when the customer is saved. The picture
// keeps the bytes of the file it came from, so a save writes them unchanged.
#include "windows/WarehousingFrm.h"

#include "data/FileErrorBox.h"
#include "data/MessageBoxes.h"
#include "data/PhotoFolder.h"
#include "platform/FileDialogs.h"
#include "platform/TextFile.h"
#include "windows/ImageFrm.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <string>

namespace {

const QString kOpenFilter = QStringLiteral(
    "すべて (*.jpg;*.jpeg;*.png;*.bmp)|*.jpg;*.jpeg;*.png;*.bmp;*.ico;*.emf;*.wmf|JPEG イメージファイル "
    "(*.jpg)|*.jpg|JPEG イメージファイル (*.jpeg)|*.jpeg|Portable Network Graphics (*.png)|*.png|ビットマップ "
    "(*.bmp)|*.bmp");
const QString kSaveFilter = QStringLiteral(
    "JPEG イメージファイル (*.jpg)|*.jpg|PNGイメージファイル(*.png)|*.png|ビットマップ (*.bmp)|*.bmp");

QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return QByteArray();
    return bytes;
}

// A picture drawn into a bitmap: no transparency, transparent parts white.
QImage Flattened(const QImage& image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

// The extension of a file name with its dot ("" when the name has none).
QString ExtensionOf(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? fileName.mid(dot) : QString();
}

} // namespace

// Reads and decodes a picture file. Bitmaps, JPEG and PNG pictures keep their bytes; a picture of
// any other kind (an icon) is kept as PNG. False when the file cannot be read or holds no picture.
static bool ReadPicture(const QString& path, QByteArray& kept, QString& type, QImage& image)
{
    std::string raw;
    if (path.isEmpty() || !ReadFileBytes(path, raw))
        return false;
    const QByteArray bytes = QByteArray::fromStdString(raw);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    QImage decoded = reader.read();
    if (decoded.isNull())
        return false;
    if (format == "bmp" || format == "dib") {
        type = QStringLiteral("BMP");
        kept = bytes;
    } else if (format == "jpeg" || format == "jpg") {
        type = QStringLiteral("JPEG");
        kept = bytes;
    } else if (format == "png") {
        type = QStringLiteral("PNG");
        kept = bytes;
    } else {
        type = QStringLiteral("PNG");
        kept = Encode(decoded, "PNG");
        if (kept.isEmpty())
            return false;
    }
    image = decoded;
    return true;
}

void TWarehousingForm::SetPhoto(const TPhoto& photo)
{
    Photo = photo;
    PhotoImage->setPixmap(QPixmap::fromImage(Photo.image));
    ImageUnSetupLabel->hide();
}

void TWarehousingForm::ClearPhoto()
{
    Photo = TPhoto();
    PhotoImage->clear();
    // The label lies under the picture box: with no picture in the box it shows, also when walking
    // from a customer with a photograph to one without.
    ImageUnSetupLabel->show();
}

bool TWarehousingForm::LoadPhotoFile(const QString& path)
{
    TPhoto photo;
    if (!ReadPicture(path, photo.bytes, photo.type, photo.image)) {
        ShowErrorW(this, u"写真の取り込みに失敗しました");
        return false;
    }
    SetPhoto(photo);
    return true;
}

void TWarehousingForm::LoadStoredPhoto(const QString& fileName)
{
    ClearPhoto();
    if (fileName.isEmpty())
        return;
    const QString path = PhotoFilePath(fileName);
    TPhoto photo;
    if (!ReadPicture(path, photo.bytes, photo.type, photo.image)) {
        // The customer still has this photograph; the window shows none and a save keeps the name.
        Photo.keptName = fileName;
        ImageUnSetupLabel->show();
        return;
    }
    SetPhoto(photo);
}

bool TWarehousingForm::WritePhoto(const QString& number, QString& fileName)
{
    const QString name = PhotoFileName(number, Photo.type);
    const QString path = PhotoFolderPath() + QLatin1Char('/') + name;
    QString reason;
    if (!WriteFileAtomically(path, std::string_view(Photo.bytes.constData(), static_cast<size_t>(Photo.bytes.size())),
                             &reason)) {
        ShowFileError(this, FileAccess::Write, path, reason);
        return false;
    }
    fileName = name;
    return true;
}

void TWarehousingForm::PhotographIntakeBtnClick()
{
    TOpenDialog dialog;
    dialog.Filter = kOpenFilter;
    if (!dialog.Execute(this))
        return;
    if (AskYesNoW(this, u"写真ファイル[%s]を取り込んでもよろしいですか", dialog.FileName) != 0)
        return;
    LoadPhotoFile(dialog.FileName);
}

void TWarehousingForm::PhotographDeleteBtnClick()
{
    // A photograph whose file could not be read can be removed as well.
    if (!HasPhoto() && Photo.keptName.isEmpty())
        return;
    if (AskYesNoW(this, u"現在設定されている写真を解除してもよろしいですか") != 0)
        return;
    ClearPhoto();
    ImageUnSetupLabel->show();
}

void TWarehousingForm::PhotoActualSizeBtnClick()
{
    if (!HasPhoto() || !ImageForm)
        return;
    ImageForm->Image->setPixmap(QPixmap::fromImage(Photo.image));
    ImageForm->exec();
}

void TWarehousingForm::ImageCopyMenuClick()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!HasPhoto() || !clipboard) {
        ShowErrorW(this, u"画像のクリップボードへのコピーに失敗しました");
        return;
    }
    clipboard->setImage(Photo.image);
}

void TWarehousingForm::GrpSaveFileMenuClick()
{
    TSaveDialog dialog;
    dialog.Filter = kSaveFilter;
    dialog.OverwritePrompt = false;
    if (!dialog.Execute(this))
        return;
    QString path = dialog.FileName;
    QString extension = ExtensionOf(path);
    if (extension.isEmpty()) {
        static const char* const byFilter[] = {".jpg", ".png", ".bmp"};
        if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= 3) {
            extension = QString::fromLatin1(byFilter[dialog.FilterIndex - 1]);
            path += extension;
        }
    }
    const QString lower = extension.toLower();
    QByteArray bytes;
    if (lower == QStringLiteral(".bmp")) {
        bytes = Photo.type == QStringLiteral("BMP") ? Photo.bytes : Encode(Flattened(Photo.image), "BMP");
    } else if (lower == QStringLiteral(".jpg") || lower == QStringLiteral(".jpeg")) {
        bytes = Photo.type == QStringLiteral("JPEG") ? Photo.bytes : Encode(Flattened(Photo.image), "JPEG");
    } else if (lower == QStringLiteral(".png")) {
        bytes = Photo.type == QStringLiteral("PNG") ? Photo.bytes : Encode(Photo.image, "PNG");
    } else {
        ShowErrorW(this, u"ファイルの拡張子は .bmp か .jpg .jpeg か .png にして下さい");
        return;
    }
    if (bytes.isEmpty()) {
        ShowErrorW(this, u"画像のファイルへの保存に失敗しました");
        return;
    }
    QString reason;
    if (!WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &reason)) {
        ShowFileError(this, FileAccess::Write, path, reason);
        return;
    }
    ShowInfoW(this, u"画像のファイルへの保存が完了しました");
}
