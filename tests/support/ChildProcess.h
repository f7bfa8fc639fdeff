#pragma once
// Runs another program to its end for a test: the command-line tools that read our files back
// (sqlite3, poppler-utils, localedef) and the program itself in end-to-end tests.
//
// QProcess is not used for this. Qt starts its children with clone(CLONE_PIDFD) wherever the kernel
// offers pidfds, and user-mode emulators (qemu-i386, which runs the 32-bit tests on a 64-bit kernel
// without i386 support) refuse that flag, so every QProcess start failed there. posix_spawn asks for
// nothing beyond a plain vfork and runs the same way natively and under emulation.

#include <QString>
#include <QStringList>
#include <string>

struct ChildRun
{
    QString Program; // a path, or a name looked up in PATH
    QStringList Arguments;
    QString WorkingFolder;    // "" keeps this process's
    QStringList Environment;  // "NAME=value" entries; empty passes this process's environment
    bool MergeErrors = false; // standard error into Output instead of Errors
    int TimeoutMs = 60000;    // then the child is killed
};

struct ChildResult
{
    bool Started = false;
    bool TimedOut = false; // killed after the timeout
    bool Crashed = false;  // ended by a signal, the kill after a timeout included
    int ExitCode = -1;
    std::string Output; // standard output (with standard error when merged)
    std::string Errors; // standard error, when not merged

    bool Succeeded() const { return Started && !TimedOut && !Crashed && ExitCode == 0; }
};

ChildResult RunChild(const ChildRun& run);
