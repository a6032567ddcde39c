// BlurWithAnchor: the neighbourhood average of a rows x columns rectangle whose anchor cell, the
// one over the output pixel, is a parameter; off the centre it smears the image one way, which is
// how CalcBlurParams makes a motion blur of it. The image is blurred where it stands.
#include "addons_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::addons {
namespace {

class CBlurWithAnchor : public CZtrDeclaredBlock<CBlurWithAnchor, IPLBlock> {
public:
    static constexpr auto Declare() {
        using Anchors = ZtrAccessors<&CBlurWithAnchor::Anchor, &CBlurWithAnchor::SetAnchor>;
        return ZtrDeclare<CBlurWithAnchor>(
            ImagingMeta({.clsid = &CLSID_AddOnsBlurWithAnchor,
                         .name = "BlurWithAnchor",
                         .company = kVendorSpaced,
                         .version = "1.0",
                         .libraries = "Imaging.Filters",
                         .icons = ZtrIcons<22004>,
                         .description = "This block blurs the input image. The blur filter is "
                                        "centered in the position passed as parameter."}),
            ZtrInputs<1>{{ImageInput("Input image")}},
            ZtrOutputs<1>{{ImageInPlaceOutput("Output image")}},
            ZtrParams<CBlurWithAnchor, 4>{{
                ZtrParamDecl<CBlurWithAnchor>{0, "Number of rows", ZTRP_INTEGER_PARAM,
                                              &CBlurWithAnchor::m_rows, kDesignRunMin}
                    .Min(1),
                ZtrParamDecl<CBlurWithAnchor>{1, "Number of columns", ZTRP_INTEGER_PARAM,
                                              &CBlurWithAnchor::m_columns, kDesignRunMin}
                    .Min(1),
                ZtrParamDecl<CBlurWithAnchor>{2, "Anchor x", ZTRP_INTEGER_PARAM, Anchors{},
                                              kDesignRunMin}
                    .Min(0),
                ZtrParamDecl<CBlurWithAnchor>{3, "Anchor y", ZTRP_INTEGER_PARAM, Anchors{},
                                              kDesignRunMin}
                    .Min(0),
            }});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        int rows, columns, anchorX, anchorY;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            rows = m_rows;
            columns = m_columns;
            anchorX = m_anchorX;
            anchorY = m_anchorY;
        }
        CZtrOutputLock out(this);
        IDTImage* image = out.Lock<IDTImage>(0);
        if (image == nullptr) {
            PrintError("CBlurWithAnchor::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        IplImage* ipl = IplOf(image);
        if (ipl == nullptr) {
            PrintError(
                "CBlurWithAnchor::Execute -- An error occurred while getting the ipl image.\n");
            return E_FAIL;
        }
        iplBlur(ipl, ipl, columns, rows, anchorX, anchorY);
        return S_OK;
    }

private:
    int Anchor(int ID) const { return ID == 2 ? m_anchorX : m_anchorY; }

    // An anchor outside the filter of the moment is refused, but the call succeeds: the editor
    // is told to read the kept value again.
    HRESULT SetAnchor(int ID, int value) {
        int limit;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            limit = (ID == 2 ? m_columns : m_rows) - 1;
            if (value >= 0 && value <= limit) {
                (ID == 2 ? m_anchorX : m_anchorY) = value;
                return S_OK;
            }
        }
        PrintWarning(ID == 2
                         ? "CBlurWithAnchor::SetParam -- The anchor x coordinates must be in the "
                           "range [0, %d]. The old value must be kept.\n"
                         : "CBlurWithAnchor::SetParam -- The anchor y coordinates must be in the "
                           "range [0, %d]. The old value must be kept.\n",
                     limit);
        NotifyParamChange(ID);
        return S_OK;
    }

    int m_rows = 3;
    int m_columns = 3;
    int m_anchorX = 1;
    int m_anchorY = 1;
};

}  // namespace
}  // namespace ztr::addons

ZTR_DECLARED_COMPONENT(AddOnsBlurWithAnchor, ztr::addons::CBlurWithAnchor);
