// The main window's mail commands: an e-mail to the selected customer from the mail template, and
// the template editor.
#include "windows/MainFrm.h"

#include "data/Customercdef.h"
#include "data/MailTemplate.h"
#include "data/MessageBoxes.h"
#include "output/Nssendmail.h"
#include "platform/TextFile.h"
#include "windows/MailTemplateMasterFrm.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr char16_t kTemplateOpenFailed[] = u"メールテンプレートファイル[%s]のオープンに失敗しました。"
                                           u"インストール時の問題かアクセス権が存在しない可能性があります。";

} // namespace

void TMainForm::MailMenuClick()
{
    const QString number = SelectedNumber();
    if (number.isEmpty())
        return;
    const typCustomerData* found = Customers.FindCustomer(number);
    if (!found)
        return; // the row's customer has left the register
    const typCustomerData customer = *found;

    const QString path = MailTemplatePath();
    try {
        std::string bytes;
        if (ReadFileBytes(path, bytes)) {
            typSendMailData message;
            message.ToName = customer.Name + QChar(0x3000) + customer.Honorific;
            message.ToAddress = customer.EMail;
            message.Body = MailBodyFromTemplate(bytes, customer);
            message.Flag = 1;
            // Whether the mail program started is not looked at: once handed over, it is the desktop's.
            SendMailByMailto(message);
            return;
        }
    } catch (...) {
        // Whatever went wrong on the way, the user hears of it in the one message below.
    }
    ShowErrorW(this, kTemplateOpenFailed, path);
}

void TMainForm::MailTemplateMenuClick()
{
    const QString path = MailTemplatePath();
    // The editor can neither create a missing template nor save over one it may not write.
    const QFileInfo info(path);
    if (!info.isFile() || ::access(QFile::encodeName(path).constData(), R_OK | W_OK) != 0) {
        ShowErrorW(this, kTemplateOpenFailed, path);
        return;
    }
    if (MailTemplateMasterForm)
        MailTemplateMasterForm->exec();
}
