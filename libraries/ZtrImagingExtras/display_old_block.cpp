// The earlier Display (category "Unsupported.Imaging.Output"), kept so that old patches still
// load: every image on its input shown in a popup window, converted and scaled with the chosen
// interpolation, with its own 80-byte record of visibility, caption, aspect and zoom as private
// data, and a "Hide window" command that hides and shows the window.
//
// The window is the SDK's display window on the GUI thread, as every window here must be; Init
// waits for it to be made (a window that cannot be made fails Init) and Done for it to go.
#include <atomic>
#include <cstring>
#include <string>

#include "display_old_record.h"
#include "display_wnd.h"
#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

namespace ztr::extras {
namespace {

enum { kInterpolationID = 0, kMinimizeWithGuiID = 1, kHideWindowID = 2 };
enum { kShownIcon = 0, kHiddenIcon = 1 };

constexpr DWORD kRunFlags = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
// The library's string 5.
constexpr const char* kDescription =
    "Displays the image in a popup window.\nAll type of images can be displayed provided that "
    "they have a single channel, or three color channels. Anyway, note that the visualization is "
    "performed in a native way only for 8 bits-unsigned-BGR images, 8 bits-unsigned-monochrome "
    "images, or bitonal images. All other types need to be converted to a native format, thus a "
    "high computational burder may be required.\nRight-clicking the window shows-up a menu for "
    "selecting the zoom level and other display options.";
// Popup menu with caption, aspect and zoom items, caption toggling by a double click and caption
// shown as the record says, system menu, minimise box and dragging with the left button; a sizing
// border and no full screen.
constexpr DWORD kOldWindowFlags = ZTRWND_POPUPMENU | ZTRWND_LOCKASPECT | ZTRWND_ZOOM |
                                  ZTRWND_CAPTIONTOGGLE | ZTRWND_SYSMENU | ZTRWND_MINIMIZEBOX |
                                  ZTRWND_DRAGMOVE;
constexpr int kMinSizedClient = 20;

class CDisplayOld : public CZtrDeclaredBlock<CDisplayOld, IPLBlock>, public IDisplayWndOwner {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CDisplayOld>;
        return ZtrDeclare<CDisplayOld>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasDisplayOld,
                        .name = "Display",
                        .company = "QARN_KELVORA",
                        .version = "2.2.1",
                        .libraries = "Unsupported.Imaging.Output",
                        .icons = ZtrIcons<22065, 22066>,
                        .description = kDescription,
                        .execution = ZtrExecution::Passive}),
            ZtrInputs<1>{{ImageInput("Display Image")}}, ZtrOutputs<0>{},
            ZtrParams<CDisplayOld, 3>{
                {P(kInterpolationID, "Stretch interpolation", ZTRP_COMBO_PARAM,
                   ZtrAccessors<&CDisplayOld::Interpolation, &CDisplayOld::SetInterpolation>{},
                   kRunFlags)
                     .Options(ZtrLabels<"Nearest neighbor", "Linear", "Cubic">),
                 P(kMinimizeWithGuiID, "MinimizeWithGUI", ZTRP_BOOLEAN_PARAM,
                   &CDisplayOld::m_minimizeWithGui, kRunFlags),
                 P(kHideWindowID, "Hide window", ZTRP_EXPORTED_FLAG | kRunFlags)}});
    }

    explicit CDisplayOld(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        // No execution mode is declared: the engine runs the block as a passive one.
        DeclareNoExecutionMode(this);
        m_wnd.SetSettings(&m_settings);
    }
    ~CDisplayOld() override { m_wnd.Destroy(); }

    int Interpolation() const { return m_interpolation; }
    HRESULT SetInterpolation(int value) {
        if (value < IPL_INTER_NN || value > IPL_INTER_CUBIC)
            return E_FAIL;
        m_interpolation = value;
        m_wnd.SetInterpolation(value);
        return S_OK;
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kMinimizeWithGuiID)
            m_wnd.SetMinimizeWithGUI(m_minimizeWithGui ? TRUE : FALSE);
        if (ID == kHideWindowID)
            ToggleWindow();
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        if (!ReadImageFormat(this, 0, &m_input))
            return E_FAIL;
        m_created = false;
        InvokeGUICallback(&CDisplayOld::SetupOnGui, reinterpret_cast<DWORD_PTR>(this), 1);
        return m_created ? S_OK : E_FAIL;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        if (!m_visible)
            return S_OK;
        CZtrInputLock input(this);
        if (IDTImage* frame = input.Lock<IDTImage>(0))
            m_wnd.SetImage(frame);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        InvokeGUICallback(&CDisplayOld::DestroyOnGui, reinterpret_cast<DWORD_PTR>(this), 1);
        if (FAILED(ZtrGetErrorCode()))
            DestroyOnGui(reinterpret_cast<DWORD_PTR>(this));
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        if (pdwSize == nullptr)
            return E_POINTER;
        *pdwSize = kDisplayOldRecordSize;
        return S_OK;
    }

    STDMETHOD(SavePrivateData)(void* pData) override {
        if (pData == nullptr)
            return E_POINTER;
        if (m_wnd.IsCreated()) {
            m_wnd.GetSettings(&m_settings);
            TakeWindowSettings(m_settings, &m_record);
        }
        m_record.visible = m_visible ? TRUE : FALSE;
        StoreDisplayOldRecord(m_record, static_cast<BYTE*>(pData));
        return S_OK;
    }

    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        if (!LoadDisplayOldRecord(static_cast<const BYTE*>(pData), dwSize, &m_record))
            return E_FAIL;
        m_visible = m_record.visible != FALSE;
        m_settings = WindowSettingsOf(m_record, m_minimizeWithGui);
        m_wnd.SetSettings(&m_settings);
        if (!m_visible)
            SetParamLabel(kHideWindowID, "Show window");
        return S_OK;
    }

    // ---- IDisplayWndOwner (GUI thread)
    void OnDisplayMessage(const char* text, bool error) override {
        if (error)
            PrintError("%s", text);
        else
            PrintMessage("%s", text);
    }
    // The close box hides the window as the command does.
    void OnDisplayClosed() override {
        if (m_visible)
            ToggleWindow();
    }
    void OnDisplaySettingsChanged() override { NotifyPrivateDataChange(); }

