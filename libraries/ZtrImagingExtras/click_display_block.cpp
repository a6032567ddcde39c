// ClickDisplay: the input images in a popup window of their own; the point the user left-clicks,
// or the rectangle the user drags, leaves the block as an integer matrix in pixels of the input.
// The add-ons library registers a later build of the block under the same class id.
#include "media/click_view/click_display_block.h"
#include "extras_block.h"
#include "zontara/datatypes/math_pins.h"

namespace ztr::extras {
namespace {

using ztr::clickview::CClickDisplayBlock;

inline constexpr ztr::clickview::ClickDisplayIdentity kIdentity{"CClickDisplay", "CClickDisplayWnd",
                                                                ":/ZtrImagingExtras/icons/28018"};

class CClickDisplay : public CZtrDeclaredBlock<CClickDisplay, CClickDisplayBlock> {
public:
    using Self = CClickDisplay;

    static constexpr auto Declare() {
        return ZtrDeclare<Self>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasClickDisplay,
                        .name = "ClickDisplay",
                        .company = "Kelvora",
                        .version = "2.0",
                        .libraries = "Imaging.Output;Output.Imaging",
                        .icons = ZtrIcons<28018>,
                        .description = "Display a IPL image in a popup window. Output the "
                                       "coordinate of the point left-clicked with the mouse (1x2 "
                                       "matrix) or the dragged rectangle (2x2 matrix)."}),
            ZtrInputs<1>{{ImageInput("IMAGE")}}, ZtrOutputs<1>{{MatrixOutput("OutCoord")}},
            CClickDisplayBlock::DisplayParams<Self>());
    }

    explicit CClickDisplay(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID, kIdentity) {}
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasClickDisplay, ztr::extras::CClickDisplay);
