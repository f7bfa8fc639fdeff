/*
 * Checks how targets such as web links, mail links and file paths reach the program's opener.
 * OpenTarget hands a target to the opener currently installed and fails when none is. A
 * RecordingOpener installs itself while it lives and collects every target. With LEDGORA_TEST_LOG
 * set, InstallProgramOpener chooses a TestLogOpener that appends one "open" line per target to
 * that file. XdgOpener runs the xdg-open found on PATH with the target as one argument; the
 * fixture restores the environment and clears the opener after each test.
 */
#include "platform/Opener.h"
#include "platform/TextFile.h"
#include "support/RecordingOpener.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(Opener, TargetsGoToTheInstalledOpenerAndNowhereWithoutOne)
{
    // Precondition: no opener is installed at the start.
    ASSERT_EQ(CurrentOpener(), nullptr);
    EXPECT_FALSE(OpenTarget(QStringLiteral("https://example.com/")));
    {
        // The recording opener serves only while in scope; the check after the block shows none is
        // left behind.
        RecordingOpener opener;
        EXPECT_TRUE(OpenTarget(QStringLiteral("mailto:a@example.com?subject=%E4%BB%B6")));
        // result sets what later opens return; refused targets are still recorded.
        opener.result = false;
        EXPECT_FALSE(OpenTarget(QStringLiteral("/prog/ledgora.chm")));
        EXPECT_EQ(opener.opened, (QStringList{QStringLiteral("mailto:a@example.com?subject=%E4%BB%B6"),
                                              QStringLiteral("/prog/ledgora.chm")}));
    }
    EXPECT_EQ(CurrentOpener(), nullptr);
}

class OpenerEnvTest : public ::testing::Test
{
protected:
    // Clears the log variable, puts PATH back and removes any installed opener, so the next test
    // starts without one.
    void TearDown() override
    {
        qunsetenv("LEDGORA_TEST_LOG");
        if (!savedPath.isEmpty())
            qputenv("PATH", savedPath);
        SetOpener(nullptr);
    }
    QTemporaryDir dir;
    // Captured when the fixture is built, before a test body changes PATH. An empty value is not
    // written back.
    QByteArray savedPath = qgetenv("PATH");
};

TEST_F(OpenerEnvTest, UnderTheTestLogTargetsAreLoggedNotOpened)
{
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    qputenv("LEDGORA_TEST_LOG", QFile::encodeName(log));
    const auto opener = InstallProgramOpener();
    ASSERT_NE(dynamic_cast<TestLogOpener*>(opener.get()), nullptr);
    EXPECT_TRUE(OpenTarget(QStringLiteral("https://www.google.co.jp/maps/place/%E6%9D%B1%E4%BA%AC%2E")));
    EXPECT_TRUE(OpenTarget(QStringLiteral("mailto:x@example.com?body=a%0D%0Ab\nc")));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(log, bytes));
    // A raw newline inside a target is written as a backslash and n, so each target stays on one
    // line; percent escapes pass through unchanged.
    EXPECT_EQ(bytes, "open https://www.google.co.jp/maps/place/%E6%9D%B1%E4%BA%AC%2E\n"
                     "open mailto:x@example.com?body=a%0D%0Ab\\nc\n");
}

TEST_F(OpenerEnvTest, XdgOpenGetsTheTargetUnchangedAndNoShell)
{
    // A stand-in xdg-open early on PATH records its arguments, one per line.
    const QString record = dir.filePath(QStringLiteral("args.txt"));
    const QString script = dir.filePath(QStringLiteral("xdg-open"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes each argument on its own line, then "end", so the reader can tell when
        // it has finished.
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + QFile::encodeName(record) +
                "'; done\nprintf 'end\\n' >> '" + QFile::encodeName(record) + "'\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The temporary directory goes first on PATH, so the recording script is found before any real
    // xdg-open.
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + savedPath);

    XdgOpener opener;
    // Quotes and a command substitution must reach the script as one literal argument.
    const QString url = QStringLiteral("https://www.google.co.jp/maps/place/%E6%9D%B1 $(touch x);'\"%2E");
    ASSERT_TRUE(opener.Open(url));
    std::string bytes;
    // The script may still be running after Open returns, so the record is polled every 20 ms for
    // up to ten seconds.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (ReadFileBytes(record, bytes) && bytes.find("end\n") != std::string::npos)
            break;
        QThread::msleep(20);
    }
    // Exactly one argument line followed by the end marker.
    EXPECT_EQ(QString::fromUtf8(bytes), url + QStringLiteral("\nend\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
}

TEST_F(OpenerEnvTest, AMissingFileIsAFailureAtOnce)
{
    XdgOpener opener;
    // A nonexistent file and an empty target both fail straight from Open.
    EXPECT_FALSE(opener.Open(dir.filePath(QStringLiteral("ledgora.chm"))));
    EXPECT_FALSE(opener.Open(QString()));
}

} // namespace
