/*
 * Exercises saving and loading of the customer register in the DATA folder of a temporary program
 * folder: SaveCustomers writes customer.dat as the byte complement of the CP932 CSV text and
 * removes customer.csv, while LoadCustomers prefers customer.csv, otherwise rebuilds it from
 * customer.dat, and keeps it. Cases compare exact file bytes with expected CSV built through Cp932
 * and Complement, then load back and compare field by field. The fixture points GetExeDir at the
 * temporary folder in SetUp and resets it and the forced write failure in TearDown, so a failing
 * case cannot reach the next one.
 */
#include "data/CustomerFile.h"

#include "support/CustomerFileBytes.h"
#include "support/NotRegularFile.h"

#include "data/Customercdef.h"
#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Turns a UTF-8 literal into a QString, since the literals here are UTF-8 text.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The program folder is a temporary folder with DATA in it, reached through GetExeDir's test seam.
class CustomerFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // DATA has to exist before a save: SaveCustomers does not make the folder, as the last
        // case here shows.
        ASSERT_TRUE(QDir(dir.path()).mkdir(u("DATA")));
        SetExeDirForTests(dir.path());
    }
    void TearDown() override
    {
        SetExeDirForTests(QString());
        AtomicFile::SetFailAfterBytesForTests(-1);
    }
    QString csvPath() const { return dir.filePath(u("DATA/customer.csv")); }
    QString datPath() const { return dir.filePath(u("DATA/customer.dat")); }
    static std::string bytes(const QString& p)
    {
        std::string b;
        // A failed read is reported and gives an empty string, so the comparison that follows
        // fails too.
        EXPECT_TRUE(ReadFileBytes(p, b)) << p.toStdString();
        return b;
    }
    static bool exists(const QString& p) { return QFile::exists(p); }
    QStringList dataEntries() const
    {
        // Hidden entries and folders are listed too, so a temporary file left by an atomic write
        // shows up here.
        return QDir(dir.filePath(u("DATA"))).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

typCustomerData fullRecord()
{
    // Each column holds something the writer must handle: a comma in Address and Url, quotes in
    // Address2, CR LF in Summary, empty Remarks and Fax, and BloodType left UnsetInt, which is
    // written as an empty cell.
    typCustomerData r;
    r.Number = u("00-0001");
    r.Name = u("山田太郎");
    r.Honorific = u("様");
    r.Department = u("営業部");
    r.Post = u("課長");
    r.ZipCode = u("100-0001");
    r.Address = u("東京都千代田区1,2");
    r.Address2 = u("ビル\"A\"");
    r.Phone = u("03-1234-5678");
    r.RegDate = u("2024/01/15");
    r.Photo = u("00-0001.jpg");
    r.Remarks = QString();
    r.Summary = u("一行目\r\n二行目");
    r.Sex = 0;
    r.BloodType = UnsetInt;
    r.BirthYear = 1970;
    r.Birthday = u("03/04");
    r.Importance = 99;
    r.Reading = u("ﾔﾏﾀﾞﾀﾛｳ");
    r.Company = u("株式会社テスト");
    r.Fax = QString();
    r.EMail = u("a@b.jp");
    r.Url = u("http://x/?a=1,b=2");
    return r;
}

void expectSameRecord(const typCustomerData& a, const typCustomerData& b)
{
    for (int f = 0; f < CustomerColumnCount; ++f)
        EXPECT_EQ(a.GetFieldText(f), b.GetFieldText(f)) << "field " << f;
    EXPECT_EQ(a.Sex, b.Sex);
    EXPECT_EQ(a.BloodType, b.BloodType);
    EXPECT_EQ(a.BirthYear, b.BirthYear);
    EXPECT_EQ(a.Importance, b.Importance);
}

TEST_F(CustomerFileTest, SaveWritesTheComplementedCsvAndRemovesThePlainOne)
{
    CustomerListCL list;
    typCustomerData empty;
    empty.Number = u("00-0002");
    // 00-0002 is put first but written second, since lines follow number order; the empty record
    // is its number plus 22 commas, 23 columns.
    list.PutCustomer(empty);
    list.PutCustomer(fullRecord());
    ASSERT_TRUE(list.SaveCustomers());

    // The name line, then Address and Url quoted for their commas, Address2's quotes doubled
    // inside quotes, the summary's CR LF as the four characters backslash r backslash n, the empty
    // BloodType cell, and CR LF after each line.
    const std::string expected =
        Cp932(kCustomerNameLine) +
        Cp932(
            "00-0001,山田太郎,様,営業部,課長,100-0001,\"東京都千代田区1,2\",\"ビル\"\"A\"\"\",03-1234-5678,2024/01/15,"
            "00-0001.jpg,,一行目\\r\\n二行目,0,,1970,03/04,99,ﾔﾏﾀﾞﾀﾛｳ,株式会社テスト,,a@b.jp,\"http://x/"
            "?a=1,b=2\"\r\n") +
        "00-0002,,,,,,,,,,,,,,,,,,,,,,\r\n";
    EXPECT_FALSE(exists(csvPath()));
    EXPECT_EQ(bytes(datPath()), Complement(expected));
    EXPECT_EQ(dataEntries(), QStringList{u("customer.dat")}) << "no temporary file is left behind";
}

TEST_F(CustomerFileTest, EmptyRegisterSavesTheNameLineOnly)
{
    CustomerListCL list;
    ASSERT_TRUE(list.SaveCustomers());
    // An empty register still writes the name line, complemented like any other content.
    EXPECT_EQ(bytes(datPath()), Complement(Cp932(kCustomerNameLine)));
}

TEST(ComplementBytes, ComplementsEveryByteOfAnOddLengthBufferAndBack)
{
    std::string source;
    // All 256 byte values plus three, 259 bytes in all; each byte must become 255 minus itself,
    // e.g. 0x0D becomes 0xF2, and a second pass gives the source back.
    for (int i = 0; i < 256; ++i)
        source.push_back(static_cast<char>(i));
    source += "\r\n\x1a"; // 259 bytes: an odd last byte on its own
    ASSERT_EQ(source.size() % 2, 1u);
    std::string copy = source;
    ComplementBytes(copy);
    ASSERT_EQ(copy.size(), source.size());
    for (size_t i = 0; i < source.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(copy[i]), 255 - static_cast<unsigned char>(source[i])) << i;
    ComplementBytes(copy);
    EXPECT_EQ(copy, source);
}

TEST_F(CustomerFileTest, EveryFieldSurvivesASaveAndALoad)
{
    CustomerListCL list;
    typCustomerData a = fullRecord();
    typCustomerData b;
    // b stresses the round trip: blanks at both ends of the name, a summary of over 3600
    // characters with blank lines, quotes and a comma, a tab in Remarks, a negative birth year and
    // a company of two quote marks.
    b.Number = u("ZZ-9999-001");
    b.Name = u(" 前後に空白 ");
    b.Summary = QString(3000, QChar(u'長')) + u("\r\n\r\n\"引用\",カンマ\r\n") + QString(600, QChar(u'x'));
    b.Remarks = u("tab\tinside");
    b.Sex = 2;
    b.BloodType = 4;
    b.BirthYear = -5;
    b.Importance = 0;
    b.Company = u("\"\"");
    list.PutCustomer(a);
    list.PutCustomer(b);
    ASSERT_TRUE(list.SaveCustomers());

    CustomerListCL loaded;
    ASSERT_TRUE(loaded.LoadCustomers());
    EXPECT_FALSE(loaded.LoadFailed);
    ASSERT_EQ(loaded.GetCount(), 2);
    expectSameRecord(*loaded.FindCustomer(a.Number), a);
    expectSameRecord(*loaded.FindCustomer(b.Number), b);
    EXPECT_TRUE(exists(csvPath())) << "loading recreates and keeps customer.csv";
    // Loading rebuilds customer.csv as the complement of customer.dat, that is the CSV text the
    // save wrote.
    EXPECT_EQ(bytes(csvPath()), Complement(bytes(datPath())));
}

TEST_F(CustomerFileTest, TextOutsideTheCodePageBecomesQuestionMarks)
{
    CustomerListCL list;
    typCustomerData r;
    r.Number = u("00-0001");
    // Each character outside CP932 becomes one question mark, the emoji too though it is two
    // UTF-16 units: "Zoë 😀 €" reads back as "Zo? ? ?".
    r.Name = u("Zoë 😀 €");
    list.PutCustomer(r);
    ASSERT_TRUE(list.SaveCustomers());
    CustomerListCL loaded;
    loaded.LoadCustomers();
    EXPECT_EQ(loaded.FindCustomer(r.Number)->Name, u("Zo? ? ?"));
}

// A cell text ends at its first NUL, as the file's reader ends a line there: were the NUL written,
// every later column of the record would be lost at the next load.
TEST_F(CustomerFileTest, ATextHoldingNulIsCutThereAndTheRestOfTheRecordSurvives)
{
    CustomerListCL list;
    typCustomerData r;
    r.Number = u("00-0001");
    r.Name = u("名");
    // The explicit length keeps the NUL, so Remarks is a, NUL, b.
    r.Remarks = QString::fromUtf16(u"a\0b", 3);
    r.Summary = u("摘要");
    r.Sex = 1;
    r.Url = u("http://u");
    list.PutCustomer(r);
    ASSERT_TRUE(list.SaveCustomers());
    // After the name, ten commas skip nine empty columns to Remarks, which is only a; after the
    // sex 1, nine commas skip eight empty columns to Url.
    const std::string line = "00-0001," + Cp932("名") + std::string(10, ',') + "a," + Cp932("摘要") + ",1" +
                             std::string(9, ',') + "http://u\r\n";
    EXPECT_EQ(bytes(datPath()), Complement(Cp932(kCustomerNameLine) + line));

    CustomerListCL loaded;
    loaded.LoadCustomers();
    const auto* back = loaded.FindCustomer(r.Number);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Remarks, u("a"));
    EXPECT_EQ(back->Summary, u("摘要"));
    EXPECT_EQ(back->Sex, 1);
    EXPECT_EQ(back->Url, u("http://u"));
}

