#pragma once
// The date picker: writes the chosen date as "yyyy/mm/dd" into the text control its caller names.
#include <QDialog>

class QCalendarWidget;
class QLineEdit;
class QPushButton;

class TCalendarForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCalendarForm(QWidget* owner = nullptr);

    // The field that receives the chosen date; the caller sets it before every showing.
    QLineEdit* TargetControl = nullptr;

    QCalendarWidget* MonthCalendar = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // OK: writes the calendar's date into TargetControl and closes the form.
    void OKBtnClick();

private:
    void FormCreate();
};

// Set when the program creates the calendar; the entry window reaches it through this pointer.
extern TCalendarForm* CalendarForm;
