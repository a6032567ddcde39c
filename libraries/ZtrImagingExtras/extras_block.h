// What the blocks of the imaging-extras library share in their declaration and their passes: the
// image pins and formats (zontara/datatypes/image_pins.h's), the about dialog every block names,
// and the block's line of the component table, whose creator makes nothing while the library
// refused to load (extras_app.h).
//
//     class CExtractImage : public CZtrDeclaredBlock<CExtractImage, IPLBlock> { ... };
//     ZTR_EXTRAS_COMPONENT(ImagingExtrasExtract, CExtractImage);
//
// and X(ImagingExtrasExtract) stays the block's line in library.cpp.
#pragma once

#include <cstddef>

#include "extras_app.h"
#include "imaging_extras_ids.h"
#include "media/ipl_blocks/imaging_about_dlg.h"
#include "platform/ipl.h"
#include "zontara/datatypes/image_pins.h"
#include "zontara/datatypes/pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"

namespace ztr::extras {

inline constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

// The blocks name these as the library's own (ztr::extras::IplOf, say).
using ::DeclareImageOutput;
using ::ImageInput;
using ::ImageOutput;
using ::IplOf;
using ::ReadImageFormat;

// A block's metadata with the library's about dialog (template 22000) added.
constexpr ZtrBlockMeta ExtrasMeta(ZtrBlockMeta meta) {
    meta.guiFlags |= ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kImagingAboutDialog;
    return meta;
}

// For the blocks that declare no execution mode at all (flags 0): the engine runs them as
// passive blocks all the same, but their information record says what they declare.
inline void DeclareNoExecutionMode(CZtrBlock* block) {
    block->SetExecutionFlags(0);
    block->SetSchedulerFlags(0);
}

// The creator of the library's lines: none while the library refused to load.
template <class Block>
HRESULT CreateExtrasBlock(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    if (!LibraryLoaded()) {
        *ppNewComponent = nullptr;
        return E_FAIL;
    }
    return ZtrCreateBlock<Block>(ppNewComponent, pCLSID);
}

template <class Block, std::size_t V = 0>
constexpr ZtrComponentEntry ExtrasComponentOf() {
    ZtrComponentEntry entry = ZtrComponentOf<Block, V>();
    entry.creator = &CreateExtrasBlock<Block>;
    return entry;
}

}  // namespace ztr::extras

// The line `entry` of a declared block of the library.
#define ZTR_EXTRAS_COMPONENT(entry, Block)                              \
    extern const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry);     \
    constinit const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry) = \
        ztr::extras::ExtrasComponentOf<Block>()

// The line `entry` of the variant of a declared block whose class id is CLSID_<entry>.
#define ZTR_EXTRAS_VARIANT(entry, Block)                                                  \
    static_assert(                                                                        \
        ztr::sdk::VariantOfClass<Block>(&CLSID_##entry) < ztr::sdk::kVariantCount<Block>, \
        "no variant of " #Block " is declared with CLSID_" #entry);                       \
    extern const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry);                       \
    constinit const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry) =                   \
        ztr::extras::ExtrasComponentOf<Block, ztr::sdk::VariantOfClass<Block>(&CLSID_##entry)>()
