// WaveFileReaderVariableSpeed and WaveFileReaderVariableSpeedExternalClock: play a PCM wave file
// faster or slower ("Speed"), reading more or fewer frames per output buffer and resampling them
// to the buffer's length, so that the pitch follows the speed. Play, Pause and Stop, go to either
// end, optional looping and an end-of-file bang. The first paces itself (polling, or one buffer
// per "Read buffer" command); the second runs on a periodic clock whose period sets the buffer
// size.
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "generator.h"
#include "reader_shared.h"
#include "reader_transport.h"
#include "sound_buffers.h"
#include "sound_clsids.h"
#include "sound_format_block.h"
#include "speed_resampler.h"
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
constexpr DWORD kReaderIcons[] = {22001, 22004, 22003, 22002, 22022, 22023};
constexpr int kIconOfState[] = {3, 2, 1};

enum State { kPlay = 0, kPause = 1, kStop = 2, kIdle = 3 };
// Offsets from the first transport command.
enum Transport { kPlayCmd, kPauseCmd, kStopCmd, kGotoBegin, kGotoEnd, kTransportCount };
constexpr TransportButton kCommandButtons[] = {
    TransportButton::kPlay, TransportButton::kPause, TransportButton::kStop,
    TransportButton::kGotoBeginning, TransportButton::kGotoEnd};

enum ReaderParam {
    kFileName = 0,
    kContinuous = 1,
    kLoop = 2,
    kFileBufferSize = 3,
    kSpeed = 4,
    kActivationMode = 5,
    kBufferSize = 6,  // and the custom size at 7
    kReadBuffer = 8,
};

class CWaveFileReaderVariableSpeed : public CSoundFormatBlock, public CReaderTransport {
public:
    explicit CWaveFileReaderVariableSpeed(const CLSID* pCLSID)
        : CSoundFormatBlock(pCLSID),
          CReaderTransport(*this, kIdle),
          m_externalClock(pCLSID != nullptr &&
                          *pCLSID == CLSID_SoundWaveFileReaderVariableSpeedExternalClock),
          m_transportID(m_externalClock ? 5 : 9) {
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
        SetParamInfo(kSpeed, "Speed", nullptr, ZTRP_DOUBLE_PARAM,
                     ZTRP_EXPORTED_FLAG | designRun | ZTRP_HASMIN_FLAG);
        SetDoubleMin(kSpeed, 0.0);
        if (!m_externalClock) {
            SetParamInfo(kActivationMode, "ActivationMode", nullptr, ZTRP_COMBO_PARAM,
                         ZTRP_DESIGNTIME_FLAG);
            SetComboItemLabel(kActivationMode, 0, "Periodic");
            SetComboItemLabel(kActivationMode, 1, "OnEvent");
            AddBufferSizeParams(kBufferSize);
            SetParamInfo(kReadBuffer, "Read buffer", nullptr, ZTRP_COMMAND_PARAM,
                         ZTRP_RUNTIME_FLAG | ZTRP_DISABLED_FLAG);
        }
        const char* commands[] = {"Play", "Pause", "Stop", "Goto beginning", "Goto end"};
        for (int k = 0; k < kTransportCount; ++k) {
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
        return OpenTransportDialog(pWnd, &MakeTransportDialog<CVariableSpeedReaderDlg>);
    }
    STDMETHOD(CloseCustomDlg)() override { return CloseTransportDialog(); }

    // Too slow to read anything below a quarter; a quarter as it is; faster speeds rounded up
    // to whole numbers of buffers.
    static float EffectiveSpeed(double speed) {
        if (speed < 0.25) {
            return 0.0f;
        }
        return speed == 0.25 ? 0.25f : static_cast<float>(std::ceil(speed));
    }

private:
    int RewindOnChangeID() const { return m_transportID + kTransportCount; }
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
    double m_speed = 1.0;
    // Written by commands from the GUI or scheduler thread, read by Execute.
    std::atomic<float> m_effectiveSpeed{1.0f};
    DWORD m_savedPosition = 0;
    std::unique_ptr<CWaveFile> m_file;
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{};
    std::vector<CSpeedResampler> m_resamplers;
    CReaderPacing m_pacing;
};

STDMETHODIMP CWaveFileReaderVariableSpeed::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    if (ID == kFileName) {
        const std::string name = pValue->value.pch != nullptr ? pValue->value.pch : "";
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
    if (ID == kSpeed) {
        m_speed = pValue->value.d;
        m_effectiveSpeed = EffectiveSpeed(m_speed);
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
    if (ID >= m_transportID && ID < m_transportID + kTransportCount) {
        Command(kCommandButtons[ID - m_transportID]);
        return S_OK;
    }
    return CSoundFormatBlock::SetParam(ID, pValue);
}

STDMETHODIMP CWaveFileReaderVariableSpeed::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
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
    } else if (ID == kSpeed) {
        pValue->value.d = m_speed;
    } else if (!m_externalClock && ID == kActivationMode) {
        pValue->value.i = m_activation;
    } else if (ID >= m_transportID && ID < m_transportID + kTransportCount) {
        return E_FAIL;  // commands have no value
    } else if (!m_externalClock && ID == kReadBuffer) {
        return E_FAIL;
    } else {
        return CSoundFormatBlock::GetParam(ID, pValue);
    }
    return S_OK;
}

// While the patch is locked only a file of the same shape may take the place of the one being
// read (and it keeps the resamplers); the stored name stays, so the next Start reopens the file
// the patch names.
HRESULT CWaveFileReaderVariableSpeed::ChangeFile(const std::string& name) {
    auto file =
        OpenRunTimeWaveFile(*this, "Sound.Input.WaveFileReaderVariableSpeed", name, m_initData);
    if (file == nullptr) {
        return E_FAIL;
    }
    m_file = std::move(file);
    if (m_rewindOnChange) {
        m_savedPosition = 0;
    }
    return S_OK;
}

