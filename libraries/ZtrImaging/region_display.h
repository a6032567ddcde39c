// RectRegionDisplay: every image on the input shown in a window of its own, where the user picks
// with the left mouse button a point ("Single Point") or a rectangle ("Rect Area") of the image.
// The pick goes out as an integer matrix in source pixels: 1 x 2 (x, y) for a point, 2 x 2
// ((left, top), (right, bottom)) for a rectangle. The window's popup menu zooms it, toggles its
// caption and the aspect ratio kept while sizing; its command hides and shows it. The window's
// look, place and the last pick are the block's private data (96 bytes, region_display_record.h).
//
// The window lives on the GUI thread from Init to Done (region_display_window.h says how frames
// and picks cross between it and the scheduler thread).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "image_pass.h"
#include "imaging_block.h"
#include "region_display_window.h"
#include "zontara/datatypes/math_pins.h"

class CRectRegionDisplay : public ztr::oldsdk::IPLBlock<CRectRegionDisplay>,
                           private ztr::imaging::RegionDisplayHost {
public:
    static constexpr int kInterpolation = 0;
    static constexpr int kType = 1;
    static constexpr int kMinimizeWithGui = 2;
    static constexpr int kShowHide = 3;

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        using P = ZtrParamDecl<CRectRegionDisplay>;
        return ZtrDeclare<CRectRegionDisplay>(
            {.clsid = &CLSID_RectRegionDisplay,
             .version = "2.2",
             .libraries = "Unsupported.Imaging.Output",
             .icons = ZtrIcons<22065, 22066>,
             .description = "Show an IPL image in a popup window. Right-click the window to "
                            "access the display menu."},
            ZtrInputs<1>{{ImageInput("Display Image")}},
            ZtrOutputs<1>{{MatrixOutput("Output_Matrix")}},
            ZtrParams<CRectRegionDisplay, 4>{
                {P(kInterpolation, "Stretch interpolation", ZTRP_COMBO_PARAM,
                   ZtrAccessors<&CRectRegionDisplay::Interpolation,
                                &CRectRegionDisplay::SetInterpolation>{},
                   kDesignRun)
                     .Options(ZtrLabels<"Nearest neighbor", "Linear", "Cubic">),
                 P(kType, "Type", ZTRP_COMBO_PARAM,
                   ZtrAccessors<&CRectRegionDisplay::Type, &CRectRegionDisplay::SetType>{},
                   ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Single Point", "Rect Area">),
                 P(kMinimizeWithGui, "MinimizeWithGUI", ZTRP_BOOLEAN_PARAM,
                   &CRectRegionDisplay::m_minimizeWithGui, kDesignRun),
                 P(kShowHide, "Hide window", kExportedDesignRun)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("RectRegionDisplay", "Kelvora.Quorrin.ClickDisplay")

    CRectRegionDisplay();
    ~CRectRegionDisplay() override;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    HRESULT OnLoadPrivateData(void* pData) override;

    // The parameters' accessors: a combo value outside its options is refused (E_FAIL) and
    // changes nothing.
    int Interpolation() const { return m_interpolation.load(); }
    HRESULT SetInterpolation(int value);
    int Type() const { return m_type.load(); }
    HRESULT SetType(int value);

    // The window object; its widget exists from Init to Done.
    ztr::imaging::CRectRegionDisplayWnd& Window() { return m_window; }

private:
    static void CreateOnGui(DWORD_PTR self);
    static void DestroyOnGui(DWORD_PTR self);
    // The show/hide command: the window, the command's name and the icon follow the show flag.
    void ToggleShow();
    void ShowCommandState(bool shown);

    // RegionDisplayHost
    void Report(const char* text, ZTR_ERROR_LEVEL level) override;
    void PrivateDataChanged() override;
    void HideByUser() override;
    bool MinimizeWithGui() const override { return m_minimizeWithGui.load(); }

    std::atomic<int> m_interpolation{0};
    std::atomic<int> m_type{0};
    std::atomic<bool> m_minimizeWithGui{true};

    // What Init hands to the GUI thread for the window, and what it answers.
    ZTR_IMAGE_INIT_DATA m_input{};
    ztr::imaging::CFormatWatch m_formatWatch;
    std::string m_title;
    HWND m_parent = nullptr;
    bool m_windowMade = false;
    // "Rect Area" from Init to Done: the output's matrix has two rows.
    bool m_rectangles = false;

    ztr::imaging::CRectRegionDisplayWnd m_window{*this};
};
