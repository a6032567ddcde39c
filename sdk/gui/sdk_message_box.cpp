#include "zontara/sdk/gui/sdk_message_box.h"

#include "platform/gui/message_box.h"
#include "zontara/sdk/gui/assertion_box.h"

void ZtrSdkMessageBox(LPCSTR text) {
    MessageBox(nullptr, text, ztr::sdk::gui::ThisLibraryName().c_str(), MB_OK);
}
