// MultiClickDisplay: the user picks a fixed number of points, one after the other, on a frame of
// the incoming video; the block outputs them as an N x 2 matrix of doubles with the next frame.
// While the user picks, the block holds on to one frame; the picking runs in a selection thread of
// its own, woken by clicks in the window and by the command parameters (skip the frame, mark a
// point as not available, reset, undo, done). The picked points are drawn as small circles.
//
// Threads: the window's clicks and the colour dialog come on the GUI thread, the block's passes on
// its scheduler thread, the picking on the selection thread; the block lock guards the commands,
// the points, the frames and the ready flag. The selection thread is joined by Stop and by Done,
// which wake it first, so neither waits on a user who never clicks.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "addons_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "multi_click_display_points.h"
#include "multi_click_display_wnd.h"
#include "zontara/sdk/gui/ztr_wnd_settings.h"

namespace ztr::addons {

inline constexpr DWORD kMultiClickPrivateDataSize = 68;
inline constexpr int kDoneParam = 5;

class CMultiClickDisplay : public CZtrDeclaredBlock<CMultiClickDisplay, IPLBlock>,
                           public IMultiClickOwner {
public:
    using Self = CMultiClickDisplay;

    static constexpr auto Declare() {
        constexpr DWORD kRun = ZTRP_RUNTIME_FLAG;
        return ZtrDeclare<Self>(
            ImagingMeta({.clsid = &CLSID_AddOnsMultiClickDisplay,
                         .name = "MultiClickDisplay",
                         .company = kVendorUnderscored,
                         .version = "3.0",
                         .libraries = "Imaging.Output;Output.Imaging",
                         .icons = ZtrIcons<22019>,
                         .description = "This block allows the user to select points in the input "
                                        "image and to retrieve their coordinates as output.",
                         .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<1>{{ImageInput("Input image")}},
            ZtrOutputs<1>{{MatrixOutput("Output coordinates")}},
            ZtrParams<Self, 11>{{
                ZtrParamDecl<Self>{0, "Number of points", ZTRP_INTEGER_PARAM,
                                   ZtrAccessors<&Self::PointCount, &Self::SetPointCount>{},
                                   ZTRP_DESIGNTIME_FLAG}
                    .Min(1),
                ZtrParamDecl<Self>{1, "Skip frame", kRun},
                ZtrParamDecl<Self>{2, "Not available", kRun},
                ZtrParamDecl<Self>{3, "Reset", kRun},
                ZtrParamDecl<Self>{4, "Undo", kRun},
                ZtrParamDecl<Self>{kDoneParam, "Done", kRun | ZTRP_DISABLED_FLAG},
                ZtrParamDecl<Self>{6, "Draw points", ZTRP_BOOLEAN_PARAM,
                                   ZtrAccessors<&Self::DrawPoints, &Self::SetDrawPoints>{},
                                   kDesignRun},
                ZtrParamDecl<Self>{7, "Thickness", ZTRP_INTEGER_PARAM,
                                   ZtrAccessors<&Self::Thickness, &Self::SetThickness>{},
                                   kDesignRun}
                    .Unit("pixels")
                    .Min(1),
                ZtrParamDecl<Self>{8, "Set color", kDesignRun},
                ZtrParamDecl<Self>{
                    9, "Minimize with GUI", ZTRP_BOOLEAN_PARAM,
                    ZtrAccessors<&Self::MinimizeWithGUI, &Self::SetMinimizeWithGUI>{}, kDesignRun},
                ZtrParamDecl<Self>{
                    10, "Interpolation", ZTRP_COMBO_PARAM,
                    ZtrAccessors<&Self::InterpolationValue, &Self::SetInterpolationValue>{},
                    kDesignRun}
                    .Options(ZtrLabels<"Nearest Neighbor", "Linear", "Cubic">),
            }});
    }

    explicit CMultiClickDisplay(const CLSID* pCLSID);
    ~CMultiClickDisplay() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwCounter) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(OnActivationChange)(BOOL bActive) override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    // The commands (1 to 5 and 8).
    HRESULT OnParamChanged(int ID);

    // ---- the parameters
    int PointCount() const;
    void SetPointCount(int count);
    bool DrawPoints() const;
    void SetDrawPoints(bool draw);
    int Thickness() const;
    void SetThickness(int thickness);
    bool MinimizeWithGUI() const;
    void SetMinimizeWithGUI(bool minimize);
    int InterpolationValue() const { return m_interpolation.load(); }
    void SetInterpolationValue(int value);

    COLORREF Color() const;
    CBodyJointsClkDisplayWnd& Window() { return m_window; }

    // ---- IMultiClickOwner (GUI thread)
    void ReportWindowError(const char* text) override;
    void WindowClosed() override;
    void PrivateDataChanged() override {}
    void Clicked(POINT image) override;
    void MinimizeWithGUIChanged() override;

private:
    static void SetupOnGui(DWORD_PTR self);
    static void DestroyOnGui(DWORD_PTR self);
    static void ColorDialogOnGui(DWORD_PTR self);
    static void NewFrame(int ID, DWORD_PTR user);
    void ChooseColor();

    void SelectionLoop();
    // Ends a selection thread still running and waits for it.
    void EndSelection();
    void ResetPoints(int from);
    void DrawPoint(const CHomogeneousPoint2D& point);
    void DrawAllPoints();
    void ShowWorking();
    void RestoreCleanFrame();
    void UpdateDrawingValue();
    void ReleaseFrames();
    void Wake(bool CMultiClickDisplay::*flag);

    // Guards every member below that the threads share.
    mutable std::recursive_mutex m_lock;
    int m_count = 11;
    bool m_draw = true;
    int m_thickness = 2;
    std::atomic<int> m_interpolation{0};
    std::atomic<int> m_iplCode{0};
    bool m_skip = false;
    bool m_notAvailable = false;
    bool m_reset = false;
    bool m_undo = false;
    bool m_done = false;
    // A click came since the last point was stored: a wake without one (left over from commands
    // served without waiting) stores nothing.
    bool m_clicked = false;
    COLORREF m_color = 0x000000FF;  // red
    std::array<COLORREF, 16> m_customColors{};
    int m_drawingValue = 0;
    CHomogeneousPoint2D m_current;
    std::vector<CHomogeneousPoint2D> m_points;
    IDTImage* m_working = nullptr;
    IDTImage* m_clean = nullptr;
    ZTR_IMAGE_INIT_DATA m_format{};
    bool m_ready = true;

    CZtrWndSettings m_settings;
    HANDLE m_selectionWake = nullptr;
    HANDLE m_blockWake = nullptr;
    std::thread m_selection;
    std::atomic<bool> m_quit{false};

    std::mutex m_setupLock;
    std::condition_variable m_setupDone;
    bool m_setupFinished = false;
    BOOL m_setupResult = FALSE;
    std::string m_title;
    HWND m_parent = nullptr;
    bool m_visible = true;

    CBodyJointsClkDisplayWnd m_window;
};

}  // namespace ztr::addons
