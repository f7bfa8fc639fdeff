// The program that loads its PDF library when it starts (the 32-bit program): without the library
// it says which file is missing and ends before it reads or writes anything in its folder. The
// program that links the library has nothing to load and skips these cases.
#include "output/PdfLibrary.h"
#include "platform/Cp932.h"
#include "support/ProgramFolder.h"

#include <QDirIterator>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Every file of the folder below it with its bytes (the program binary left out).
std::map<QString, std::string> Snapshot(const ProgramFolder& folder)
{
    std::map<QString, std::string> files;
    QDirIterator it(folder.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(folder.Path().size() + 1);
        if (path != folder.Binary())
            files[relative] = folder.ReadFile(relative);
    }
    return files;
}

TEST(PdfLibraryLoad, MissingLibraryIsNamedAndNothingInTheFolderChanges)
{
    if (PdfLibraryFileName().isEmpty())
        GTEST_SKIP() << "this build links the PDF library";

    // A folder with a register and settings of its own, and a fresh one with neither.
    for (const bool fresh : {false, true}) {
        ProgramFolder folder;
        ASSERT_TRUE(folder.IsValid());
        if (!fresh) {
            folder.WriteFile(QStringLiteral("ledgora.ini"),
                             ToCodePage(QStringLiteral("[設定]\r\n顧客番号_記号部=AB\r\n顧客番号_連番部=12\r\n")));
            folder.WriteFile(QStringLiteral("DATA/customer.dat"), std::string("\xBC\xBD\xF2\xF5", 4));
        }
        const auto before = Snapshot(folder);

        QProcessEnvironment env;
        env.insert(QStringLiteral("LEDGORA_TEST_PDF_LIBRARY"), QStringLiteral("libhpdf-missing.so"));
        env.insert(QStringLiteral("LEDGORA_TEST_CLOSE_AFTER_MS"), QStringLiteral("100"));
        const ProgramFolder::Result result = folder.Run({}, env, {}, 60000);
        ASSERT_TRUE(result.started);
        EXPECT_FALSE(result.timedOut);
        EXPECT_FALSE(result.crashed) << result.output.toStdString();
        EXPECT_NE(result.exitCode, 0);

        // One error box naming the file; no window came up to show anything else.
        const QStringList log = folder.LogLines();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("PDFライブラリ[libhpdf-missing.so]を読み込めません。")))
            << log.join(u'\n').toStdString();

        // The test log is the one file the run adds.
        auto after = Snapshot(folder);
        after.erase(folder.LogPath().mid(folder.Path().size() + 1));
        EXPECT_EQ(after, before) << (fresh ? "fresh folder" : "folder with a register");
    }
}

TEST(PdfLibraryLoad, TheInstalledLibraryLoadsWithEveryFunction)
{
    if (PdfLibraryFileName().isEmpty())
        GTEST_SKIP() << "this build links the PDF library";
    QString error;
    EXPECT_TRUE(LoadPdfLibrary(&error)) << error.toStdString();
}

} // namespace
