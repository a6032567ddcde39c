// Mirror: input 0's own image flipped about its horizontal axis (upside down), its vertical axis
// (left-right) or both, and handed on; with neither axis it passes unchanged. The axes may change
// while the patch runs, and the icon shows which are chosen.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"

class CMirror : public ztr::oldsdk::IPLBlock<CMirror> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CMirror>(
            {.clsid = &CLSID_Mirror,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             // Neither axis, horizontal, vertical, both.
             .icons = ZtrIcons<22090, 22091, 22092, 22093>,
             .description = "Mirror the image around the horizontal and/or vertyical axis."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageInPlaceOutput("dstImage")}},
            ZtrParams<CMirror, 2>{{ZtrParamDecl<CMirror>(0, "Horizontal axis", ZTRP_BOOLEAN_PARAM,
                                                         &CMirror::m_horizontal, kDesignRun),
                                   ZtrParamDecl<CMirror>(1, "Vertical axis", ZTRP_BOOLEAN_PARAM,
                                                         &CMirror::m_vertical, kDesignRun)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("Mirror", "Lab_Kelvora_Qarn.Quorrin.Mirror")

    // The icon of the axes now chosen.
    HRESULT OnParamChanged(int ID);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    std::atomic<bool> m_horizontal{false};
    std::atomic<bool> m_vertical{false};

    // Without init data the image is taken in whatever format it comes.
    bool m_knowsFormat = false;
    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CFormatWatch m_formatWatch;
};
