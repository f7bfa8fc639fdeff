#pragma once
// The date picker: writes the chosen date as "yyyy/mm/dd" into the text control its caller names.
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TCalendarForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCalendarForm(QWidget* owner = nullptr);

    // The field that receives the chosen date; the caller sets it before every showing.
    QLineEdit* TargetControl = nullptr;

    QCalendarWidget* MonthCalendar = nullptr;
    // The month header, as a Japanese system writes it ("2026年12月"), between the buttons that turn
    // the page a year or a month back and forward.
    QLabel* MonthTitle = nullptr;
    QToolButton* PrevYearBtn = nullptr;
    QToolButton* PrevMonthBtn = nullptr;
    QToolButton* NextMonthBtn = nullptr;
    QToolButton* NextYearBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // OK: writes the calendar's date into TargetControl and closes the form.
    void OKBtnClick();

private:
    void FormCreate();
    QWidget* BuildMonthHeader();
    void ShowMonthTitle(int year, int month);
};

// The month header text: the year, "年", the month without a leading zero, "月" ("2026年1月").
QString CalendarMonthTitle(int year, int month);

// Set when the program creates the calendar; the entry window reaches it through this pointer.
extern TCalendarForm* CalendarForm;
