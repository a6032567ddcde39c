// ClickDisplay of the add-ons library: the imaging-extras click display, registered under the same
// class id, with continuous output (the coordinates written at every execution, not only after a
// new click) and an icon of this library.
#include "addons_block.h"
#include "media/click_view/click_display_block.h"

namespace ztr::addons {
namespace {

using ztr::clickview::CClickDisplayBlock;

inline constexpr ztr::clickview::ClickDisplayIdentity kIdentity{
    "CAddOnClickDisplay", "CAddOnClickDisplayWnd", ":/ZtrAddOns/icons/22006"};

class CAddOnClickDisplay : public CZtrDeclaredBlock<CAddOnClickDisplay, CClickDisplayBlock> {
public:
    using Self = CAddOnClickDisplay;

    static constexpr auto Declare() {
        return ZtrDeclare<Self>(
            AddOnsMeta({.clsid = &CLSID_AddOnsClickDisplay,
                        .name = "ClickDisplay",
                        .company = kVendorShort,
                        .version = "2.0",
                        .libraries = "Imaging.Output;Output.Imaging",
                        .icons = ZtrIcons<22006>,
                        .description = "Display a IPL image in a popup window. Output the "
                                       "coordinate of the point left-clicked with the mouse (1x2 "
                                       "matrix) or the dragged rectangle (2x2 matrix)."},
                       kImagingAboutDialog),
            ZtrInputs<1>{{ImageInput("IMAGE")}}, ZtrOutputs<1>{{MatrixOutput("OutCoord")}},
            ZtrParamList<Self>(CClickDisplayBlock::DisplayParams<Self>(),
                               CClickDisplayBlock::ContinuousOutputParam<Self>(3)));
    }

    explicit CAddOnClickDisplay(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID, kIdentity) {}
};

}  // namespace
}  // namespace ztr::addons

ZTR_DECLARED_COMPONENT(AddOnsClickDisplay, ztr::addons::CAddOnClickDisplay);
