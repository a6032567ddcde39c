// ManParams: draws a silhouette parameter vector over a picture, in place: the bounding box, a
// cross at every point found and a skeleton ("hierarchical" or "central"), each in its own colour.
#pragma once

#include <atomic>

#include "analysis_block.h"
#include "colour_chooser.h"
#include "man_params_vector.h"

class CManParamsDraw : public ztr::oldsdk::IPLBlock<CManParamsDraw> {
public:
    enum Lines { kNoLines = 0, kHierarchical = 1, kCentral = 2 };
    enum Colour { kBRectColour = 0, kCogsColour = 1, kLinesColour = 2 };

    static constexpr auto Declare() {
        using namespace ztr::analysis;
        using P = ZtrParamDecl<CManParamsDraw>;
        return ZtrDeclare<CManParamsDraw>(
            {.clsid = &CLSID_ManParamsDraw,
             .version = "2.2",
             .libraries = "Imaging.Draw",
             .icons = ZtrIcons<22142>,
             .description = "Draw the parameters from a ManParamsCalc block over the input image"},
            ZtrInputs<2>{{ImageInput("BGND_IMAGE"),
                          MatrixInput("ANALYSIS_VECTOR", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageInPlaceOutput("OUT_IMAGE")}},
            ZtrParams<CManParamsDraw, 6>{
                {P(0, "DrawBRect", ZTRP_BOOLEAN_PARAM, &CManParamsDraw::m_drawBRect, kDesignRun),
                 P(1, "DrawCOGs", ZTRP_BOOLEAN_PARAM, &CManParamsDraw::m_drawCogs, kDesignRun),
                 P(2, "Lines", ZTRP_COMBO_PARAM, &CManParamsDraw::m_lines, kDesignRun)
                     .Options(ZtrLabels<"none", "hierarchical", "central">),
                 P(3, "BRectColor", ZTRP_DESIGNTIME_FLAG), P(4, "COGsColor", ZTRP_DESIGNTIME_FLAG),
                 P(5, "LinesColor", ZTRP_DESIGNTIME_FLAG)}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("ManParams", "Kelvora.OpenCv.ManParams")

    // The private data: 76 bytes.
    struct Record {
        COLORREF colours[3];
        COLORREF custom[ztr::analysis::kCustomColours];
    };
    static_assert(sizeof(Record) == 76);

    CManParamsDraw();

    // The colour commands open the chooser.
    HRESULT OnParamChanged(int ID);
    STDMETHOD(Check)() override;
    HRESULT OnExecute() override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    HRESULT OnLoadPrivateData(void* pData) override;

    // The drawing value of a colour, as Check last computed it.
    int DrawValue(Colour colour) const { return m_drawValues[colour].load(); }

private:
    void UpdateDrawColors();
    void DrawCross(IplImage* image, int x, int y, int value) const;
    void DrawLine(IplImage* image, const int* from, const int* to, int value) const;

    std::atomic<int> m_drawBRect{1};
    std::atomic<int> m_drawCogs{1};
    std::atomic<int> m_lines{kHierarchical};
    Record m_record{};
    std::atomic<int> m_drawValues[3]{};
    int m_width = 0;
    int m_height = 0;
    bool m_flipped = false;
    bool m_threeChannels = false;
};
