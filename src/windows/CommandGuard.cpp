/*
 * Runs a handler and catches whatever it throws: a standard exception's message, or a fixed text
 * for anything else, goes to an error box.
 */
#include "windows/CommandGuard.h"

#include "data/MessageBoxes.h"

#include <QString>

#include <exception>

void RunCommand(QObject* owner, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorW(owner, u"%s", QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorW(owner, u"%s", QStringLiteral("予期しないエラーが発生しました。"));
    }
}
