#pragma once
// Hands documents, URLs and mailto links to the desktop's "open" action for their type: the help
// file, the maker's web pages, a map page, an e-mail.
//
// The program's opener runs `xdg-open <target>` directly (never through a shell), with the target's
// bytes unchanged; QDesktopServices is not used because it rewrites escapes such as %2E in URLs.
// In a build with LEDGORA_TEST_HOOKS, when the environment variable LEDGORA_TEST_LOG names a file
// (end-to-end tests, platform/TestLog.h), the program's opener opens nothing and appends the line
// "open <target>" to that file instead (LF, CR, TAB and "\" in the target escaped as "\n", "\r", "\t",
// "\\").

#include <QString>
#include <memory>

class Opener
{
public:
    virtual ~Opener();
    // Opens target (a URL with a scheme, or a file path). Returns false when it cannot be handed over:
    // a file path that does not exist, or a helper that cannot be started.
    virtual bool Open(const QString& target) = 0;
};

// Runs xdg-open, detached.
class XdgOpener final : public Opener
{
public:
    bool Open(const QString& target) override;
};

#if LEDGORA_TEST_HOOKS
// Appends "open <target>" to the test log; false when the log cannot be written.
class TestLogOpener final : public Opener
{
public:
    bool Open(const QString& target) override;
};
#endif

// Installs the opener OpenTarget uses (not owned). Returns the previous one. With none installed,
// OpenTarget opens nothing and returns false, so a test can never start a browser by accident.
Opener* SetOpener(Opener* opener);
Opener* CurrentOpener(); // nullptr when none is installed

// Opens target through the installed opener.
bool OpenTarget(const QString& target);

// The opener the program installs: an XdgOpener, or a TestLogOpener when the test log is on.
// Installs it and returns it; the caller keeps it alive while anything may be opened.
std::unique_ptr<Opener> InstallProgramOpener();