// Lone CRs are data: written as they are, read back as they were, also at the end of the last column
// where the line's own CR LF follows. Only the summary's CR LF pairs are escaped.
TEST_F(CustomerFileTest, LoneCrsInTextsAreWrittenAsTheyAreAndComeBack)
{
    CustomerListCL list;
    typCustomerData r;
    r.Number = u("00-0001");
    r.Remarks = u("a\rb");
    r.Summary = u("x\r\r\ny\r");
    r.Url = u("end\r");
    list.PutCustomer(r);
    ASSERT_TRUE(list.SaveCustomers());
    // Only the summary's CR LF pair turns into the escape; its lone CRs stay raw, and Url's
    // trailing CR sits before the line's own CR LF, which the reader strips without taking that
    // CR.
    const std::string line = "00-0001" + std::string(11, ',') + "a\rb,x\r\\r\\ny\r" + std::string(10, ',') +
                             "end\r\r\n";
    EXPECT_EQ(bytes(datPath()), Complement(Cp932(kCustomerNameLine) + line));

    CustomerListCL loaded;
    loaded.LoadCustomers();
    ASSERT_EQ(loaded.GetCount(), 1);
    expectSameRecord(*loaded.FindCustomer(r.Number), r);
}

// The file cannot carry a line break inside a field: one written there would end the customer's line
// and make the rest of the record a customer of its own. The summary's breaks, CR LF or a bare LF, go
// out as the escape and come back as CR LF; in a one-line field (pasted text) a break becomes a blank.
TEST_F(CustomerFileTest, LineBreaksNeverSplitACustomersLine)
{
    CustomerListCL list;
    typCustomerData r;
    r.Number = u("00-0001");
    r.Name = u("山田\r\n太郎");
    r.Address = u("a\nb");
    r.Summary = u("一\n二\r\n三");
    r.Sex = 1;
    list.PutCustomer(r);
    ASSERT_TRUE(list.SaveCustomers());
    // The name's CR LF and the address's LF each become one blank, e.g. 山田 太郎; the summary's LF
    // and CR LF both go out as the escape and come back as CR LF.
    const std::string line = "00-0001," + Cp932("山田 太郎") + std::string(5, ',') + "a b" + std::string(6, ',') +
                             Cp932("一\\r\\n二\\r\\n三") + ",1" + std::string(9, ',') + "\r\n";
    EXPECT_EQ(bytes(datPath()), Complement(Cp932(kCustomerNameLine) + line));

    CustomerListCL loaded;
    loaded.LoadCustomers();
    ASSERT_EQ(loaded.GetCount(), 1);
    const auto* back = loaded.FindCustomer(r.Number);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name, u("山田 太郎"));
    EXPECT_EQ(back->Address, u("a b"));
    EXPECT_EQ(back->Summary, u("一\r\n二\r\n三"));
    EXPECT_EQ(back->Sex, 1);
}

