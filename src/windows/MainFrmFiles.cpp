// The main window's commands that write files: the CSV export of the listed customers with their
// photographs, the conversion of the national postal-code list and the own-company details.
#include "windows/MainFrm.h"

#include "data/CompanyInfo.h"
#include "data/CsvExport.h"
#include "data/FileErrorBox.h"
#include "data/MessageBoxes.h"
#include "data/Settings.h"
#include "data/ZipConvert.h"
#include "windows/CompanyInfoFrm.h"

#include <algorithm>
#include <vector>

namespace {

// The photographs named one to a line: a box taller than the screen would hide its button, so a long
// list ends with how many more there are.
constexpr size_t kListedPhotoFailures = 20;

// What the user reads when the CSV file was written but photographs were not copied beside it: each
// photograph by its file name, which is its name in PHOTO and beside the CSV file alike, and the
// reason.
QString PhotoCopyFailureText(const std::vector<PhotoCopyFailure>& failures)
{
    QString text = QStringLiteral("CSVファイルは出力しましたが、次の写真はコピーできませんでした。");
    const size_t listed = std::min(failures.size(), kListedPhotoFailures);
    for (size_t i = 0; i < listed; ++i)
        text += u'\n' + failures[i].Photo + QStringLiteral("：") + failures[i].Reason;
    if (failures.size() > listed)
        text += QStringLiteral("\nほか%1枚の写真もコピーできませんでした。").arg(failures.size() - listed);
    return text;
}

} // namespace

void TMainForm::CSVMenuClick()
{
    if (!SaveDialog.Execute(this))
        return;
    const QString path = SaveDialog.FileName;

    std::vector<const typCustomerData*> listed;
    for (const QString& number : ListedNumbers())
        listed.push_back(Customers.FindCustomer(number));

    QString error;
    switch (WriteCustomerCsv(path, listed, &error)) {
    case CsvWriteResult::Written:
        break;
    case CsvWriteResult::OpenFailed:
        ShowErrorW(this,
                   u"CSVファイル[%s]のオープンに失敗しました。正しくないパスかアクセス権が存在しない可能性があります。",
                   path);
        return;
    case CsvWriteResult::WriteFailed:
        ShowFileError(this, FileAccess::Write, path, error);
        return;
    }
    // A photograph missing from PHOTO is skipped without a message; one that is there but could not be
    // copied is named instead of the completion message, since a picture of an earlier export may
    // still stand under its name beside the CSV file.
    const PhotosBesideResult photos = CopyPhotosBeside(listed, path);
    if (!photos.Failures.empty()) {
        ShowWarningW(this, u"%s", PhotoCopyFailureText(photos.Failures));
        return;
    }
    ShowInfoW(this, u"顧客情報のCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。");
}

void TMainForm::DataCovertMenuClick()
{
    // The table loaded at start-up stays in use; the new zip.csv is read at the next start.
    QString error;
    switch (ConvertZipFile(&error)) {
    case ZipConvertResult::Written:
    case ZipConvertResult::SourceMissing:
        break;
    case ZipConvertResult::ReadFailed:
        ShowFileError(this, FileAccess::Read, NationalZipListPath(), error);
        break;
    case ZipConvertResult::WriteFailed:
        ShowFileError(this, FileAccess::Write, ZipTableFilePath(), error);
        break;
    }
}

void TMainForm::CompanyMenuClick()
{
    CompanyInfoForm->SetValues(ReadCompanyInfo());
    if (CompanyInfoForm->exec() != QDialog::Accepted)
        return;
    QString error;
    if (!WriteCompanyInfo(CompanyInfoForm->Values(), &error))
        ShowFileError(this, FileAccess::Write, SettingsFilePath(), error);
}
