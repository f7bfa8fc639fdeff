#pragma once
// The photograph viewer: shows a picture at its own size; the picture stretches with the window.
#include <QDialog>

class QLabel;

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
};

extern TImageForm* ImageForm;
