// The register save and the whole run of the program around it, end to end as the program does them:
// start-up (postal codes, settings, customer.dat to customer.csv, the grid), the save command
// (TMainForm::SaveCustomerRegister), and the close (the register save and the settings). Registers of
// 1,000 / 10,000 / 100,000 generated customers with every field filled, beside a 120,000-line zip.csv,
// in a temporary program folder. Prints seconds; never part of the test run.
#include "BenchCustomers.h"
#include "data/CustomerFile.h"
#include "data/Customercdef.h"
#include "data/Settings.h"
#include "data/ZipTable.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"
#include "windows/MainFrm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

void Run(int count, const std::string& zip)
{
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkdir(QStringLiteral("DATA")))
        Fail("cannot make a program folder");
    SetExeDirForTests(dir.path());
    if (!WriteFileAtomically(dir.filePath(QStringLiteral("zip.csv")), zip))
        Fail("cannot write zip.csv");
    // The customer.dat a previous run left.
    Customers.ResetFileState();
    for (int i = 0; i < count; ++i)
        Customers.PutCustomer(MakeBenchCustomer(i));
    if (!Customers.SaveCustomers())
        Fail("cannot write the register");
    Customers.ResetFileState();
    ZipTable.clear();
    const double datMegabytes =
        static_cast<double>(QFileInfo(GetCustomerFilePath(true)).size()) / (1024.0 * 1024.0);

    auto start = std::chrono::steady_clock::now();
    double startup = 0, save = 1e300, close = 0;
    {
        TMainForm form;
        form.show(); // start-up runs at the first showing
        startup = Seconds(start);
        if (form.StartupIncomplete || Customers.GetCount() != count || !Customers.LoadNotices.empty())
            Fail("start-up failed");
        // The save command, as the button, the menu and Ctrl+S run it; the fastest of three, as the
        // machine is shared.
        for (int i = 0; i < 3; ++i) {
            start = std::chrono::steady_clock::now();
            if (!form.SaveCustomerRegister(false))
                Fail("save failed");
            save = std::min(save, Seconds(start));
        }
        start = std::chrono::steady_clock::now();
        form.close();
        close = Seconds(start);
    }
    Customers.ResetFileState();
    Customers.LoadCustomers();
    if (Customers.GetCount() != count || Customers.LoadFailed)
        Fail("the saved register does not load");
    std::printf("%9d  %9.1f  %9.3f  %8.3f  %8.3f  %14.3f\n", count, datMegabytes, startup, save, close,
                startup + close);
    std::fflush(stdout);
    Customers.ResetFileState();
    ZipTable.clear();
    SetExeDirForTests(QString());
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const std::string zip = BenchZipCsv(120000);
    std::printf("start-up, save command and close, end to end (120,000 postal codes)\n");
    std::printf("customers  file MB    start s    save s   close s  start+close s\n");
    for (int count : {1000, 10000, 100000})
        Run(count, zip);
    return 0;
}
