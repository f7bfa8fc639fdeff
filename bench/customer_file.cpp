// Saves and loads registers of 1,000, 10,000 and 100,000 generated customers, every field filled with
// Japanese text, and prints the times and the peak memory of each. Every size runs in a process of
// its own, so each peak is that size's alone.
#include "data/CustomerFile.h"
#include "data/Customercdef.h"

#include "platform/ExeDir.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString pick(const char* const* pool, size_t count, unsigned& seed)
{
    seed = seed * 1103515245u + 12345u;
    return QString::fromUtf8(pool[(seed >> 16) % count]);
}

template <size_t N> QString pick(const char* const (&pool)[N], unsigned& seed)
{
    return pick(pool, N, seed);
}

const char* const kFamily[] = {"山田", "佐藤", "鈴木", "高橋", "田中", "渡辺", "伊藤", "中村", "小林", "加藤"};
const char* const kGiven[] = {"太郎", "花子", "一郎", "美咲", "健太", "由美", "翔太", "陽子", "大輔", "真由美"};
const char* const kReading[] = {"ﾔﾏﾀﾞ ﾀﾛｳ", "ｻﾄｳ ﾊﾅｺ", "ｽｽﾞｷ ｲﾁﾛｳ", "ﾀｶﾊｼ ﾐｻｷ", "ﾀﾅｶ ｹﾝﾀ"};
const char* const kCompany[] = {"株式会社東京商事", "有限会社大阪製作所", "合同会社名古屋物産",
                                "株式会社札幌システム開発"};
const char* const kDepartment[] = {"営業部第一課", "総務部", "経理部", "開発本部システム課", "購買部"};
const char* const kPost[] = {"課長", "部長", "係長", "主任", "代表取締役"};
const char* const kAddress[] = {"東京都千代田区丸の内一丁目２番３号", "大阪府大阪市北区梅田三丁目４番５号",
                                "愛知県名古屋市中村区名駅二丁目１番地", "北海道札幌市中央区北一条西四丁目"};
const char* const kBuilding[] = {"丸の内ビルディング１２階", "梅田センタービル５階", "名駅前ビル３０１号室", ""};
const char* const kSummary[] = {"展示会で名刺交換。\r\n来月に再訪問の予定。\r\n見積書を送付済み。",
                                "紹介により取引開始。\r\n年賀状送付先。",
                                "電話での問い合わせあり。資料を郵送した。\r\n担当者変更の連絡を受けた。"};
const char* const kRemarks[] = {"支払は月末締め翌月末払い", "訪問は午後のみ可", "メールでの連絡を希望"};

typCustomerData makeCustomer(int i)
{
    unsigned seed = static_cast<unsigned>(i) * 2654435761u;
    typCustomerData r;
    r.ComposeNumber(QStringLiteral("K%1").arg(i / 10000), i % 10000 + 1, 0);
    r.RegDate = QStringLiteral("20%1/%2/%3")
                    .arg(10 + i % 15)
                    .arg(1 + i % 12, 2, 10, QChar(u'0'))
                    .arg(1 + i % 28, 2, 10, QChar(u'0'));
    r.Name = pick(kFamily, seed) + QStringLiteral("　") + pick(kGiven, seed);
    r.Honorific = QStringLiteral("様");
    r.Reading = pick(kReading, seed);
    r.Summary = pick(kSummary, seed);
    r.Sex = i % 3;
    r.BloodType = i % 5;
    r.BirthYear = 1940 + i % 60;
    r.Birthday = QStringLiteral("%1/%2").arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'));
    r.Importance = i % 6;
    r.Company = pick(kCompany, seed);
    r.Department = pick(kDepartment, seed);
    r.Post = pick(kPost, seed);
    r.ZipCode = QStringLiteral("%1-%2").arg(100 + i % 900).arg(i % 10000, 4, 10, QChar(u'0'));
    r.Address = pick(kAddress, seed);
    r.Address2 = pick(kBuilding, seed) + QStringLiteral("（%1）").arg(i);
    r.Phone = QStringLiteral("03-%1-%2").arg(1000 + i % 9000).arg(i % 10000, 4, 10, QChar(u'0'));
    r.Fax = QStringLiteral("03-%1-9999").arg(1000 + i % 9000);
    r.EMail = QStringLiteral("customer%1@example.co.jp").arg(i);
    r.Url = QStringLiteral("https://www.example.co.jp/顧客/%1").arg(i);
    r.Photo = r.Number + QStringLiteral(".jpg");
    r.Remarks = pick(kRemarks, seed) + QStringLiteral("、株式会社「テスト」経由");
    return r;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double peakMegabytes()
{
    struct rusage usage
    {
    };
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int runOne(int count)
{
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkdir(QStringLiteral("DATA"))) {
        std::fprintf(stderr, "cannot make a program folder\n");
        return 1;
    }
    SetExeDirForTests(dir.path());

    CustomerListCL list;
    for (int i = 0; i < count; ++i)
        list.PutCustomer(makeCustomer(i));
    const double registerPeak = peakMegabytes();

    auto start = std::chrono::steady_clock::now();
    const bool saved = list.SaveCustomers();
    const double saveTime = seconds(start);
    const double datMegabytes = static_cast<double>(QFileInfo(GetCustomerFilePath(true)).size()) / (1024.0 * 1024.0);

    start = std::chrono::steady_clock::now();
    list.LoadCustomers();
    const double loadTime = seconds(start);

    if (!saved || list.LoadFailed || list.GetCount() != count) {
        std::fprintf(stderr, "round trip failed at %d customers (saved %d, loaded %d)\n", count, saved ? 1 : 0,
                     list.GetCount());
        return 1;
    }
    std::printf("%9d  %8.3f  %8.3f  %10.1f  %12.1f  %9.1f\n", count, saveTime, loadTime, peakMegabytes(), registerPeak,
                datMegabytes);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main()
{
    std::printf("customer file: save and load of generated registers (every field Japanese text)\n");
    std::printf("customers    save s    load s  peak RSS MB  register MB  file MB\n");
    std::fflush(stdout);
    int failures = 0;
    for (int count : {1000, 10000, 100000}) {
        const pid_t child = ::fork();
        if (child == 0)
            std::_Exit(runOne(count));
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failures;
    }
    std::printf("goals at 100,000: save < 1.0 s, load < 1.0 s, peak < 400 MB, linear from 10,000\n");
    return failures == 0 ? 0 : 1;
}
