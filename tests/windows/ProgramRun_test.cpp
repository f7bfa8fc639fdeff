// The real program, started as a user starts it, in a temporary program folder of its own: what it
// leaves in the folder after start-up and close.
#include "support/CustomerFileBytes.h"
#include "support/NotRegularFile.h"
#include "support/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the program in the folder and lets it close itself after start-up, as the close box would.
// Returns the log of message boxes and opened documents (empty when there was none).
QStringList RunAndClose(const ProgramFolder& folder, const char* failStep = nullptr)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LEDGORA_TEST_CLOSE_AFTER_MS"), QStringLiteral("100"));
    if (failStep)
        env.insert(QStringLiteral("LEDGORA_TEST_FAIL_STARTUP_STEP"), QString::fromUtf8(failStep));
    const ProgramFolder::Result result = folder.Run({}, env, {}, 60000);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut) << result.output.toStdString();
    EXPECT_FALSE(result.crashed) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    return folder.LogLines();
}

std::string Read(const ProgramFolder& folder, const char* relative)
{
    return folder.ReadFile(QString::fromUtf8(relative));
}

bool Exists(const ProgramFolder& folder, const char* relative)
{
    return QFile::exists(folder.FilePath(QString::fromUtf8(relative)));
}

TEST(ProgramRun, FreshFolderWritesEveryKeyAtClose)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    EXPECT_TRUE(RunAndClose(folder).isEmpty()); // no message box
    // FONTSIZE at start-up; the sort keys, the bounds and state, the column widths at close; the
    // numbering state at exit.
    EXPECT_EQ(Read(folder, "ledgora.ini"), Cp932("[設定]\r\n"
                                                "FONTSIZE=9\r\n"
                                                "SORT顧客_00=顧客番号\r\n"
                                                "SORT顧客_01=\r\n"
                                                "SORT顧客_02=\r\n"
                                                "WIN_TOP=50\r\n"
                                                "WIN_LEFT=50\r\n"
                                                "WIN_WIDTH=1000\r\n"
                                                "WIN_HEIGHT=500\r\n"
                                                "WIN_STATE=0\r\n"
                                                "SCW_00=10\r\n"
                                                "SCW_01=55\r\n"
                                                "SCW_02=70\r\n"
                                                "SCW_03=90\r\n"
                                                "SCW_04=35\r\n"
                                                "SCW_05=64\r\n"
                                                "SCW_06=35\r\n"
                                                "SCW_07=35\r\n"
                                                "SCW_08=35\r\n"
                                                "SCW_09=35\r\n"
                                                "SCW_10=35\r\n"
                                                "SCW_11=90\r\n"
                                                "SCW_12=35\r\n"
                                                "SCW_13=60\r\n"
                                                "SCW_14=180\r\n"
                                                "SCW_15=80\r\n"
                                                "SCW_16=120\r\n"
                                                "顧客番号_記号部=00\r\n"
                                                "顧客番号_連番部=0\r\n"));
    // The empty register is saved: the name line alone, complemented; the plain file is gone.
    EXPECT_EQ(Read(folder, "DATA/customer.dat"), Complement(Cp932(kCustomerNameLine)));
    EXPECT_FALSE(Exists(folder, "DATA/customer.csv"));
}

TEST(ProgramRun, CustomerFileComesBackByteForByte)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string csv =
        Cp932(kCustomerNameLine) +
        Cp932("00-0001,山田　太郎,様,営業部,部長,100-0001,\"東京都千代田区,丸の内\",ビル3F,"
              "03-1234-5678,2024/03/05,00-0001.jpg,備考,一行目\\r\\n二行目,1,3,1970,03/05,99,"
              "ﾔﾏﾀﾞ ﾀﾛｳ,\"株式会社\"\"見本\"\"\",03-1234-5679,taro@example.jp,https://example.jp/\r\n") +
        Cp932("00-0002,鈴木,,,,,,,,,,,,,,,,,,,,,\r\n") + Cp932("A-0001-001,ソ表,,,,,,,,,,,,0,0,,,0,,,,,\r\n");
    const std::string dat = Complement(csv);
    folder.WriteFile(QStringLiteral("DATA/customer.dat"), dat);
    EXPECT_TRUE(RunAndClose(folder).isEmpty()); // no message box
    EXPECT_EQ(Read(folder, "DATA/customer.dat"), dat);
    EXPECT_FALSE(Exists(folder, "DATA/customer.csv"));
}

