#include "windows/Program.h"

#include "data/Customercdef.h"
#include "data/MessageBoxes.h"
#include "output/PdfLibrary.h"
#include "platform/Fonts.h"
#include "platform/FileDialogs.h"
#include "platform/Opener.h"
#if LEDGORA_TEST_HOOKS
#include "platform/TestKeys.h"
#include "platform/TextFile.h"
#endif

#include "output/CustomerListPrintQR.h"
#include "output/HagakiQRFrm.h"
#include "output/PostCardSettingFrm.h"

#include "windows/CalendarFrm.h"
#include "windows/CompanyInfoFrm.h"
#include "windows/ChangeRowSetFrm.h"
#include "windows/ImageFrm.h"
#include "windows/MailTemplateMasterFrm.h"
#include "windows/MainFrm.h"
#include "windows/MapViewFrm.h"
#include "windows/MessagePresenters.h"
#include "windows/VersionInf.h"
#include "windows/WarehousingFrm.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <exception>
#include <memory>

namespace {

// Standard buttons and dialogs speak Japanese, as on the users' Windows systems.
void InstallJapaneseQtTranslation(QTranslator& translator)
{
    if (translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
}

// The program cannot start without its PDF library: say which file is missing, in a box of its own,
// before any window exists and before the register or the settings are read or written.
int ReportMissingPdfLibrary(int argc, char** argv, const QString& error)
{
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    InstallJapaneseQtTranslation(qtTranslator);
    const std::unique_ptr<MessagePresenter> presenter = InstallProgramMessagePresenter();
    SetMessageCaptionW(QString::fromUtf16(ProgramTitle));
    ShowErrorW(nullptr, u"%s", error);
    SetMessagePresenter(nullptr);
    return 1;
}

} // namespace

int RunProgram(int argc, char** argv)
{
#if LEDGORA_TEST_HOOKS
    // For end-to-end tests only: LEDGORA_TEST_DISK_FULL_AFTER=<n> fills the disk for every file the
    // program replaces once n bytes of them have been written (0: from the first byte on).
    bool diskFullSet = false;
    const int diskFullAfter = qEnvironmentVariableIntValue("LEDGORA_TEST_DISK_FULL_AFTER", &diskFullSet);
    if (diskFullSet && diskFullAfter >= 0)
        AtomicFile::SetFailAfterBytesForTests(diskFullAfter);
#endif
    QString pdfError;
    if (!LoadPdfLibrary(&pdfError))
        return ReportMissingPdfLibrary(argc, argv, pdfError);

    // The data layer starts before anything else (the customer list reads its numbering state) and
    // its exit actions run after the application is gone, however this function is left.
    CustomerDataSession customerData;
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    InstallJapaneseQtTranslation(qtTranslator);
    // The forms name the Windows faces; the installed metric-compatible fonts stand in for them.
    InstallFontSubstitutions();
    // The program's emblem in every title bar and on the task bar.
    QApplication::setWindowIcon(ProgramEmblem());
    // Message boxes go to QMessageBox and documents to xdg-open, or both to the test log when an
    // end-to-end test asks for it; they outlive every window and are uninstalled before they go.
    const std::unique_ptr<MessagePresenter> presenter = InstallProgramMessagePresenter();
    const std::unique_ptr<Opener> opener = InstallProgramOpener();
    QtFileDialogService fileDialogs;
    SetFileDialogService(&fileDialogs);
    struct Uninstall {
        ~Uninstall()
        {
            SetFileDialogService(nullptr);
            SetOpener(nullptr);
            SetMessagePresenter(nullptr);
        }
    } uninstallSeams;

    // Every window is created once, in this order, and lives until the end of the program; the
    // dialogs belong to the main window, which destroys them with itself.
    std::unique_ptr<TMainForm> mainForm;
    try {
        mainForm = std::make_unique<TMainForm>();
        MainForm = mainForm.get();
        CalendarForm = new TCalendarForm(MainForm);
        CompanyInfoForm = new TCompanyInfoForm(MainForm);
        ImageForm = new TImageForm(MainForm);
        HagakiQRForm = new THagakiQRForm(MainForm);
        MapViewForm = new TMapViewForm(MainForm);
        AboutBox = new TAboutBox(MainForm);
        ChangeRowSetForm = new TChangeRowSetForm(MainForm);
        WarehousingForm = new TWarehousingForm(MainForm);
        PostCardSettingForm = new TPostCardSettingForm(MainForm);
        MailTemplateMasterForm = new TMailTemplateMasterForm(MainForm);
        CustomerListQRListForm = new TCustomerListQRListForm(MainForm);

        MainForm->show();
#if LEDGORA_TEST_HOOKS
        // End-to-end tests may type keys into the program once it has started.
        StartTestKeys(MainForm);
#endif
        QApplication::exec();
    } catch (const std::exception& error) {
        // An exception that reaches this far ends the program; its message is shown in an error box first.
        ShowErrorW(nullptr, u"%s", QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorW(nullptr, u"%s", QString());
    }

    mainForm.reset();
    MainForm = nullptr;
    CalendarForm = nullptr;
    CompanyInfoForm = nullptr;
    ImageForm = nullptr;
    HagakiQRForm = nullptr;
    MapViewForm = nullptr;
    AboutBox = nullptr;
    ChangeRowSetForm = nullptr;
    PostCardSettingForm = nullptr;
    MailTemplateMasterForm = nullptr;
    CustomerListQRListForm = nullptr;
    WarehousingForm = nullptr;
    return 0;
}
