// ExtractColor: marks the pixels of a BGR picture whose hue and saturation lie within (dH, dS) of
// a reference colour, as a black-and-white mask or in the reference colour; the reference can be
// picked from the picture at a point sent on the second input.
#pragma once

#include <atomic>

#include <mutex>
#include "analysis_block.h"
#include "colour_chooser.h"

// Hue (degrees, -180 to 180) and saturation of a pixel's blue, green and red bytes.
void RGBToHueSat(int blue, int green, int red, double* hue, double* saturation);

class CExtractColor : public ztr::oldsdk::IPLBlock<CExtractColor> {
public:
    enum Depth { kBlackWhite = 0, kColour = 1 };

    static constexpr auto Declare() {
        using namespace ztr::analysis;
        using P = ZtrParamDecl<CExtractColor>;
        constexpr DWORD kBounded = kDesignRun | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG;
        return ZtrDeclare<CExtractColor>(
            {.clsid = &CLSID_ExtractColor,
             .version = "2.2",
             .libraries = "Unsupported.Imaging.Operations",
             .icons = ZtrIcons<22151, 22152>,
             .description = "Search for a color given in (H+dH,S+dS), in the input RGB image."},
            ZtrInputs<2>{{ImageInput("SEARCH_IMAGE"), MatrixInput("Point", kOptionalInput)}},
            ZtrOutputs<1>{{ImageOutput("OUT_IMAGE")}},
            ZtrParams<CExtractColor, 7>{
                {P(0, "OutImageDepth", ZTRP_COMBO_PARAM, &CExtractColor::m_depth,
                   ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"B/W", "Color">),
                 P(1, "Hue", ZTRP_DOUBLE_PARAM, &CExtractColor::m_hue, kBounded).Min(-180).Max(180),
                 P(2, "Saturation", ZTRP_DOUBLE_PARAM, &CExtractColor::m_saturation, kBounded)
                     .Min(0)
                     .Max(1),
                 P(3, "dH", ZTRP_DOUBLE_PARAM, &CExtractColor::m_dH, kBounded).Min(0).Max(360),
                 P(4, "dS", ZTRP_DOUBLE_PARAM, &CExtractColor::m_dS, kBounded).Min(0).Max(255),
                 P(5, "SetColor", kDesignRun),
                 P(6, "GetColorMode", ZTRP_BOOLEAN_PARAM, &CExtractColor::m_getColorMode,
                   kDesignRun)}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("ExtractColor", "Kelvora.OpenCv.ExtractColor")

    // The private data: 72 bytes.
    struct Record {
        unsigned char red;
        unsigned char green;
        unsigned char blue;
        unsigned char reserved;
        COLORREF colour;
        COLORREF custom[ztr::analysis::kCustomColours];
    };
    static_assert(sizeof(Record) == 72);

    CExtractColor();

    // "SetColor" opens the chooser.
    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Stop)() override;
    HRESULT OnExecute() override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    HRESULT OnLoadPrivateData(void* pData) override;

private:
    // Makes a colour the reference, with its hue and saturation; under the record lock.
    void TakeColour(int blue, int green, int red);

    int m_depth = kBlackWhite;
    double m_hue = 0.0;
    double m_saturation = 0.0;
    double m_dH = 5.0;
    double m_dS = 0.5;
    bool m_getColorMode = false;
    // The record is shared by the chooser (GUI thread) and Execute.
    std::mutex m_recordLock;
    bool m_pointConnected = false;
    Record m_record{};
    int m_width = 0;
    int m_height = 0;
    DWORD m_lastStamp = 0;
};
