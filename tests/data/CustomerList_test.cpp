#include "data/Customercdef.h"

#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{

typCustomerData Record(const QString& number, const QString& name = QString())
{
    typCustomerData r;
    r.Number = number;
    r.Name = name;
    return r;
}

QStringList NumbersInOrder(CustomerListCL& list)
{
    QStringList numbers;
    if (list.FirstCustomer())
        while (typCustomerData* r = list.NextCustomer())
            numbers << r->Number;
    return numbers;
}

TEST(CustomerList, KeysInOrdinalOrder)
{
    CustomerListCL list;
    EXPECT_FALSE(list.FirstCustomer());
    EXPECT_EQ(list.NextCustomer(), nullptr);

    // U+1F600 is stored as the surrogates D83D DE00, which sort before U+FF5A: UTF-16 unit order,
    // not code point order.
    for (const char16_t* n : {u"a1-0001", u"00-0011", u"ｚ-0001", u"00-0010-001", u"😀-0001", u"A1-0001", u"00-0010"})
        list.PutCustomer(Record(QString::fromUtf16(n)));
    EXPECT_EQ(NumbersInOrder(list),
              (QStringList{QStringLiteral("00-0010"), QStringLiteral("00-0010-001"), QStringLiteral("00-0011"),
                           QStringLiteral("A1-0001"), QStringLiteral("a1-0001"), QStringLiteral("😀-0001"),
                           QStringLiteral("ｚ-0001")}));
    EXPECT_EQ(list.GetCount(), 7);
}

TEST(CustomerList, PutFindEraseAndPositions)
{
    CustomerListCL list;
    EXPECT_EQ(list.PutCustomer(Record(QStringLiteral("00-0003"))), 0);
    EXPECT_EQ(list.PutCustomer(Record(QStringLiteral("00-0001"))), 0);
    EXPECT_EQ(list.PutCustomer(Record(QStringLiteral("00-0002"), QStringLiteral("旧"))), 1);
    EXPECT_EQ(list.PutCustomer(Record(QStringLiteral("00-0004"))), 3);
    EXPECT_EQ(list.PutCustomer(Record(QStringLiteral("00-0002"), QStringLiteral("新"))), 1);
    EXPECT_EQ(list.GetCount(), 4);
    ASSERT_NE(list.FindCustomer(QStringLiteral("00-0002")), nullptr);
    EXPECT_EQ(list.FindCustomer(QStringLiteral("00-0002"))->Name, QStringLiteral("新"));
    EXPECT_EQ(list.FindCustomer(QStringLiteral("00-0002 ")), nullptr);

    list.PutCustomer(Record(QStringLiteral("AB-0012-003")));
    EXPECT_NE(list.FindByParts(QStringLiteral("AB"), 12, 3), nullptr);
    EXPECT_EQ(list.FindByParts(QStringLiteral("AB"), 12, 0), nullptr);
    EXPECT_NE(list.FindByParts(QStringLiteral("00"), 4, 0), nullptr);

    EXPECT_FALSE(list.EraseCustomer(QStringLiteral("00-0009")));
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_TRUE(list.EraseCustomer(QStringLiteral("00-0001")));
    EXPECT_EQ(list.FindCustomer(QStringLiteral("00-0001")), nullptr);

    // Erasing the record under the iteration cursor leaves a usable cursor.
    ASSERT_TRUE(list.FirstCustomer());
    EXPECT_EQ(list.NextCustomer()->Number, QStringLiteral("00-0002"));
    EXPECT_TRUE(list.EraseCustomer(QStringLiteral("00-0003")));
    EXPECT_EQ(list.NextCustomer()->Number, QStringLiteral("00-0004"));
}

TEST(CustomerList, PositionsAtEitherEnd)
{
    // A load in file order appends every record; the position comes back without a walk over the
    // register (a walk per record would make loading 100,000 customers quadratic).
    CustomerListCL ascending;
    CustomerListCL descending;
    typCustomerData r;
    for (int i = 0; i < 9000; ++i) {
        r.ComposeNumber(QStringLiteral("00"), 1000 + i, 0);
        ASSERT_EQ(ascending.PutCustomer(r), i);
        r.ComposeNumber(QStringLiteral("00"), 9999 - i, 0);
        ASSERT_EQ(descending.PutCustomer(r), 0);
    }
    r.ComposeNumber(QStringLiteral("00"), 5000, 7);
    EXPECT_EQ(ascending.PutCustomer(r), 4001);
}

