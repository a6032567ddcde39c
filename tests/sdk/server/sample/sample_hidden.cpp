// A block the library does not register with the others: created through its class factory or
// registered on its own (RegisterComponent) only.
#include <new>

#include "sample_blocks.h"
#include "zontara/sdk/block.h"

namespace {

class CSampleHidden : public CZtrBlock {
public:
    explicit CSampleHidden(const CLSID* pCLSID) : CZtrBlock(pCLSID) { SetPassive(); }

    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }
};

}  // namespace

HRESULT CreateSampleHidden(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    auto* block = new (std::nothrow) CSampleHidden(pCLSID);
    *ppNewComponent = static_cast<IZontaraBlockEx*>(block);
    return block != nullptr ? S_OK : E_FAIL;
}
