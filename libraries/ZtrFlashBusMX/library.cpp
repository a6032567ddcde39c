// The FlashBus MX library's start-up, its about box and its component table.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "flashbus_card.h"
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/dialog_template.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "FlashBusMX";

namespace {

// The SDK's about dialog on the library's template: two lines of text.
void BuildAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About FlashBusMX"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("Zontara Library ver. X.X"), dialog));
    layout->addWidget(
        new QLabel(QStringLiteral("Live video from a FlashBus MX 332 frame grabber."), dialog));
}

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
    ZtrSetDialogTemplate(ztr::flashbus::kAboutDialog, BuildAbout);
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

}  // namespace

// In component-index order, which patches and the registry keep: never reorder or remove a line.
#define FLASHBUS_COMPONENTS(X) \
    X(FlashBusMX332_BW)        \
    X(FlashBusMX332_BW_Sync)   \
    X(FlashBusMX332_RGB)       \
    X(FlashBusMX332_RGB_Sync)

ZTR_COMPONENT_TABLE(FLASHBUS_COMPONENTS)
