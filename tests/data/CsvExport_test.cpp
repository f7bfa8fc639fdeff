/*
 * Tests the customer CSV export, which writes the header and rows as CP932 bytes, quotes every
 * field and uses fixed words for the coded fields. It also tests copying each customer's
 * photograph from the program's PHOTO folder into the folder that holds the export.
 * ComposeCustomerCsv joins kHeader and one CsvExportLine per customer with CRLF, and
 * WriteCustomerCsv writes those bytes, replacing any file at the path. CopyPhotoInto copies one
 * named picture into a folder, while CopyPhotosBeside does this for a list of customers beside the
 * CSV path, counting copies and listing failures with reasons. Failures are injected through
 * AtomicFile's test hooks, which the file tests clear before later calls.
 */
#include "data/CsvExport.h"

#include "platform/FileErrors.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/FileBytes.h"
#include "support/TempExeDir.h"

#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// 顧客番号,登録日,お名前,敬称,フリガナ,摘要,性別,血液型,重要度,勤務先名,所属部署,役職,郵便番号,住所,住所２,
// 電話番号,ＦＡＸ番号,ｅメール,URL,備考,写真 in CP932.
const std::string kHeader =
    "\x8c\xda\x8bq\x94\xd4\x8d\x86,\x93o\x98^\x93\xfa,\x82\xa8\x96\xbc\x91O,\x8ch\x8f\xcc,\x83t\x83\x8a\x83K\x83i,"
    "\x93\x45\x97v,\x90\xab\x95\xca,\x8c\x8c\x89t\x8c^,\x8f\x64\x97v\x93x,\x8b\xce\x96\xb1\x90\xe6\x96\xbc,"
    "\x8f\x8a\x91\xae\x95\x94\x8f\x90,\x96\xf0\x90\x45,\x97X\x95\xd6\x94\xd4\x8d\x86,\x8fZ\x8f\x8a,\x8fZ\x8f\x8a\x82Q,"
    "\x93\x64\x98\x62\x94\xd4\x8d\x86,\x82\x65\x82`\x82w\x94\xd4\x8d\x86,\x82\x85\x83\x81\x81[\x83\x8b,URL,"
    "\x94\xf5\x8dl,"
    "\x8e\xca\x90^";

// "A1-0001","2024/03/05","山田　太郎","様","ﾔﾏﾀﾞ ﾀﾛｳ","一行目<LF>二行目","男性","Ａ型","未定","""ABC""商事",
// "営業,第一","部長","100-0001","東京都千代田区","１－１","03-1234-5678","03-1234-5679","yamada@example.jp",
// "https://example.jp/","備考あり","A1-0001.jpg"
const std::string kYamadaLine =
    "\"A1-0001\",\"2024/03/05\",\"\x8eR\x93\x63\x81@\x91\xbe\x98Y\",\"\x97l\",\"\xd4\xcf\xc0\xde \xc0\xdb\xb3\","
    "\"\x88\xea\x8ds\x96\xda\n\x93\xf1\x8ds\x96\xda\",\"\x92j\x90\xab\",\"\x82`\x8c^\",\"\x96\xa2\x92\xe8\","
    "\"\"\"ABC\"\"\x8f\xa4\x8e\x96\",\"\x89\x63\x8b\xc6,\x91\xe6\x88\xea\",\"\x95\x94\x92\xb7\",\"100-0001\","
    "\"\x93\x8c\x8b\x9e\x93s\x90\xe7\x91\xe3\x93\x63\x8b\xe6\",\"\x82P\x81|\x82P\",\"03-1234-5678\",\"03-1234-5679\","
    "\"yamada@example.jp\",\"https://example.jp/\",\"\x94\xf5\x8dl\x82\xa0\x82\xe8\",\"A1-0001.jpg\"";

// "00-0002","2023/12/31","佐藤","","","","女性","ＡＢ型","Ｆ","","","","","","","","","","","",""
const std::string kSatoLine =
    "\"00-0002\",\"2023/12/31\",\"\x8d\xb2\x93\xa1\",\"\",\"\",\"\",\"\x8f\x97\x90\xab\",\"\x82`\x82\x61\x8c^\","
    "\"\x82\x65\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"";

