// WaveFileReaderOld and WaveFileReaderOldSync: the earlier wave file readers, kept for the patches
// that use them. They play a PCM wave file under tape-recorder commands like WaveFileReader, with
// a buffer size in milliseconds; the first paces itself (polling, or one buffer per "Read buffer"
// command), the second reads one buffer each time its "Sync-in" input receives data.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "reader_shared.h"
#include "reader_transport.h"
#include "sound_clsids.h"
#include "sound_format_block.h"
#include "transport_dialog.h"
#include "wave_file.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr UINT kReaderDescription = 27;
constexpr UINT kReaderSyncDescription = 28;
// Icon index per transport state (Play, Pause, Stop, Rewind, Fast Forward, Idle).
constexpr DWORD kReaderIcons[] = {28018, 28023, 28020, 28021, 28019, 28022};
constexpr int kIconOfState[] = {3, 2, 1, 5, 4, 0};

enum State { kPlay = 0, kPause = 1, kStop = 2, kRewind = 3, kFastForward = 4, kIdle = 5 };

enum ReaderParam {
    kFileName = 0,
    kActivationMode = 1,
    kBufferSizeMs = 2,
    kFileBufferSize = 3,
    kContinuous = 4,
    kLoop = 5,
    kReadBuffer = 6,
    kFirstTransport = 7,  // Play, Pause, Stop, Rewind, Fast Forward, Goto beginning, Goto end
    kGotoBegin = 12,
    kGotoEnd = 13,
};
constexpr TransportButton kCommandButtons[] = {
    TransportButton::kPlay,   TransportButton::kPause,       TransportButton::kStop,
    TransportButton::kRewind, TransportButton::kFastForward, TransportButton::kGotoBeginning,
    TransportButton::kGotoEnd};

