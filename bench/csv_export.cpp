// The CSV export: 10,000 generated customers with every field filled with Japanese text, written as
// the export file, then 1,000 of them with a 100 KB photograph copied beside it. Prints the time of
// the file and of the copies. Goal: the file under 1 s, plus the photograph copies.
#include "data/CsvExport.h"

#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Importance is 99 for every seventh customer and i % 7 otherwise. The company name contains
// double quotes and the summary contains CR LF, so every row gives the writer those characters to
// handle.
typCustomerData MakeCustomer(int i)
{
    typCustomerData c;
    // The four-digit padding keeps numbers unique and equal in width for i up to 9999.
    c.Number = QStringLiteral("00-%1").arg(i, 4, 10, QChar(u'0'));
    c.RegDate = QStringLiteral("2024/03/05");
    c.Name = QStringLiteral("山田　太郎%1").arg(i);
    c.Honorific = QStringLiteral("様");
    c.Reading = QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ");
    c.Summary = QStringLiteral("展示会で名刺交換。\r\n来月に再訪問の予定。\r\n見積書を送付済み。");
    c.Sex = i % 3;
    c.BloodType = i % 5;
    c.Importance = i % 7 == 6 ? 99 : i % 7;
    c.Company = QStringLiteral("株式会社\"東京\"商事");
    c.Department = QStringLiteral("営業部第一課");
    c.Post = QStringLiteral("課長");
    c.ZipCode = QStringLiteral("100-0005");
    c.Address = QStringLiteral("東京都千代田区丸の内一丁目２番３号");
    c.Address2 = QStringLiteral("丸の内ビルディング１２階");
    c.Phone = QStringLiteral("03-1234-5678");
    c.Fax = QStringLiteral("03-1234-5679");
    c.EMail = QStringLiteral("taro.yamada@example.co.jp");
    c.Url = QStringLiteral("https://www.example.co.jp/");
    c.Remarks = QStringLiteral("支払は月末締め翌月末払い");
    // This gives one customer in ten, 1,000 of the 10,000, a photograph name.
    if (i % 10 == 0)
        c.Photo = c.Number + QStringLiteral(".jpg");
    return c;
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    QTemporaryDir program;
    QTemporaryDir out;
    // The program folder needs a PHOTO subfolder, because the photographs are written there at
    // 191.
    if (!program.isValid() || !out.isValid() || !QDir(program.path()).mkdir(QStringLiteral("PHOTO")))
        return 1;
    SetExeDirForTests(program.path());

    const int count = 10000;
    std::vector<typCustomerData> customers;
    customers.reserve(count);
    for (int i = 0; i < count; ++i)
        customers.push_back(MakeCustomer(i));
    // These pointers stay valid only because customers is filled and reserved beforehand and is
    // never resized afterwards.
    std::vector<const typCustomerData*> listed;
    for (const typCustomerData& c : customers)
        listed.push_back(&c);
    const std::string picture(100 * 1024, '\x5a');
    int photos = 0;
    for (const typCustomerData& c : customers) {
        // Only photographs that were written are counted, and photos is the total printed against
        // copied.
        if (!c.Photo.isEmpty() && WriteFileAtomically(program.filePath(QStringLiteral("PHOTO/") + c.Photo), picture))
            ++photos;
    }

    const QString path = out.filePath(QStringLiteral("list.csv"));
    // Three runs write to the same path, so the later runs show the timing without first-run
    // effects. The first failure ends the program with 1.
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = WriteCustomerCsv(path, listed) == CsvWriteResult::Written;
        const double fileMs = Since(start);
        const auto copyStart = std::chrono::steady_clock::now();
        const int copied = CopyPhotosBeside(listed, path).Copied;
        const double copyMs = Since(copyStart);
        std::string bytes;
        // The file is read back only for the size printed; a failed read shows as 0 MB.
        ReadFileBytes(path, bytes);
        std::printf("csv_export: %d customers, %.1f MB, %s in %.1f ms; %d of %d photographs (100 KB) copied in "
                    "%.1f ms\n",
                    count, bytes.size() / 1048576.0, ok ? "written" : "FAILED", fileMs, copied, photos, copyMs);
        if (!ok)
            return 1;
    }
    return 0;
}
