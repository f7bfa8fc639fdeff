// Start-up and shut-down of the main window: FormCreate, FormShow (once, at the first showing) and
// FormClose, which saves the register, the sort keys, the window's bounds and the column widths.
#include "windows/MainFrm.h"

#include "data/CustomerFile.h"
#include "data/Customercdef.h"
#include "data/FileErrorBox.h"
#include "data/MessageBoxes.h"
#include "data/PhotoFolder.h"
#include "data/Settings.h"
#include "data/ZipConvert.h"
#include "data/ZipTable.h"
#include "platform/FileErrors.h"
#include "platform/Numbers.h"
#include "platform/TextFile.h"
#include "windows/CustomerGridRules.h"
#include "windows/Program.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

int IntSetting(const char* key, const char* defaultValue)
{
    // wcstol rules: blanks, one sign, digits up to the first other character; no digits gives 0.
    return ParseLong(ReadSetting(QString::fromUtf8(key), QString::fromUtf8(defaultValue)));
}

// For end-to-end tests only, in a build with LEDGORA_TEST_HOOKS: LEDGORA_TEST_FAIL_STARTUP_STEP=<n>
// makes start-up step n (1 to 8) fail before it runs, as an exception in that step would.
void StartupStep([[maybe_unused]] int step)
{
#if LEDGORA_TEST_HOOKS
    static const int failing = qEnvironmentVariableIntValue("LEDGORA_TEST_FAIL_STARTUP_STEP");
    if (step == failing)
        throw std::runtime_error("start-up step failed (test)");
#endif
}

// The window system holds positions and sizes in 16 bits; a stored value beyond them (a settings file
// edited by hand, or written on a far larger desktop) would overflow the geometry's arithmetic.
QRect storedGeometry(int left, int top, int width, int height)
{
    constexpr int kMinPos = -32768;
    constexpr int kMaxPos = 32767;
    constexpr int kMaxSize = 32767;
    return QRect(std::clamp(left, kMinPos, kMaxPos), std::clamp(top, kMinPos, kMaxPos),
                 std::clamp(width, 0, kMaxSize), std::clamp(height, 0, kMaxSize));
}

// Temporary files of a replaced file are kept this long before start-up counts them as a killed
// run's leftovers: a second running copy may be writing its own right now.
constexpr long long kStaleTemporaryAgeSeconds = 60 * 60;

} // namespace

void TMainForm::FormCreate()
{
    StartupIncomplete = true;
}

void TMainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The window is shown again after being minimised; start-up runs at the first showing only.
    if (FirstShowDone)
        return;
    FirstShowDone = true;
    FormShow();
}

