/*
 * Supplies the benchmarks with repeatable test data: customer records built only from their index,
 * a postal-code text in the code page, and a switch to the offscreen platform. Each customer draws
 * its Japanese texts from fixed pools through a seed derived from its index, so a given index
 * always gives the same record. Fields that are not drawn are computed from the index with modulo
 * arithmetic. The zip text is built in UTF-8 first and converted to the code page in a single call
 * at the end.
 */
#pragma once
// Generated data shared by the benchmarks: customers with every field filled with Japanese text, and
// a postal-code list.
#include "data/Customercdef.h"
#include "platform/Cp932.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdio>
#include <string>

namespace bench {

// Each call advances seed with a multiply-and-add that wraps at 32 bits, then uses the bits from
// 16 up, modulo count, as the index. For example, with seed 0 and count 10 the seed becomes 12345,
// and 12345 >> 16 is 0, so element 0 is returned. count must not be zero.
inline QString pick(const char* const* pool, size_t count, unsigned& seed)
{
    seed = seed * 1103515245u + 12345u;
    return QString::fromUtf8(pool[(seed >> 16) % count]);
}

// Takes the pool's length from the array type, so adding a pool entry needs no separate count.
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
// The last entry is empty, so some customers' Address2 holds only the bracketed index.
const char* const kBuilding[] = {"丸の内ビルディング１２階", "梅田センタービル５階", "名駅前ビル３０１号室", ""};
const char* const kSummary[] = {"展示会で名刺交換。\r\n来月に再訪問の予定。\r\n見積書を送付済み。",
                                "紹介により取引開始。\r\n年賀状送付先。",
                                "電話での問い合わせあり。資料を郵送した。\r\n担当者変更の連絡を受けた。"};
const char* const kRemarks[] = {"支払は月末締め翌月末払い", "訪問は午後のみ可", "メールでの連絡を希望"};

// Customer i of a generated register: every field filled with Japanese text, numbers K0-0001 on.
inline typCustomerData MakeBenchCustomer(int i)
{
    // Every pick below shares this one seed, so the fields depend on the order of the picks;
    // reordering them or adding a pick changes every later field.
    unsigned seed = static_cast<unsigned>(i) * 2654435761u;
    typCustomerData r;
    r.ComposeNumber(QStringLiteral("K%1").arg(i / 10000), i % 10000 + 1, 0);
    // For i = 12345 this gives 2010/10/26: 12345 % 15 is 0, 12345 % 12 is 9 and 12345 % 28 is 25.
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
    // For i = 12345 this gives 745-2345: 100 + 12345 % 900 is 745, and 12345 % 10000 is 2345.
    r.ZipCode = QStringLiteral("%1-%2").arg(100 + i % 900).arg(i % 10000, 4, 10, QChar(u'0'));
    r.Address = pick(kAddress, seed);
    r.Address2 = pick(kBuilding, seed) + QStringLiteral("（%1）").arg(i);
    r.Phone = QStringLiteral("03-%1-%2").arg(1000 + i % 9000).arg(i % 10000, 4, 10, QChar(u'0'));
    r.Fax = QStringLiteral("03-%1-9999").arg(1000 + i % 9000);
    r.EMail = QStringLiteral("customer%1@example.co.jp").arg(i);
    r.Url = QStringLiteral("https://www.example.co.jp/顧客/%1").arg(i);
    // Uses the Number that ComposeNumber set above, so it must stay after that call.
    r.Photo = r.Number + QStringLiteral(".jpg");
    r.Remarks = pick(kRemarks, seed) + QStringLiteral("、株式会社「テスト」経由");
    return r;
}

// A zip.csv of that many lines, CP932 with CR LF, as the postal list gives it.
inline std::string BenchZipCsv(int lines)
{
    std::string text;
    char line[256];
    for (int i = 0; i < lines; ++i) {
        // For example, i = 3 gives 1000021 and 丸の内3丁目. %07d keeps the code at seven digits only
        // while i < 1,285,715.
        std::snprintf(line, sizeof line, "%07d,東京都,\"千代田区\",\"丸の内%d丁目\"\r\n", 1000000 + i * 7, i % 100);
        text += line;
    }
    // The whole UTF-8 text is converted in one call instead of line by line.
    return ToCodePage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// Before the application exists: the offscreen platform unless QT_QPA_PLATFORM names another.
inline void UseOffscreenUnlessSet()
{
    // An empty value counts as unset. This must run before QApplication is constructed, because
    // the platform is chosen at that point.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace bench

using bench::BenchZipCsv;
using bench::UseOffscreenUnlessSet;
using bench::MakeBenchCustomer;
