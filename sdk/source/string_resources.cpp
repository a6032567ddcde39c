#include "zontara/sdk/string_resources.h"

#include <atomic>

#include "sdk_state.h"

namespace {

std::atomic<ZtrLoadStringFn> g_pfnLoad{nullptr};

}  // namespace

void ZtrSetStringResourceLoader(ZtrLoadStringFn pfnLoad) {
    g_pfnLoad.store(pfnLoad);
}

bool ZtrLoadStringResource(UINT id, std::string* text) {
    const ZtrLoadStringFn load = g_pfnLoad.load();
    return load != nullptr && load(s_hModule, id, text);
}