void TMainForm::FormShow()
{
    QString zipReason;              // why an existing zip.csv could not be read
    bool settingsUnwritten = false; // ledgora.ini could not be written,
    QString settingsReason;         // and why
    try {
        StartupStep(1);
        // Without zip.csv the table stays empty and nothing is reported; a zip.csv that is there but
        // cannot be read is named once start-up is done.
        if (!LoadZipTable()) {
            const QString zipPath = ZipTableFilePath();
            std::string unused;
            if (QFileInfo::exists(zipPath) && !ReadFileBytes(zipPath, unused, &zipReason) && zipReason.isEmpty())
                zipReason = FileErrorReason(EIO);
        }

        StartupStep(2);
        const int top = IntSetting("WIN_TOP", "50");
        const int left = IntSetting("WIN_LEFT", "50");
        const int width = IntSetting("WIN_WIDTH", "1000");
        const int height = IntSetting("WIN_HEIGHT", "500");
        const int state = IntSetting("WIN_STATE", "0");
        // The bounds are those of the normal window (client area; Linux window managers add their
        // frame outside it). A state other than 1 or 2 is the normal state.
        setGeometry(storedGeometry(left, top, width, height));
        if (state == 2)
            setWindowState(Qt::WindowMaximized);
        else if (state == 1)
            setWindowState(Qt::WindowMinimized);

        StartupStep(3);
        SetupGridColumns();
        StartupStep(4);
        SetMessageCaptionW(QString::fromUtf16(ProgramTitle));
        // The application title: the name the desktop and Qt know the program by; a window without a
        // caption of its own is titled with it. (Not the display name, which Qt would append to the
        // caption of every window on X11.)
        QCoreApplication::setApplicationName(QString::fromUtf16(ProgramTitle));

        StartupStep(5);
        // A run killed in the middle of a save leaves its temporary file, customer text included.
        // Only the files the program itself replaces there.
        RemoveStaleTemporaryFiles(GetExeDir() + QStringLiteral("/DATA"),
                                  {QStringLiteral("customer.csv"), QStringLiteral("customer.dat"),
                                   QStringLiteral("mail_template.txt")},
                                  kStaleTemporaryAgeSeconds);
        RemoveStaleTemporaryFiles(QFileInfo(SettingsFilePath()).absolutePath(),
                                  {QStringLiteral("ledgora.ini"), QStringLiteral("zip.csv")}, kStaleTemporaryAgeSeconds);
        // A photograph taken in is written under a name made from the customer's number; only the
        // temporaries of such names, never the user's own files there. (Not the folder of a CSV export:
        // the user chose that one.)
        RemoveStaleTemporaryFiles(PhotoFolderPath(), IsPhotoFileName, kStaleTemporaryAgeSeconds);
        Customers.LoadCustomers();
        StartupStep(6);
        LoadSortKeys();
        StartupStep(7);
        RefreshGrid();
        StartupStep(8);
        // The size is written back (a size the grid cannot show becomes 9 on disk too); a settings
        // file that cannot take it (full disk, read-only folder) keeps what it holds, the grid shows
        // the size all the same, and the user is told below. A size already stored writes nothing.
        settingsUnwritten = !SetGridFontSize(IntSetting("FONTSIZE", "9"), &settingsReason);
        StartupIncomplete = false;
    } catch (...) {
        // A failed start-up ends the program without a message, and its close saves nothing: the
        // user's files keep what they hold.
        StartupIncomplete = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }

    // What loading found: a postal list or a customer file that was not read, a DATA folder or a
    // settings file that cannot be written (one box per file). Said from the event loop, once the
    // window stands on the screen with the register (empty or not) that the boxes speak of.
    if (!zipReason.isEmpty() || !Customers.LoadNotices.empty() || settingsUnwritten) {
        QTimer::singleShot(0, this, [this, zipReason, settingsUnwritten, settingsReason,
                                     notices = Customers.LoadNotices] {
            if (!zipReason.isEmpty())
                ShowFileError(this, FileAccess::Read, ZipTableFilePath(), zipReason);
            for (const auto& notice : notices) {
                if (notice.Warning)
                    ShowWarningW(this, u"%s", notice.Reason);
                else
                    ShowFileError(this, notice.Access, notice.Path, notice.Reason);
            }
            if (settingsUnwritten)
                ShowFileError(this, FileAccess::Write, SettingsFilePath(), settingsReason);
        });
    }

#if LEDGORA_TEST_HOOKS
    // For end-to-end tests only: LEDGORA_TEST_CLOSE_AFTER_MS=<ms> closes the main window that many
    // milliseconds after a successful start-up, exactly as its close box would.
    bool ok = false;
    const int closeAfter = qEnvironmentVariableIntValue("LEDGORA_TEST_CLOSE_AFTER_MS", &ok);
    if (ok && closeAfter >= 0)
        QTimer::singleShot(closeAfter, this, &QWidget::close);
#endif
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    // Closing asks nothing and cannot be cancelled; no exception may leave this handler.
    try {
        FormClose();
    } catch (const std::exception& ex) {
        ShowErrorW(this, u"%s", QString::fromUtf8(ex.what()));
    } catch (...) {
    }
    e->accept();
}

bool TMainForm::SaveCustomerRegister(bool quietWhenKnownUnwritable)
{
    const bool knownUnwritable = Customers.KnownUnwritable;
    if (Customers.SaveCustomers())
        return true;
    if (!(quietWhenKnownUnwritable && knownUnwritable))
        ShowFileError(this, FileAccess::Write, Customers.SaveErrorPath, Customers.SaveErrorReason);
    return false;
}

void TMainForm::FormClose()
{
    if (StartupIncomplete)
        return;

    // A register that could not be read is not saved over the file it came from; the box says so.
    SaveCustomerRegister(false);

    // Everything the close keeps goes to the settings file in one replacement.
    std::vector<std::pair<QString, QString>> values;
    values.reserve(3 + 5 + static_cast<size_t>(CustomerGrid->ColCount()));
    AppendSortKeySettings(values);

    // The bounds of the normal window, also when it is maximised. A window minimised from the
    // maximised state is still marked maximised underneath; it was minimised, so it is written
    // as a normal window ("0") with its normal bounds.
    const QRect bounds = isMaximized() ? normalGeometry() : geometry();
    const bool maximised = isMaximized() && !isMinimized();
    values.emplace_back(QStringLiteral("WIN_TOP"), FormatIntW(bounds.top()));
    values.emplace_back(QStringLiteral("WIN_LEFT"), FormatIntW(bounds.left()));
    values.emplace_back(QStringLiteral("WIN_WIDTH"), FormatIntW(bounds.width()));
    values.emplace_back(QStringLiteral("WIN_HEIGHT"), FormatIntW(bounds.height()));
    values.emplace_back(QStringLiteral("WIN_STATE"), maximised ? QStringLiteral("2") : QStringLiteral("0"));

    // Every column, the fixed column 0 included.
    for (int c = 0; c < CustomerGrid->ColCount(); ++c)
        values.emplace_back(ColumnWidthKey(c), FormatIntW(CustomerGrid->ColWidths(c)));

    QString error;
    if (!WriteSettings(values, &error))
        ShowFileError(this, FileAccess::Write, SettingsFilePath(), error);
}

void TMainForm::EndSysBtnClick()
{
    close();
}
