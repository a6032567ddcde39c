// SetROI: passes a picture on with the region of interest set to a rectangle, taken once each
// time the user presses "Load"; "Clear" returns to the whole picture.
#pragma once

#include <mutex>

#include "analysis_block.h"

// A rectangle of the 2 × 2 form (left, top; right, bottom; y from the top of the picture as
// seen) as a region of memory rows: corners put in order, clipped to the picture; false when
// nothing of it is left.
struct RegionRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
bool RegionOfRect(int x1, int y1, int x2, int y2, int width, int height, bool bottomUp,
                  RegionRect* region);

class CSetROI : public ztr::oldsdk::IPLBlock<CSetROI> {
public:
    static constexpr auto Declare() {
        using namespace ztr::analysis;
        using P = ZtrParamDecl<CSetROI>;
        return ZtrDeclare<CSetROI>({.clsid = &CLSID_SetROI,
                                    .version = "2.2",
                                    .libraries = "Imaging.Operations",
                                    .description = "Define a ROI in the Input Image"},
                                   ZtrInputs<2>{{ImageInput("Image", ZTRIF_REQUIRED_INITIALIZATION |
                                                                         ZTRIF_REQUIRED_EXECUTION),
                                                 MatrixInput("Rect", ZTRIF_REQUIRED_EXECUTION)}},
                                   ZtrOutputs<1>{{ImageOutput("Image")}},
                                   ZtrParams<CSetROI, 1>{{P(0, "Load", kDesignRun)}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("SetROI", "Kelvora.OpenCv.SetROI")

    // The command: toggles the Load flag and its label ("Load" or "Clear").
    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    HRESULT OnExecute() override;

    // The region the outgoing pictures carry.
    RegionRect Region() const { return m_region; }

private:
    void SetLabel(const char* label);

    std::mutex m_flagsLock;
    bool m_load = false;
    bool m_applied = false;
    bool m_floatRect = false;
    RegionRect m_region;
    // The outgoing picture's region record: the block's own, so that the picture never owns it.
    IplROI m_roi{};
    int m_fullWidth = 0;
    int m_fullHeight = 0;
    bool m_flipped = false;
};