void CWaveFileReaderVariableSpeed::UpdateControls() {
    const int state = m_state.load();
    ShowTransport(*this, state >= kPlay && state <= kStop ? kIconOfState[state] : 0, m_transportID,
                  kStopCmd + 1, state);
    RefreshDialog();
}

STDMETHODIMP CWaveFileReaderVariableSpeed::Init() {
    m_file = OpenWaveFileAtInit(*this, m_fileName, true);
    if (m_file == nullptr) {
        return E_FAIL;
    }
    const DWORD frequency = m_file->GetSamplingRate();
    const HRESULT output = InitReaderOutput(
        *this, m_externalClock,
        "CWaveFileReaderVariableSpeed::Init -- Cannot access input init data (clock input)\n",
        m_file->GetChannels(), frequency, m_initData);
    if (FAILED(output)) {
        return output;
    }
    const DWORD samples = m_initData.dwMaxNumSamples;
    m_file->Close();
    m_state = kStop;
    if (!m_externalClock) {
        const HRESULT paced = m_pacing.Begin(*this, m_activation, PollingFor(samples, frequency));
        if (FAILED(paced)) {
            return paced;
        }
    }
    UpdateControls();
    m_resamplers = std::vector<CSpeedResampler>(m_initData.dwNumChannels);
    return S_OK;
}

STDMETHODIMP CWaveFileReaderVariableSpeed::Start() {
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

void CWaveFileReaderVariableSpeed::ReadBuffer(bool& endOfFile) {
    const DWORD length = m_file->GetLength();
    const DWORD samples = m_initData.dwMaxNumSamples;
    m_file->SeekToFrame(length != 0 ? m_savedPosition % length : 0);
    const auto frames = static_cast<DWORD>(static_cast<float>(samples) * m_effectiveSpeed);
    if (frames == 0) {
        OutputSilence();
        return;
    }
    const WORD align = m_file->GetBlockAlign();
    std::vector<BYTE> pcm(static_cast<std::size_t>(frames) * align);
    DWORD read = 0;
    if (!m_file->Read(pcm.data(), frames, &read, m_loop)) {
        return;
    }
    PadWithSilence(*m_file, pcm, read);
    const DWORD channels = m_initData.dwNumChannels;
    IDTSoundBuffer* scratch =
        ztr::sound::NewSoundBuffer({channels, frames, m_file->GetSamplingRate()});
    if (scratch == nullptr) {
        return;
    }
    auto* format = const_cast<WaveFormatRecord*>(m_file->GetFormat());
    for (DWORD c = 0; c < channels; ++c) {
        scratch->ConvertFromPCM(c, c, format, pcm.data());
    }
    auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
    if (out != nullptr) {
        const double ratio = static_cast<double>(frames) / samples;
        for (DWORD c = 0; c < channels; ++c) {
            float* from = nullptr;
            float* to = nullptr;
            if (SUCCEEDED(scratch->GetBuffer(c, &from)) && SUCCEEDED(out->GetBuffer(c, &to))) {
                m_resamplers[c].Process(from, frames, to, samples, ratio);
            }
        }
        UnlockOutput(0);
    }
    ztr::sound::ReleaseSoundBuffer(scratch);
    const DWORD position = m_file->GetPosition();
    endOfFile = position < m_savedPosition || position >= length;
}

void CWaveFileReaderVariableSpeed::OutputSilence() {
    auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
    if (out == nullptr) {
        return;
    }
    out->SetInterval(0, m_initData.dwMaxNumSamples, 0.0f);
    UnlockOutput(0);
}

STDMETHODIMP CWaveFileReaderVariableSpeed::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    const bool open = m_file != nullptr && m_file->IsOpen();
    if (m_file != nullptr) {
        m_goto.Apply(*m_file, m_savedPosition);
    }
    const int state = m_state.load();
    if (state < kPlay || state > kStop) {
        PrintSevereError("Wave File Reader is in an undefined status\n");
        return E_FAIL;
    }
    bool endOfFile = false;
    if (state == kStop) {
        if (m_continuous) {
            OutputSilence();
        }
    } else if (open && (state == kPlay || m_continuous)) {
        ReadBuffer(endOfFile);
    }
    if (open && state == kPlay) {
        m_savedPosition = m_file->GetPosition();
        if (!m_loop && m_savedPosition >= m_file->GetLength()) {
            m_savedPosition = 0;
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

STDMETHODIMP CWaveFileReaderVariableSpeed::Stop() {
    if (m_file != nullptr) {
        m_file->Close();
    }
    PublishPosition(m_file.get(), m_savedPosition);
    return S_OK;
}

STDMETHODIMP CWaveFileReaderVariableSpeed::Done() {
    m_pacing.CloseWakeEvent();
    m_savedPosition = 0;
    PublishPosition(nullptr, 0);
    SetState(kIdle);
    m_file.reset();
    m_resamplers.clear();
    return S_OK;
}

}  // namespace

ZTR_COMPONENT(SoundWaveFileReaderVariableSpeed, CWaveFileReaderVariableSpeed,
              {&CLSID_SoundWaveFileReaderVariableSpeed, "WaveFileReaderVariableSpeed", "Kelvora",
               "2.2", "Sound.Input;Input.Sound", false});
ZTR_COMPONENT(SoundWaveFileReaderVariableSpeedExternalClock, CWaveFileReaderVariableSpeed,
              {&CLSID_SoundWaveFileReaderVariableSpeedExternalClock,
               "WaveFileReaderVariableSpeedExternalClock", "Kelvora", "2.2",
               "Sound.Input;Input.Sound", false});
