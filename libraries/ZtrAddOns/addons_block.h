// What the blocks of the add-ons library share in their declaration (the image, scalar and matrix
// pins and the image formats are zontara/datatypes/image_pins.h's and math_pins.h's; inputs there
// are flagged as the block asks): the settings every constructor of the library makes (the about
// box of the block's kind, the about flag alone, no instance limit), the matrix outputs declared to
// the host, and the messages of the library's refused parameters.
//
//     class CBlurWithAnchor : public CZtrDeclaredBlock<CBlurWithAnchor, IPLBlock> { ... };
//     ZTR_DECLARED_COMPONENT(AddOnsBlurWithAnchor, CBlurWithAnchor);
//
// and X(AddOnsBlurWithAnchor) stays the block's line in library.cpp.
#pragma once

#include "addons_about.h"
#include "addons_ids.h"
#include "platform/ipl.h"
#include "zontara/datatypes/image_pins.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"

namespace ztr::addons {

inline constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kDesignRunMin = kDesignRun | ZTRP_HASMIN_FLAG;
inline constexpr DWORD kDesignRunMinMax = kDesignRunMin | ZTRP_HASMAX_FLAG;

// The vendor tokens of the table, each written as the ProgIDs carry it.
inline constexpr const char* kVendorSpaced = "Kelvora - Qarn - University of Velmora";
inline constexpr const char* kVendorUnderscored = "Kelvora_-_Qarn_-_University_of_Velmora";
inline constexpr const char* kVendorShort = "Kelvora";

// A block's metadata with the settings of the library: the about flag alone and the about box of
// its kind (the image blocks' 22021 for every IPLBlock, 22026 or 22000 for the others).
constexpr ZtrBlockMeta AddOnsMeta(ZtrBlockMeta meta, UINT aboutDialog) {
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = aboutDialog;
    return meta;
}
constexpr ZtrBlockMeta ImagingMeta(ZtrBlockMeta meta) {
    return AddOnsMeta(meta, kImagingAboutDialog);
}
constexpr ZtrBlockMeta MathMeta(ZtrBlockMeta meta) {
    return AddOnsMeta(meta, kMathAboutDialog);
}

// Declares output ID a matrix (real elements when `real`); false when refused.
bool DeclareMatrixOutput(CZtrBlock* block, int ID, bool real, int rows, int columns);

// Element (row, column) of a matrix as a double, read by its element type.
double MatrixElement(IDTMatrix* matrix, bool real, int row, int column);

// Pins locked one after the other and all unlocked when the holder leaves its scope, the inputs
// first, each in the order it was locked; a pin whose lock failed is unlocked too (the engine
// answers an unlock of a pin it did not lock), as the blocks' failure paths ask.
class CLockedPins {
public:
    explicit CLockedPins(CZtrBlock* block) : m_block(block) {}
    ~CLockedPins();
    CLockedPins(const CLockedPins&) = delete;
    CLockedPins& operator=(const CLockedPins&) = delete;

    // The pin's object as its interface, or NULL (and Held() false from then on).
    template <class Interface>
    Interface* Input(int ID) {
        return static_cast<Interface*>(Note(m_block->LockInput(ID), m_inputs, ID));
    }
    template <class Interface>
    Interface* Output(int ID) {
        return static_cast<Interface*>(Note(m_block->LockOutput(ID), m_outputs, ID));
    }
    // Whether every lock so far succeeded.
    bool Held() const { return m_held; }

private:
    static constexpr int kMostPins = 8;
    struct Pins {
        int ids[kMostPins];
        int count = 0;
    };
    void* Note(void* object, Pins& pins, int ID);

    CZtrBlock* m_block;
    Pins m_inputs;
    Pins m_outputs;
    bool m_held = true;
};

}  // namespace ztr::addons
