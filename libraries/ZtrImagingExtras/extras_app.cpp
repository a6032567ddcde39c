#include "extras_app.h"

#include <atomic>
#include <cstdio>

#include "extras_freeimage.h"
#include "platform/module.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/gui/sdk_message_box.h"
#include "zontara/sdk/sdk_startup.h"

namespace ztr::extras {

namespace {

// Written while the library loads (the loader serialises that), read by the creators.
std::atomic<bool> g_loaded{true};

}  // namespace

bool IplVersionSupported(const IPLLibVersion& version) {
    return version.major > kRequiredIplMajor ||
           (version.major == kRequiredIplMajor && version.minor >= kRequiredIplMinor);
}

std::string IplVersionRefusal() {
    char text[128];
    std::snprintf(text, sizeof text, "IPL version %d.%d is required to load this dll!",
                  kRequiredIplMajor, kRequiredIplMinor);
    return text;
}

bool CImagingExtrasApp::InitInstance(const IPLLibVersion& version) {
    const bool supported = IplVersionSupported(version);
    if (!supported) {
        ZtrSdkMessageBox(IplVersionRefusal().c_str());
    }
    // Started whatever the check said: ExitInstance stops both again.
    StartPictureLibrary();
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
    g_loaded = supported;
    return supported;
}

int CImagingExtrasApp::ExitInstance() {
    StopPictureLibrary();
    ZtrDoneSDK();
    return 0;
}

bool LibraryLoaded() {
    return g_loaded;
}

}  // namespace ztr::extras
