#pragma once
// Every command of a window runs through RunCommand: an exception that leaves the handler ends the
// command where it stood, and its message is shown in an error box owned by the window. No exception
// ever reaches Qt's event loop.
#include <functional>

class QObject;

void RunCommand(QObject* owner, const std::function<void()>& handler);
