// Start-up and shut-down of the main window.
#include "windows/MainFrm.h"

void TMainForm::EndSysBtnClick()
{
    close();
}
