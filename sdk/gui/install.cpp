#include "zontara/sdk/gui/install.h"

#include "zontara/sdk/about_dialog_hooks.h"
#include "zontara/sdk/assertion.h"
#include "zontara/sdk/gui/about_dlg.h"
#include "zontara/sdk/gui/assertion_box.h"
#include "zontara/sdk/gui/sdk_message_box.h"
#include "zontara/sdk/notice.h"

void ZtrInstallSdkGui() {
    ZtrSetAssertionHandler(ZtrAssertionBox);
    ZtrSetAboutDlgHooks(ZtrOpenSdkAboutDlg, ZtrCloseSdkAboutDlg);
    ZtrSetMessageHandler(ZtrSdkMessageBox);
}
