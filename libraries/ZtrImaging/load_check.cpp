#include "load_check.h"

#include <atomic>
#include <cstdio>

#include "zontara/sdk/gui/sdk_message_box.h"

namespace ztr::imaging {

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

bool CheckIplVersionAtLoad(const IPLLibVersion& version) {
    if (IplVersionSupported(version)) {
        g_loaded = true;
        return true;
    }
    ZtrSdkMessageBox(IplVersionRefusal().c_str());
    g_loaded = false;
    return false;
}

bool LibraryLoaded() {
    return g_loaded;
}

}  // namespace ztr::imaging
