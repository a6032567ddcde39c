// "Display": shows the strings on its input as lines of text in a window of its own, with a limit
// on the lines, an alignment, a font and a background colour; the window's place, font and colour
// are kept with the patch.
//
// The window lives on the GUI thread. Init asks the GUI thread to make it and Check waits until it
// has, so the scheduler thread only hands text over.
#include <QColorDialog>
#include <QCoreApplication>
#include <QFontDialog>
#include <QThread>
#include <QWidget>
#include <cstring>
#include <memory>

#include "char_format.h"
#include "generic_block.h"
#include "generic_clsids.h"
#include "platform/sync.h"
#include "string_disp_wnd.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

enum { kMaxLines = 0, kTextAlign = 1, kTextFont = 2, kBgndColor = 3, kClearText = 4 };

constexpr DWORD kPrivateDataSize = 224;
constexpr DWORD kBackgroundOffset = 60;
constexpr DWORD kSettingsOffset = 128;
constexpr COLORREF kWindowColor = 0xFFFFFF;

bool OnGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

class CStringDisplay : public CZtrBlock, public IStringDispOwner {
public:
    explicit CStringDisplay(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetPassive();
        SetBlockDescription(
            "Shows the strings it receives as lines of text in a window of its own.");
        DeclareGenericGui(this);
        SetParamInfo(kMaxLines, "Max Lines", nullptr, ZTRP_INTEGER_PARAM,
                     kGenericDesignRun | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
        SetIntegerMin(kMaxLines, 1);
        SetIntegerMax(kMaxLines, 1000000);
        SetParamInfo(kTextAlign, "TextAlign", nullptr, ZTRP_COMBO_PARAM, kGenericDesignRun);
        SetComboItemLabel(kTextAlign, 0, "Left");
        SetComboItemLabel(kTextAlign, 1, "Right");
        SetComboItemLabel(kTextAlign, 2, "Center");
        SetParamInfo(kTextFont, "Text Font", nullptr, ZTRP_COMMAND_PARAM, kGenericDesignRun);
        SetParamInfo(kBgndColor, "Bgnd Color", nullptr, ZTRP_COMMAND_PARAM, kGenericDesignRun);
        SetParamInfo(kClearText, "Clear Text", nullptr, ZTRP_COMMAND_PARAM, ZTRP_RUNTIME_FLAG);
        SetInputInfo(0, "String", CLSID_DTString, IID_IDTString, kGenericRequired);
        SetIconResourceID(0, 1013);
    }

    ~CStringDisplay() override { CloseWindow(); }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        CZtrSingleLock lock(&m_csLock1);
        switch (ID) {
            case kMaxLines:
                m_maxLines = pValue->value.i;
                if (m_wnd && IsConnectedToScheduler())
                    m_wnd->SetMaxLines(m_maxLines);
                return S_OK;
            case kTextAlign:
                m_align = pValue->value.i;
                if (m_wnd && IsConnectedToScheduler())
                    m_wnd->SetAlignment(m_align);
                return S_OK;
            case kTextFont:
                PickFont();
                return S_OK;
            case kBgndColor:
                PickColor();
                return S_OK;
            case kClearText:
                if (m_wnd)
                    m_wnd->Clear();
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        CZtrSingleLock lock(&m_csLock1);
        if (ID != kMaxLines && ID != kTextAlign)
            return E_FAIL;
        pValue->castType = ZTRP_INTEGER_CAST;
        pValue->value.i = ID == kMaxLines ? m_maxLines : m_align;
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CloseWindow();
        if (m_ready != nullptr)
            CloseHandle(m_ready);
        m_created = false;
        m_ready = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        m_settings.bVisible = GetBlockActivation() ? TRUE : FALSE;
        m_label = GetLabel();
        m_parent = GetParentHWND();
        InvokeGUICallback(&CStringDisplay::CreateOnGui, reinterpret_cast<DWORD_PTR>(this), 0);
        // Without a GUI thread to make the window, Check must not wait for it.
        if (FAILED(ZtrGetErrorCode()))
            SetEvent(m_ready);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        if (m_ready != nullptr) {
            WaitForSingleObject(m_ready, INFINITE);
            CloseHandle(m_ready);
            m_ready = nullptr;
        }
        return m_created ? S_OK : E_FAIL;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock in(this);
        auto* string = static_cast<IDTString*>(in.Lock(0));
        const unsigned char* text = string != nullptr ? string->GetValue() : nullptr;
        CZtrSingleLock lock(&m_csLock1);
        if (text != nullptr && m_wnd)
            m_wnd->AddText(reinterpret_cast<const char*>(text));
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CloseWindow();
        return S_OK;
    }

    STDMETHOD(OnActivationChange)(BOOL bActive) override {
        CZtrSingleLock lock(&m_csLock1);
        if (m_wnd && IsConnectedToScheduler())
            m_wnd->Show(bActive);
        return S_OK;
    }

    // IStringDispOwner, on the GUI thread.
    void OnDisplayClosed() override { SetBlockActivation(FALSE); }
    void OnDisplaySettingsChanged() override { NotifyPrivateDataChange(); }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        *pdwSize = kPrivateDataSize;
        return S_OK;
    }

