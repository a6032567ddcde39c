// MorphMirror: warps each image like a funhouse mirror, through a blend of a neutral map and three
// mirrors ("Fish-Eye", "Vortex", "Diablo") weighted by four parameters, so that moving the
// weights morphs from one mirror to another. The maps are made once per Init for the image's
// size; a frame only remaps, plus one blend after a weight changed.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"
#include "morph_mirror_maps.h"

class CMorphMirror : public ztr::oldsdk::IPLBlock<CMorphMirror> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        using P = ZtrParamDecl<CMorphMirror>;
        return ZtrDeclare<CMorphMirror>(
            {.clsid = &CLSID_MorphMirror,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22133>,
             .description = "Perform morfing between three mirrors and the neutral mirror."},
            ZtrInputs<1>{{ImageInput("INPUT_IMAGE")}}, ZtrOutputs<1>{{ImageOutput("OUTPUT_IMAGE")}},
            ZtrParams<CMorphMirror, 5>{
                {P(0, "Neutral", ZTRP_DOUBLE_PARAM, &CMorphMirror::m_neutral, kExportedDesignRun)
                     .Min(0.0)
                     .Max(1.0),
                 P(1, "Fish-Eye", ZTRP_DOUBLE_PARAM, &CMorphMirror::m_fishEye, kExportedDesignRun)
                     .Min(0.0)
                     .Max(1.0),
                 P(2, "Vortex", ZTRP_DOUBLE_PARAM, &CMorphMirror::m_vortex, kExportedDesignRun)
                     .Min(0.0)
                     .Max(1.0),
                 P(3, "Diablo", ZTRP_DOUBLE_PARAM, &CMorphMirror::m_diablo, kExportedDesignRun)
                     .Min(0.0)
                     .Max(1.0),
                 P(4, "Type of interpolation", ZTRP_COMBO_PARAM,
                   ZtrAccessors<&CMorphMirror::GetInterpolation, &CMorphMirror::SetInterpolation>{},
                   kDesignRun)
                     .Options(ZtrLabels<"Nearest neighbor", "Linear", "Cubic">)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("MorphMirror", "Kelvora.Quorrin.MorphMirror")

    // The combo index is also the image library's interpolation code.
    int GetInterpolation() const { return m_interpolation.load(); }
    HRESULT SetInterpolation(int value);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;

private:
    // The weights, bound to the parameters (written under the parameter lock).
    double m_neutral = 1.0;
    double m_fishEye = 0.0;
    double m_vortex = 0.0;
    double m_diablo = 0.0;
    std::atomic<int> m_interpolation{0};

    // The weights of the blend the maps hold now.
    ztr::imaging::CMirrorWeights m_blended;
    ztr::imaging::CMirrorMaps m_maps;

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
