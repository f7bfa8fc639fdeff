// The file dialogs of the forms: their filter in Qt's notation, and what Execute gives back.
#include "platform/FileDialogs.h"

#include "support/RecordingFileDialogs.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileInfo>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

TEST(FileDialogs, FilterInQtNotation)
{
    const struct
    {
        const char16_t* forms;
        const char16_t* qt;
    } cases[] = {
        {u"PDFファイル(*.pdf)|*.pdf", u"PDFファイル(*.pdf)"},
        {u"CSV|*.csv", u"CSV (*.csv)"},
        {u"画像|*.bmp;*.jpg|すべて(*.*)|*.*", u"画像 (*.bmp *.jpg);;すべて(*.*)"},
        {u"名前だけ", u"名前だけ"},
        // Patterns shown in the description that differ from the real ones give way to them.
        {u"すべて (*.jpg;*.png)|*.jpg;*.png;*.ico", u"すべて (*.jpg *.png *.ico)"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToQtNameFilter(QString::fromUtf16(c.forms)), QString::fromUtf16(c.qt));
}

TEST(FileDialogs, ExecuteSetsTheFileNameOnlyWhenChosen)
{
    TSaveDialog dialog{QString(), QStringLiteral("PDFファイル(*.pdf)|*.pdf"), QStringLiteral("pdf"),
                       QStringLiteral("/proposed.pdf")};
    // No service installed: nothing can be chosen, and no test ever waits on a real dialog.
    EXPECT_FALSE(dialog.Execute(nullptr));

    RecordingFileDialogs dialogs;
    dialogs.answers << QString() << QStringLiteral("/chosen.pdf");
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/proposed.pdf"));
    EXPECT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/chosen.pdf"));
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[1].FileName, QStringLiteral("/proposed.pdf"));
    EXPECT_EQ(dialogs.requests[1].DefaultExt, QStringLiteral("pdf"));
}

// The program's own dialog asks before replacing a file only where the form asks for it: the export
// and picture dialogs replace an existing file without a question, the list PDF's dialog asks.
TEST(FileDialogs, QtDialogAsksBeforeReplacingOnlyWhenTheFormSaysSo)
{
    QtFileDialogService service;
    FileDialogService* const previous = SetFileDialogService(&service);
    for (const bool prompt : {false, true}) {
        TSaveDialog dialog{QString(), QStringLiteral("CSVファイル(*.csv)|*.csv"), QStringLiteral("csv"), QString(), prompt};
        bool seen = false;
        bool confirms = false;
        QTimer::singleShot(0, [&] {
            if (auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                confirms = !shown->testOption(QFileDialog::DontConfirmOverwrite);
                shown->reject();
            }
        });
        EXPECT_FALSE(dialog.Execute(nullptr));
        EXPECT_TRUE(seen);
        EXPECT_EQ(confirms, prompt);
    }
    SetFileDialogService(previous);
}

// Listing a folder never reads the files in it: a device file that never answers (the kernel log,
// readable by root) does not hang the dialog, and names still get their types.
TEST(FileDialogs, ListedFilesAreTypedByNameWithoutReadingThem)
{
    QAbstractFileIconProvider* provider = FileDialogIconProvider();
    EXPECT_FALSE(provider->type(QFileInfo(QStringLiteral("/tmp/list.pdf"))).isEmpty());

    const int fd = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        GTEST_SKIP() << "the kernel log cannot be opened here";
    ::close(fd);
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The thread is left behind if it blocks, so that the test fails instead of hanging.
    std::thread([provider, done] {
        provider->type(QFileInfo(QStringLiteral("/proc/kmsg")));
        *done = true;
    }).detach();
    for (int i = 0; i < 100 && !*done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(*done) << "typing /proc/kmsg read the file";
}

} // namespace