private:
    // The command (GUI or scheduler thread) and the close box (GUI thread) may meet: the flag
    // flips once for each.
    void ToggleWindow() {
        bool wasVisible = m_visible.load();
        while (!m_visible.compare_exchange_weak(wasVisible, !wasVisible)) {
        }
        SetParamLabel(kHideWindowID, wasVisible ? "Show window" : "Hide window");
        SetIcon(wasVisible ? kHiddenIcon : kShownIcon);
        if (IsConnectedToScheduler())
            m_wnd.Show(wasVisible ? FALSE : TRUE);
        NotifyParamChange(kHideWindowID);
        NotifyPrivateDataChange();
    }

    static void SetupOnGui(DWORD_PTR self) {
        auto* block = reinterpret_cast<CDisplayOld*>(self);
        CIplErrorCheck check(block);
        block->m_record.visible = block->m_visible ? TRUE : FALSE;
        block->m_settings = WindowSettingsOf(block->m_record, block->m_minimizeWithGui);
        block->m_wnd.SetSettings(&block->m_settings);
        const char* label = block->GetLabel();
        const std::string title = label != nullptr ? label : "";
        const DWORD flags = kOldWindowFlags | (block->m_record.caption ? ZTRWND_CAPTION : 0);
        block->m_created = block->m_wnd.Setup(block->m_input, title.c_str(), block->GetParentHWND(),
                                              22065, flags, "ZtrImageDisplayOld");
        if (block->m_created)
            block->m_wnd.SetMinTrackSize(kMinSizedClient, kMinSizedClient);
        else
            block->m_wnd.Destroy();
    }

    static void DestroyOnGui(DWORD_PTR self) {
        auto* block = reinterpret_cast<CDisplayOld*>(self);
        if (block->m_wnd.IsCreated()) {
            block->m_wnd.GetSettings(&block->m_settings);
            TakeWindowSettings(block->m_settings, &block->m_record);
        }
        block->m_wnd.Destroy();
    }

    int m_interpolation = 0;
    bool m_minimizeWithGui = true;
    DisplayOldRecord m_record;
    // The record's visible flag while the block runs: read by Execute, flipped by the toggle.
    std::atomic<bool> m_visible{true};
    CZtrWndSettings m_settings = WindowSettingsOf(DisplayOldRecord{}, true);
    ZTR_IMAGE_INIT_DATA m_input{};
    bool m_created = false;
    CDisplayWnd m_wnd{this};
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasDisplayOld, ztr::extras::CDisplayOld);
