// WaveFileReader and WaveFileReaderExternalClock: play a PCM wave file as a stream of sound
// buffers under tape-recorder commands (play, pause, stop, rewind, fast forward, go to either
// end), with optional looping and an end-of-file bang. The first paces itself (polling, or one
// buffer per "Read buffer" command); the second runs on a periodic clock whose period sets the
// buffer size.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "generator.h"
#include "platform/sync.h"
#include "reader_shared.h"
#include "reader_transport.h"
#include "sound_clsids.h"
#include "sound_format_block.h"
#include "transport_dialog.h"
#include "wave_file.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr UINT kReaderDescription = 9;
constexpr UINT kReaderExternalClockDescription = 16;
constexpr const char kWaveFileFilter[] = "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||";
// Icon index per transport state (Play, Pause, Stop, Rewind, Fast Forward, Idle).
constexpr DWORD kReaderIcons[] = {22001, 22004, 22003, 22002, 22022, 22023};
constexpr int kIconOfState[] = {3, 2, 1, 5, 4, 0};

enum State { kPlay = 0, kPause = 1, kStop = 2, kRewind = 3, kFastForward = 4, kIdle = 5 };

// Offsets from the first transport command.
enum Transport { kPlayCmd, kPauseCmd, kStopCmd, kRewindCmd, kFastForwardCmd, kGotoBegin, kGotoEnd };
constexpr TransportButton kCommandButtons[] = {
    TransportButton::kPlay,   TransportButton::kPause,       TransportButton::kStop,
    TransportButton::kRewind, TransportButton::kFastForward, TransportButton::kGotoBeginning,
    TransportButton::kGotoEnd};

enum ReaderParam {
    kFileName = 0,
    kContinuous = 1,
    kLoop = 2,
    kFileBufferSize = 3,
    kActivationMode = 4,
    kBufferSize = 5,  // and the custom size at 6
    kReadBuffer = 7,
};