TEST(CustomerList, NumberProposals)
{
    struct Case
    {
        const char* sign;
        int lastSerial;
        std::vector<const char*> numbers;
        const char* proposedSign;
        int proposedSerial;
    };
    const std::vector<Case> cases = {
        {"00", 0, {}, "00", 1},
        {"00", 0, {"00-0001", "00-0003"}, "00", 2},
        {"00", 0, {"00-0001-001"}, "00", 1},
        {"00", 2, {"00-0001", "00-0003"}, "00", 4},
        {"00", 9998, {"00-9999"}, "", 0},
        {"00", 9999, {}, "", 0},
        {"00", 12000, {}, "", 0},
        // A hand-edited settings file may hold the largest serial there is: no proposal, no overflow.
        {"00", INT_MAX, {}, "", 0},
        {"00", -3, {}, "00", -2},
        // "%04d" of -2 is "-002": the sign counts towards the four places.
        {"00", -3, {"00--002"}, "00", -1},
        {"AB", 41, {"00-0042", "ab-0042"}, "AB", 42},
        // The whole sign part is used, not cut to ten characters.
        {"ABCDEFGHIJKL", 0, {"ABCDEFGHIJ-0001"}, "ABCDEFGHIJKL", 1},
        {"ABCDEFGHIJKL", 0, {"ABCDEFGHIJKL-0001"}, "ABCDEFGHIJKL", 2},
    };
    for (const Case& c : cases) {
        CustomerListCL list;
        list.SetNumberSeed(QString::fromUtf8(c.sign), c.lastSerial);
        for (const char* n : c.numbers)
            list.PutCustomer(Record(QString::fromUtf8(n)));
        QString sign = QStringLiteral("stale");
        int serial = -99;
        list.NextFreeNumber(sign, serial);
        EXPECT_EQ(sign, QString::fromUtf8(c.proposedSign)) << c.sign << " " << c.lastSerial;
        EXPECT_EQ(serial, c.proposedSerial) << c.sign << " " << c.lastSerial;
        EXPECT_EQ(list.SignPart, QString::fromUtf8(c.sign));
        EXPECT_EQ(list.LastSerial, c.lastSerial);
    }

    // Every serial taken: no proposal.
    CustomerListCL full;
    typCustomerData r;
    for (int s = 1; s <= 9999; ++s) {
        r.ComposeNumber(QStringLiteral("00"), s, 0);
        full.PutCustomer(r);
    }
    QString sign;
    int serial = -1;
    full.NextFreeNumber(sign, serial);
    EXPECT_EQ(sign, QString());
    EXPECT_EQ(serial, 0);
}

// A temporary program folder that GetExeDir reports while the test runs.
class NumberingState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        SetExeDirForTests(dir_.path());
    }
    void TearDown() override
    {
        AtomicFile::SetFailAfterBytesForTests(-1);
        EndCustomerData();
        SetExeDirForTests(QString());
    }

    QString IniPath() const { return dir_.filePath(QStringLiteral("ledgora.ini")); }

    // Settings text as written by hand in UTF-8 with LF; stored as CP932 with CR LF.
    void WriteIni(const char* utf8)
    {
        const std::string bytes = LfToCrLf(ToCodePage(QString::fromUtf8(utf8)));
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::string IniBytes() const
    {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(IniPath(), bytes));
        return bytes;
    }

    static std::string Cp932CrLf(const char* utf8) { return LfToCrLf(ToCodePage(QString::fromUtf8(utf8))); }

    QTemporaryDir dir_;
};

