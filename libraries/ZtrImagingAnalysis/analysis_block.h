// What every block of the analysis library shares in its declaration: the pins (the image ones
// beyond GenericImageInput are zontara/datatypes/image_pins.h's), the parameter flags, the literal
// texts of its component record.
//
//     class CGetArea : public ztr::oldsdk::IPLBlock<CGetArea> {
//     public:
//         static constexpr auto Declare() {
//             using namespace ztr::analysis;
//             return ZtrDeclare<CGetArea>({.clsid = &CLSID_GetArea, .version = "2.2", ...},
//                                         ZtrInputs<1>{{ImageInput("Input_Image")}}, ...);
//         }
//         ZTR_ANALYSIS_COMPONENT_TEXTS("Area", "Kelvora.IPLcalc.Area")
//     };
//
// and its table line in library.cpp: ZtrOldComponentOf<CGetArea>().
#pragma once

#include "analysis_ids.h"
#include "media/ipl_blocks/old_ipl_block.h"
#include "zontara/datatypes/image_pins.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/pins.h"
#include "zontara/oldsdk/component_table.h"
#include "zontara/oldsdk/declared_block.h"

namespace ztr::analysis {

inline constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kExportedDesignRun = kDesignRun | ZTRP_EXPORTED_FLAG;
inline constexpr DWORD kOptionalInput = 0;

// An image input declared with the generic datatype interface, as the moment blocks keep it.
constexpr ZtrInputDecl GenericImageInput(const char* name) {
    return {name, CLSID_DTImage, IID_IZontaraDatatype, kRequiredInput};
}

}  // namespace ztr::analysis

// The literal texts of a block's component record: "ZontaraBlock <name>", the ProgID and the
// version-independent ProgID.
#define ZTR_ANALYSIS_COMPONENT_TEXTS(blockName, verIndProgId)                \
    static constexpr ZtrOldComponentTexts ComponentTexts() {                 \
        return {"ZontaraBlock " blockName, verIndProgId ".1", verIndProgId}; \
    }
