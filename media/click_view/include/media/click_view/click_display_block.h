// CClickDisplayBlock: the click display block that both block libraries with a click display
// declare. It shows every input frame in its window (CClickDisplayWnd) and writes the point or the
// rectangle the user picked to its integer matrix output: 1 x 2 (x, y) for a point, 2 x 2 (left,
// top; right, bottom) for a rectangle, in pixels of the input image. A selection is written once,
// with the next frame after it (or with every frame when continuous output is on).
//
// The window is made on the GUI thread from Init and destroyed there by Done, which waits for it,
// so no window outlives its block. Init and Check meet through the set-up's result: Check waits
// for it at most a second. The private data (112 bytes) is the window's settings record followed
// by the four words of the selection.
//
// A library's block derives from CZtrDeclaredBlock<Block, CClickDisplayBlock> and lists
// DisplayParams (with ContinuousOutputParam where it offers continuous output).
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "media/click_view/click_display_owner.h"
#include "media/click_view/click_display_wnd.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/sdk/declared_params.h"
#include "zontara/sdk/gui/ztr_wnd_settings.h"

namespace ztr::clickview {

inline constexpr DWORD kClickDisplayPrivateDataSize = 112;

// How the block names itself in its messages and dresses its window.
struct ClickDisplayIdentity {
    const char* blockClass;   // "CClickDisplay"
    const char* windowClass;  // the window's object name
    const char* iconPath;     // the window's icon, a Qt resource
};

class CClickDisplayBlock : public IPLBlock, public IClickDisplayOwner {
public:
    CClickDisplayBlock(const CLSID* pCLSID, ClickDisplayIdentity identity);
    ~CClickDisplayBlock() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwCounter) override;
    STDMETHOD(Done)() override;
    STDMETHOD(OnActivationChange)(BOOL bActive) override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    // ---- the parameters
    int ClickTypeValue() const { return m_clickType.load(); }
    void SetClickTypeValue(int value);
    int InterpolationValue() const { return m_interpolation.load(); }
    // Items 0, 1, 2 choose nearest neighbour, linear and cubic scaling; another value is kept but
    // leaves the scaling as it was.
    void SetInterpolationValue(int value);
    bool MinimizeWithGUI() const;
    void SetMinimizeWithGUI(bool minimize);
    bool ContinuousOutput() const { return m_continuous.load(); }
    void SetContinuousOutput(bool continuous) { m_continuous = continuous; }

    // ClickType, Interpolation and MinimizeWithGUI, ids 0 to 2, as every click display lists them.
    template <class Block>
    static constexpr ZtrParams<Block, 3> DisplayParams();
    // "Continuous Output" at `id`.
    template <class Block>
    static constexpr ZtrParamDecl<Block> ContinuousOutputParam(int id);

    CClickDisplayWnd& Window() { return m_window; }

    // ---- IClickDisplayOwner (GUI thread)
    void ReportWindowError(const char* text) override;
    void WindowClosed() override;
    void PrivateDataChanged() override;

private:
    static void SetupOnGui(DWORD_PTR self);
    static void DestroyOnGui(DWORD_PTR self);
    // The window's settings as they stand now: from the live window on the GUI thread, else the
    // copy kept at the last change.
    CZtrWndSettings CurrentSettings();
    void KeepSettings(const CZtrWndSettings& settings);

    ClickDisplayIdentity m_identity;
    std::atomic<int> m_clickType{0};
    std::atomic<int> m_interpolation{0};
    std::atomic<int> m_iplCode{0};
    std::atomic<bool> m_continuous{false};

    mutable std::mutex m_settingsLock;
    CZtrWndSettings m_settings;

    // The set-up's hand-off from the GUI thread to Check. A set-up that comes after Check gave up
    // finds the block still there (Done waits for the GUI thread) and nothing closed under it.
    std::mutex m_setupLock;
    std::condition_variable m_setupDone;
    bool m_setupFinished = false;
    BOOL m_setupResult = FALSE;
    ZTR_IMAGE_INIT_DATA m_format{};
    std::string m_title;
    HWND m_parent = nullptr;
    bool m_visible = true;

    CClickDisplayWnd m_window;
};

template <class Block>
constexpr ZtrParams<Block, 3> CClickDisplayBlock::DisplayParams() {
    using P = ZtrParamDecl<Block>;
    using B = CClickDisplayBlock;
    constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
    return {{
        P(0, "ClickType", ZTRP_COMBO_PARAM,
          ZtrAccessors<&B::ClickTypeValue, &B::SetClickTypeValue>{}, ZTRP_DESIGNTIME_FLAG)
            .Options(ZtrLabels<"Point", "Rectangle">),
        P(1, "Interpolation", ZTRP_COMBO_PARAM,
          ZtrAccessors<&B::InterpolationValue, &B::SetInterpolationValue>{}, kDesignRun)
            .Options(ZtrLabels<"Nearest Neighbor", "Linear", "Cubic">),
        P(2, "MinimizeWithGUI", ZTRP_BOOLEAN_PARAM,
          ZtrAccessors<&B::MinimizeWithGUI, &B::SetMinimizeWithGUI>{}, kDesignRun),
    }};
}

template <class Block>
constexpr ZtrParamDecl<Block> CClickDisplayBlock::ContinuousOutputParam(int id) {
    using B = CClickDisplayBlock;
    return ZtrParamDecl<Block>(id, "Continuous Output", ZTRP_BOOLEAN_PARAM,
                               ZtrAccessors<&B::ContinuousOutput, &B::SetContinuousOutput>{},
                               ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
}

}  // namespace ztr::clickview
