// A small block library for the catalog tests: one block in two libraries, one with an instance
// limit, one with icons.
#include <new>

#include "catalog_block_ids.h"
#include "platform/module.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/common_task_data.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "CatalogBlocks";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

class CPlainBlock : public CZtrBlock {
public:
    explicit CPlainBlock(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetBlockDescription("Does nothing");
        SetActivePolling();
    }
    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }
};

class CSingleBlock : public CPlainBlock {
public:
    explicit CSingleBlock(const CLSID* pCLSID) : CPlainBlock(pCLSID) { SetMaxNumInstances(1); }
};

class CIconicBlock : public CPlainBlock {
public:
    explicit CIconicBlock(const CLSID* pCLSID) : CPlainBlock(pCLSID) {
        SetNumIcons(2);
        SetIconResourceID(0, kIconicFirstIcon);
        SetIconResourceID(1, kIconicSecondIcon);
    }
};

template <class Block>
HRESULT Create(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    auto* block = new (std::nothrow) Block(pCLSID);
    *ppNewComponent = static_cast<IZontaraBlockEx*>(block);
    return block != nullptr ? S_OK : E_FAIL;
}

CFactoryData twoHomesInfo(&CLSID_CatalogTwoHomes, Create<CPlainBlock>, "TwoHomes", "ZtrCatalog",
                          "1.0", "Imaging.Filters;Math", true, false);
CFactoryData singleInfo(&CLSID_CatalogSingle, Create<CSingleBlock>, "Single", "ZtrCatalog", "1.1",
                        "Tools;", true, false);
CFactoryData iconicInfo(&CLSID_CatalogIconic, Create<CIconicBlock>, "Iconic", "ZtrCatalog", "1.2",
                        "", true, false);

// Offered for every datatype (the pseudo-datatype "Any").
CCommonTaskData anyTask(&CLSID_NULL, "Inspect", "Inserts a block that takes any datatype.",
                        &CLSID_CatalogTwoHomes);

}  // namespace
