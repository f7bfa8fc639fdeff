#pragma once
// The sqlite3 command-line tool: an independent reader and writer of the database files under test.

#include <QString>

// Runs sql on file with `sqlite3 -batch` and returns what it printed; a failing run fails the test.
QString sqliteTool(const QString& file, const QString& sql);
