// GraphDisplay: the recent history of a scalar input plotted in a window of its own, sweeping from
// left to right and starting again on a cleared plot at the right edge, scaled between "Min" and
// "Max" (widened by the values when "AutoRange" is on). A command switches the display off and on;
// the window's place and size and the on/off state are the block's private data (20 bytes: left,
// top, width, height, on), so they are saved with the patch.
//
// The window lives on the GUI thread from Init to Done; the scheduler thread adds the samples to
// the sweep both share and asks the window to paint the new strip.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "graph_sweep.h"
#include "math_ids.h"
#include "scalar_pins.h"

class CDynDisplay;

// The private data, little-endian 32-bit words.
struct GraphDisplayPlace {
    std::int32_t left = 100;
    std::int32_t top = 100;
    std::int32_t width = 270;
    std::int32_t height = 300;
    std::int32_t enabled = 1;
};
static_assert(sizeof(GraphDisplayPlace) == 20);

class CGraphDisplay : public CZtrOldDeclaredBlock<CGraphDisplay> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        using P = ZtrParamDecl<CGraphDisplay>;
        return ZtrDeclare<CGraphDisplay>(
            {.clsid = &CLSID_GraphDisplay,
             .version = "2.2",
             .libraries = "Unsupported.Math.Scalar.Output",
             .icons = ZtrIcons<22025, 22024>,
             .description = "Display the input value in a graph"},
            ZtrInputs<1>{{ScalarInput("Input")}}, ZtrOutputs<0>{},
            ZtrParams<CGraphDisplay, 5>{
                {P(0, "Type", ZTRP_COMBO_PARAM, &CGraphDisplay::m_type, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Static", "Dynamic">),
                 P(1, "Min", ZTRP_DOUBLE_PARAM, &CGraphDisplay::m_min, ZTRP_DESIGNTIME_FLAG),
                 P(2, "Max", ZTRP_DOUBLE_PARAM, &CGraphDisplay::m_max, ZTRP_DESIGNTIME_FLAG),
                 P(3, "AutoRange", ZTRP_BOOLEAN_PARAM, &CGraphDisplay::m_autoRange,
                   ZTRP_DESIGNTIME_FLAG),
                 P(4, "Disable Output", kExportedDesignRun)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("GraphDisplay", "Kelvora.ScalarMath.Graph")

    CGraphDisplay();
    ~CGraphDisplay() override;

    // "Min" and "Max" never cross: a value that would is ignored.
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Done)() override;
    HRESULT OnExecute() override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    HRESULT OnLoadPrivateData(void* pData) override;

    // The window while the patch runs (GUI thread), else NULL.
    CDynDisplay* Window();
    ztr::mathlib::GraphPicture Picture() const { return m_sweep->Take(); }

private:
    static void CreateOnGui(DWORD_PTR self);
    static void DestroyOnGui(DWORD_PTR self);
    // Runs the action on the window on the GUI thread, when there is a window.
    template <class Action>
    void OnWindow(Action action);
    // The command's name and the icon from the on/off state.
    void ShowState(bool on);
    // The sample's step painted by the window.
    void Refresh();

    // Parameters.
    int m_type = 0;
    double m_min = 0.0;
    double m_max = 100.0;
    bool m_autoRange = true;

    std::shared_ptr<ztr::mathlib::GraphSweep> m_sweep =
        std::make_shared<ztr::mathlib::GraphSweep>();
    // The place also goes to the window's actions, which may outlive a step of the block.
    struct SharedPlace {
        std::mutex lock;
        GraphDisplayPlace data;
    };
    std::shared_ptr<SharedPlace> m_place = std::make_shared<SharedPlace>();
    // Guards the window pointer.
    std::mutex m_lock;
    CDynDisplay* m_window = nullptr;
    // The scheduler thread's own, from Init on.
    bool m_isReal = false;
    std::string m_label;
    HWND m_parent = nullptr;
};
