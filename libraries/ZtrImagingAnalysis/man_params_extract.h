// ManParamsExtract: one quantity of the silhouette parameter vector (an item of the readers' view)
// as an integer scalar, valid unless it holds the invalid marker. Each item has its own icon.
#pragma once

#include <atomic>

#include "analysis_block.h"
#include "man_params_vector.h"

class CManParamsExtract : public ztr::oldsdk::IPLBlock<CManParamsExtract> {
public:
    static constexpr int kFirstIcon = 22100;

    static constexpr auto Declare() {
        using namespace ztr::analysis;
        using P = ZtrParamDecl<CManParamsExtract>;
        return ZtrDeclare<CManParamsExtract>(
            {.clsid = &CLSID_ManParamsExtract,
             .version = "2.2",
             .libraries = "Imaging.FeatureCalc",
             .icons = ZtrIcons<22100, 22101, 22102, 22103, 22104, 22105, 22106, 22107, 22108, 22109,
                               22110, 22111, 22112, 22113, 22114, 22115, 22116, 22117, 22118, 22119,
                               22120, 22121, 22122, 22123, 22124, 22125, 22126, 22127, 22128, 22129,
                               22130>,
             .description =
                 "Extract a scalar parameter from those calculated by a ManParamsCalc block."},
            ZtrInputs<1>{{MatrixInput("ANALYSIS_VECTOR")}},
            ZtrOutputs<1>{{ScalarOutput("EXTR_PARAM")}},
            ZtrParams<CManParamsExtract, 1>{
                {P(0, "ParamToExtract", ZTRP_COMBO_PARAM,
                   ZtrAccessors<&CManParamsExtract::Item, &CManParamsExtract::SetItem>{},
                   kExportedDesignRun)
                     .Options(ZtrLabels<"Area", "BRectLeft", "BRectTop", "BRectRight",
                                        "BRectBottom", "BRectWidth", "BRectHeight", "COG_X",
                                        "COG_Y", "HeadX", "HeadY", "ShoulderLeftX", "ShoulderLeftY",
                                        "ShoulderRightX", "ShoulderRightY", "ElbowLeftX",
                                        "ElbowLeftY", "ElbowRightX", "ElbowRightY", "HandLeftX",
                                        "HandLeftY", "HandRightX", "HandRightY", "KneeLeftX",
                                        "KneeLeftY", "KneeRightX", "KneeRightY", "FootLeftX",
                                        "FootLeftY", "FootRightX", "FootRightY">)
                     .OnlyOptions()}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("ManParamsExtract", "Kelvora.OpenCv.ManParamsExtract")

    int Item() const { return m_item.load(); }
    // Selects the item's icon too.
    HRESULT SetItem(int item);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    std::atomic<int> m_item{0};
};
