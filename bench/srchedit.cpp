// Filling the search edit's candidate list from 10,000 items after a keystroke: the key goes in, the
// 400 ms delay is cut short, the list fills, sizes and places its pop-up, and the pop-up paints.
// "first" is a fill with no text widths kept from an earlier one (a new font each run); "again" is the
// next keystroke's fill over the same items. Entries wider than the field are the costly ones: their
// widths must be measured to size the pop-up.
#include "controls/Xnssrchitemedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Scenario
{
    const char* name;
    int list;       // 0 addresses, 1 long addresses wider than the field, 2 codes of equal width
    QString prefix; // typed before the measured key
    QString key;    // the measured keystroke
    bool sorted;
};

double Measure(XnsSrchItemEdit& edit, const Scenario& s)
{
    edit.HideList();
    edit.SetText(s.prefix);
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, s.key);
    QApplication::sendEvent(&edit, &press);
    edit.FireListTimerForTests();
    QCoreApplication::processEvents();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QWidget host;
    host.setGeometry(40, 40, 400, 200);
    XnsSrchItemEdit edit(&host);
    edit.setGeometry(10, 10, 261, 18);
    edit.SetUpdateListAtChange(true);
    edit.OnChange = [](QObject*) {};
    // The entry window's list font: ＭＳ 明朝, 13 pixels, which stands for IPAMincho here.
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont listFont(QString::fromUtf8("ＭＳ 明朝"));

    const int count = 10000;
    XnsSrchItemEdit::TItems addresses;
    XnsSrchItemEdit::TItems longAddresses;
    XnsSrchItemEdit::TItems codes;
    const QString wards[] = {QString::fromUtf8("東京都千代田区"), QString::fromUtf8("東京都港区"),
                             QString::fromUtf8("東京都新宿区"), QString::fromUtf8("東京都渋谷区")};
    for (int i = 0; i < count; ++i) {
        addresses.push_back({wards[i % 4] + QString::fromUtf8("丸の内%1丁目").arg(i), QVariant(i)});
        longAddresses.push_back(
            {wards[i % 4] + QString::fromUtf8("丸の内一丁目%1番地 丸の内ビルディング%2階").arg(i).arg(i % 30),
             QVariant(i)});
        codes.push_back({QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')), QVariant(i)});
    }

    host.show();
    QApplication::setActiveWindow(&host);
    edit.setFocus();
    QCoreApplication::processEvents();

    const Scenario scenarios[] = {
        {"every address matches (10,000 entries)", 0, QString(), QString::fromUtf8("東"), false},
        {"a quarter matches (2,500 entries)", 0, QString::fromUtf8("東京都千代田"), QString::fromUtf8("区"), false},
        {"a quarter matches, sorted (2,500 entries)", 0, QString::fromUtf8("東京都"), QString::fromUtf8("港"), true},
        {"every code matches, equal widths (10,000)", 2, QString(), QStringLiteral("K"), false},
        {"every long address matches, wider (10,000)", 1, QString(), QString::fromUtf8("東"), false},
        {"nothing matches", 0, QString::fromUtf8("東京"), QStringLiteral("x"), false},
    };
    std::printf("search edit candidate fill after a keystroke, %d items, median of 15 runs (goal: under 20 ms)\n",
                count);
    std::printf("  %-44s %10s %10s\n", "", "first", "again");
    for (const Scenario& s : scenarios) {
        edit.SetItems(s.list == 2 ? codes : s.list == 1 ? longAddresses : addresses);
        edit.SetSorted(s.sorted);
        std::vector<double> first;
        std::vector<double> again;
        for (int r = 0; r < 15; ++r) {
            listFont.setPixelSize(r % 2 ? 13 : 14);
            edit.SetListFont(listFont);
            first.push_back(Measure(edit, s));
            again.push_back(Measure(edit, s));
        }
        std::printf("  %-44s %7.2f ms %7.2f ms\n", s.name, Median(first), Median(again));
    }
    return 0;
}
