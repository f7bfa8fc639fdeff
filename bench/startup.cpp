// Start-up of the main window to a filled, sorted grid, and quick-search refills, with generated
// registers of 1,000 / 10,000 / 100,000 customers and a 120,000-line zip.csv in a temporary program
// folder. Prints milliseconds; never part of the test run.
#include "BenchCustomers.h"
#include "data/Customercdef.h"
#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "windows/MainFrm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

const char* const kHeader = "顧客番号,お名前,敬称,所属部署,役職,郵便番号,住所,住所２,電話番号,登録日,写真,備考,摘要,"
                            "性別,血液型,生年,誕生日,重要度,フリガナ,勤務先名,ＦＡＸ番号,ｅメール,URL\r\n";

// Names drawn from a few family and given names, so that sorting by name has many ties and many
// distinct keys, as a real register has.
const char* const kFamily[] = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
                               "吉田", "山田", "佐々木", "山口", "松本", "井上", "木村", "林", "斎藤", "清水"};
const char* const kGiven[] = {"太郎", "花子", "一郎", "次郎", "美咲", "健太", "陽子", "翔", "さくら", "大輔",
                              "由美", "直樹", "愛", "誠", "恵"};

std::string CustomerCsv(int count)
{
    std::string text = kHeader;
    char line[512];
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < count; ++i) {
        const char* family = kFamily[next() % 20];
        const char* given = kGiven[next() % 15];
        // Sign parts "AA".."ZZ" spread the numbers; serials 1..9999 within each.
        const int sign = i / 9999;
        const int serial = i % 9999 + 1;
        std::snprintf(line, sizeof line,
                      "%c%c-%04d,%s　%s,様,営業部,部長,%03u-%04u,東京都千代田区丸の内%u-%u,ビル%uF,03-%04u-%04u,"
                      "20%02u/%02u/%02u,,,,%u,%u,%u,%02u/%02u,%u,ﾔﾏﾀﾞ ﾀﾛｳ,株式会社見本,,sample%d@example.jp,\r\n",
                      'A' + sign / 26, 'A' + sign % 26, serial, family, given, next() % 1000, next() % 10000,
                      next() % 9 + 1, next() % 30 + 1, next() % 20 + 1, next() % 10000, next() % 10000,
                      next() % 25, next() % 12 + 1, next() % 28 + 1, next() % 3, next() % 5, 1940 + next() % 60,
                      next() % 12 + 1, next() % 28 + 1, next() % 6, i);
        text += line;
    }
    return ToCodePage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void WriteBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

double Ms(QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The fastest of several runs: the machine is shared, and the minimum is the figure least disturbed.
template <class F>
double Fastest(int runs, F&& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, Ms(timer));
    }
    return best;
}

void Run(int count, const std::string& zip, bool byName)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("DATA"));
    std::string dat = CustomerCsv(count);
    for (char& c : dat)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    WriteBytes(dir.filePath(QStringLiteral("DATA/customer.dat")), dat);
    WriteBytes(dir.filePath(QStringLiteral("zip.csv")), zip);
    // By number (the default), or by name and then registration date descending: a real sort.
    WriteBytes(dir.filePath(QStringLiteral("ledgora.ini")),
               byName ? ToCodePage(QStringLiteral("[設定]\r\nSORT顧客_00=お名前\r\nSORT顧客_01=@登録日\r\n"))
                      : std::string());
    SetExeDirForTests(dir.path());
    Customers.ClearCustomers();
    ZipTable.clear();

    QElapsedTimer timer;
    timer.start();
    TMainForm form;
    form.show(); // start-up runs at the first showing
    const double startup = Ms(timer);
    if (form.StartupIncomplete) {
        std::fprintf(stderr, "start-up failed\n");
        std::exit(1);
    }
    const int rows = form.CustomerGrid->RowCount() - 1;

    const double refillAll = Fastest(5, [&] { form.RefreshGrid(); }); // empty filter: every customer
    // A selective filter (about 1 in 300), as typed into the name field, and back to every customer.
    const double refillSelective = Fastest(5, [&] {
        form.NameEdit->setText(QStringLiteral("山田　花"));
        form.NameEdit->blockSignals(true);
        form.NameEdit->clear();
        form.NameEdit->blockSignals(false);
    });
    form.NameEdit->setText(QStringLiteral("山田　花"));
    const int selectiveRows = form.CustomerGrid->isHidden() ? 0 : form.CustomerGrid->RowCount() - 1;
    const double refillBack = Fastest(5, [&] {
        form.NameEdit->clear(); // back to every customer, as a user deleting the text
        form.NameEdit->blockSignals(true);
        form.NameEdit->setText(QStringLiteral("山田　花"));
        form.NameEdit->blockSignals(false);
    });

    std::printf("%7d customers, %s: start-up %7.1f ms (%d rows, %zu zip codes) | refill all %6.1f ms | "
                "selective %5.1f ms (%d rows) | cleared %6.1f ms\n",
                count, byName ? "by name " : "by number", startup, rows, ZipTable.size(), refillAll,
                refillSelective, selectiveRows, refillBack);
    form.hide();
    Customers.ClearCustomers();
    SetExeDirForTests(QString());
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const std::string zip = BenchZipCsv(120000);
    for (int count : {1000, 10000, 100000})
        for (bool byName : {false, true})
            Run(count, zip, byName);
    return 0;
}
