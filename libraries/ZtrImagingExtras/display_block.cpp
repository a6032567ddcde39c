// Display: every image on its input shown in a popup window of its own (CDisplayWnd), converted to
// what the screen shows and scaled with the chosen interpolation; the window's place, caption,
// zoom and full-screen settings are kept with the patch as the block's private data. The image
// datatype's "Display" task names this block.
//
// The window lives on the GUI thread: Init queues its set-up there without waiting (frames before
// it are dropped), Done waits until it is gone, so no window outlives its block's run.
#include <algorithm>
#include <cstring>
#include <string>

#include "display_wnd.h"
#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

namespace ztr::extras {
namespace {

enum { kInterpolationID = 0, kMinimizeWithGuiID = 1 };

constexpr DWORD kDisplayIcon = 22005;
constexpr DWORD kRunFlags = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

class CDisplay : public CZtrDeclaredBlock<CDisplay, IPLBlock>, public IDisplayWndOwner {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CDisplay>;
        return ZtrDeclare<CDisplay>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasDisplay,
                        .name = "Display",
                        .company = "Kelvora",
                        .version = "2.0",
                        .libraries = "Imaging.Output;Output.Imaging",
                        .icons = ZtrIcons<kDisplayIcon>,
                        .description = "Display a IPL image in a popup window.",
                        .execution = ZtrExecution::Passive}),
            ZtrInputs<1>{{ImageInput("IMAGE")}}, ZtrOutputs<0>{},
            ZtrParams<CDisplay, 2>{
                {P(kInterpolationID, "Interpolation", ZTRP_COMBO_PARAM, &CDisplay::m_interpolation,
                   kRunFlags)
                     .Options(ZtrLabels<"Nearest Neighbor", "Linear", "Cubic">),
                 P(kMinimizeWithGuiID, "MinimizeWithGUI", ZTRP_BOOLEAN_PARAM,
                   ZtrAccessors<&CDisplay::MinimizeWithGui, &CDisplay::SetMinimizeWithGui>{},
                   kRunFlags)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CDisplay() override { m_wnd.Destroy(); }

    HRESULT OnParamChanged(int ID) {
        if (ID == kInterpolationID) {
            int value = 0;
            {
                CZtrSingleLock guard(&ParamLock());
                value = m_interpolation;
            }
            // Values beyond the list keep the interpolation in use.
            if (value >= IPL_INTER_NN && value <= IPL_INTER_CUBIC)
                m_wnd.SetInterpolation(value);
        }
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    bool MinimizeWithGui() const { return m_wnd.MinimizeWithGui() != FALSE; }
    void SetMinimizeWithGui(bool minimize) { m_wnd.SetMinimizeWithGUI(minimize ? TRUE : FALSE); }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        m_hasInput = ReadImageFormat(this, 0, &m_input);
        if (m_hasInput)
            InvokeGUICallback(&CDisplay::SetupOnGui, reinterpret_cast<DWORD_PTR>(this), 0);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        if (IsBlockActivationSupported() && !GetBlockActivation())
            return S_OK;
        CZtrInputLock input(this);
        if (IDTImage* frame = input.Lock<IDTImage>(0))
            m_wnd.SetImage(frame);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        // Waits for the GUI thread: the window and its buffers are gone when Done returns.
        InvokeGUICallback(&CDisplay::DestroyOnGui, reinterpret_cast<DWORD_PTR>(this), 1);
        if (FAILED(ZtrGetErrorCode()))
            m_wnd.Destroy();
        return S_OK;
    }

    STDMETHOD(OnActivationChange)(BOOL bActive) override {
        m_wnd.Show(bActive);
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        if (pdwSize == nullptr)
            return E_POINTER;
        *pdwSize = kZtrWndSettingsStoredSize;
        return S_OK;
    }

    STDMETHOD(SavePrivateData)(void* pData) override {
        if (pData == nullptr)
            return E_POINTER;
        m_wnd.GetSettings(&m_settings);
        StoreZtrWndSettings(m_settings, static_cast<BYTE*>(pData));
        return S_OK;
    }

    // A shorter record replaces only the fields it holds; a longer one is cut to the record.
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        if (pData == nullptr && dwSize != 0)
            return E_POINTER;
        BYTE stored[kZtrWndSettingsStoredSize];
        StoreZtrWndSettings(m_settings, stored);
        if (dwSize > 0)
            std::memcpy(stored, pData, std::min<DWORD>(dwSize, kZtrWndSettingsStoredSize));
        LoadZtrWndSettings(stored, kZtrWndSettingsStoredSize, &m_settings);
        m_wnd.SetSettings(&m_settings);
        return S_OK;
    }

    // ---- IDisplayWndOwner (GUI thread)
    void OnDisplayMessage(const char* text, bool error) override {
        if (error)
            PrintError("%s", text);
        else
            PrintMessage("%s", text);
    }
    void OnDisplayClosed() override { SetBlockActivation(FALSE); }
    void OnDisplaySettingsChanged() override { NotifyPrivateDataChange(); }

private:
    static void SetupOnGui(DWORD_PTR self) {
        auto* block = reinterpret_cast<CDisplay*>(self);
        CIplErrorCheck check(block);
        const char* label = block->GetLabel();
        const std::string title = label != nullptr ? label : "";
        block->m_wnd.Setup(block->m_input, title.c_str(), block->GetParentHWND(), kDisplayIcon);
    }

    static void DestroyOnGui(DWORD_PTR self) { reinterpret_cast<CDisplay*>(self)->m_wnd.Destroy(); }

    int m_interpolation = 0;
    CZtrWndSettings m_settings;
    ZTR_IMAGE_INIT_DATA m_input{};
    bool m_hasInput = false;
    CDisplayWnd m_wnd{this};
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasDisplay, ztr::extras::CDisplay);