TEST(ProgramRun, MaximisedWindowKeepsItsNormalBounds)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    folder.WriteFile(QStringLiteral("ledgora.ini"), Cp932("[設定]\r\nWIN_TOP=30\r\nWIN_LEFT=40\r\nWIN_WIDTH=700\r\nWIN_HEIGHT=400\r\n"
                                      "WIN_STATE=2\r\n"));
    EXPECT_TRUE(RunAndClose(folder).isEmpty()); // no message box
    const std::string ini = Read(folder, "ledgora.ini");
    EXPECT_NE(ini.find("WIN_TOP=30\r\nWIN_LEFT=40\r\nWIN_WIDTH=700\r\nWIN_HEIGHT=400\r\nWIN_STATE=2\r\n"),
              std::string::npos)
        << ini;
}

TEST(ProgramRun, FailedStartUpWritesOnlyTheNumberingState)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string ini = Cp932("[設定]\r\nWIN_WIDTH=700\r\n顧客番号_記号部=AB\r\n顧客番号_連番部=12\r\n");
    const std::string dat = Complement(Cp932(kCustomerNameLine) + Cp932("00-0001,山田,,,,,,,,,,,,,,,,,,,,,\r\n"));
    folder.WriteFile(QStringLiteral("ledgora.ini"), ini);
    folder.WriteFile(QStringLiteral("DATA/customer.dat"), dat);
    // Start-up fails while loading the customers (a seam meant only for tests).
    EXPECT_TRUE(RunAndClose(folder, "5").isEmpty());
    // The numbering state is written back as read; nothing else is touched.
    EXPECT_EQ(Read(folder, "ledgora.ini"), ini);
    EXPECT_EQ(Read(folder, "DATA/customer.dat"), dat);

    // In a fresh folder the numbering state is all the settings file holds.
    ProgramFolder fresh;
    ASSERT_TRUE(fresh.IsValid());
    EXPECT_TRUE(RunAndClose(fresh, "5").isEmpty());
    EXPECT_EQ(Read(fresh, "ledgora.ini"), Cp932("[設定]\r\n顧客番号_記号部=00\r\n顧客番号_連番部=0\r\n"));
    EXPECT_EQ(Read(fresh, "DATA/customer.dat"), "");
}

