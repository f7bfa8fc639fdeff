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

#include <vector>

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
    // A photograph that is missing or cannot be copied is skipped without a message.
    CopyPhotosBeside(listed, path);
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
