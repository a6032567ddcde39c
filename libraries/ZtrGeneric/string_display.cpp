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

class CStringDisplay : public CZtrDeclaredBlock<CStringDisplay>, public IStringDispOwner {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CStringDisplay>;
        return ZtrDeclare<CStringDisplay>(
            GenericMeta({.clsid = &CLSID_GenericDisplay,
                         .name = "Display",
                         .company = "QARN_KELVORA",
                         .version = "1.0",
                         .libraries = "String.Output;Output.String",
                         .icons = ZtrIcons<1013>,
                         .description = "Shows the strings it receives as lines of text in a "
                                        "window of its own."}),
            ZtrInputs<1>{{StringInput("String")}}, ZtrOutputs<0>{},
            ZtrParams<CStringDisplay, 5>{{P(kMaxLines, "Max Lines", ZTRP_INTEGER_PARAM,
                                            &CStringDisplay::m_maxLines, kGenericDesignRun)
                                              .Min(1)
                                              .Max(1000000),
                                          P(kTextAlign, "TextAlign", ZTRP_COMBO_PARAM,
                                            &CStringDisplay::m_align, kGenericDesignRun)
                                              .Options(ZtrLabels<"Left", "Right", "Center">),
                                          P(kTextFont, "Text Font", kGenericDesignRun),
                                          P(kBgndColor, "Bgnd Color", kGenericDesignRun),
                                          P(kClearText, "Clear Text", ZTRP_RUNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CStringDisplay() override { CloseWindow(); }

    HRESULT OnParamChanged(int ID) {
        CZtrSingleLock lock(&ParamLock());
        switch (ID) {
            case kMaxLines:
                if (m_wnd && IsConnectedToScheduler())
                    m_wnd->SetMaxLines(m_maxLines);
                break;
            case kTextAlign:
                if (m_wnd && IsConnectedToScheduler())
                    m_wnd->SetAlignment(m_align);
                break;
            case kTextFont:
                PickFont();
                break;
            case kBgndColor:
                PickColor();
                break;
            case kClearText:
                if (m_wnd)
                    m_wnd->Clear();
                break;
            default:
                break;
        }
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
        auto* string = in.Lock<IDTString>(0);
        const unsigned char* text = string != nullptr ? string->GetValue() : nullptr;
        CZtrSingleLock lock(&ParamLock());
        if (text != nullptr && m_wnd)
            m_wnd->AddText(reinterpret_cast<const char*>(text));
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CloseWindow();
        return S_OK;
    }

    STDMETHOD(OnActivationChange)(BOOL bActive) override {
        CZtrSingleLock lock(&ParamLock());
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
        CZtrSingleLock lock(&ParamLock());
        // The window's own record is read where that does not wait: on the GUI thread.
        if (m_wnd && OnGuiThread())
            m_wnd->GetSettings(&m_settings);
        Store(static_cast<BYTE*>(pData));
        return S_OK;
    }

    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        if (pData == nullptr)
            return S_OK;
        CZtrSingleLock lock(&ParamLock());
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
            CZtrSingleLock lock(&self->ParamLock());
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
            CZtrSingleLock lock(&ParamLock());
            wnd = std::move(m_wnd);
        }
        if (!wnd)
            return;
        // Outside the lock: these wait for the GUI thread, which may be waiting for the lock.
        CZtrWndSettings settings;
        wnd->GetSettings(&settings);
        wnd->Close();
        CZtrSingleLock lock(&ParamLock());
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

ZTR_DECLARED_COMPONENT(GenericDisplay, CStringDisplay);