// Fills every exported field with quoting edge cases: a CRLF in the summary, which is written as a
// bare LF, quotes in the company name, which are doubled, a comma in the department, which is kept
// inside quotes, and half-width katakana. Sex and blood type are left at their defaults, which
// export as 男性 and Ａ型 in kYamadaLine.
typCustomerData Yamada()
{
    typCustomerData c;
    c.Number = QStringLiteral("A1-0001");
    c.RegDate = QStringLiteral("2024/03/05");
    c.Name = QStringLiteral("山田　太郎");
    c.Honorific = QStringLiteral("様");
    c.Reading = QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ");
    c.Summary = QStringLiteral("一行目\r\n二行目");
    c.BirthYear = 1970; // birth year and birthday are not exported
    c.Birthday = QStringLiteral("03/05");
    c.Importance = ImportanceUndecided;
    c.Company = QStringLiteral("\"ABC\"商事");
    c.Department = QStringLiteral("営業,第一");
    c.Post = QStringLiteral("部長");
    c.ZipCode = QStringLiteral("100-0001");
    c.Address = QStringLiteral("東京都千代田区");
    c.Address2 = QStringLiteral("１－１");
    c.Phone = QStringLiteral("03-1234-5678");
    c.Fax = QStringLiteral("03-1234-5679");
    c.EMail = QStringLiteral("yamada@example.jp");
    c.Url = QStringLiteral("https://example.jp/");
    c.Remarks = QStringLiteral("備考あり");
    c.Photo = QStringLiteral("A1-0001.jpg");
    return c;
}

// Minimal record: every string left empty still appears as a quoted "" field, and ImportanceF is
// written as Ｆ.
typCustomerData Sato()
{
    typCustomerData c;
    c.Number = QStringLiteral("00-0002");
    c.RegDate = QStringLiteral("2023/12/31");
    c.Name = QStringLiteral("佐藤");
    c.Sex = SexFemale;
    c.BloodType = BloodTypeAB;
    c.Importance = ImportanceF;
    return c;
}

TEST(CsvExportTest, TwoCustomersInTheGivenOrderWithoutALineEndAfterTheLast)
{
    const typCustomerData yamada = Yamada();
    const typCustomerData sato = Sato();
    // Rows follow the order of the pointers passed in, CRLF separates them, and the last row has
    // no line end.
    EXPECT_EQ(ComposeCustomerCsv({&yamada, &sato}), kHeader + "\r\n" + kYamadaLine + "\r\n" + kSatoLine);
    EXPECT_EQ(ComposeCustomerCsv({&sato, &yamada}), kHeader + "\r\n" + kSatoLine + "\r\n" + kYamadaLine);
}

TEST(CsvExportTest, AnEmptyListGivesTheHeaderWithItsLineEnd)
{
    // With no rows, the header keeps its CRLF, unlike the last row of a non-empty export.
    EXPECT_EQ(ComposeCustomerCsv({}), kHeader + "\r\n");
}

// Unset and out-of-range codes map as follows: sex unset or male gives 男性, and any other unknown
// gives 不明. Blood type unset gives Ａ型, while -1 gives 不明. Importance 1 to 4 give Ｂ to Ｅ, for
// example 3 gives Ｄ, and 6, -1 and ImportanceUndecided give 未定.
TEST(CsvExportTest, CodedFieldsUseTheExportsOwnWords)
{
    struct Case
    {
        int sex, bloodType, importance;
        const char16_t* expected; // the three fields as written
    };
    const Case cases[] = {
        {UnsetInt, UnsetInt, UnsetInt, u"\"男性\",\"Ａ型\",\"Ａ\""}, // unset blood type is type A here
        {SexMale, BloodTypeA, ImportanceA, u"\"男性\",\"Ａ型\",\"Ａ\""},
        {SexFemale, BloodTypeB, 1, u"\"女性\",\"Ｂ型\",\"Ｂ\""},
        {SexNotStated, BloodTypeO, 2, u"\"不明\",\"Ｏ型\",\"Ｃ\""},
        {7, BloodTypeAB, 3, u"\"不明\",\"ＡＢ型\",\"Ｄ\""},
        {-1, BloodTypeNotStated, 4, u"\"不明\",\"不明\",\"Ｅ\""},
        {SexMale, -1, ImportanceUndecided, u"\"男性\",\"不明\",\"未定\""},
        {SexMale, BloodTypeA, 6, u"\"男性\",\"Ａ型\",\"未定\""},
        {SexMale, BloodTypeA, -1, u"\"男性\",\"Ａ型\",\"未定\""},
    };
    for (const Case& c : cases) {
        typCustomerData customer;
        customer.Sex = c.sex;
        customer.BloodType = c.bloodType;
        customer.Importance = c.importance;
        // Every other field is empty, so each of the six earlier fields occupies exactly the three
        // characters "",.
        const QString line = CsvExportLine(customer);
        // Fields 7 to 9 follow the number, date, name, honorific, reading and summary (six empty fields).
        EXPECT_EQ(line.mid(QStringLiteral("\"\",").size() * 6).left(QString::fromUtf16(c.expected).size()),
                  QString::fromUtf16(c.expected))
            << c.sex << " " << c.bloodType << " " << c.importance;
    }
}