// Hand-edited customer files: each loads without a crash, by column name.
TEST_F(CustomerFileTest, HandEditedFilesLoadByColumnName)
{
    struct Case
    {
        const char* name;
        std::string csv;
        std::function<void(CustomerListCL&)> check;
    };
    const Case cases[] = {
        {"columns in another order, extra and missing",
         Cp932("URL,余分,お名前,生年,顧客番号,摘要\r\nhttp://e,x,鈴木,1980,00-0007,a\\r\\nb\r\n"),
         [](CustomerListCL& l) {
             ASSERT_EQ(l.GetCount(), 1);
             const auto* r = l.FindCustomer(u("00-0007"));
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->Name, u("鈴木"));
             EXPECT_EQ(r->Url, u("http://e"));
             EXPECT_EQ(r->BirthYear, 1980);
             EXPECT_EQ(r->Summary, u("a\r\nb"));
             EXPECT_EQ(r->Sex, UnsetInt) << "a missing integer column gives UnsetInt";
             EXPECT_EQ(r->Importance, UnsetInt);
             EXPECT_EQ(r->Address, QString());
         }},
        {"duplicate numbers: the later row wins",
         Cp932("顧客番号,お名前\r\n00-0001,前\r\n00-0002,別\r\n00-0001,後\r\n"),
         [](CustomerListCL& l) {
             // The third row carries 00-0001 again and replaces the first row, so two records
             // remain.
             ASSERT_EQ(l.GetCount(), 2);
             EXPECT_EQ(l.FindCustomer(u("00-0001"))->Name, u("後"));
         }},
        {"an empty number cell gives a record with an empty number", Cp932("顧客番号,お名前\r\n,名無し\r\n"),
         [](CustomerListCL& l) {
             ASSERT_EQ(l.GetCount(), 1);
             EXPECT_EQ(l.FindCustomer(QString())->Name, u("名無し"));
         }},
        {"LF line ends and a lone CR inside a cell", Cp932("顧客番号,備考,性別\n00-0001,a\rb,1\n00-0002,,\n"),
         [](CustomerListCL& l) {
             // LF alone ends a line and a CR inside a cell stays part of it; an empty sex cell
             // gives UnsetInt.
             ASSERT_EQ(l.GetCount(), 2);
             EXPECT_EQ(l.FindCustomer(u("00-0001"))->Remarks, u("a\rb"));
             EXPECT_EQ(l.FindCustomer(u("00-0001"))->Sex, 1);
             EXPECT_EQ(l.FindCustomer(u("00-0002"))->Sex, UnsetInt);
         }},
        {"integer cells that are not numbers",
         Cp932("顧客番号,性別,血液型,生年,重要度\r\n00-0001,abc, 3,12x,-2147483647\r\n"),
         [](CustomerListCL& l) {
             const auto* r = l.FindCustomer(u("00-0001"));
             ASSERT_NE(r, nullptr);
             // Integer cells are read from their leading digits: abc gives 0, a leading blank is
             // skipped so " 3" gives 3, 12x gives 12, and -2147483647 reads back as UnsetInt.
             EXPECT_EQ(r->Sex, 0);
             EXPECT_EQ(r->BloodType, 3);
             EXPECT_EQ(r->BirthYear, 12);
             EXPECT_EQ(r->Importance, UnsetInt);
         }},
        {"a huge field and thousands of commas",
         Cp932("顧客番号,備考\r\n00-0001,") + std::string(300000, 'R') + std::string(5000, ',') + "\r\n",
         [](CustomerListCL& l) {
             // The 300000-character cell loads whole; the 5000 commas after it make cells past the
             // two named columns, which are ignored.
             ASSERT_EQ(l.GetCount(), 1);
             EXPECT_EQ(l.FindCustomer(u("00-0001"))->Remarks, QString(300000, QChar(u'R')));
         }},
        {"the summary escape typed by the user comes back as a line break",
         Cp932("顧客番号,摘要\r\n00-0001,\\r\\n\\r\\\\n\r\n"),
         [](CustomerListCL& l) { EXPECT_EQ(l.FindCustomer(u("00-0001"))->Summary, u("\r\n\\r\\\\n")); }},
        {"a quoted field does not run on past its line end: every line is a row of its own",
         Cp932("顧客番号,お名前,住所\r\n00-0001,\"山\r\n田\",x\r\n00-0002,b\r\n"),
         [](CustomerListCL& l) {
             // The line's CR LF ends the quoted field, so row one keeps only 山 in Name and no
             // address; the next line becomes a row whose number is 田,x.
             ASSERT_EQ(l.GetCount(), 3);
             EXPECT_EQ(l.FindCustomer(u("00-0001"))->Name, u("山"));
             EXPECT_EQ(l.FindCustomer(u("00-0001"))->Address, QString());
             EXPECT_NE(l.FindCustomer(u("田,x")), nullptr) << "the opening quote of the second line quotes the comma";
             EXPECT_EQ(l.FindCustomer(u("00-0002"))->Name, u("b"));
         }},
        {"a NUL ends its line's cells", Cp932("顧客番号,お名前,性別\r\n00-0001,") + std::string("a\0b,1", 5) + "\r\n",
         [](CustomerListCL& l) {
             // The NUL ends the row's cells, so Name is a and the sex cell after it is never read,
             // leaving UnsetInt.
             ASSERT_EQ(l.GetCount(), 1);
             EXPECT_EQ(l.FindCustomer(u("00-0001"))->Name, u("a"));
             EXPECT_EQ(l.FindCustomer(u("00-0001"))->Sex, UnsetInt);
         }},
        {"an empty file", std::string(), [](CustomerListCL& l) { EXPECT_EQ(l.GetCount(), 0); }},
        {"bytes that are not CP932 after the name line", Cp932("顧客番号,x\r\n") + "\xE9\xA1\xA7\r\n\x81\r\n",
         [](CustomerListCL& l) {
             // Rows of bytes that are not valid CP932 still load, each keyed by whatever
             // FromCodePage makes of its bytes.
             ASSERT_EQ(l.GetCount(), 2);
             EXPECT_NE(l.FindCustomer(FromCodePage("\xE9\xA1\xA7")), nullptr);
             EXPECT_NE(l.FindCustomer(FromCodePage("\x81")), nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileAtomically(csvPath(), c.csv));
        CustomerListCL list;
        list.PutCustomer(fullRecord()); // replaced by the load
        ASSERT_TRUE(list.LoadCustomers());
        EXPECT_FALSE(list.LoadFailed);
        c.check(list);
    }
}

TEST_F(CustomerFileTest, WhichFileLoads)
{
    // The name line and one record of 23 columns, the number plus 22 commas; csvA and csvB differ
    // only in the number.
    const std::string csvA = Cp932(kCustomerNameLine) + "00-0001" + std::string(22, ',') + "\r\n";
    const std::string csvB = Cp932(kCustomerNameLine) + "00-0002" + std::string(22, ',') + "\r\n";

    // Only customer.dat: customer.csv is made from it and stays.
    ASSERT_TRUE(WriteFileAtomically(datPath(), Complement(csvA)));
    CustomerListCL list;
    list.LoadCustomers();
    EXPECT_NE(list.FindCustomer(u("00-0001")), nullptr);
    EXPECT_EQ(bytes(csvPath()), csvA);

    // Both: customer.csv wins.
    ASSERT_TRUE(WriteFileAtomically(csvPath(), csvB));
    list.LoadCustomers();
    // One record shows that the earlier 00-0001 was dropped, not merged with 00-0002.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_NE(list.FindCustomer(u("00-0002")), nullptr);

    // Neither: an empty customer.csv and an empty register; the first save writes the name line.
    QFile::remove(csvPath());
    QFile::remove(datPath());
    list.LoadCustomers();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.LoadFailed);
    EXPECT_EQ(bytes(csvPath()), "");
    ASSERT_TRUE(list.SaveCustomers());
    EXPECT_EQ(bytes(datPath()), Complement(Cp932(kCustomerNameLine)));
}

