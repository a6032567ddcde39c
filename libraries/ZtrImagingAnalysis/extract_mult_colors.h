// ExtractMultColors: follows up to 32 coloured blobs of a BGR picture, each with its own window
// in a chromaticity triangle and a search window that follows it, giving each blob's centre of
// gravity, pixel count and bounding rectangle. The blobs are edited in the block's dialog.
#pragma once

#include "custom_dialog_slot.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "analysis_block.h"

class CMultColorDlg;

// The two chromaticity coordinates of a pixel's bytes: (r + g / 2, 0.866 g) of the colour's
// place in an equilateral triangle, or (0, 0) for a dark pixel (luma 55 or less).
void RGBToChromaticity(int blue, int green, int red, double* first, double* second);

class CExtractMultColors : public ztr::oldsdk::IPLBlock<CExtractMultColors> {
public:
    static constexpr int kMaxBlobs = 32;

    static constexpr auto Declare() {
        using namespace ztr::analysis;
        using P = ZtrParamDecl<CExtractMultColors>;
        return ZtrDeclare<CExtractMultColors>(
            {.clsid = &CLSID_ExtractMultColors,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22153, 22154>,
             .description = "Search for multiple color blobs in the input RGB image, calculating "
                            "their c.o.g. and (optionally) their bounding rect.",
             .guiFlags = ZTRGF_CUSTOM_DIALOG},
            ZtrInputs<2>{
                {ImageInput("SEARCH_IMAGE"), MatrixInput("Point", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<4>{{ImageOutput("OUT_IMAGE"), MatrixOutput("COGs"), MatrixOutput("Areas"),
                           MatrixOutput("BRects")}},
            ZtrParams<CExtractMultColors, 3>{
                {P(0, "OutImageDepth", ZTRP_COMBO_PARAM, &CExtractMultColors::m_depth,
                   ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"B/W", "Color">),
                 P(1, "GetColorMode", ZTRP_BOOLEAN_PARAM,
                   ZtrAccessors<&CExtractMultColors::GetColorMode,
                                &CExtractMultColors::SetGetColorMode>{},
                   kDesignRun),
                 P(2, "DrawGraph", ZTRP_BOOLEAN_PARAM, &CExtractMultColors::m_drawGraph,
                   kDesignRun)}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("ExtractMultColors", "Kelvora.OpenCv.ExtractMultColors")

    struct Blob {
        char label[80];
        double hue;
        double sat;
        double dH;
        double dS;
        std::int32_t srcWidth;
        std::int32_t srcHeight;
        unsigned char paint[3];  // red, green, blue
        unsigned char drawRect;
        std::int32_t reserved;
    };
    static_assert(sizeof(Blob) == 128);
    // The private data: 4104 bytes.
    struct Record {
        std::int32_t count;
        std::int32_t selected;
        Blob blobs[kMaxBlobs];
    };
    static_assert(sizeof(Record) == 4104);

    // The values of a new blob.
    static Blob NewBlob();

    CExtractMultColors();
    ~CExtractMultColors() override;

    int GetColorMode() const { return m_getColorMode.load(); }
    HRESULT SetGetColorMode(int on);

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Stop)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    HRESULT OnLoadPrivateData(void* pData) override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override;
    STDMETHOD(CloseCustomDlg)() override;

    // The record under the lock Execute shares.
    Record Snapshot() const;
    template <class Change>
    void Edit(Change&& change) {
        {
            std::lock_guard<std::mutex> guard(m_recordLock);
            change(m_record);
        }
        NotifyPrivateDataChange();
    }
    bool Running() const { return m_running.load(); }
    std::string Label();
    void Report(const char* text) { Message(text, ZTRM_ERROR_LEVEL); }
    void DialogClosed(CMultColorDlg* dialog);

    // Blob i's results of the last pass.
    struct Result {
        int cogX, cogY, count, left, top, right, bottom;
    };
    Result ResultOf(int i) const { return m_results[i]; }

private:
    void DialogShowsBlob();
    void DialogRunning(bool running);

    int m_depth = 0;
    std::atomic<int> m_getColorMode{0};
    bool m_drawGraph = false;
    int m_width = 0;
    int m_height = 0;
    bool m_flipped = false;
    int m_drawValues[2] = {255, 180};
    DWORD m_lastStamp = 0;
    int m_trackX[kMaxBlobs] = {};
    int m_trackY[kMaxBlobs] = {};
    Result m_results[kMaxBlobs] = {};
    int m_blobs = 0;
    std::atomic<bool> m_running{false};
    mutable std::mutex m_recordLock;
    Record m_record{};
    CCustomDialogSlot<CMultColorDlg> m_dialog;
};
