#include "windows/CalendarFrm.h"
#include "windows/ImageFrm.h"
#include "windows/MapViewFrm.h"
#include "windows/VersionInf.h"

#include "support/RecordingOpener.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(CalendarForm, OkWritesTheChosenDateAndCancelLeavesTheTarget)
{
    TCalendarForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("日付の設定"));
    EXPECT_EQ(form.MonthCalendar->selectedDate(), QDate::currentDate());
    // A Japanese month calendar: Japanese month and day names, weeks from Sunday.
    EXPECT_EQ(form.MonthCalendar->locale().language(), QLocale::Japanese);
    EXPECT_EQ(form.MonthCalendar->firstDayOfWeek(), Qt::Sunday);

    QLineEdit target;
    target.setText(QStringLiteral("before"));
    form.TargetControl = &target;

    form.MonthCalendar->setSelectedDate(QDate(2024, 3, 5));
    form.CancelBtn->click();
    EXPECT_EQ(target.text(), QStringLiteral("before"));

    form.OKBtn->click();
    EXPECT_EQ(target.text(), QStringLiteral("2024/03/05"));

    // A date chosen earlier stays selected for the next showing; years keep four digits.
    form.MonthCalendar->setSelectedDate(QDate(987, 12, 31));
    form.OKBtn->click();
    EXPECT_EQ(target.text(), QStringLiteral("0987/12/31"));
    EXPECT_EQ(form.MonthCalendar->selectedDate(), QDate(987, 12, 31));
}

TEST(CalendarForm, TheMonthHeaderReadsYearThenMonth)
{
    TCalendarForm form;
    EXPECT_FALSE(form.MonthCalendar->isNavigationBarVisible());
    form.MonthCalendar->setSelectedDate(QDate(2026, 12, 5));
    EXPECT_EQ(form.MonthTitle->text(), QStringLiteral("2026年12月"));
    // Each button turns the page and the header follows; the chosen date stays.
    const struct {
        QToolButton* button;
        const char16_t* title;
    } steps[] = {
        {form.NextMonthBtn, u"2027年1月"}, {form.NextYearBtn, u"2028年1月"},   {form.PrevMonthBtn, u"2027年12月"},
        {form.PrevYearBtn, u"2026年12月"}, {form.PrevMonthBtn, u"2026年11月"},
    };
    for (const auto& step : steps) {
        step.button->click();
        EXPECT_EQ(form.MonthTitle->text(), QString::fromUtf16(step.title));
    }
    EXPECT_EQ(form.MonthCalendar->selectedDate(), QDate(2026, 12, 5));
    // A page turned by the calendar itself (a date set from outside) shows as well.
    form.MonthCalendar->setSelectedDate(QDate(987, 3, 1));
    EXPECT_EQ(form.MonthTitle->text(), QStringLiteral("987年3月"));
}

QPixmap Filled(QSize size, Qt::GlobalColor color)
{
    QPixmap picture(size);
    picture.fill(color);
    return picture;
}

TEST(ImageForm, APictureThatFitsIsTheClientAreaAndStretchesWithTheWindow)
{
    TImageForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("画像表示"));
    form.Image->setPixmap(Filled(QSize(640, 480), Qt::red));
    form.show();
    EXPECT_EQ(form.size(), QSize(640, 480));
    EXPECT_EQ(form.Image->size(), QSize(640, 480));
    form.hide();

    // A smaller picture shrinks the viewer at the next showing, also after one larger than the screen.
    for (const QSize large : {QSize(6000, 4000), QSize(120, 90)}) {
        form.Image->setPixmap(Filled(large, Qt::green));
        form.show();
        form.hide();
    }
    form.Image->setPixmap(Filled(QSize(120, 90), Qt::blue));
    form.show();
    EXPECT_EQ(form.size(), QSize(120, 90));
    EXPECT_EQ(form.Image->size(), QSize(120, 90));

    // The user's resizing stretches the picture, without scroll bars.
    form.resize(300, 90);
    QApplication::processEvents();
    EXPECT_EQ(form.Image->size(), QSize(300, 90));
    const auto* scroller = form.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
}

