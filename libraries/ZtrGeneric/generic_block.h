// What every block of the library shares: its creation through the component records and the
// declarations that every constructor makes the same way.
#pragma once

#include <new>

#include "platform/unknown.h"
#include "zontara/sdk/block.h"

// Parameter flags the blocks combine most.
inline constexpr DWORD kGenericDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
// An input that must be fed for the block to initialise and to run.
inline constexpr DWORD kGenericRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;
// The about dialog the library's blocks open unless they name their own.
inline constexpr UINT kGenericAboutDialog = 22000;

// The creation function of a component record: a new Block constructed with pCLSID, or E_FAIL
// (and no object) when it cannot be allocated.
template <class Block>
HRESULT CreateGenericBlock(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    auto* block = new (std::nothrow) Block(pCLSID);
    *ppNewComponent = block != nullptr ? static_cast<IZontaraBlockEx*>(block) : nullptr;
    return block != nullptr ? S_OK : E_FAIL;
}

// The GUI declaration every block of the library makes: an about dialog and nothing more.
inline void DeclareGenericGui(CZtrBlock* block, UINT aboutDialog = kGenericAboutDialog) {
    block->SetGuiFlags(ZTRGF_ABOUT_DIALOG);
    block->SetAboutDialogResourceID(aboutDialog);
}
