#pragma once
// The version box, with links to the maker's home page and to this program's page.
#include <QDialog>
#include <QIcon>
#include <QLabel>

class QPushButton;

// A label that reports a click of the left mouse button; the about box's links are such labels.
class TLinkLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* mainWindow = nullptr);

    QLabel* ProgramIcon = nullptr;
    QLabel* Label1 = nullptr;  // program name and version
    QLabel* Label4 = nullptr;  // the maker's notice line
    QLabel* Label2 = nullptr;
    QLabel* Label8 = nullptr;  // "Vellcrestホームページ"
    TLinkLabel* Label9 = nullptr;  // the home page's address
    QLabel* Label10 = nullptr; // "Tallyhold フリー版 紹介ページ"
    TLinkLabel* Label11 = nullptr; // the program page's address
    QPushButton* OKButton = nullptr;

    // A link label clicked: its caption is opened in the user's browser; a failure says nothing.
    void URLLabelClick(QLabel* sender);
};

// The program's emblem, painted rather than shipped as a file: the about box shows it, and the program
// gives it to every window for the title bar and the task bar.
QIcon ProgramEmblem();

extern TAboutBox* AboutBox;
