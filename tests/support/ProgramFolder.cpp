/*
 * Lays out a private folder holding a copy of the program binary and its DATA and PHOTO folders,
 * then runs that copy there. Run builds the child's environment and hands it to RunChild, with
 * standard error merged into the output. TypeKeys drives a run with keys given in the environment
 * and returns the lines the program wrote to its log file. WriteFile and ReadFile move whole files
 * in and out, relative to the folder.
 */
#include "ProgramFolder.h"

#include "platform/TextFile.h"
#include "support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

ProgramFolder::ProgramFolder()
{
    if (!dir_.isValid())
        return;
    const QString source = QString::fromUtf8(LEDGORA_PROGRAM_PATH);
    if (!QFile::copy(source, Binary()))
        return;
    // The copy keeps the source's permission bits, so the execute bit carries over and the copy
    // can be spawned.
    QFile::setPermissions(Binary(), QFile::permissions(source));
    QDir root(dir_.path());
    // valid_ stays false unless the folder, the copy and both subfolders were all made.
    valid_ = root.mkdir(QStringLiteral("DATA")) && root.mkdir(QStringLiteral("PHOTO"));
}

QString ProgramFolder::Binary() const
{
    // The copy keeps the file name of the program at the build's path and sits at the folder's top
    // level.
    return FilePath(QFileInfo(QString::fromUtf8(LEDGORA_PROGRAM_PATH)).fileName());
}

QString ProgramFolder::FilePath(const QString& relative) const
{
    return dir_.path() + u'/' + relative;
}

QString ProgramFolder::LogPath() const
{
    // Outside the program folder's own names, beside them.
    return FilePath(QStringLiteral("test-log.txt"));
}

bool ProgramFolder::WriteFile(const QString& relative, const std::string& bytes) const
{
    QFile f(FilePath(relative));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, and close flushes, so an error while flushing is caught by
    // the check after it.
    const bool ok = f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

std::string ProgramFolder::ReadFile(const QString& relative) const
{
    std::string bytes;
    if (!ReadFileBytes(FilePath(relative), bytes))
        return {};
    return bytes;
}

ProgramFolder::Result ProgramFolder::Run(const QStringList& args, const QProcessEnvironment& env,
                                         const QString& answers, int timeoutMs) const
{
    Result result;
    QProcessEnvironment full = QProcessEnvironment::systemEnvironment();
    full.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    full.insert(QStringLiteral("LEDGORA_TEST_LOG"), LogPath());
    // An answers variable inherited from this process is removed first, so only answers given here
    // reach the child.
    full.remove(QStringLiteral("LEDGORA_TEST_ANSWERS"));
    if (!answers.isEmpty())
        full.insert(QStringLiteral("LEDGORA_TEST_ANSWERS"), answers);
    // Entries in env are applied last, so they override both the settings above and the inherited
    // values.
    for (const QString& key : env.keys())
        full.insert(key, env.value(key));

    ChildRun run;
    run.Program = Binary();
    run.Arguments = args;
    run.WorkingFolder = dir_.path();
    // The list always holds at least the platform entry inserted above, so RunChild passes it
    // rather than this process's environment.
    run.Environment = full.toStringList();
    run.MergeErrors = true;
    run.TimeoutMs = timeoutMs;
    const ChildResult child = RunChild(run);
    result.started = child.Started;
    result.timedOut = child.TimedOut;
    result.crashed = child.Crashed;
    result.exitCode = child.ExitCode;
    result.output = QString::fromStdString(child.Output);
    return result;
}

QStringList ProgramFolder::TypeKeys(const QString& keys, const QString& answers, int timeoutMs) const
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LEDGORA_TEST_KEYS"), keys);
    const Result result = Run({}, env, answers, timeoutMs);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut) << result.output.toStdString();
    EXPECT_FALSE(result.crashed) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    // The log is read even after a failed run, so the test still sees what was logged before it
    // went wrong.
    return LogLines();
}

QStringList ProgramFolder::LogLines() const
{
    std::string bytes;
    if (!ReadFileBytes(LogPath(), bytes))
        return {};
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    // A trailing newline leaves an empty last element, which is dropped; "a\nb\n" gives two lines.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}