TEST_F(CustomerFileTest, ARegisterThatCouldNotBeReadIsNeverSaved)
{
    const HangGuard guard; // a load that waited on the pipe would hang here
    const std::string datBytes = Complement(Cp932(kCustomerNameLine) + "00-0001" + std::string(22, ',') + "\r\n");
    // As root every file can be read: a folder in the file's place stands for an unreadable file. A
    // pipe or a device is not read at all.
    for (const bool csvIsTheThing : {true, false}) {
        for (const NotRegularKind kind : kNotRegularKinds) {
            SCOPED_TRACE(std::string(csvIsTheThing ? "customer.csv is " : "customer.csv missing, customer.dat is ") +
                         NotRegularKindName(kind));
            // Every round starts from a fresh DATA with one entry that is not a regular file, at
            // customer.csv or at customer.dat.
            QDir(dir.filePath(u("DATA"))).removeRecursively();
            ASSERT_TRUE(QDir(dir.path()).mkdir(u("DATA")));
            const QString thing = csvIsTheThing ? csvPath() : datPath();
            ASSERT_TRUE(PlaceNotRegularFile(kind, thing));
            if (csvIsTheThing) {
                // A valid customer.dat sits beside the unreadable customer.csv, and the load still
                // fails rather than fall back to it.
                ASSERT_TRUE(WriteFileAtomically(datPath(), datBytes));
            }

            CustomerListCL list;
            list.LoadCustomers();
            EXPECT_TRUE(list.LoadFailed);
            EXPECT_EQ(list.LoadFailedPath, thing);
            EXPECT_EQ(list.LoadFailedReason, NotRegularReason(kind));
            ASSERT_EQ(list.LoadNotices.size(), 1u);
            EXPECT_EQ(list.LoadNotices[0].Path, thing);
            EXPECT_TRUE(list.LoadNotices[0].Reason.startsWith(NotRegularReason(kind)))
                << list.LoadNotices[0].Reason.toStdString();
            EXPECT_EQ(list.GetCount(), 0);
            list.PutCustomer(fullRecord());
            // The save is refused while the mark is set, so the one-record list cannot replace the
            // register that could not be read; SaveErrorPath names the same entry.
            EXPECT_FALSE(list.SaveCustomers());
            EXPECT_EQ(list.SaveErrorPath, thing);
            // customer.dat keeps its bytes; when customer.dat is the entry, no customer.csv
            // appears.
            if (csvIsTheThing) {
                EXPECT_EQ(bytes(datPath()), datBytes);
            } else {
                EXPECT_FALSE(exists(csvPath()));
            }
            const QFileInfo info(thing);
            EXPECT_TRUE(info.exists() && !info.isFile());
            EXPECT_EQ(info.isDir(), kind == NotRegularKind::Folder);
        }
    }

    // A later load that succeeds clears the mark (customer.dat is /dev/zero now).
    CustomerListCL list;
    list.LoadCustomers();
    ASSERT_TRUE(list.LoadFailed);
    QDir(dir.filePath(u("DATA"))).removeRecursively();
    // An empty DATA lets the next load succeed with no files, which clears LoadFailed.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u("DATA")));
    list.LoadCustomers();
    EXPECT_FALSE(list.LoadFailed);
}

