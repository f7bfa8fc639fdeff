#include "windows/CalendarFrm.h"

#include "windows/FormFonts.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

TCalendarForm* CalendarForm = nullptr;

namespace {

// "yyyy/mm/dd" without the locale: the separator is always "/", as on the users' Japanese systems.
QString FormatCalendarDate(const QDate& date)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", date.year(), date.month(), date.day());
    return QString::fromLatin1(buf);
}

QToolButton* MakePageButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setAutoRepeat(true);
    // The calendar keeps the keyboard; the buttons are for the mouse.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QString CalendarMonthTitle(int year, int month)
{
    return QString::number(year) + QStringLiteral("年") + QString::number(month) + QStringLiteral("月");
}

TCalendarForm::TCalendarForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("日付の設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(PGothicFont());

    MonthCalendar = new QCalendarWidget(this);
    // The month calendar of a Japanese system: "2024年3月", the day names 日 to 土, weeks from Sunday.
    MonthCalendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    MonthCalendar->setFirstDayOfWeek(Qt::Sunday);
    QTextCharFormat saturday = MonthCalendar->weekdayTextFormat(Qt::Saturday);
    saturday.setForeground(QColor(0x00, 0x00, 0xFF)); // Saturday blue, Sunday red
    MonthCalendar->setWeekdayTextFormat(Qt::Saturday, saturday);
    MonthCalendar->setGridVisible(false);
    MonthCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Qt's own header puts the month before the year ("12月 2026"); ours writes them the Japanese way.
    MonthCalendar->setNavigationBarVisible(false);
    QWidget* header = BuildMonthHeader();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &TCalendarForm::OKBtnClick);
    // The cancel button: Escape reaches QDialog::reject, which is what this button does as well.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(MonthCalendar, 1);
    layout->addLayout(bottom);

    // The designed client area, 244 x 236, on every system: Qt's calendar needs all of it, so the
    // form never shrinks to a smaller month calendar.
    // A dialog border: the picker keeps its size.
    setFixedSize(244, 236);
    FormCreate();
}

QWidget* TCalendarForm::BuildMonthHeader()
{
    auto* header = new QWidget(this);
    PrevYearBtn = MakePageButton(QStringLiteral("≪"), QStringLiteral("前の年"), header);
    PrevMonthBtn = MakePageButton(QStringLiteral("＜"), QStringLiteral("前の月"), header);
    NextMonthBtn = MakePageButton(QStringLiteral("＞"), QStringLiteral("次の月"), header);
    NextYearBtn = MakePageButton(QStringLiteral("≫"), QStringLiteral("次の年"), header);
    MonthTitle = new QLabel(header);
    MonthTitle->setAlignment(Qt::AlignCenter);
    QFont bold = MonthTitle->font();
    bold.setBold(true);
    MonthTitle->setFont(bold);

    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    row->addWidget(PrevYearBtn);
    row->addWidget(PrevMonthBtn);
    row->addWidget(MonthTitle, 1);
    row->addWidget(NextMonthBtn);
    row->addWidget(NextYearBtn);

    connect(PrevYearBtn, &QToolButton::clicked, MonthCalendar, &QCalendarWidget::showPreviousYear);
    connect(PrevMonthBtn, &QToolButton::clicked, MonthCalendar, &QCalendarWidget::showPreviousMonth);
    connect(NextMonthBtn, &QToolButton::clicked, MonthCalendar, &QCalendarWidget::showNextMonth);
    connect(NextYearBtn, &QToolButton::clicked, MonthCalendar, &QCalendarWidget::showNextYear);
    connect(MonthCalendar, &QCalendarWidget::currentPageChanged, this, &TCalendarForm::ShowMonthTitle);
    ShowMonthTitle(MonthCalendar->yearShown(), MonthCalendar->monthShown());
    return header;
}

void TCalendarForm::ShowMonthTitle(int year, int month)
{
    MonthTitle->setText(CalendarMonthTitle(year, month));
}

void TCalendarForm::FormCreate()
{
    // The start-up date; it is not refreshed later, and a date chosen earlier stays selected.
    MonthCalendar->setSelectedDate(QDate::currentDate());
}

void TCalendarForm::OKBtnClick()
{
    if (TargetControl)
        TargetControl->setText(FormatCalendarDate(MonthCalendar->selectedDate()));
    close();
}
