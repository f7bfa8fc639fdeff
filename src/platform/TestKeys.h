#pragma once
// Keys typed as the window system types them, for tests. Each key goes in through Qt's window-system
// entry (the one Qt's own test library uses), so that shortcuts, menus, pop-up menus, mnemonics and
// the keyboard focus handle it exactly as they handle a key from the keyboard.
//
// Exists only in a build with LEDGORA_TEST_HOOKS. Environment (end-to-end tests only):
//   LEDGORA_TEST_KEYS   keys typed into the program after its start-up, separated by blanks, each in
//                       Qt's portable form ("F5", "Ctrl+S", "Alt+F", "Esc", "Return", "S"). The word
//                       "quit" ends the program there without closing its main window, as if it had
//                       been stopped: nothing is saved at close.

#if LEDGORA_TEST_HOOKS

#include <QKeyCombination>

class QWidget;

// Types key (press, then release) into the window that has the keyboard focus, or into fallback's
// window when none has it.
void TypeKey(QKeyCombination key, QWidget* fallback = nullptr);

// Starts typing the keys LEDGORA_TEST_KEYS lists into mainWindow, one at a time from the event loop.
// Does nothing when the switch is not set.
void StartTestKeys(QWidget* mainWindow);

#endif
