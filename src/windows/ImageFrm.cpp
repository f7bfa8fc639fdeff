#include "windows/ImageFrm.h"

#include "windows/FormFonts.h"

#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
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
    // The platform keeps a window within the screen: a picture larger than the screen's free area (a
    // camera's photograph) gets a window that fits there, with its frame and close box on the screen,
    // and the picture stretches to it, as it does when the user resizes the window.
    QSize client = picture.size();
    if (const QScreen* where = screen()) {
        QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        if (frame.isNull())
            frame = QMargins(8, 32, 8, 8); // not framed by the window manager yet
        client = client.boundedTo(where->availableGeometry().size().shrunkBy(frame));
    }
    // Height first, then width, as the form resource's sizing does; the window stays resizable.
    resize(width(), client.height());
    resize(client.width(), height());
}
