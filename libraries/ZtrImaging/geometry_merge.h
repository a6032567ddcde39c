// Merge: two images side by side ("Horizontal") or one above the other ("Vertical") in an image of
// their own, image 1 left of or above image 2, a narrower or shorter one against the top or left
// edge. The images must agree in depth, channels, pixel order and origin; the part of the output
// that neither covers is not cleared.
#pragma once

#include "image_pass.h"
#include "imaging_block.h"

namespace ztr::imaging {

// Where image 1 and image 2 lie inside the merged image (memory rows from the top), and its size.
struct MergeLayout {
    int x1, y1, x2, y2;
    int width, height;
};

MergeLayout LayoutOf(bool vertical, const ZTR_IMAGE_INIT_DATA& a, const ZTR_IMAGE_INIT_DATA& b);

// Any datatype's pin: the images come as the generic datatype interface.
constexpr ZtrInputDecl AnyImageInput(const char* name) {
    return {name, CLSID_DTImage, IID_IZontaraDatatype, kRequiredInput};
}
constexpr ZtrOutputDecl AnyImageOutput(const char* name) {
    return {name, CLSID_DTImage, IID_IZontaraDatatype};
}

}  // namespace ztr::imaging

class CMerge : public ztr::oldsdk::IPLBlock<CMerge> {
public:
    enum Mode { kHorizontal, kVertical };

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CMerge>(
            {.clsid = &CLSID_Merge,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22125, 22119>,
             .description = "Merge horizontally or vertically two images."},
            ZtrInputs<2>{{AnyImageInput("IMAGE1"), AnyImageInput("IMAGE2")}},
            ZtrOutputs<1>{{AnyImageOutput("MERGED_IMAGE")}},
            ZtrParams<CMerge, 1>{
                {ZtrParamDecl<CMerge>(0, "Mode", ZTRP_COMBO_PARAM,
                                      ZtrAccessors<&CMerge::GetMode, &CMerge::SetMode>{},
                                      ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Horizontal", "Vertical">)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("Merge", "Kelvora.Quorrin.Merge")

    ~CMerge() override { DeleteRegions(); }

    int GetMode();
    // Only Init reads it; the icon follows at once. E_FAIL, unchanged, outside the labels.
    HRESULT SetMode(int value);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;

private:
    void DeleteRegions();

    int m_mode = kHorizontal;

    ZTR_IMAGE_INIT_DATA m_formats[2]{};
    IplROI* m_regions[2]{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