class CWaveFileReader : public CSoundFormatBlock, public CReaderTransport {
public:
    explicit CWaveFileReader(const CLSID* pCLSID)
        : CSoundFormatBlock(pCLSID),
          CReaderTransport(*this, kIdle),
          m_externalClock(pCLSID != nullptr && *pCLSID == CLSID_SoundWaveFileReaderExternalClock),
          m_transportID(m_externalClock ? 4 : 8) {
        SetGuiFlags(ZTRGF_ABOUT_DIALOG | ZTRGF_CUSTOM_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        for (int i = 0; i < 6; ++i) {
            SetIconResourceID(i, kReaderIcons[i]);
        }
        if (m_externalClock) {
            SetPassive();
            SetBlockDescription(kReaderExternalClockDescription);
            SetInputInfo(0, "Clock", CLSID_DTPeriodicClock, IID_IDTPeriodicClock,
                         ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION);
        } else {
            SetActivePolling();
            SetBlockDescription(kReaderDescription);
        }
        SetOutputInfo(0, "Buffer", CLSID_DTSoundBuffer, IID_IDTSoundBuffer, -1, -1);
        SetOutputInfo(1, "End Of File", CLSID_DTBang, IID_IZontaraDatatype, -1, -1);
        const DWORD designRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
        SetParamInfo(kFileName, "FileName", kWaveFileFilter, ZTRP_FILE_PARAM, designRun);
        SetParamInfo(kContinuous, "Continuous", nullptr, ZTRP_BOOLEAN_PARAM, designRun);
        SetParamInfo(kLoop, "Loop", nullptr, ZTRP_BOOLEAN_PARAM, designRun);
        SetParamInfo(kFileBufferSize, "FileBufferSize", "bytes", ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kFileBufferSize, 0);
        if (!m_externalClock) {
            SetParamInfo(kActivationMode, "ActivationMode", nullptr, ZTRP_COMBO_PARAM,
                         ZTRP_DESIGNTIME_FLAG);
            SetComboItemLabel(kActivationMode, 0, "Periodic");
            SetComboItemLabel(kActivationMode, 1, "OnEvent");
            AddBufferSizeParams(kBufferSize);
            SetParamInfo(kReadBuffer, "Read buffer", nullptr, ZTRP_COMMAND_PARAM,
                         ZTRP_RUNTIME_FLAG | ZTRP_DISABLED_FLAG);
        }
        const char* commands[] = {"Play",         "Pause",          "Stop",    "Rewind",
                                  "Fast Forward", "Goto beginning", "Goto end"};
        for (int k = 0; k < 7; ++k) {
            SetParamInfo(m_transportID + k, commands[k], nullptr, ZTRP_COMMAND_PARAM,
                         ZTRP_RUNTIME_FLAG | (k == kPlayCmd ? ZTRP_EXPORTED_FLAG : 0));
        }
        SetParamInfo(RewindOnChangeID(), "Rewind on filechange", nullptr, ZTRP_BOOLEAN_PARAM,
                     designRun);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override {
        return OpenTransportDialog(pWnd, &MakeTransportDialog<CWaveFileReaderDlg>);
    }
    STDMETHOD(CloseCustomDlg)() override { return CloseTransportDialog(); }

private:
    int RewindOnChangeID() const { return m_transportID + 7; }
    HRESULT ChangeFile(const std::string& name);
    void UpdateControls() override;
    void ReadBuffer(bool& endOfFile);
    void OutputSilence();

    const bool m_externalClock;
    const int m_transportID;
    std::string m_fileName = "sound.wav";
    int m_cacheBytes = 4096;
    bool m_continuous = true;
    bool m_loop = true;
    bool m_rewindOnChange = true;
    int m_activation = CReaderPacing::kPeriodic;
    DWORD m_savedPosition = 0;
    std::unique_ptr<CWaveFile> m_file;
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{};
    std::vector<BYTE> m_pcm;
    CReaderPacing m_pacing;
};

STDMETHODIMP CWaveFileReader::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    if (ID == kFileName) {
        const std::string name = pValue->value.pch != nullptr ? pValue->value.pch : "";
        // Between Init and Done the patch is locked and the output's shape is fixed.
        if (m_file != nullptr) {
            return ChangeFile(name);
        }
        m_fileName = name;
        return S_OK;
    }
    if (ID == kContinuous || ID == kLoop || ID == RewindOnChangeID()) {
        bool& flag = ID == kContinuous ? m_continuous : ID == kLoop ? m_loop : m_rewindOnChange;
        flag = pValue->value.i != 0;
        return S_OK;
    }
    if (ID == kFileBufferSize) {
        m_cacheBytes = pValue->value.i;
        return S_OK;
    }
    if (!m_externalClock && ID == kActivationMode) {
        m_activation = pValue->value.i;
        CReaderPacing::SetActivation(*this, m_activation, kReadBuffer);
        return S_OK;
    }
    if (!m_externalClock && ID == kReadBuffer) {
        m_pacing.Request();
        return S_OK;
    }
    if (ID >= m_transportID && ID < m_transportID + 7) {
        Command(kCommandButtons[ID - m_transportID]);
        return S_OK;
    }
    return CSoundFormatBlock::SetParam(ID, pValue);
}

STDMETHODIMP CWaveFileReader::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    if (ID == kFileName) {
        pValue->value.pch = const_cast<char*>(m_fileName.c_str());
    } else if (ID == kContinuous) {
        pValue->value.i = m_continuous ? 1 : 0;
    } else if (ID == kLoop) {
        pValue->value.i = m_loop ? 1 : 0;
    } else if (ID == RewindOnChangeID()) {
        pValue->value.i = m_rewindOnChange ? 1 : 0;
    } else if (ID == kFileBufferSize) {
        pValue->value.i = m_cacheBytes;
    } else if (!m_externalClock && ID == kActivationMode) {
        pValue->value.i = m_activation;
    } else if (ID >= m_transportID && ID < m_transportID + 7) {
        return E_FAIL;  // commands have no value
    } else if (!m_externalClock && ID == kReadBuffer) {
        return E_FAIL;
    } else {
        return CSoundFormatBlock::GetParam(ID, pValue);
    }
    return S_OK;
}

// While the patch is locked only a file of the same shape may take the place of the one being
// read; the stored name stays, so the next Start reopens the file the patch names.
HRESULT CWaveFileReader::ChangeFile(const std::string& name) {
    auto file = OpenRunTimeWaveFile(*this, "Sound.Input.WaveFileReader", name, m_initData);
    if (file == nullptr) {
        return E_FAIL;
    }
    m_file = std::move(file);
    if (m_rewindOnChange) {
        m_savedPosition = 0;
    }
    return S_OK;
}