TEST(ImageForm, APictureLargerThanTheScreenKeepsItsOwnSizeInAWindowThatScrolls)
{
    struct Case {
        QSize picture;
        bool across; // a horizontal scroll bar
        bool down;   // a vertical scroll bar
    };
    const Case cases[] = {
        {QSize(6000, 4000), true, true}, // a camera's photograph
        {QSize(3000, 200), true, false}, // a panorama: as high as it is, plus the bar
        {QSize(200, 3000), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        TImageForm form;
        // Left half red, right half blue: stretched, both halves would show at once.
        QPixmap picture = Filled(c.picture, Qt::red);
        QPainter(&picture).fillRect(QRect(QPoint(c.picture.width() / 2, 0), c.picture), Qt::blue);
        form.Image->setPixmap(picture);
        form.show();
        QApplication::processEvents();

        // The window and its close box stay on the screen.
        const QRect room = form.screen()->availableGeometry();
        EXPECT_TRUE(room.contains(form.frameGeometry())) << "placed on the screen";
        // The picture keeps its own size: one pixel of the picture is one pixel on the screen.
        EXPECT_EQ(form.Image->size(), c.picture);
        const auto* scroller = form.findChild<QScrollArea*>();
        ASSERT_NE(scroller, nullptr);
        EXPECT_EQ(scroller->horizontalScrollBar()->isVisible(), c.across);
        EXPECT_EQ(scroller->verticalScrollBar()->isVisible(), c.down);
        // A side without a bar is the picture's own, with nothing to scroll.
        const QSize view = scroller->viewport()->size();
        if (!c.across) {
            EXPECT_EQ(view.width(), c.picture.width());
        }
        if (!c.down) {
            EXPECT_EQ(view.height(), c.picture.height());
        }

        if (c.across) {
            const QPoint rightEdge(view.width() - 1, view.height() / 2);
            EXPECT_EQ(scroller->viewport()->grab().toImage().pixelColor(rightEdge), QColor(Qt::red));
            scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
            EXPECT_EQ(scroller->viewport()->grab().toImage().pixelColor(rightEdge), QColor(Qt::blue));
            EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), c.picture.width() - view.width());
        }
        if (c.down) {
            EXPECT_EQ(scroller->verticalScrollBar()->maximum(), c.picture.height() - view.height());
        }
    }
}

TEST(MapViewForm, PlaceAddressIsPercentEncodedUtf8)
{
    EXPECT_EQ(MapPlaceUrl(QStringLiteral("東京都 千代田区1-1")),
              QByteArrayLiteral("https://www.google.com/maps/place/"
                                "%E6%9D%B1%E4%BA%AC%E9%83%BD%20%E5%8D%83%E4%BB%A3%E7%94%B0%E5%8C%BA1-1"));
    // Characters that would change the URL's meaning are encoded.
    EXPECT_EQ(MapPlaceUrl(QStringLiteral("a/b?c#d&e%")),
              QByteArrayLiteral("https://www.google.com/maps/place/a%2Fb%3Fc%23d%26e%25"));
    EXPECT_EQ(MapPlaceUrl(QString()), QByteArrayLiteral("https://www.google.com/maps/place/"));

    TMapViewForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("地図表示"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.ProcessPanel->isHidden());
}

TEST(AboutBox, ShowsTheVersionAndTheTwoLinks)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(box.Label1->text(), QStringLiteral("Tallyhold フリー版1.29"));
    EXPECT_EQ(box.Label8->text(), QStringLiteral("Vellcrestホームページ"));
    EXPECT_EQ(box.Label10->text(), QStringLiteral("Tallyhold フリー版 紹介ページ"));
    EXPECT_TRUE(box.Label11->text().endsWith(QStringLiteral("/Tallyhold_free/")));
    EXPECT_EQ(box.Label9->toolTip(), QStringLiteral("クリックするとVellcrestのホームページを表示します"));
    EXPECT_EQ(box.Label11->toolTip(), QStringLiteral("クリックするとTallyhold フリー版 紹介ページを表示します"));
    EXPECT_TRUE(box.OKButton->isDefault());
    EXPECT_FALSE(box.ProgramIcon->pixmap().isNull()); // the emblem, not an empty space
    EXPECT_EQ(box.minimumSize(), box.maximumSize()); // a dialog border

    // A click on a link opens the address its caption shows.
    RecordingOpener opener;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    box.Label11->resize(200, 20);
    QApplication::sendEvent(box.Label11, &press);
    QApplication::sendEvent(box.Label11, &release);
    box.Label9->resize(200, 20);
    QApplication::sendEvent(box.Label9, &press);
    QApplication::sendEvent(box.Label9, &release);
    EXPECT_EQ(opener.opened, (QStringList{box.Label11->text(), box.Label9->text()}));
}

} // namespace