    STDMETHOD(SavePrivateData)(void* pData) override {
        CZtrSingleLock lock(&m_csLock1);
        // The window's own record is read where that does not wait: on the GUI thread.
        if (m_wnd && OnGuiThread())
            m_wnd->GetSettings(&m_settings);
        Store(static_cast<BYTE*>(pData));
        return S_OK;
    }

    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        if (pData == nullptr)
            return S_OK;
        CZtrSingleLock lock(&m_csLock1);
        BYTE image[kPrivateDataSize];
        Store(image);
        std::memcpy(image, pData, dwSize < kPrivateDataSize ? dwSize : kPrivateDataSize);
        m_format = LoadCharFormat(image);
        m_background = ztr::le::LoadU32(image + kBackgroundOffset);
        LoadZtrWndSettings(image + kSettingsOffset, kZtrWndSettingsStoredSize, &m_settings);
        return S_OK;
    }

private:
    void Store(BYTE* out) const {
        std::memset(out, 0, kPrivateDataSize);
        StoreCharFormat(m_format, out);
        ztr::le::StoreU32(out + kBackgroundOffset, m_background);
        StoreZtrWndSettings(m_settings, out + kSettingsOffset);
    }

    // On the GUI thread, asked by Init: makes the window and wakes Check.
    static void CreateOnGui(DWORD_PTR dwUserData) {
        auto* self = reinterpret_cast<CStringDisplay*>(dwUserData);
        {
            CZtrSingleLock lock(&self->m_csLock1);
            auto wnd = std::make_unique<CStringDispWnd>(self);
            wnd->SetSettings(&self->m_settings);
            if (wnd->Create(self->m_label.c_str(), self->m_parent, self->m_maxLines, self->m_align,
                            self->m_format, self->m_background)) {
                self->m_wnd = std::move(wnd);
                self->m_created = true;
            }
        }
        SetEvent(self->m_ready);
    }

    void CloseWindow() {
        std::unique_ptr<CStringDispWnd> wnd;
        {
            CZtrSingleLock lock(&m_csLock1);
            wnd = std::move(m_wnd);
        }
        if (!wnd)
            return;
        // Outside the lock: these wait for the GUI thread, which may be waiting for the lock.
        CZtrWndSettings settings;
        wnd->GetSettings(&settings);
        wnd->Close();
        CZtrSingleLock lock(&m_csLock1);
        m_settings = settings;
    }

    void PickFont() {
        if (!OnGuiThread())
            return;
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, FontOf(m_format),
                                                reinterpret_cast<QWidget*>(GetParentHWND()));
        if (!ok)
            return;
        m_format = CharFormatOf(font, TextColorOf(m_format));
        NotifyPrivateDataChange();
        if (m_wnd && IsConnectedToScheduler())
            m_wnd->SetCharFormat(m_format);
    }

    void PickColor() {
        if (!OnGuiThread())
            return;
        const QColor color = QColorDialog::getColor(ColorOf(m_background),
                                                    reinterpret_cast<QWidget*>(GetParentHWND()));
        if (!color.isValid())
            return;
        m_background = ColorRefOf(color);
        NotifyPrivateDataChange();
        if (m_wnd && IsConnectedToScheduler())
            m_wnd->SetBackground(m_background);
    }

    int m_maxLines = 100;
    int m_align = kAlignLeft;
    CHARFORMAT m_format = DefaultCharFormat();
    COLORREF m_background = kWindowColor;
    CZtrWndSettings m_settings;
    std::unique_ptr<CStringDispWnd> m_wnd;
    HANDLE m_ready = nullptr;
    bool m_created = false;
    std::string m_label;
    HWND m_parent = nullptr;
};

}  // namespace

ZTR_COMPONENT(GenericDisplay, CStringDisplay,
              {&CLSID_GenericDisplay, "Display", "QARN_KELVORA", "1.0",
               "String.Output;Output.String", true});
