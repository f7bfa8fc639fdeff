/*
 * Runs the sqlite3 tool as a child process with a 30-second timeout; a failure is a non-fatal
 * expectation, so its output is still returned.
 */
#include "support/SqliteTool.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

QString sqliteTool(const QString& file, const QString& sql)
{
    ChildRun run;
    run.Program = QStringLiteral("sqlite3");
    run.Arguments = {QStringLiteral("-batch"), file, sql};
    run.TimeoutMs = 30000;
    const ChildResult result = RunChild(run);
    EXPECT_TRUE(result.Succeeded()) << result.Errors;
    return QString::fromStdString(result.Output);
}
