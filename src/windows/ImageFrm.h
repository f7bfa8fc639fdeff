#pragma once
// The photograph viewer: shows a picture at its own size; the picture stretches with the window. A picture
// larger than the screen is shown at its own size in a window that fits the screen, with scroll bars.
#include <QDialog>

class QLabel;
class QScrollArea;

class TImageForm : public QDialog
{
    Q_OBJECT
public:
    explicit TImageForm(QWidget* owner = nullptr);

    // The picture control: the caller assigns the picture (setPixmap) before showing the form.
    QLabel* Image = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QScrollArea* scroller_ = nullptr; // holds Image; scrolls only a picture larger than the screen
};

extern TImageForm* ImageForm;
