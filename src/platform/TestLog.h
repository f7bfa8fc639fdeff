#pragma once
// The switch for end-to-end tests. When the environment variable LEDGORA_TEST_LOG names a file, the
// program shows no message box and opens nothing: it appends one UTF-8 line per box or per open to
// that file instead (windows/MessagePresenters.h, platform/Opener.h), and answers its questions from
// LEDGORA_TEST_ANSWERS. Meant only for tests: it exists only in a build with LEDGORA_TEST_HOOKS.

#if LEDGORA_TEST_HOOKS

#include <QString>

// The file named by LEDGORA_TEST_LOG, or "" when the switch is off.
QString TestLogPath();

// Appends text and a LF to the log file (created when missing). Returns false if it cannot be written.
bool AppendTestLogLine(const QString& line);

// A text as one log field: "\" becomes "\\", LF "\n", CR "\r", TAB "\t".
QString EscapeForTestLog(const QString& text);

#endif
