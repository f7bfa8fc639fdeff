// The postcard command of the main window.
#include "windows/MainFrm.h"

#include "data/Customercdef.h"
#include "data/Settings.h"
#include "output/HagakiQRFrm.h"
#include "output/PostCardSettingFrm.h"

void TMainForm::MakeLetterMenuClick()
{
    const QString number = SelectedNumber();
    if (number.isEmpty())
        return;
    // Any result of the settings dialog other than print, such as closing it, ends the command
    // before the customer is looked up.
    if (PostCardSettingForm->exec() != TPostCardSettingForm::ResultPrint)
        return;
    // A row whose customer has left the register prints nothing.
    const typCustomerData* record = Customers.FindCustomer(number);
    if (!record)
        return;

    // The sender lines are read from the settings on every print, and a missing key leaves its
    // field empty.
    typHagakiSender sender;
    sender.ZipCode = ReadSetting(QStringLiteral("ZIPNUMBER"), QString());
    sender.Address1 = ReadSetting(QStringLiteral("ADDRESS1"), QString());
    sender.Address2 = ReadSetting(QStringLiteral("ADDRESS2"), QString());
    sender.Name = ReadSetting(QStringLiteral("REPRESENT"), QString());
    // The postcard form is filled before the modal preview shows it.
    HagakiQRForm->FillPostcard(*record, sender);
    HagakiQRForm->HagakiQuickRep.PreviewModal(this);
}
