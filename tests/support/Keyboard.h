#pragma once
// The keyboard and modal dialogs as a test drives them: each key is a press and a release sent to the
// widget, as the user's keyboard sends them.

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void PressKey(QWidget* widget, int key, const QString& text = QString(),
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Types the text one character at a time. An ASCII character comes with its own key (a letter's is
// that of its capital), any other with Qt::Key_unknown, as an input method delivers it.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        PressKey(widget,
                 c.unicode() < 0x80 ? static_cast<int>(c.toUpper().unicode()) : static_cast<int>(Qt::Key_unknown),
                 QString(c));
}

// Shows the dialog modally, runs during() once it is up, and returns its result. A dialog that
// during() left open is ended with -1, so that a failing test does not hang and fails on the result.
inline int RunModal(QDialog& dialog, const std::function<void()>& during)
{
    QTimer::singleShot(0, &dialog, [&] {
        during();
        if (dialog.isVisible())
            dialog.done(-1);
    });
    return dialog.exec();
}
