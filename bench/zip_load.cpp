// Loading the postal-code table: generates a zip.csv of 120,000 lines (CP932, CR LF, the format the
// data-convert command writes) in a temporary folder, then loads it in a fresh process and prints the
// load time and the loader's peak memory. Goal: under 150 ms and under 60 MB.
#include "data/Customercdef.h"

#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include "RandomText.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Reads the kernel's high-water mark of resident memory, in kilobytes, from the VmHWM line;
// std::stol skips the spaces after the colon and stops at the trailing unit. It returns -1 if no
// such line is found.
long PeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Process CPU time counts every thread of this process, so it is unaffected by time the process
// spends waiting for the CPU.
double CpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string GenerateZipCsv(int lines)
{
    const QStringList prefectures = QStringLiteral(
        "北海道 青森県 岩手県 宮城県 秋田県 山形県 福島県 茨城県 栃木県 群馬県 埼玉県 千葉県 東京都 神奈川県 "
        "新潟県 富山県 石川県 福井県 山梨県 長野県 岐阜県 静岡県 愛知県 三重県 滋賀県 京都府 大阪府 兵庫県 "
        "奈良県 和歌山県 鳥取県 島根県 岡山県 広島県 山口県 徳島県 香川県 愛媛県 高知県 福岡県 佐賀県 長崎県 "
        "熊本県 大分県 宮崎県 鹿児島県 沖縄県").split(QChar(u' '));
    const QString kanji = QStringLiteral("山川田中村本木林森石井上下野原島松竹梅花岡谷沢池橋寺宮城町東西南北新"
                                         "大小高長広平清水神明日吉富士見台丘坂浜津港表能ソ");
    const QString kana = QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモ");
    const QString suffixes[] = {QStringLiteral("町"), QStringLiteral("一丁目"), QStringLiteral("通"),
                                QStringLiteral(""), QStringLiteral("（次のビルを除く）"), QStringLiteral("台")};
    std::mt19937 rng(20240401);
    std::uniform_int_distribution<int> suffix(0, 5);
    std::uniform_int_distribution<int> oneIn(0, 19);

    QString text;
    text.reserve(static_cast<qsizetype>(lines) * 40);
    // One more than the even share, so the prefectures cover the whole count: 120,000 / 47 gives
    // 2,553, plus one is 2,554, and 47 × 2,554 = 120,038, so the `written < lines` checks stop at
    // exactly 120,000.
    const int perPrefecture = lines / static_cast<int>(prefectures.size()) + 1;
    int written = 0;
    for (qsizetype p = 0; p < prefectures.size() && written < lines; ++p) {
        QString city;
        for (int i = 0; i < perPrefecture && written < lines; ++i, ++written) {
            // The city changes every 60 lines and alternates between a city and a county town: i =
            // 0 and 120 give a 市 name, while i = 60 and 180 give a 郡 plus 町 name.
            if (i % 60 == 0)
                city = Pick(rng, kanji, 1, 3) + (i % 120 == 0 ? QStringLiteral("市") : QStringLiteral("郡") +
                                                                      Pick(rng, kanji, 1, 2) + QStringLiteral("町"));
            // About one town in twenty (oneIn draws 0..19) is a kana name instead of a kanji one.
            QString town = oneIn(rng) == 0 ? Pick(rng, kana, 3, 6) : Pick(rng, kanji, 2, 4);
            town += suffixes[suffix(rng)];
            // The prefecture number is the leading digits and the row's index the rest, padded to
            // seven digits. For example, p = 0, i = 5 gives 0100005. Since i stays below 2,554, no
            // two rows share a code.
            const int code = static_cast<int>(p + 1) * 100000 + i;
            text += QStringLiteral("%1,%2,\"%3\",\"%4\"\n")
                        .arg(code, 7, 10, QChar(u'0'))
                        .arg(prefectures[p], city, town);
        }
    }
    return LfToCrLf(ToCodePage(text));
}

// The child side. It is reached only through the `--load` arguments, so this process does nothing
// but load the table before its memory peak is read.
int Load(const char* dir)
{
    SetExeDirForTests(QString::fromLocal8Bit(dir));
    const double cpuStart = CpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = LoadZipTable();
    const auto end = std::chrono::steady_clock::now();
    const double cpu = CpuMilliseconds() - cpuStart;
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    // The machine is shared: the CPU time shows the loader's own cost when the wall clock is crowded.
    std::printf("zip_load: %s, %zu entries, %.1f ms (%.1f ms CPU), peak memory %.1f MB\n",
                ok ? "loaded" : "FAILED", ZipTable.size(), ms, cpu, PeakKilobytes() / 1024.0);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0)
        return Load(argv[2]);

    const int lines = 120000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const std::string bytes = GenerateZipCsv(lines);
    if (!WriteFileAtomically(dir.filePath(QStringLiteral("zip.csv")), bytes))
        return 1;
    std::printf("zip_load: generated %d lines, %.1f MB of CP932 text\n", lines, bytes.size() / 1048576.0);
    // Flushed before forking, so this line comes out ahead of the children's lines even when
    // stdout is a buffered pipe.
    std::fflush(stdout);

    // Each load runs in a fresh process, so the peak memory is the loader's alone.
    const QByteArray folder = QFile::encodeName(dir.path());
    int status = 0;
    for (int run = 0; run < 3; ++run) {
        const pid_t child = fork();
        if (child == 0) {
            // The same executable is started afresh rather than only forked, so the child does not
            // inherit the pages that hold the generated text.
            execl("/proc/self/exe", argv[0], "--load", folder.constData(), static_cast<char*>(nullptr));
            // This runs only if exec failed. _exit skips the destructors, so the child's copy of
            // the QTemporaryDir does not remove the folder that the parent still uses.
            _exit(127);
        }
        // A failed fork, a failed wait, an abnormal end or a nonzero exit from any of the three
        // runs ends the whole benchmark with 1.
        if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return 1;
    }
    return 0;
}
