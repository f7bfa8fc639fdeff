#include "windows/ImageFrm.h"

#include "windows/FormFonts.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

TImageForm* ImageForm = nullptr;

TImageForm::TImageForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("画像表示"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(PGothicFont());
    setSizeGripEnabled(true);

    Image = new QLabel(this);
    Image->setScaledContents(true);
    Image->setMinimumSize(1, 1);
    Image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image);
    resize(244, 216);
}

void TImageForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TImageForm::FormShow()
{
    const QPixmap picture = Image->pixmap();
    if (picture.isNull())
        return;
    // Height first, then width, as the form resource's sizing does; the window stays resizable.
    resize(width(), picture.height());
    resize(picture.width(), height());
}
