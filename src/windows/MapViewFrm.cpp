/*
 * Builds the map dialog, which stays above its owner and has a white background throughout. A
 * white placeholder widget fills the dialog, with a navy progress label inside it that starts
 * hidden, and a close button sits at the bottom right. MapPlaceUrl builds a place-page address
 * from the map service's address and an encoded address.
 */
#include "windows/MapViewFrm.h"

#include "windows/FormFonts.h"
#include "windows/MakerPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// Null until the program creates the form; its parent window deletes the dialog.
TMapViewForm* MapViewForm = nullptr;

QByteArray MapPlaceUrl(const QString& address)
{
    // Percent-encoding also turns "/" into "%2F", so an address cannot add path segments: "1-2
    // Main/St" gives "/maps/place/1-2%20Main%2FSt".
    return MapServiceUrl().toUtf8() + QByteArrayLiteral("/maps/place/") + QUrl::toPercentEncoding(address);
}

TMapViewForm::TMapViewForm(QWidget* mainWindow) : QDialog(mainWindow)
{
    setWindowTitle(QStringLiteral("地図表示"));
    // The flags list only a title, system menu and close button, so there are no minimise or
    // maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(PGothicFont());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Without background filling, the palette's white Window colour would not be painted under the
    // child widgets.
    setAutoFillBackground(true);

    MapWebBrowser = new QWidget(this);
    MapWebBrowser->setAutoFillBackground(true);
    MapWebBrowser->setPalette(white);

    ProcessPanel = new QLabel(QStringLiteral("地図表示処理中・・・"), MapWebBrowser);
    ProcessPanel->setAlignment(Qt::AlignCenter);
    QPalette navy = ProcessPanel->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    ProcessPanel->setPalette(navy);
    // Nothing in this file shows the label again.
    ProcessPanel->hide();
    auto* browserLayout = new QVBoxLayout(MapWebBrowser);
    browserLayout->addWidget(ProcessPanel);

    CancelBtn = new QPushButton(QStringLiteral("閉じる"), this);
    // Keeps the button from becoming the default button when it gets the focus.
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &TMapViewForm::CancelBtnClick);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(7, 0, 0, 0); // the white strip left of the browser
    middle->addWidget(MapWebBrowser);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 13, 0, 4); // the white strip above the browser
    layout->setSpacing(4);
    // Stretch factor 1 gives the placeholder all of the dialog's extra height.
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(564, 534);
}

void TMapViewForm::CancelBtnClick()
{
    // The cancel button: Escape does the same through QDialog::reject.
    reject();
}
