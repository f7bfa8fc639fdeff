#pragma once
// Shared pieces of the search edit's tests: event pumping, synthetic keys and presses, item lists, and
// a fixture with the field and a plain neighbour on one shown window.
#include "controls/Xnssrchitemedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace srchedit_test {

inline QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

inline void Pump(int ms = 0)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (ms > 0)
            QThread::msleep(2);
    } while (clock.elapsed() < ms);
}

inline void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

inline void SendPress(QWidget* w, QPoint pos, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

inline QStringList ListEntries()
{
    QStringList out;
    const XnsCandidateListBox* list = XnsSrchItemEdit::CandidateListBox();
    for (int i = 0; i < list->Count(); ++i)
        out << list->ItemText(i);
    return out;
}

inline XnsSrchItemEdit::TItems MakeItems(const QStringList& texts)
{
    XnsSrchItemEdit::TItems items;
    int n = 0;
    for (const QString& t : texts)
        items.push_back(XnsSrchItemEdit::TItem{t, QVariant(100 + n++)});
    return items;
}

class SrchEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->setGeometry(40, 40, 320, 120);
        edit = new XnsSrchItemEdit(host.get());
        edit->setGeometry(10, 10, 200, 20);
        other = new QLineEdit(host.get());
        other->setGeometry(10, 60, 100, 20);
    }

    // The window-event handlers see every event, the closing window's included; the locals a test
    // body captured in them are gone by the time the fixture closes the window.
    // (A test that destroys the window itself leaves nothing to do.)
    void TearDown() override
    {
        if (!host)
            return;
        edit->OnWndProc = nullptr;
        edit->OnWndMsg = nullptr;
        host.reset();
    }

    void ShowAndFocus()
    {
        host->show();
        QApplication::setActiveWindow(host.get());
        edit->setFocus(Qt::OtherFocusReason);
        Pump();
        ASSERT_TRUE(edit->hasFocus());
    }

    // Types nothing: puts the text in and asks for the list, then lets the 400 ms pass at once.
    void Request(const QString& text, bool force = false)
    {
        edit->SetText(text);
        edit->UpdateList(force);
        edit->FireListTimerForTests();
    }

    std::unique_ptr<QWidget> host;
    XnsSrchItemEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace srchedit_test