// Only CRLF pairs in the summary become LF, while a lone CR or LF is kept. Quote doubling applies
// to every field, so a number of one quote is written as four quotes in total.
TEST(CsvExportTest, SummaryKeepsLoneCrAndQuotesAreDoubledEverywhere)
{
    typCustomerData c;
    c.Number = QStringLiteral("\"");
    c.Summary = QStringLiteral("a\r\nb\rc\n\"d\"");
    c.Photo = QStringLiteral("x\"y.jpg");
    const QString line = CsvExportLine(c);
    EXPECT_TRUE(line.startsWith(QStringLiteral("\"\"\"\",\"\",\"\",\"\",\"\",\"a\nb\rc\n\"\"d\"\"\",")));
    EXPECT_TRUE(line.endsWith(QStringLiteral(",\"x\"\"y.jpg\"")));
}

TEST(CsvExportTest, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    typCustomerData c;
    // The emoji is one code point but two UTF-16 units, yet it becomes a single '?', as "A?B"
    // shows.
    c.Name = QStringLiteral("A😀B");
    const std::string bytes = ComposeCustomerCsv({&c});
    EXPECT_NE(bytes.find("\"A?B\""), std::string::npos);
}

// program is a temporary program folder holding an empty PHOTO folder, and out is a separate
// folder that exports are written to.
class CsvExportFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.IsValid());
        ASSERT_TRUE(out.isValid());
        ASSERT_TRUE(program.MakeFolder(QStringLiteral("PHOTO")));
    }
    QString Photo(const QString& name) const { return program.FilePath(QStringLiteral("PHOTO/") + name); }

    TempExeDir program;
    QTemporaryDir out;
};

TEST_F(CsvExportFileTest, FailuresToOpenAndToWriteLeaveTheOldFile)
{
    const QString path = out.filePath(QStringLiteral("list.csv"));
    PutFileBytes(path, "old");
    const typCustomerData sato = Sato();
    // Fails the write after 10 bytes; the result must be WriteFailed with a reason, and "old" must
    // stay intact.
    AtomicFile::SetFailAfterBytesForTests(10);
    QString error;
    EXPECT_EQ(WriteCustomerCsv(path, {&sato}, &error), CsvWriteResult::WriteFailed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FileBytes(path), "old");
    // -1 clears the injected failure so the following writes run normally.
    AtomicFile::SetFailAfterBytesForTests(-1);

    error.clear();
    // A path whose parent folders do not exist is reported as OpenFailed rather than WriteFailed.
    EXPECT_EQ(WriteCustomerCsv(out.filePath(QStringLiteral("no/such/list.csv")), {&sato}, &error),
              CsvWriteResult::OpenFailed);
    EXPECT_FALSE(error.isEmpty());

    EXPECT_EQ(WriteCustomerCsv(path, {&sato}), CsvWriteResult::Written);
    EXPECT_EQ(FileBytes(path), kHeader + "\r\n" + kSatoLine);
}

TEST_F(CsvExportFileTest, PhotographIsCopiedByteForByteReplacingAFileOfThatName)
{
    // The bytes include NUL, CR, LF and 0x1a, so the copy must be binary; the explicit length of
    // 15 keeps the embedded NULs.
    const std::string picture("\xff\xd8\xff\xe0\0\x10JFIF\0\r\n\x1a", 15);
    PutFileBytes(Photo(QStringLiteral("A1-0001.jpg")), picture);
    const QString target = out.filePath(QStringLiteral("A1-0001.jpg"));
    // The existing target is a different length, so a copy that did not fully replace it would
    // leave extra bytes.
    PutFileBytes(target, "an older picture of another length");
    EXPECT_EQ(CopyPhotoInto(QStringLiteral("A1-0001.jpg"), out.path()), PhotoCopyResult::Copied);
    EXPECT_EQ(FileBytes(target), picture);
}