TEST(ProgramRun, OnAFullDiskTheRegisterOpensAndEveryUnwrittenFileIsNamed)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // No font size stored: start-up writes one, which the full disk refuses.
    const std::string ini = Cp932("[設定]\r\nWIN_WIDTH=700\r\n");
    const std::string dat = Complement(Cp932(kCustomerNameLine) + Cp932("00-0001,山田,,,,,,,,,,,,,,,,,,,,,\r\n") +
                                       Cp932("00-0002,鈴木,,,,,,,,,,,,,,,,,,,,,\r\n"));
    folder.WriteFile(QStringLiteral("ledgora.ini"), ini);
    folder.WriteFile(QStringLiteral("DATA/customer.dat"), dat);
    // F5 asks to delete the current customer, the first of the register (answered no); the File menu
    // is opened and its last item ends the program through the window's close.
    QProcessEnvironment env;
    env.insert(QStringLiteral("LEDGORA_TEST_DISK_FULL_AFTER"), QStringLiteral("0"));
    env.insert(QStringLiteral("LEDGORA_TEST_KEYS"), QStringLiteral("F5 Alt+F X"));
    const ProgramFolder::Result result = folder.Run({}, env, QStringLiteral("no"), 60000);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut) << result.output.toStdString();
    EXPECT_FALSE(result.crashed) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();

    const QString full = QStringLiteral("ディスクの空き容量が不足しています。");
    const auto box = [&](const char* file, const QString& more) {
        return QStringLiteral("error\tTallyhold フリー版\t次のファイルに書き込めませんでした。\\n") +
               folder.FilePath(QString::fromUtf8(file)) + QStringLiteral("\\n\\n") + full + more;
    };
    const QString dataFolder = QStringLiteral("\\nフォルダー %1 に書き込めないため、顧客データは表示しますが、変更は"
                                              "保存できません。")
                                   .arg(folder.FilePath(QStringLiteral("DATA")));
    EXPECT_EQ(folder.LogLines(),
              (QStringList{// start-up: the working copy of the register, then the settings file
                           box("DATA/customer.csv", dataFolder), box("ledgora.ini", QString()),
                           QStringLiteral("yesno\tTallyhold フリー版\t顧客情報[顧客番号：00-0001][お名前：山田]を削除"
                                          "してもよろしいですか"),
                           // the close: the register's save, then the window's settings
                           box("DATA/customer.csv", QString()), box("ledgora.ini", QString())}));
    EXPECT_EQ(Read(folder, "ledgora.ini"), ini);
    EXPECT_EQ(Read(folder, "DATA/customer.dat"), dat);
    EXPECT_FALSE(Exists(folder, "DATA/customer.csv"));
}

// zip.csv and customer.csv as pipes (which a plain open would wait on for ever), folders or devices:
// the program starts at once, names both files with the reason, keeps the register's files as they
// are and says at close that it saved nothing over them.
TEST(ProgramRun, FilesThatAreNotRegularFilesAreNamedAtStartAndNeverWaitedOn)
{
    const std::string dat = Complement(Cp932(kCustomerNameLine) + Cp932("00-0001,山田,,,,,,,,,,,,,,,,,,,,,\r\n"));
    for (const NotRegularKind kind : kNotRegularKinds) {
        SCOPED_TRACE(NotRegularKindName(kind));
        ProgramFolder folder;
        ASSERT_TRUE(folder.IsValid());
        const QString zip = folder.FilePath(QStringLiteral("zip.csv"));
        const QString csv = folder.FilePath(QStringLiteral("DATA/customer.csv"));
        ASSERT_TRUE(PlaceNotRegularFile(kind, zip));
        ASSERT_TRUE(PlaceNotRegularFile(kind, csv));
        folder.WriteFile(QStringLiteral("DATA/customer.dat"), dat);
        const QString reason = NotRegularReason(kind);
        const QString box = QStringLiteral("error\tTallyhold フリー版\t");
        EXPECT_EQ(
            RunAndClose(folder),
            (QStringList{
                box + QStringLiteral("次のファイルを読み込めませんでした。\\n") + zip + QStringLiteral("\\n\\n") +
                    reason,
                box + QStringLiteral("次のファイルを読み込めませんでした。\\n") + csv + QStringLiteral("\\n\\n") +
                    reason + QStringLiteral("\\nこのファイルは変更せずに残します。今回は顧客データを保存しません。"),
                box + QStringLiteral("次のファイルに書き込めませんでした。\\n") + csv +
                    QStringLiteral("\\n\\n起動時にこのファイルを読み込めなかったため、上書きしないように保存を取りやめ"
                                   "ました。\\n") +
                    reason,
            }));
        EXPECT_EQ(Read(folder, "DATA/customer.dat"), dat);
        for (const QString& path : {zip, csv}) {
            const QFileInfo info(path);
            EXPECT_TRUE(info.exists() && !info.isFile()) << path.toStdString();
        }
    }
}

} // namespace
