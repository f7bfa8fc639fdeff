// The file dialogs of the forms: their filter in Qt's notation, and what Execute gives back.
#include "platform/FileDialogs.h"

#include "support/RecordingFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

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

} // namespace
