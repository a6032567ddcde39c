// CGraphBlock: what the three graph blocks share: the parameters common to them (each block gives
// them its own ids), the private data, the colour and font commands and the window's life with
// the patch. A block derives through CZtrDeclaredBlock<Block, CGraphBlock>, binds its parameters
// to the members below and passes its parameter hook to GraphParamChanged.
#pragma once

#include <atomic>
#include <string>

#include "graph_private_data.h"
#include "graph_settings.h"
#include "graph_wnd.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"

inline constexpr UINT kGraphAboutDialog = 22000;
inline constexpr DWORD kGraphDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

// The ids a block gives the shared parameters; -1 for one it does not have.
struct GraphParamIds {
    int rangeMode, xMin, xMax, yMin, yMax;
    int fade, thickness, stroke;
    int plotColor, bgndColor, gridMode, xSpacing, ySpacing, gridColor;
    int xLabel, yLabel, labelFont, rulerColor, xRuler, yRuler;
    int minimize, skin, clear, drawHead, headRadius, headColor;
};

// A declaration's metadata with the library's user interface.
constexpr ZtrBlockMeta GraphMeta(ZtrBlockMeta meta) {
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kGraphAboutDialog;
    return meta;
}

inline constexpr const char kSkinFilter[] = "Skin Files (*.gsk)|*.gsk|All Files (*.*)|*.*||";
// The largest head radius, stored in the information record without its flag.
inline constexpr int kMostHeadRadius = 100;

class CGraphBlock : public CZtrBlock, public IGraphOwner {
public:
    CGraphBlock(const CLSID* pCLSID, const GraphParamIds& ids) : CZtrBlock(pCLSID), m_ids(ids) {}

    // The private data.
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;
    STDMETHOD(OnActivationChange)(BOOL bActive) override;

    // IGraphOwner.
    CGraphSettings GraphSettings() override;
    void OnGraphClosed() override { SetBlockActivation(FALSE); }
    void OnGraphSettingsChanged() override;
    void ReportGraphError(const std::string& text) override;

    // The accessors of the shared parameters bound to getters and setters.
    bool MinimizeWithGUI() const;
    void SetMinimizeWithGUI(bool minimize);
    const std::string& SkinFile() const { return m_skinFile; }
    HRESULT SetSkinFile(std::string file);

    // The parameters every block ends its table with, from PlotTickness (id `first`) to
    // HeadColor; the blocks differ in the X grid spacing's declaration (id first + 5).
    template <class Block>
    static constexpr ZtrParams<Block, 20> TailParams(int first, ZtrParamDecl<Block> xSpacing);

    // Parameter members (bound by the blocks' declarations).
    int m_rangeMode = kRangeFixed;
    double m_xMin = -100.0;
    double m_xMax = 100.0;
    double m_yMin = -100.0;
    double m_yMax = 100.0;
    double m_fade = 80.0;
    int m_thickness = 4;
    int m_stroke = kStrokeSolid;
    int m_gridMode = kGridAutomatic;
    double m_xSpacing = 40.0;
    double m_ySpacing = 40.0;
    std::string m_xLabel;
    std::string m_yLabel;
    bool m_xRuler = true;
    bool m_yRuler = true;
    bool m_drawHead = true;
    int m_headRadius = 3;

protected:
    // The window of the block, and the lock its parameters are written under.
    virtual CGraphWnd& Wnd() = 0;
    virtual CZtrCriticalSection& GraphLock() = 0;
    // The X axis and the wrap-around share (the plot against time has its own).
    virtual CGraphAxis XAxis();
    virtual double WrapAround() { return 0.0; }
    // Whether a sampling timer runs for the block (the time-based blocks): activation pauses it.
    virtual void SetSamplingPaused(bool /*paused*/) {}

    // The side effects of a shared parameter.
    HRESULT GraphParamChanged(int ID);
    // Re-applies the settings to the window while the patch is locked.
    void Reapply();
    // The window, made or closed on the GUI thread (Done waits for it: the block may go after).
    void OpenWindow();
    void CloseWindow();
    // The axis of min..max by the grid mode, spacing for the fixed grid.
    CGraphAxis AxisOf(double min, double max, double spacing) const;

