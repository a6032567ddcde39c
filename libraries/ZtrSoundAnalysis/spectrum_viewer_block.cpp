// SpectrumViewer: the spectra of one channel of an FFT buffer as a scrolling spectrogram in the
// block's custom dialog.
//
// The dialog lives between OpenCustomDlg and CloseCustomDlg (GUI thread), whether the patch runs
// or not; its view is initialised by Check, or at opening on a block connected to its scheduler,
// and released at Done or at closing. The block's lock guards the dialog pointer and the view's
// state and is held while a spectrum is drawn (scheduler thread), so the dialog is never
// destroyed under a drawing; the picture reaches the screen through a repaint on the GUI thread.
#include <QtWidgets/QApplication>

#include "channel_param.h"
#include "platform/qt/message_event.h"
#include "sound_analysis_clsids.h"
#include "spectrum_viewer_dialog.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr const char* kChannelWarning =
    "CSpectrumViewer::Check -- Channel index was out of range!\n";

constexpr ZtrBlockMeta ViewerMeta() {
    ZtrBlockMeta meta =
        AnalysisMeta({.clsid = &CLSID_SoundAnalysisSpectrumViewer,
                      .name = "SpectrumViewer",
                      .company = "QARN",
                      .version = "1.1",
                      .libraries = "Sound.Operations",
                      .icons = ZtrIcons<22002>,
                      .description = "Depicts the spectrum of the signal in the custom dialog."},
                     kLaboratoryAboutDialog);
    meta.guiFlags |= ZTRGF_CUSTOM_DIALOG;
    return meta;
}

// The spectrum format the view was initialised for.
struct ViewFormat {
    DWORD fs = 0;
    DWORD points = 0;
    bool operator==(const ViewFormat&) const = default;
};

class CSpectrumViewer : public CZtrDeclaredBlock<CSpectrumViewer, SPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CSpectrumViewer>(
            ViewerMeta(), ZtrInputs<1>{{FftBufferInput("FFT_input", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<0>{},
            ZtrParams<CSpectrumViewer, 1>{
                {ChannelParam<CSpectrumViewer>(&CSpectrumViewer::m_channel)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // A dialog the host never closed goes with the block (both belong to the GUI thread).
    ~CSpectrumViewer() override { delete m_dialog; }

    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override {
        if (pWnd != nullptr) {
            *pWnd = nullptr;
        }
        // Widgets need the program's GUI application: without one there is no dialog to show.
        if (pWnd == nullptr ||
            qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            return E_FAIL;
        }
        CZtrSingleLock lock(&m_lock);
        if (m_dialog != nullptr) {
            return E_FAIL;
        }
        m_dialog = new CSpectrumDlg;
        if (m_connected) {
            InitView();
        }
        *pWnd = ztr::ToHwnd(m_dialog);
        return S_OK;
    }

    STDMETHOD(CloseCustomDlg)() override {
        CZtrSingleLock lock(&m_lock);
        if (m_dialog == nullptr) {
            return E_FAIL;
        }
        if (m_viewInitialised) {
            m_viewInitialised = false;
            m_dialog->ReleaseView();
        }
        CSpectrumDlg* dialog = m_dialog;
        m_dialog = nullptr;
        dialog->hide();
        delete dialog;
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        return S_OK;
    }

    // A dialog opened on a block connected for a new run took the format of the run before: the
    // view follows the format of this run.
    STDMETHOD(Check)() override {
        CSPLErrorGuard guard(this);
        ZTR_1DFFTBUFFER_INIT_DATA input{};
        if (ReadFftFormat(this, 0, &input)) {
            BoundChannel(this, ParamLock(), &m_channel, input.dwNumChannels, kChannelWarning);
        }
        CZtrSingleLock lock(&m_lock);
        m_format = {input.dwSamplingFrequency, input.dwFftSize};
        if (m_dialog != nullptr && (!m_viewInitialised || m_viewFormat != m_format)) {
            InitView();
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        int channel = 0;
        {
            ztr::sdk::CParamLockGuard params(ParamLock());
            channel = m_channel;
        }
        CZtrInputLock in(this);
        auto* spectrum = in.Lock<IDT1DFftBuffer>(0);
        if (spectrum == nullptr) {
            return E_FAIL;
        }
        _SCplx* bins = Bins(spectrum, static_cast<DWORD>(channel));
        CZtrSingleLock lock(&m_lock);
        if (m_dialog != nullptr && bins != nullptr) {
            m_dialog->AddSpectrum(bins);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        {
            CZtrSingleLock lock(&m_lock);
            if (m_dialog != nullptr && m_viewInitialised) {
                m_dialog->ReleaseView();
                m_viewInitialised = false;
            }
        }
        UnboundChannel(this);
        return S_OK;
    }

protected:
    void OnConnectToScheduler() override {
        SPLBlock::OnConnectToScheduler();
        CZtrSingleLock lock(&m_lock);
        m_connected = true;
    }

    void OnDisconnectFromScheduler() override {
        {
            CZtrSingleLock lock(&m_lock);
            m_connected = false;
        }
        SPLBlock::OnDisconnectFromScheduler();
    }

private:
    // Under the lock, with a dialog.
    void InitView() {
        m_viewFormat = m_format;
        m_viewInitialised = true;
        m_dialog->InitView(m_format.fs, m_format.points);
    }

    int m_channel = 0;
    // Guards what follows.
    CZtrCriticalSection m_lock;
    CSpectrumDlg* m_dialog = nullptr;
    bool m_viewInitialised = false;
    bool m_connected = false;
    ViewFormat m_format;  // of the last Check
    ViewFormat m_viewFormat;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundAnalysisSpectrumViewer, CSpectrumViewer);
