/*
 * Builds the about box, whose link labels open the maker's home page and the program's page
 * through OpenTarget. The program's emblem is painted at run time, so no image files are needed,
 * and ProgramEmblem returns it at several sizes for both the window icon and this box. TLinkLabel
 * adds a clicked signal to QLabel. The box connects that signal to URLLabelClick, which opens the
 * text the label shows.
 */
#include "windows/VersionInf.h"

#include "windows/FormFonts.h"
#include "platform/Opener.h"
#include "windows/MakerPages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// Null until the program creates the box; the main window deletes it.
TAboutBox* AboutBox = nullptr;

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // clicked fires only for a left-button release inside the label, so a press that is dragged
    // off the label does nothing.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

namespace {

TLinkLabel* MakeLinkLabel(const QString& url, const QString& hint, QWidget* parent)
{
    // The label shows the URL itself, and URLLabelClick opens exactly that text.
    auto* label = new TLinkLabel(url, parent);
    QFont font = FormFont(QStringLiteral("Arial"), 13);
    font.setUnderline(true);
    label->setFont(font);
    QPalette blue = label->palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    label->setPalette(blue);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(hint);
    return label;
}

// Every coordinate is a fraction of size, so one drawing serves every pixmap size. At 32 the card
// spans 1.92 to 30.08 across and 5.12 to 28.16 down.
QPixmap PaintEmblem(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A navy card index: a rounded card with a white index tab and three ruled lines.
    QPainterPath card;
    card.addRoundedRect(QRectF(s * 0.06, s * 0.16, s * 0.88, s * 0.72), s * 0.10, s * 0.10);
    painter.fillPath(card, QColor(0x1F, 0x3C, 0x88));
    // The tab runs from 0.06 to 0.22 of the height, past the card's top edge at 0.16, so it joins
    // the card without a gap.
    painter.fillRect(QRectF(s * 0.16, s * 0.06, s * 0.30, s * 0.16), QColor(0x1F, 0x3C, 0x88));
    painter.fillRect(QRectF(s * 0.20, s * 0.10, s * 0.22, s * 0.10), QColor(0xFF, 0xD5, 0x4F));
    QPen line(Qt::white);
    // Line width is size / 16 but never below one pixel: 16 gives 1, 48 gives 3.
    line.setWidthF(qMax<qreal>(1.0, s / 16.0));
    painter.setPen(line);
    for (const qreal y : {0.38, 0.54, 0.70})
        painter.drawLine(QPointF(s * 0.20, s * y), QPointF(s * 0.80, s * y));
    return pixmap;
}

} // namespace

QIcon ProgramEmblem()
{
    QIcon icon;
    // One pixmap per common icon size, so title bars and the task bar find an exact size rather
    // than a scaled one.
    for (const int size : {16, 24, 32, 48, 64})
        icon.addPixmap(PaintEmblem(size));
    return icon;
}

TAboutBox::TAboutBox(QWidget* mainWindow) : QDialog(mainWindow)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(PGothicFont());

    auto* panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setAlignment(Qt::AlignCenter);
    // 32 is among the painted sizes, so this pixmap is taken as drawn, not scaled.
    ProgramIcon->setPixmap(ProgramEmblem().pixmap(32, 32));

    Label1 = new QLabel(QStringLiteral("Tallyhold フリー版1.29"), panel);
    Label1->setFont(FormFont(QStringLiteral("ＭＳ 明朝"), 19, true));
    Label4 = new QLabel(QStringLiteral("Copyright (C) Vellcrest"), panel);
    Label2 = new QLabel(QStringLiteral("All rights reserved."), panel);
    Label8 = new QLabel(QStringLiteral("Vellcrestホームページ"), panel);
    Label9 = MakeLinkLabel(VellcrestHomeUrl(), QStringLiteral("クリックするとVellcrestのホームページを表示します"), panel);
    Label10 = new QLabel(QStringLiteral("Tallyhold フリー版 紹介ページ"), panel);
    Label11 = MakeLinkLabel(TallyholdPageUrl(),
                            QStringLiteral("クリックするとTallyhold フリー版 紹介ページを表示します"), panel);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setSpacing(2);
    panelLayout->addWidget(ProgramIcon);
    panelLayout->addWidget(Label1, 0, Qt::AlignHCenter);
    panelLayout->addWidget(Label4, 0, Qt::AlignHCenter);
    panelLayout->addWidget(Label2, 0, Qt::AlignHCenter);
    panelLayout->addSpacing(6);
    panelLayout->addWidget(Label8);
    panelLayout->addWidget(Label9);
    panelLayout->addWidget(Label10);
    panelLayout->addWidget(Label11);
    panelLayout->addStretch();

    // Each lambda passes its own label, so one handler serves both links.
    connect(Label9, &TLinkLabel::clicked, this, [this] { URLLabelClick(Label9); });
    connect(Label11, &TLinkLabel::clicked, this, [this] { URLLabelClick(Label11); });

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    // As default button, OK is pressed by Enter and accepts the box.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(panel, 1);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // A dialog border: the box keeps its designed size.
    setFixedSize(348, 227);
}

void TAboutBox::URLLabelClick(QLabel* sender)
{
    // The label's text is the URL, so changing the shown address changes where the click goes.
    OpenTarget(sender->text());
}
