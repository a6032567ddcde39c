// What every block of the imaging library shares in its declaration: the image pins
// (zontara/datatypes/image_pins.h's), the parameter flags, the literal texts of its component
// record and its line of the component table.
//
//     class CThreshold : public ztr::oldsdk::IPLBlock<CThreshold> {
//     public:
//         static constexpr auto Declare() {
//             using namespace ztr::imaging;
//             return ZtrDeclare<CThreshold>(
//                 {.clsid = &CLSID_Threshold, .version = "2.2",
//                  .libraries = "Imaging.Operations", .icons = ZtrIcons<22037>,
//                  .description = "Thresholds the source image."},
//                 ZtrInputs<1>{{ImageInput("srcImage")}},
//                 ZtrOutputs<1>{{ImageOutput("dstImage")}}, ...);
//         }
//         ZTR_IMAGING_COMPONENT_TEXTS("Threshold", "Lab_Kelvora_Qarn.Quorrin.Threshold")
//         ...
//     };
//
// and its table line in library.cpp: ztr::imaging::ComponentOf<CThreshold>().
#pragma once

#include "imaging_ids.h"
#include "load_check.h"
#include "media/ipl_blocks/old_ipl_block.h"
#include "zontara/datatypes/image_pins.h"
#include "zontara/oldsdk/component_table.h"
#include "zontara/oldsdk/declared_block.h"

namespace ztr::imaging {

inline constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kExportedDesignRun = kDesignRun | ZTRP_EXPORTED_FLAG;

// The creator of the library's table lines: none while the library refused to load (load_check.h).
template <class Block>
HRESULT CreateBlock(IUnknown** ppNewComponent) {
    if (!LibraryLoaded()) {
        *ppNewComponent = nullptr;
        return E_FAIL;
    }
    return ZtrOldCreateBlock<Block>(ppNewComponent);
}

// The table line of a block: the declared block's entry with the library's creator.
template <class Block>
constexpr ZTR_COMPONENT_ENTRY ComponentOf() {
    ZTR_COMPONENT_ENTRY entry = ZtrOldComponentOf<Block>();
    entry.pfnCreateInstance = &CreateBlock<Block>;
    return entry;
}

}  // namespace ztr::imaging

// The literal texts of a block's component record: "ZontaraBlock <name>", the ProgID and the
// version-independent ProgID.
#define ZTR_IMAGING_COMPONENT_TEXTS(blockName, verIndProgId)                 \
    static constexpr ZtrOldComponentTexts ComponentTexts() {                 \
        return {"ZontaraBlock " blockName, verIndProgId ".1", verIndProgId}; \
    }
