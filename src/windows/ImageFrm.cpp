#include "windows/ImageFrm.h"

#include "windows/FormFonts.h"

#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

TImageForm* ImageForm = nullptr;

TImageForm::TImageForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("画像表示"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(PGothicFont());
    setSizeGripEnabled(true);

    Image = new QLabel;
    Image->setScaledContents(true);
    Image->setMinimumSize(1, 1);
    Image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // While the picture follows the window (widget resizable) the label never asks for more room than the
    // window has, so no scroll bar shows and the client area is the picture's alone.
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setMinimumSize(1, 1);
    scroller_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(Image);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);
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
    // The room the window's client area has on the screen's free area, inside the window's frame.
    QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (const QScreen* where = screen()) {
        QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        if (frame.isNull())
            frame = QMargins(8, 32, 8, 8); // not framed by the window manager yet
        room = where->availableGeometry().size().shrunkBy(frame);
    }
    const bool fits = picture.width() <= room.width() && picture.height() <= room.height();
    scroller_->setWidgetResizable(fits);
    if (fits) {
        // The client area is the picture; the window stays resizable and the picture stretches with it.
        resize(picture.size());
        return;
    }
    // A camera's photograph larger than the screen: stretched into a window that fits, it would lose its
    // proportions, so it keeps its own size and the window, with its close box on the screen, scrolls.
    Image->resize(picture.size());
    scroller_->horizontalScrollBar()->setValue(0);
    scroller_->verticalScrollBar()->setValue(0);
    const int barHeight = scroller_->horizontalScrollBar()->sizeHint().height();
    const int barWidth = scroller_->verticalScrollBar()->sizeHint().width();
    // A scroll bar takes room from the other direction, which may then need a bar of its own.
    bool across = picture.width() > room.width();
    bool down = picture.height() > room.height();
    across = across || (down && picture.width() + barWidth > room.width());
    down = down || (across && picture.height() + barHeight > room.height());
    const QSize client(picture.width() + (down ? barWidth : 0), picture.height() + (across ? barHeight : 0));
    resize(client.boundedTo(room));
}