void CWaveFileReader::UpdateControls() {
    const int state = m_state.load();
    ShowTransport(*this, state >= kPlay && state <= kIdle ? kIconOfState[state] : 0, m_transportID,
                  kFastForwardCmd + 1, state);
    RefreshDialog();
}

STDMETHODIMP CWaveFileReader::Init() {
    m_file = OpenWaveFileAtInit(*this, m_fileName, true);
    if (m_file == nullptr) {
        return E_FAIL;
    }
    const DWORD frequency = m_file->GetSamplingRate();
    const HRESULT output =
        InitReaderOutput(*this, m_externalClock,
                         "CWaveFileReader::Init -- Cannot access input init data (clock input)\n",
                         m_file->GetChannels(), frequency, m_initData);
    if (FAILED(output)) {
        return output;
    }
    const DWORD samples = m_initData.dwMaxNumSamples;
    m_pcm.assign(static_cast<std::size_t>(samples) * m_file->GetBlockAlign(), 0);
    m_file->Close();
    m_state = kStop;
    if (!m_externalClock) {
        const HRESULT paced = m_pacing.Begin(*this, m_activation, PollingFor(samples, frequency));
        if (FAILED(paced)) {
            return paced;
        }
    }
    UpdateControls();
    return S_OK;
}

STDMETHODIMP CWaveFileReader::Start() {
    if (m_file == nullptr) {
        return E_FAIL;
    }
    if (!m_file->Open(m_fileName, static_cast<DWORD>(m_cacheBytes > 0 ? m_cacheBytes : 0)) ||
        m_file->GetLength() == 0) {
        return E_FAIL;
    }
    m_pacing.Reset();
    m_file->SeekToFrame(0);
    m_savedPosition = 0;
    m_goto.Request(false, false);
    PublishPosition(m_file.get(), m_savedPosition);
    return S_OK;
}

void CWaveFileReader::ReadBuffer(bool& endOfFile) {
    const DWORD length = m_file->GetLength();
    const int state = m_state.load();
    ReadWaveBuffer(*this, *m_file, m_pcm, length != 0 ? m_savedPosition % length : 0,
                   m_savedPosition, m_initData.dwMaxNumSamples, SeekOfTapeState(state), m_loop,
                   endOfFile);
}

void CWaveFileReader::OutputSilence() {
    auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
    if (out == nullptr) {
        return;
    }
    out->SetInterval(0, m_initData.dwMaxNumSamples, 0.0f);
    UnlockOutput(0);
}

STDMETHODIMP CWaveFileReader::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    const bool open = m_file != nullptr && m_file->IsOpen();
    if (m_file != nullptr) {
        m_goto.Apply(*m_file, m_savedPosition);
    }
    bool endOfFile = false;
    const int state = m_state.load();
    if (state < kPlay || state > kFastForward) {
        PrintSevereError("Wave File Reader is in an undefined status\n");
        return E_FAIL;
    }
    const bool moving = state == kPlay || state == kRewind || state == kFastForward;
    if (open && (moving || (state == kPause && m_continuous))) {
        ReadBuffer(endOfFile);
    } else if (state == kStop && m_continuous) {
        OutputSilence();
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
    if (endOfFile) {
        LockOutput(1);
        UnlockOutput(1);
    }
    if (!m_externalClock && m_activation == CReaderPacing::kOnEvent) {
        m_pacing.PassDone();
    }
    return S_OK;
}

STDMETHODIMP CWaveFileReader::Stop() {
    if (m_file != nullptr) {
        m_file->Close();
    }
    PublishPosition(m_file.get(), m_savedPosition);
    return S_OK;
}

STDMETHODIMP CWaveFileReader::Done() {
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

ZTR_COMPONENT(SoundWaveFileReader, CWaveFileReader,
              {&CLSID_SoundWaveFileReader, "WaveFileReader", "Kelvora", "2.2",
               "Unsupported.Sound.Input", true});
ZTR_COMPONENT(SoundWaveFileReaderExternalClock, CWaveFileReader,
              {&CLSID_SoundWaveFileReaderExternalClock, "WaveFileReaderExternalClock", "Kelvora",
               "2.2", "Unsupported.Sound.Input", true});
