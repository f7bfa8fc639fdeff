#pragma once
// The map window, laid out to show a map service's page for an address in an embedded web browser;
// no command shows this window, and the program opens addresses on the map in the user's
// browser instead. Linux has no system browser control here, so the browser's place is an empty white
// area and navigation (NavigateAddress) is left out; the address of a place page is built by
// MapPlaceUrl for whoever opens it.
#include <QByteArray>
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The map service's place page of an address: the service's address, "/maps/place/" and the address
// percent-encoded as UTF-8 (letters, digits and "-._~" stay), so that no character of the address
// can change the URL's meaning.
QByteArray MapPlaceUrl(const QString& address);

class TMapViewForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMapViewForm(QWidget* mainWindow = nullptr);

    QWidget* MapWebBrowser = nullptr; // the place of the browser control
    QLabel* ProcessPanel = nullptr;   // "地図表示処理中・・・", hidden over the browser
    QPushButton* CancelBtn = nullptr;

    // "閉じる": closes the window.
    void CancelBtnClick();
};

extern TMapViewForm* MapViewForm;
