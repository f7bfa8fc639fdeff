// Saves and loads registers of 1,000, 10,000 and 100,000 generated customers, every field filled with
// Japanese text, and prints the times and the peak memory of each. Every size runs in a process of
// its own, so each peak is that size's alone.
#include "BenchCustomers.h"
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

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// ru_maxrss is a peak in kilobytes on Linux, so dividing by 1024 gives megabytes. The peak never
// goes down, so later readings include earlier ones.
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
    // Points the program folder at the new temporary folder, which holds the DATA subfolder made
    // above. This is where the register file used at 266 is placed.
    SetExeDirForTests(dir.path());

    CustomerListCL list;
    for (int i = 0; i < count; ++i)
        list.PutCustomer(MakeBenchCustomer(i));
    // Taken before saving, so this figure covers only building the register in memory.
    const double registerPeak = peakMegabytes();

    auto start = std::chrono::steady_clock::now();
    const bool saved = list.SaveCustomers();
    const double saveTime = seconds(start);
    const double datMegabytes = static_cast<double>(QFileInfo(GetCustomerFilePath(true)).size()) / (1024.0 * 1024.0);

    start = std::chrono::steady_clock::now();
    // Loads into the same list that was saved. The count check below shows whether the round trip
    // kept every customer.
    list.LoadCustomers();
    const double loadTime = seconds(start);

    if (!saved || list.LoadFailed || list.GetCount() != count) {
        std::fprintf(stderr, "round trip failed at %d customers (saved %d, loaded %d)\n", count, saved ? 1 : 0,
                     list.GetCount());
        return 1;
    }
    std::printf("%9d  %8.3f  %8.3f  %10.1f  %12.1f  %9.1f\n", count, saveTime, loadTime, peakMegabytes(), registerPeak,
                datMegabytes);
    // The child ends with std::_Exit, which does not flush stdio buffers, so the row must be
    // flushed here or it is lost.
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
        // Each size runs in a forked child so that its ru_maxrss reflects only that size.
        // std::_Exit skips the child's static destructors and atexit handlers.
        const pid_t child = ::fork();
        if (child == 0)
            std::_Exit(runOne(count));
        int status = 0;
        ::waitpid(child, &status, 0);
        // Both a nonzero exit and death by a signal count as a failure.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failures;
    }
    std::printf("goals at 100,000: save < 1.0 s, load < 1.0 s, peak < 400 MB, linear from 10,000\n");
    return failures == 0 ? 0 : 1;
}