TEST_F(CustomerFileTest, AFailedWriteLeavesTheSavedRegisterIntact)
{
    CustomerListCL list;
    // 200 full records make a CSV far longer than 1000 bytes, so the failure below strikes partway
    // through.
    for (int i = 1; i <= 200; ++i) {
        typCustomerData r = fullRecord();
        r.Number = QStringLiteral("00-%1").arg(i, 4, 10, QChar(u'0'));
        list.PutCustomer(r);
    }
    ASSERT_TRUE(list.SaveCustomers());
    const std::string savedDat = bytes(datPath());
    list.LoadCustomers(); // customer.csv is back, as during a run
    const std::string loadedCsv = bytes(csvPath());
    // Erasing 00-0001 and putting fullRecord back brings the same text; only the name changed
    // through the pointer from FindCustomer differs from the saved register.
    list.EraseCustomer(u("00-0001"));
    list.PutCustomer(fullRecord());
    list.FindCustomer(u("00-0001"))->Name = u("変更");

    // The CSV write fails: nothing changes on disk.
    AtomicFile::SetFailAfterBytesForTests(1000);
    EXPECT_FALSE(list.SaveCustomers());
    AtomicFile::SetFailAfterBytesForTests(-1);
    EXPECT_EQ(bytes(datPath()), savedDat);
    EXPECT_EQ(bytes(csvPath()), loadedCsv);
    // Both files keep their bytes and no partial file is left in DATA.
    EXPECT_EQ(dataEntries(), (QStringList{u("customer.csv"), u("customer.dat")}));

    // The CSV is written but the complemented copy fails: customer.dat stays as it was and the new
    // customer.csv is kept, so the next start loads the new register.
    AtomicFile::SetFailAfterBytesForTests(static_cast<long long>(loadedCsv.size()) + 1000);
    EXPECT_FALSE(list.SaveCustomers());
    AtomicFile::SetFailAfterBytesForTests(-1);
    EXPECT_EQ(bytes(datPath()), savedDat);
    EXPECT_NE(bytes(csvPath()), loadedCsv);
    CustomerListCL next;
    next.LoadCustomers();
    // The next load takes the kept customer.csv over the older customer.dat, so the change
    // survives.
    EXPECT_EQ(next.FindCustomer(u("00-0001"))->Name, u("変更"));
    EXPECT_EQ(dataEntries(), (QStringList{u("customer.csv"), u("customer.dat")}));
}

TEST_F(CustomerFileTest, SavingWithoutTheDataFolderFailsAndCreatesNothing)
{
    QDir(dir.filePath(u("DATA"))).removeRecursively();
    CustomerListCL list;
    list.LoadCustomers();
    EXPECT_FALSE(list.LoadFailed) << "no file exists, so there is nothing to protect";
    list.PutCustomer(fullRecord());
    EXPECT_FALSE(list.SaveCustomers());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u("DATA"))));
}

} // namespace
