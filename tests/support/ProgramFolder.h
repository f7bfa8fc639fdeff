#pragma once
// A ready program folder for end-to-end tests: a private temporary folder holding a copy of the built
// binary (LEDGORA_PROGRAM_PATH; a copy, because /proc/self/exe of a symlink is the build folder) and
// the DATA and PHOTO folders. Runs the program there with the test log switched on
// (LEDGORA_TEST_LOG, see platform/TestLog.h) and the offscreen platform.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

class ProgramFolder
{
public:
    ProgramFolder();

    bool IsValid() const { return valid_; } // false when the copy or the folders could not be made
    QString Path() const { return dir_.path(); }
    QString Binary() const;
    QString FilePath(const QString& relative) const; // Path() + "/" + relative
    QString LogPath() const;                         // the file LEDGORA_TEST_LOG names

    // Writes bytes to a file of the folder (relative path, e.g. "DATA/customer.csv"). False on failure.
    bool WriteFile(const QString& relative, const std::string& bytes) const;
    // The file's bytes, or "" when it cannot be read.
    std::string ReadFile(const QString& relative) const;

    struct Result
    {
        bool started = false;
        bool timedOut = false; // killed after the timeout
        bool crashed = false;  // ended by a signal (a kill after the timeout included)
        int exitCode = -1;
        QString output; // standard output and standard error together
    };

    // Runs the program with the folder as working folder and the environment of this test process
    // plus env (overriding), QT_QPA_PLATFORM=offscreen and LEDGORA_TEST_LOG=LogPath(). answers goes
    // to LEDGORA_TEST_ANSWERS when not empty. After timeoutMs the program is killed.
    Result Run(const QStringList& args = {}, const QProcessEnvironment& env = {}, const QString& answers = {},
               int timeoutMs = 30000) const;

    // The lines of the test log so far (empty when there is none).
    QStringList LogLines() const;

    // Runs the program with LEDGORA_TEST_KEYS=keys (platform/TestKeys.h) and the answers to its
    // questions; a test failure unless it starts and ends by itself with exit code 0. Returns
    // LogLines().
    QStringList TypeKeys(const QString& keys, const QString& answers = {}, int timeoutMs = 60000) const;

private:
    QTemporaryDir dir_;
    bool valid_ = false;
};