    CGraphPrivateData m_data;
    std::string m_skinFile;

private:
    enum DialogKind {
        kNoDialog,
        kPlotDialog,
        kBgndDialog,
        kGridDialog,
        kRulerDialog,
        kHeadDialog,
        kFontDialog
    };

    static void CreateOnGui(DWORD_PTR self);
    static void DestroyOnGui(DWORD_PTR self);
    static void DialogOnGui(DWORD_PTR self);
    void RunDialog(DialogKind kind);
    void ShowDialog(DialogKind kind);
    void EnableRangeParams();
    static COLORREF* ColorOfDialog(CGraphPrivateData& data, DialogKind kind);

    GraphParamIds m_ids;
    std::string m_title;
    HWND m_parent = nullptr;
    bool m_visible = true;
    std::atomic<int> m_pendingDialog{kNoDialog};
};

template <class Block>
constexpr ZtrParams<Block, 20> CGraphBlock::TailParams(int first, ZtrParamDecl<Block> xSpacing) {
    using P = ZtrParamDecl<Block>;
    using G = CGraphBlock;
    constexpr DWORD f = kGraphDesignRun;
    return {{
        P(first, "PlotTickness", ZTRP_INTEGER_PARAM, &G::m_thickness, f).Unit("Pixels").Min(1),
        P(first + 1, "PlotStroke", ZTRP_COMBO_PARAM, &G::m_stroke, f)
            .Options(ZtrLabels<"Solid", "Dash", "Dot", "DashDot", "DashDotDot">)
            .OnlyOptions(),
        P(first + 2, "PlotColor", f),
        P(first + 3, "BgndColor", f),
        P(first + 4, "GridMode", ZTRP_COMBO_PARAM, &G::m_gridMode, f)
            .Options(ZtrLabels<"Disabled", "Fixed", "Automatic">)
            .OnlyOptions(),
        xSpacing,
        P(first + 6, "YGridSpacing", ZTRP_DOUBLE_PARAM, &G::m_ySpacing, f).Min(0),
        P(first + 7, "GridColor", f),
        P(first + 8, "XLabel", ZTRP_STRING_PARAM, &G::m_xLabel, f),
        P(first + 9, "YLabel", ZTRP_STRING_PARAM, &G::m_yLabel, f),
        P(first + 10, "LabelFont", f),
        P(first + 11, "RulerColor", f),
        P(first + 12, "XRuler", ZTRP_BOOLEAN_PARAM, &G::m_xRuler, f),
        P(first + 13, "YRuler", ZTRP_BOOLEAN_PARAM, &G::m_yRuler, f),
        P(first + 14, "MinimizeWithGUI", ZTRP_BOOLEAN_PARAM,
          ZtrAccessors<&G::MinimizeWithGUI, &G::SetMinimizeWithGUI>{}, f),
        P(first + 15, "SkinFile", ZTRP_FILE_PARAM, ZtrAccessors<&G::SkinFile, &G::SetSkinFile>{}, f)
            .Unit(kSkinFilter),
        P(first + 16, "Clear", ZTRP_RUNTIME_FLAG),
        P(first + 17, "DrawHead", ZTRP_BOOLEAN_PARAM, &G::m_drawHead, f),
        P(first + 18, "HeadRadius", ZTRP_INTEGER_PARAM, &G::m_headRadius, f).Unit("Pixels").Min(1),
        P(first + 19, "HeadColor", f),
    }};
}

// The ids of the shared parameters of a block whose table ends with TailParams(first).
constexpr GraphParamIds GraphIds(int rangeMode, int xMin, int xMax, int yMin, int yMax, int fade,
                                 int first) {
    return GraphParamIds{rangeMode,  xMin,       xMax,       yMin,       yMax,       fade,
                         first,      first + 1,  first + 2,  first + 3,  first + 4,  first + 5,
                         first + 6,  first + 7,  first + 8,  first + 9,  first + 10, first + 11,
                         first + 12, first + 13, first + 14, first + 15, first + 16, first + 17,
                         first + 18, first + 19};
}