TEST_F(NumberingState, ReadAtStart)
{
    struct Case
    {
        const char* ini; // nullptr: no settings file
        const char* sign;
        int serial;
    };
    const std::vector<Case> cases = {
        {nullptr, "00", 0},
        {"[設定]\n顧客番号_記号部=AB\n顧客番号_連番部=57\n", "AB", 57},
        {"[設定]\n顧客番号_記号部=\n顧客番号_連番部=57\n", "00", 0},
        {"[設定]\n顧客番号_連番部=57\n", "00", 0},
        {"[設定]\n顧客番号_記号部=X9\n顧客番号_連番部=12x\n", "X9", 0},
        {"[設定]\n顧客番号_記号部=X9\n顧客番号_連番部=\n", "X9", 0},
        {"[設定]\n顧客番号_記号部=X9\n顧客番号_連番部=99999999999\n", "X9", 0},
        {"[設定]\n顧客番号_記号部=X9\n顧客番号_連番部=-4\n", "X9", -4},
        {"[PASTCARD]\n顧客番号_記号部=ZZ\n顧客番号_連番部=5\n", "00", 0},
        {"[設定]\n顧客番号_記号部=顧客\n顧客番号_連番部=0120\n", "顧客", 120},
    };
    for (const Case& c : cases) {
        QFile::remove(IniPath());
        if (c.ini)
            WriteIni(c.ini);
        Customers.SetNumberSeed(QStringLiteral("stale"), 777);
        StartCustomerData();
        EXPECT_EQ(Customers.SignPart, QString::fromUtf8(c.sign)) << (c.ini ? c.ini : "(none)");
        EXPECT_EQ(Customers.LastSerial, c.serial) << (c.ini ? c.ini : "(none)");
        // Leave the file alone for the next case.
        AtomicFile::SetFailAfterBytesForTests(0);
        EndCustomerData();
        AtomicFile::SetFailAfterBytesForTests(-1);
    }
}

TEST_F(NumberingState, WrittenAtExitKeepingTheRest)
{
    WriteIni("[設定]\nWIN_TOP=50\n顧客番号_記号部=00\nSORT顧客_00=@お名前\n顧客番号_連番部=7\n"
             "[PASTCARD]\nPTOZIP1_X=44.000000\n");
    StartCustomerData();
    EXPECT_EQ(Customers.LastSerial, 7);
    Customers.PutCustomer(Record(QStringLiteral("K1-0008")));
    Customers.SetNumberSeed(QStringLiteral("K1"), 8);
    EndCustomerData();

    EXPECT_EQ(IniBytes(), Cp932CrLf("[設定]\nWIN_TOP=50\n顧客番号_記号部=K1\nSORT顧客_00=@お名前\n顧客番号_連番部=8\n"
                                    "[PASTCARD]\nPTOZIP1_X=44.000000\n"));
    EXPECT_EQ(Customers.GetCount(), 0);
}

TEST_F(NumberingState, NoSettingsFileWritesOnlyTheTwoNumberingKeys)
{
    // A start-up that fails later still ends with the exit actions: only the numbering state is written.
    StartCustomerData();
    EndCustomerData();
    EXPECT_EQ(IniBytes(), Cp932CrLf("[設定]\n顧客番号_記号部=00\n顧客番号_連番部=0\n"));
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("DATA"))));
}

TEST_F(NumberingState, UnwritableSettingsFileDoesNotStopTheExit)
{
    const char* original = "[設定]\n顧客番号_記号部=AB\n顧客番号_連番部=3\n";
    WriteIni(original);
    StartCustomerData();
    Customers.SetNumberSeed(QStringLiteral("AB"), 4);
    Customers.PutCustomer(Record(QStringLiteral("AB-0004")));
    AtomicFile::SetFailAfterBytesForTests(0); // the folder refuses every write
    EXPECT_NO_THROW(EndCustomerData());
    EXPECT_EQ(IniBytes(), Cp932CrLf(original));
    EXPECT_EQ(Customers.GetCount(), 0);

    // The exit actions run once; a second call writes nothing even when writing works again.
    AtomicFile::SetFailAfterBytesForTests(-1);
    EndCustomerData();
    EXPECT_EQ(IniBytes(), Cp932CrLf(original));
}

} // namespace