TEST_F(CsvExportFileTest, PhotographsThatAreNotThereAreSkippedWithoutAReason)
{
    PutFileBytes(Photo(QStringLiteral("p.jpg")), "picture");
    PutFileBytes(out.filePath(QStringLiteral("secret")), "outside");
    // Makes a folder inside PHOTO that carries a picture's name.
    ASSERT_TRUE(QDir(program.Path()).mkpath(QStringLiteral("PHOTO/folder.jpg")));
    // A missing picture, a folder in PHOTO, names that would reach outside the folders, and the folder
    // itself.
    for (const char* name : {"missing.jpg", "folder.jpg", "../secret", "..\\secret", "sub/p.jpg", ".", "..", ""}) {
        QString error;
        EXPECT_EQ(CopyPhotoInto(QString::fromUtf8(name), out.path(), &error), PhotoCopyResult::Skipped) << name;
        EXPECT_EQ(error, QString()) << name;
    }
    EXPECT_EQ(FileBytes(out.filePath(QStringLiteral("secret"))), "outside");
    // Only the pre-existing "secret" file is in out, so no skipped case created or overwrote
    // anything.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("secret")});

    // An export saved into PHOTO would copy each picture onto itself: it is left alone.
    EXPECT_EQ(CopyPhotoInto(QStringLiteral("p.jpg"), program.FilePath(QStringLiteral("PHOTO"))),
              PhotoCopyResult::Skipped);
    // The same PHOTO folder reached through a "../PHOTO" detour is still recognised and skipped.
    EXPECT_EQ(CopyPhotoInto(QStringLiteral("p.jpg"), program.FilePath(QStringLiteral("PHOTO/../PHOTO"))),
              PhotoCopyResult::Skipped);
    EXPECT_EQ(FileBytes(Photo(QStringLiteral("p.jpg"))), "picture");
}

TEST_F(CsvExportFileTest, PhotographsGoBesideTheExportButNeverOverIt)
{
    PutFileBytes(Photo(QStringLiteral("a.jpg")), "picture a");
    PutFileBytes(Photo(QStringLiteral("list.csv")), "a picture named like the export");
    typCustomerData a = Sato();
    a.Photo = QStringLiteral("a.jpg");
    typCustomerData named = Sato();
    named.Photo = QStringLiteral("list.csv");
    const typCustomerData none = Sato();
    const QString csv = out.filePath(QStringLiteral("list.csv"));
    PutFileBytes(csv, "the export");
    // The picture named list.csv must not replace the export itself, and the customer without a
    // photo adds neither a copy nor a failure.
    const PhotosBesideResult result = CopyPhotosBeside({&a, &named, &none}, csv);
    EXPECT_EQ(result.Copied, 1);
    EXPECT_TRUE(result.Failures.empty());
    EXPECT_EQ(FileBytes(out.filePath(QStringLiteral("a.jpg"))), "picture a");
    EXPECT_EQ(FileBytes(csv), "the export");
}

