#include "platform/TestKeys.h"

#if LEDGORA_TEST_HOOKS

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

// Exported by Qt GUI for its test library: delivers a key event to a window synchronously, as the
// platform plug-in does for a key from the keyboard.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text, bool autorep, ushort count);

namespace {

// The text the keyboard gives with a key: mnemonics and typed characters need it.
QString KeyText(QKeyCombination key)
{
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        return QString();
    const int code = key.key();
    switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Escape:
        return QString(QChar(0x1B));
    default:
        break;
    }
    if (code < 0x20 || code > 0x7E)
        return QString();
    const QChar c(static_cast<char16_t>(code));
    return QString(modifiers & Qt::ShiftModifier ? c.toUpper() : c.toLower());
}

// How long the event loop runs between two keys, so that windows a key opened are shown and
// focused before the next key arrives.
constexpr int kKeyIntervalMs = 30;

void TypeFrom(const QPointer<QWidget>& mainWindow, const std::shared_ptr<const QStringList>& keys, qsizetype next)
{
    if (!mainWindow || next >= keys->size())
        return;
    const QString& item = keys->at(next);
    if (item == QStringLiteral("quit")) {
        QCoreApplication::exit(0);
        return;
    }
    // The next key is due even while this one keeps a modal window open.
    QTimer::singleShot(kKeyIntervalMs, mainWindow, [mainWindow, keys, next] { TypeFrom(mainWindow, keys, next + 1); });
    const QKeySequence sequence = QKeySequence::fromString(item, QKeySequence::PortableText);
    if (sequence.isEmpty()) {
        qWarning("LEDGORA_TEST_KEYS: unknown key \"%s\"", qUtf8Printable(item));
        return;
    }
    TypeKey(sequence[0], mainWindow);
}

} // namespace

void TypeKey(QKeyCombination key, QWidget* fallback)
{
    // Where the keyboard goes: an open pop-up menu holds it; otherwise the focused window. A pop-up
    // that has closed never keeps the keyboard (the offscreen platform may still call it focused).
    const auto usable = [](QWindow* w) { return w && w->isVisible() && w->type() != Qt::Popup; };
    QWindow* window = nullptr;
    if (QWidget* popup = QApplication::activePopupWidget())
        window = popup->window()->windowHandle();
    // A modal window blocks every other one, so the keyboard is its own even before the platform has
    // made it the focused window (on a busy machine that can come after the next key is due).
    if (!window) {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && usable(modal->windowHandle()))
            window = modal->windowHandle();
    }
    if (!window && usable(QGuiApplication::focusWindow()))
        window = QGuiApplication::focusWindow();
    if (!window && QApplication::activeWindow() && usable(QApplication::activeWindow()->windowHandle()))
        window = QApplication::activeWindow()->windowHandle();
    if (!window && fallback)
        window = fallback->window()->windowHandle();
    if (!window)
        return;
    // The window that takes the keyboard is the active one, as on a desktop: its shortcuts work.
    if (!QApplication::activePopupWidget() && QGuiApplication::focusWindow() != window) {
        window->requestActivate();
        QElapsedTimer waited;
        waited.start();
        while (QGuiApplication::focusWindow() != window && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const QString text = KeyText(key);
    const QPointer<QWindow> target(window);
    qt_handleKeyEvent(window, QEvent::KeyPress, key.key(), key.keyboardModifiers(), text, false, 1);
    // The press may have closed the window (a close command, a dialog's Escape).
    if (target)
        qt_handleKeyEvent(window, QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text, false, 1);
}

void StartTestKeys(QWidget* mainWindow)
{
    const QString list = qEnvironmentVariable("LEDGORA_TEST_KEYS");
    if (list.trimmed().isEmpty())
        return;
    const auto keys = std::make_shared<const QStringList>(list.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    const QPointer<QWidget> target(mainWindow);
    QTimer::singleShot(kKeyIntervalMs, mainWindow, [target, keys] { TypeFrom(target, keys, 0); });
}

#endif
