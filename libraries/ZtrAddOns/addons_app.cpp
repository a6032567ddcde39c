#include "addons_app.h"

#include "addons_about.h"
#include "platform/module.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"

namespace ztr::addons {

bool CAddOnsApp::InitInstance() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
    RegisterAddOnsDialogs();
    return true;
}

int CAddOnsApp::ExitInstance() {
    ZtrDoneSDK();
    return 0;
}

}  // namespace ztr::addons
