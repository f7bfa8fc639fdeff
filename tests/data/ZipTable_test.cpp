#include "data/Customercdef.h"

#include "platform/ExeDir.h"
#include "support/NotRegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class ZipTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        SetExeDirForTests(dir_.path());
        ZipTable.clear();
    }
    void TearDown() override
    {
        ZipTable.clear();
        SetExeDirForTests(QString());
    }

    void InstallFixture()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(LEDGORA_FIXTURES_DIR "/zip_small.csv"),
                                dir_.filePath(QStringLiteral("zip.csv"))));
    }

    QTemporaryDir dir_;
};

TEST_F(ZipTableTest, LoadsTheFixture)
{
    InstallFixture();
    ASSERT_TRUE(LoadZipTable());

    struct Case
    {
        QString code;
        bool found;
        QString prefecture, city, town;
    };
    const std::vector<Case> cases = {
        // Quotes removed; the CR of the CR LF line end is not part of the town.
        {QStringLiteral("0600000"), true, QStringLiteral("北海道"), QStringLiteral("札幌市中央区"),
         QStringLiteral("以下に掲載がない場合")},
        // A later line with the same code replaces the earlier one.
        {QStringLiteral("1000001"), true, QStringLiteral("東京都"), QStringLiteral("千代田区"),
         QStringLiteral("千代田（改）")},
        // A comma inside the quotes stays in its field.
        {QStringLiteral("5300001"), true, QStringLiteral("大阪府"), QStringLiteral("大阪市北区"),
         QStringLiteral("梅田,一丁目")},
        // Characters whose second byte is 0x5C pass through.
        {QStringLiteral("9100001"), true, QStringLiteral("表示県"), QStringLiteral("ソ市"), QStringLiteral("能町")},
        // Unquoted fields are accepted; a CR that is not part of a line end is data.
        {QStringLiteral("9200001"), true, QStringLiteral("石川県"), QStringLiteral("金沢市"),
         QStringLiteral("広岡\r町")},
        // A line far longer than 512 bytes is read whole.
        {QStringLiteral("9300001"), true, QStringLiteral("富山県"), QStringLiteral("富山市"),
         QString(300, QChar(u'長'))},
        // The last line needs no line end.
        {QStringLiteral("9400001"), true, QStringLiteral("新潟県"), QStringLiteral("長岡市"),
         QStringLiteral("末尾に改行なし")},
        // Codes are stored and looked up exactly as written.
        {QStringLiteral("123-4567"), true, QStringLiteral("架空県"), QStringLiteral("架空市"), QStringLiteral("架空町")},
        {QStringLiteral("1234567"), false, {}, {}, {}},
        {QStringLiteral(" 1000001"), false, {}, {}, {}},
        {QStringLiteral("1"), false, {}, {}, {}},
        {QString(), false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        QString p = QStringLiteral("keep"), city = QStringLiteral("keep"), town = QStringLiteral("keep");
        EXPECT_EQ(LookupZip(c.code, p, city, town), c.found) << c.code.toStdString();
        if (c.found) {
            EXPECT_EQ(p, c.prefecture) << c.code.toStdString();
            EXPECT_EQ(city, c.city) << c.code.toStdString();
            EXPECT_EQ(town, c.town) << c.code.toStdString();
        } else {
            EXPECT_EQ(p, QStringLiteral("keep"));
            EXPECT_EQ(city, QStringLiteral("keep"));
            EXPECT_EQ(town, QStringLiteral("keep"));
        }
    }
    // Lines of three and five fields, the empty line and the line of 700 commas are skipped.
    EXPECT_EQ(ZipTable.size(), 8u);
    for (size_t i = 1; i < ZipTable.size(); ++i)
        EXPECT_LT(ZipTable.At(i - 1).ZipCode, ZipTable.At(i).ZipCode);
}

TEST_F(ZipTableTest, MissingFileLeavesTheTableAsItWas)
{
    ZipTable.Put(typZipData{QStringLiteral("1000001"), QStringLiteral("東京都"), QStringLiteral("千代田区"),
                            QStringLiteral("千代田")});
    EXPECT_FALSE(LoadZipTable());
    EXPECT_EQ(ZipTable.size(), 1u);

    ZipTable.clear();
    EXPECT_FALSE(LoadZipTable());
    QString p = QStringLiteral("keep"), city, town;
    EXPECT_FALSE(LookupZip(QStringLiteral("1000001"), p, city, town));
    EXPECT_EQ(p, QStringLiteral("keep"));
}

TEST_F(ZipTableTest, AZipCsvThatIsNotARegularFileIsNotReadAndLeavesTheTable)
{
    const HangGuard guard; // a load that waited on the pipe would hang here
    ZipTable.Put(typZipData{QStringLiteral("1000001"), QStringLiteral("東京都"), QStringLiteral("千代田区"),
                            QStringLiteral("千代田")});
    const QString path = dir_.filePath(QStringLiteral("zip.csv"));
    for (const NotRegularKind kind : kNotRegularKinds) {
        SCOPED_TRACE(NotRegularKindName(kind));
        ASSERT_TRUE(PlaceNotRegularFile(kind, path));
        EXPECT_FALSE(LoadZipTable());
        EXPECT_EQ(ZipTable.size(), 1u);
        ASSERT_TRUE(QFile::remove(path) || QDir(dir_.path()).rmdir(QStringLiteral("zip.csv")));
    }
}

TEST_F(ZipTableTest, ReloadReplacesTheWholeTable)
{
    ZipTable.Put(typZipData{});
    QFile f(dir_.filePath(QStringLiteral("zip.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1111111,A,\"B\",\"C\"\r\n");
    f.close();
    ASSERT_TRUE(LoadZipTable());
    ASSERT_EQ(ZipTable.size(), 1u);
    EXPECT_EQ(ZipTable.At(0).Town, QStringLiteral("C"));
}

TEST_F(ZipTableTest, BrokenBytesStayInTheirOwnField)
{
    // A lead byte with no second byte becomes "?" and takes nothing from the next field or line; many
    // lines (more than one conversion batch) keep their own texts.
    std::string bytes = "1111111,A,\"B\",\"\x81\"\r\n2222222,A,\"\x81\",\"\x93\x8c\"\r\n";
    for (int i = 0; i < 5000; ++i)
        bytes += std::to_string(3000000 + i) + ",\x8c\xa7,\"\x8e\x73\",\"T" + std::to_string(i) + "\"\r\n";
    QFile f(dir_.filePath(QStringLiteral("zip.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    f.close();
    ASSERT_TRUE(LoadZipTable());
    EXPECT_EQ(ZipTable.size(), 5002u);

    QString p, city, town;
    ASSERT_TRUE(LookupZip(QStringLiteral("1111111"), p, city, town));
    EXPECT_EQ(town, QStringLiteral("?"));
    ASSERT_TRUE(LookupZip(QStringLiteral("2222222"), p, city, town));
    EXPECT_EQ(city, QStringLiteral("?"));
    EXPECT_EQ(town, QStringLiteral("東"));
    for (int i : {0, 2047, 2048, 4999}) {
        ASSERT_TRUE(LookupZip(QString::number(3000000 + i), p, city, town)) << i;
        EXPECT_EQ(p, QStringLiteral("県"));
        EXPECT_EQ(city, QStringLiteral("市"));
        EXPECT_EQ(town, QStringLiteral("T") + QString::number(i));
    }
}

} // namespace
