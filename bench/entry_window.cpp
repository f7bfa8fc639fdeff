// The main window's commands on one customer, through the entry window, with generated registers of
// 1,000 / 10,000 / 100,000 customers: view (the window opened and closed), a walk through the grid
// in view mode, add (open, save, the row appended), change (open, save, the grid refilled) and
// delete (the grid refilled), each listed by number and sorted by name. Every question is answered
// Yes. Prints milliseconds; never part of the test run.
#include "BenchCustomers.h"
#include "controls/Xnssrchitemedit.h"
#include "data/MessagePresenter.h"
#include "platform/ExeDir.h"
#include "windows/MainFrm.h"
#include "windows/WarehousingFrm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

class YesPresenter final : public MessagePresenter
{
public:
    int Present(const MessageRequest& request) override
    {
        if (request.kind != MessageKind::YesNo && request.kind != MessageKind::YesNoWarning) {
            std::fprintf(stderr, "unexpected box: %s\n", qPrintable(request.text));
            std::exit(1);
        }
        return IdYes;
    }
};

double Ms(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Runs a main-window command that shows the entry window modally; inside runs while it is shown, and
// the window is closed afterwards if it is still open. Returns the milliseconds of the whole command.
double Command(const std::function<void()>& command, const std::function<void()>& inside)
{
    QTimer::singleShot(0, WarehousingForm, [&] {
        inside();
        if (WarehousingForm->isVisible())
            WarehousingForm->reject();
    });
    QElapsedTimer timer;
    timer.start();
    command();
    return Ms(timer);
}

template <class F>
double Fastest(int runs, F&& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, work());
    return best;
}

void Run(int count, bool byName)
{
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkdir(QStringLiteral("PHOTO"))) {
        std::fprintf(stderr, "cannot make a program folder\n");
        std::exit(1);
    }
    SetExeDirForTests(dir.path());
    Customers.ClearCustomers();
    for (int i = 0; i < count; ++i) {
        typCustomerData customer = MakeBenchCustomer(i);
        customer.Photo.clear();
        Customers.PutCustomer(customer);
    }
    Customers.SignPart = QStringLiteral("Z");
    Customers.LastSerial = 0;

    TMainForm main;
    TWarehousingForm entry;
    MainForm = &main;
    WarehousingForm = &entry;
    main.SetupGridColumns();
    if (byName)
        main.SortKeys = {3, 0, 0}; // the name column
    main.RefreshGrid();
    main.CustomerGrid->SetRow(count / 2);

    const double view = Fastest(5, [&] { return Command([&] { main.LookStocBtnClick(); }, [] {}); });

    const int steps = 1000;
    double walk = 0;
    Command([&] { main.LookStocBtnClick(); }, [&] {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < steps; ++i)
            (i < steps / 2 ? entry.NextRefBtn : entry.PrevRefBtn)->click();
        walk = Ms(timer) / steps;
    });

    const double add = Fastest(5, [&] {
        return Command([&] { main.WarehousingBtnClick(); }, [&] {
            entry.TradeNameEdit->SetText(QStringLiteral("追加　太郎"));
            entry.WarehousingManagementBtn->click();
        });
    });
    const double change = Fastest(5, [&] {
        return Command([&] { main.CustomerChangeBtnClick(); }, [&] {
            entry.CompanyEdit->SetText(QStringLiteral("変更株式会社"));
            entry.ChangeSaveBtn->click();
        });
    });
    const double erase = Fastest(5, [&] {
        QElapsedTimer timer;
        timer.start();
        main.CustomerDeleteBtnClick();
        return Ms(timer);
    });
    if (Customers.GetCount() != count) { // five added, five deleted
        std::fprintf(stderr, "the register holds %d customers, not %d\n", Customers.GetCount(), count);
        std::exit(1);
    }

    std::printf("%7d  %-9s  %8.2f  %8.3f  %8.2f  %8.2f  %8.2f\n", count, byName ? "by name" : "by number", view,
                walk, add, change, erase);
    std::fflush(stdout);
    WarehousingForm = nullptr;
    MainForm = nullptr;
    Customers.ClearCustomers();
    SetExeDirForTests(QString());
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    YesPresenter yes;
    SetMessagePresenter(&yes);
    std::printf("entry-window commands, milliseconds (fastest of five; walk: one step)\n");
    std::printf("customers  listed        view      walk       add    change    delete\n");
    for (int count : {1000, 10000, 100000})
        for (bool byName : {false, true})
            Run(count, byName);
    SetMessagePresenter(nullptr);
    return 0;
}
