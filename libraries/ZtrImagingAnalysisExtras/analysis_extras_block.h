// What the blocks of the imaging analysis extras library share: their pins, the library's about
// box every block names, and the image and matrix formats read from and declared to the host.
#pragma once

#include "analysis_extras_ids.h"
#include "media/ipl.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"

namespace ztr::analysisextras {

inline constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kExportedDesignRun = ZTRP_EXPORTED_FLAG | kDesignRun;
inline constexpr UINT kAboutBox = 22000;

constexpr ZtrInputDecl ImageInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_DTImage, IID_IDTImage, flags};
}
constexpr ZtrOutputDecl ImageOutput(const char* name) {
    return {name, CLSID_DTImage, IID_IDTImage};
}

// A block's metadata with the library's about box (dialog 22000).
constexpr ZtrBlockMeta ExtrasMeta(ZtrBlockMeta meta) {
    meta.guiFlags |= ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kAboutBox;
    return meta;
}

// The formats the producer of input ID gives it; false, and *format unchanged, without one.
bool ReadImageFormat(CZtrBlock* block, int ID, ZTR_IMAGE_INIT_DATA* format);
void DeclareImageOutput(CZtrBlock* block, int ID, const ZTR_IMAGE_INIT_DATA& format);
// The IplImage of an image object; NULL for NULL or an object without one.
IplImage* IplOf(IDTImage* image);

}  // namespace ztr::analysisextras