// Each case starts with a.jpg and b.jpg in PHOTO, a fresh folder holding an older b.jpg, and four
// customers: a, a missing gone.jpg that is never listed, b, and a second b that is listed once.
TEST_F(CsvExportFileTest, PhotographsThatCannotBeCopiedAreListedWithTheirReasonsAndChangeNothing)
{
    // PHOTO holds a.jpg and b.jpg; gone.jpg is missing and is never listed. The export folder holds a
    // picture of b.jpg from an earlier export.
    struct Case
    {
        const char* what;
        std::function<void(const QString& folder)> arrange;
        // Expected failures in order, each as a photograph name and its reason text.
        std::vector<std::pair<QString, QString>> failures; // photograph, reason
    };
    const QString a = QStringLiteral("a.jpg");
    const QString b = QStringLiteral("b.jpg");
    // Reason texts expected for EROFS and for EIO.
    const QString readOnly = QStringLiteral("読み取り専用のため書き込めません。");
    const QString ioError = QStringLiteral("ディスクの読み書き中にエラーが発生しました。");
    const Case cases[] = {
        {"a folder in the way of b.jpg",
         [&](const QString& folder) {
             // Replaces the older b.jpg with a folder of that name holding a file whose contents
             // must survive.
             QFile::remove(folder + u'/' + b);
             ASSERT_TRUE(QDir(folder).mkdir(b));
             PutFileBytes(folder + u'/' + b + QStringLiteral("/inside"), "kept");
         },
         {{b, QStringLiteral("同じ名前のフォルダーがあります。")}}},
        {"a read-only folder",
         [](const QString& folder) { AtomicFile::SetRefusingFolderForTests(folder, EROFS); },
         {{a, readOnly}, {b, readOnly}}},
        {"an I/O error",
         [](const QString& folder) { AtomicFile::SetRefusingFolderForTests(folder, EIO); },
         {{a, ioError}, {b, ioError}}},
        {"a disk that is full after a.jpg",
         [](const QString&) { AtomicFile::SetFailAfterBytesForTests(9); },
         {{b, QStringLiteral("ディスクの空き容量が不足しています。")}}},
        {"a link in PHOTO that leads to itself",
         [&](const QString&) {
             QFile::remove(Photo(b));
             // Creates a link at PHOTO/b.jpg that points to the relative name b.jpg, that is, to
             // itself, so opening it fails with ELOOP.
             ASSERT_TRUE(QFile::link(b, Photo(b)));
         },
         {{b, FileErrorReason(ELOOP)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutFileBytes(Photo(a), "picture a");
        // b.jpg is removed before it is rewritten because the previous case may have left it as a
        // self-link.
        QFile::remove(Photo(b));
        PutFileBytes(Photo(b), "picture b");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        PutFileBytes(folder.filePath(b), "b of an earlier export");
        typCustomerData withA = Sato();
        withA.Photo = a;
        typCustomerData withGone = Sato();
        withGone.Photo = QStringLiteral("gone.jpg");
        typCustomerData withB = Sato();
        withB.Photo = b;
        typCustomerData alsoB = withB; // a picture two customers share is named once
        c.arrange(folder.path());
        const PhotosBesideResult result =
            CopyPhotosBeside({&withA, &withGone, &withB, &alsoB}, folder.filePath(QStringLiteral("list.csv")));
        // Hooks are cleared straight after the call, before any check, so the next case starts
        // without injected failures.
        AtomicFile::SetRefusingFolderForTests(QString(), 0);
        AtomicFile::SetFailAfterBytesForTests(-1);

        // Compared as UTF-8, which a failure prints readably.
        std::vector<std::pair<std::string, std::string>> listed, expected;
        for (const PhotoCopyFailure& f : result.Failures)
            listed.emplace_back(f.Photo.toStdString(), f.Reason.toStdString());
        for (const auto& [photo, reason] : c.failures)
            expected.emplace_back(photo.toStdString(), reason.toStdString());
        EXPECT_EQ(listed, expected);
        // The read-only and I/O cases list a first; then nothing is copied and a.jpg must be
        // absent, while in the other cases exactly one copy is made.
        const bool aFailed = c.failures.front().first == a;
        EXPECT_EQ(result.Copied, aFailed ? 0 : 1);
        EXPECT_EQ(FileBytes(folder.filePath(a)), aFailed ? MissingFile : "picture a");
        // What stood under b.jpg stays as it was, and no half-copied file is left behind.
        if (QFileInfo(folder.filePath(b)).isDir())
            EXPECT_EQ(FileBytes(folder.filePath(b + QStringLiteral("/inside"))), "kept");
        else
            EXPECT_EQ(FileBytes(folder.filePath(b)), "b of an earlier export");
        // Apart from a.jpg, only b.jpg may remain, so no leftover partial or temporary file is
        // allowed.
        QStringList names = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeOne(a);
        EXPECT_EQ(names, QStringList{b});
    }
}

TEST_F(CsvExportFileTest, APhotographNameNoFileCanHaveIsSkippedAsAMissingOne)
{
    // A lone surrogate has no UTF-8 form, so no file on disk can carry the name: the export goes on
    // without that picture instead of ending the program.
    PutFileBytes(Photo(QStringLiteral("a.jpg")), "picture a");
    // A high surrogate in the middle of the name with no low surrogate after it.
    const QString lone = QStringLiteral("x") + QChar(u'\xD800') + QStringLiteral(".jpg");
    // A low surrogate at the end of the name with no high surrogate before it.
    const QString trailing = QStringLiteral("y") + QChar(u'\xDC00');
    for (const QString& name : {lone, trailing}) {
        EXPECT_EQ(CopyPhotoInto(name, out.path()), PhotoCopyResult::Skipped);
        // Also as the folder the export is saved in.
        EXPECT_EQ(CopyPhotoInto(QStringLiteral("a.jpg"), out.filePath(name)), PhotoCopyResult::Skipped);
    }
    typCustomerData odd = Sato();
    odd.Photo = lone;
    typCustomerData a = Sato();
    a.Photo = QStringLiteral("a.jpg");
    // The unusable name is skipped silently, while a.jpg is still copied and counted.
    const PhotosBesideResult result = CopyPhotosBeside({&odd, &a}, out.filePath(QStringLiteral("list.csv")));
    EXPECT_EQ(result.Copied, 1);
    EXPECT_TRUE(result.Failures.empty());
    EXPECT_EQ(FileBytes(out.filePath(QStringLiteral("a.jpg"))), "picture a");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.jpg")});
}

} // namespace
