// The postal-list conversion: generates a national list of 124,000 lines (CP932, CR LF, 15 fields, in
// the list's own order, which is not code order, with some codes on several lines) in a temporary
// program folder, then converts it into zip.csv three times and prints the time of each run.
// Goal: under 1 s.
#include "data/ZipConvert.h"

#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include "RandomText.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace {

std::string GenerateNationalList(int lines)
{
    const QString kanji = QStringLiteral("山川田中村本木林森石井上下野原島松竹梅花岡谷沢池橋寺宮城町東西南北新"
                                         "大小高長広平清水神明日吉富士見台丘坂浜津港表能ソ");
    const QString kana = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓ");
    std::mt19937 rng(20240401);
    std::uniform_int_distribution<int> code(0, 9999999);
    std::uniform_int_distribution<int> oneIn(0, 49);
    QString text;
    text.reserve(static_cast<qsizetype>(lines) * 110);
    int last = 0;
    for (int i = 0; i < lines; ++i) {
        // One line in fifty repeats the previous code, as the list's long town names do.
        const int c = i > 0 && oneIn(rng) == 0 ? last : code(rng);
        last = c;
        const QString pref = Pick(rng, kanji, 2, 3) + QStringLiteral("県");
        const QString city = Pick(rng, kanji, 2, 4) + QStringLiteral("市");
        const QString town = Pick(rng, kanji, 2, 6) + QStringLiteral("（次のビルを除く）");
        text += QStringLiteral("%1,\"%2\",\"%3\",\"%4\",\"%5\",\"%6\",\"%7\",\"%8\",\"%9\",0,0,1,0,0,0\n")
                    .arg(10000 + i % 90000)
                    .arg(c / 10000, 3, 10, QChar(u'0'))
                    .arg(c, 7, 10, QChar(u'0'))
                    .arg(Pick(rng, kana, 3, 5), Pick(rng, kana, 4, 8), Pick(rng, kana, 4, 10), pref, city, town);
    }
    return LfToCrLf(ToCodePage(text));
}

} // namespace

int main()
{
    const int lines = 124000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    SetExeDirForTests(dir.path());
    const std::string list = GenerateNationalList(lines);
    if (!WriteFileAtomically(NationalZipListPath(), list))
        return 1;
    std::printf("zip_convert: generated %d lines, %.1f MB of CP932 text\n", lines, list.size() / 1048576.0);
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const ZipConvertResult result = ConvertZipFile();
        const auto end = std::chrono::steady_clock::now();
        std::string zip;
        ReadFileBytes(ZipTableFilePath(), zip);
        std::printf("zip_convert: %s, %.1f MB written, %.1f ms (read, convert, write and rename)\n",
                    result == ZipConvertResult::Written ? "converted" : "FAILED", zip.size() / 1048576.0,
                    std::chrono::duration<double, std::milli>(end - start).count());
        if (result != ZipConvertResult::Written)
            return 1;
    }
    return 0;
}
