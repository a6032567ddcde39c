// The library's exports. It has no component table: its components are the plug-ins registration
// finds on disk, all served by the host block, which finds its plug-in again from its class id.
#include <new>

#include "vst_host_block.h"
#include "vst_registration.h"
#include "zontara/sdk/scanned_plugin_exports.h"

namespace {

HRESULT CreateHostBlock(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    *ppNewComponent = nullptr;
    auto* block = new (std::nothrow) CVSTHostBlock(pCLSID);
    if (block == nullptr) {
        return E_FAIL;
    }
    if (!block->HasPlugin()) {
        delete block;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    *ppNewComponent = static_cast<IZontaraBlockEx*>(block);
    return S_OK;
}

}  // namespace

ZTR_SCANNED_PLUGIN_EXPORTS(CreateHostBlock, ztr::vst::RegisterAllPlugins,
                           ztr::vst::UnregisterAllPlugins, "Sound.VSTPlugins")