class CWaveFileReaderOld : public CZtrBlock, public CReaderTransport {
public:
    explicit CWaveFileReaderOld(const CLSID* pCLSID)
        : CZtrBlock(pCLSID, 0, 2, 14),
          CReaderTransport(*this, kIdle),
          m_sync(pCLSID == nullptr || *pCLSID != CLSID_SoundWaveFileReaderOld) {
        SetGuiFlags(ZTRGF_ABOUT_DIALOG | ZTRGF_CUSTOM_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        for (int i = 0; i < 6; ++i) {
            SetIconResourceID(i, kReaderIcons[i]);
        }
        if (m_sync) {
            SetPassive();
            SetBlockDescription(kReaderSyncDescription);
            SetInputInfo(0, "Sync-in", CLSID_NULL, IID_IZontaraDatatype,
                         ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION);
        } else {
            SetActivePolling();
            SetBlockDescription(kReaderDescription);
        }
        SetOutputInfo(0, "Buffer", CLSID_DTSoundBuffer, IID_IDTSoundBuffer, -1, -1);
        SetOutputInfo(1, "End Of File", CLSID_DTBang, IID_IZontaraDatatype, -1, -1);
        const DWORD designRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
        SetParamInfo(kFileName, "FileName", nullptr, ZTRP_FILE_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetParamInfo(kActivationMode, "ActivationMode", nullptr, ZTRP_COMBO_PARAM,
                     ZTRP_DESIGNTIME_FLAG | (m_sync ? ZTRP_DISABLED_FLAG : 0));
        SetComboItemLabel(kActivationMode, 0, "Periodic");
        SetComboItemLabel(kActivationMode, 1, "OnEvent");
        SetParamInfo(kBufferSizeMs, "BufferSize", "ms", ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kBufferSizeMs, 1);
        SetParamInfo(kFileBufferSize, "FileBufferSize", "bytes", ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kFileBufferSize, 0);
        SetParamInfo(kContinuous, "Continuous", nullptr, ZTRP_BOOLEAN_PARAM, designRun);
        SetParamInfo(kLoop, "Loop", nullptr, ZTRP_BOOLEAN_PARAM, designRun);
        SetParamInfo(kReadBuffer, "Read buffer", nullptr, ZTRP_COMMAND_PARAM,
                     ZTRP_RUNTIME_FLAG | ZTRP_DISABLED_FLAG);
        const char* commands[] = {"Play",         "Pause",          "Stop",    "Rewind",
                                  "Fast Forward", "Goto beginning", "Goto end"};
        for (int k = 0; k < 7; ++k) {
            SetParamInfo(kFirstTransport + k, commands[k], nullptr, ZTRP_COMMAND_PARAM,
                         ZTRP_RUNTIME_FLAG | (k == kPlay ? ZTRP_EXPORTED_FLAG : 0));
        }
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override {
        return OpenTransportDialog(pWnd, &MakeTransportDialog<CWaveFileReaderOldDlg>);
    }
    STDMETHOD(CloseCustomDlg)() override { return CloseTransportDialog(); }

private:
    void UpdateControls() override;
    void ReadBuffer();
    bool OnEventMode() const { return !m_sync && m_activation == CReaderPacing::kOnEvent; }

    const bool m_sync;
    std::string m_fileName = "sound.wav";
    int m_activation = CReaderPacing::kPeriodic;
    int m_bufferMs = 2000;
    int m_cacheBytes = 4096;
    bool m_continuous = true;
    bool m_loop = true;
    DWORD m_savedPosition = 0;
    std::unique_ptr<CWaveFile> m_file;
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{};
    std::vector<BYTE> m_pcm;
    CReaderPacing m_pacing;
};

STDMETHODIMP CWaveFileReaderOld::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    switch (ID) {
        case kFileName:
            m_fileName = pValue->value.pch != nullptr ? pValue->value.pch : "";
            return S_OK;
        case kActivationMode:
            // The synchronised reader keeps the value (patches store it) but runs on its input.
            m_activation = pValue->value.i;
            if (!m_sync) {
                CReaderPacing::SetActivation(*this, m_activation, kReadBuffer);
            }
            return S_OK;
        case kBufferSizeMs:
            m_bufferMs = pValue->value.i;
            return S_OK;
        case kFileBufferSize:
            m_cacheBytes = pValue->value.i;
            return S_OK;
        case kContinuous:
            m_continuous = pValue->value.i != 0;
            return S_OK;
        case kLoop:
            m_loop = pValue->value.i != 0;
            return S_OK;
        case kReadBuffer:
            m_pacing.Request();
            return S_OK;
        default:
            break;
    }
    if (ID < kFirstTransport || ID > kGotoEnd) {
        return E_FAIL;
    }
    Command(kCommandButtons[ID - kFirstTransport]);
    return S_OK;
}

STDMETHODIMP CWaveFileReaderOld::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    switch (ID) {
        case kFileName:
            pValue->value.pch = const_cast<char*>(m_fileName.c_str());
            return S_OK;
        case kActivationMode:
            pValue->value.i = m_activation;
            return S_OK;
        case kBufferSizeMs:
            pValue->value.i = m_bufferMs;
            return S_OK;
        case kFileBufferSize:
            pValue->value.i = m_cacheBytes;
            return S_OK;
        case kContinuous:
            pValue->value.i = m_continuous ? 1 : 0;
            return S_OK;
        case kLoop:
            pValue->value.i = m_loop ? 1 : 0;
            return S_OK;
        default:
            return E_FAIL;
    }
}

void CWaveFileReaderOld::UpdateControls() {
    const int state = m_state.load();
    ShowTransport(*this, state >= kPlay && state <= kIdle ? kIconOfState[state] : 0,
                  kFirstTransport, kFastForward + 1, state);
    RefreshDialog();
}

STDMETHODIMP CWaveFileReaderOld::Init() {
    if (!m_sync) {
        const HRESULT paced = m_pacing.Begin(*this, m_activation, static_cast<DWORD>(m_bufferMs));
        if (FAILED(paced)) {
            return paced;
        }
    }
    // An empty file is played as silence, not refused.
    m_file = OpenWaveFileAtInit(*this, m_fileName, false);
    if (m_file == nullptr) {
        return E_FAIL;
    }
    const DWORD frequency = m_file->GetSamplingRate();
    const auto samples = static_cast<DWORD>(frequency * 0.001 * m_bufferMs);
    m_initData = {m_file->GetChannels(), samples, frequency};
    SetOutputInitData(0, &m_initData);
    if (FAILED(ZtrGetErrorCode())) {
        return ZtrGetErrorCode();
    }
    m_pcm.assign(static_cast<std::size_t>(samples) * m_file->GetBlockAlign(), 0);
    m_file->Close();
    SetState(kStop);
    return S_OK;
}

STDMETHODIMP CWaveFileReaderOld::Start() {
    if (m_file == nullptr ||
        !m_file->Open(m_fileName, static_cast<DWORD>(m_cacheBytes > 0 ? m_cacheBytes : 0))) {
        return E_FAIL;
    }
    m_pacing.Reset();
    m_file->SeekToFrame(0);
    m_savedPosition = 0;
    m_goto.Request(false, false);
    PublishPosition(m_file.get(), m_savedPosition);
    return S_OK;
}

// The end-of-file bang goes out right after the buffer, within the read.
void CWaveFileReaderOld::ReadBuffer() {
    const int state = m_state.load();
    bool endOfFile = false;
    if (ReadWaveBuffer(*this, *m_file, m_pcm, m_savedPosition, m_savedPosition,
                       m_initData.dwMaxNumSamples, SeekOfTapeState(state), m_loop, endOfFile) &&
        endOfFile) {
        LockOutput(1);
        UnlockOutput(1);
    }
}

STDMETHODIMP CWaveFileReaderOld::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    const bool open = m_file != nullptr && m_file->IsOpen();
    if (m_file != nullptr) {
        m_goto.Apply(*m_file, m_savedPosition);
    }
    const int state = m_state.load();
    if (state < kPlay || state > kFastForward) {
        PrintSevereError("Wave File Reader is in an undefined status\n");
        return E_FAIL;
    }
    const bool moving = state == kPlay || state == kRewind || state == kFastForward;
    if (open && (moving || (state == kPause && m_continuous))) {
        ReadBuffer();
    }
    if (open && moving) {
        m_savedPosition = m_file->GetPosition();
        const bool ranOut = state == kRewind ? m_savedPosition <= m_initData.dwMaxNumSamples
                                             : m_savedPosition >= m_file->GetLength();
        if (!m_loop && ranOut) {
            m_savedPosition = m_file->GetBeginFrame();
            SetState(kStop);
        }
    }
    PublishPosition(m_file.get(), m_savedPosition);
    RefreshDialogPosition();
    if (OnEventMode()) {
        m_pacing.PassDone();
    }
    return S_OK;
}

STDMETHODIMP CWaveFileReaderOld::Stop() {
    if (m_file != nullptr) {
        m_file->Close();
    }
    PublishPosition(m_file.get(), m_savedPosition);
    return S_OK;
}

STDMETHODIMP CWaveFileReaderOld::Done() {
    m_pacing.CloseWakeEvent();
    m_savedPosition = 0;
    PublishPosition(nullptr, 0);
    m_pcm.clear();
    m_pcm.shrink_to_fit();
    SetState(kIdle);
    m_file.reset();
    return S_OK;
}

}  // namespace

ZTR_COMPONENT(SoundWaveFileReaderOld, CWaveFileReaderOld,
              {&CLSID_SoundWaveFileReaderOld, "WaveFileReaderOld", "Kelvora", "2.2",
               "Unsupported.Sound.Input", true});
ZTR_COMPONENT(SoundWaveFileReaderOldSync, CWaveFileReaderOld,
              {&CLSID_SoundWaveFileReaderOldSync, "WaveFileReaderOldSync", "Kelvora", "2.2",
               "Unsupported.Sound.Input", true});
