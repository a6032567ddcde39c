#include "wave_reader_block.h"

#include "sound_clsids.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/generic.h"

namespace {

enum SharedParam { kFileName = 0, kContinuous = 1, kLoop = 2, kFileBufferSize = 3 };

constexpr const char kWaveFileFilter[] = "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||";
constexpr UINT kReaderDescription = 9;
constexpr UINT kReaderExternalClockDescription = 16;
// Icon index per transport state (Play, Pause, Stop, Rewind, Fast Forward, Idle).
constexpr DWORD kReaderIcons[] = {22001, 22004, 22003, 22002, 22022, 22023};

}  // namespace

CWaveReaderBlock::CWaveReaderBlock(const CLSID* pCLSID, bool externalClock, const Layout& layout)
    : CSoundFormatBlock(pCLSID),
      CReaderTransport(*this, layout.idleState),
      m_externalClock(externalClock),
      m_layout(layout),
      m_transportID(externalClock ? layout.activationID : layout.activationID + 4) {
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
        const int activationID = m_layout.activationID;
        SetParamInfo(activationID, "ActivationMode", nullptr, ZTRP_COMBO_PARAM,
                     ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(activationID, 0, "Periodic");
        SetComboItemLabel(activationID, 1, "OnEvent");
        AddBufferSizeParams(activationID + 1);
        SetParamInfo(ReadBufferID(), "Read buffer", nullptr, ZTRP_COMMAND_PARAM,
                     ZTRP_RUNTIME_FLAG | ZTRP_DISABLED_FLAG);
    }
    // The first command is Play, the one a patch can trigger from outside.
    for (int k = 0; k < m_layout.commandCount; ++k) {
        SetParamInfo(m_transportID + k, m_layout.commands[k], nullptr, ZTRP_COMMAND_PARAM,
                     ZTRP_RUNTIME_FLAG | (k == 0 ? ZTRP_EXPORTED_FLAG : 0));
    }
    SetParamInfo(RewindOnChangeID(), "Rewind on filechange", nullptr, ZTRP_BOOLEAN_PARAM,
                 designRun);
}

STDMETHODIMP CWaveReaderBlock::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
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
    if (!m_externalClock && ID == m_layout.activationID) {
        m_activation = pValue->value.i;
        CReaderPacing::SetActivation(*this, m_activation, ReadBufferID());
        return S_OK;
    }
    if (!m_externalClock && ID == ReadBufferID()) {
        m_pacing.Request();
        return S_OK;
    }
    if (ID >= m_transportID && ID < m_transportID + m_layout.commandCount) {
        Command(m_layout.buttons[ID - m_transportID]);
        return S_OK;
    }
    return CSoundFormatBlock::SetParam(ID, pValue);
}

STDMETHODIMP CWaveReaderBlock::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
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
    } else if (!m_externalClock && ID == m_layout.activationID) {
        pValue->value.i = m_activation;
    } else if (ID >= m_transportID && ID < m_transportID + m_layout.commandCount) {
        return E_FAIL;  // commands have no value
    } else if (!m_externalClock && ID == ReadBufferID()) {
        return E_FAIL;
    } else {
        return CSoundFormatBlock::GetParam(ID, pValue);
    }
    return S_OK;
}

// While the patch is locked only a file of the same shape may take the place of the one being
// read; the stored name stays, so the next Start reopens the file the patch names.
HRESULT CWaveReaderBlock::ChangeFile(const std::string& name) {
    auto file = OpenRunTimeWaveFile(*this, m_layout.runTimeName, name, m_initData);
    if (file == nullptr) {
        return E_FAIL;
    }
    m_file = std::move(file);
    if (m_rewindOnChange) {
        m_savedPosition = 0;
    }
    return S_OK;
}

STDMETHODIMP CWaveReaderBlock::Init() {
    m_file = OpenWaveFileAtInit(*this, m_fileName, true);
    if (m_file == nullptr) {
        return E_FAIL;
    }
    const DWORD frequency = m_file->GetSamplingRate();
    const HRESULT output = InitReaderOutput(*this, m_externalClock, m_layout.clockMessage,
                                            m_file->GetChannels(), frequency, m_initData);
    if (FAILED(output)) {
        return output;
    }
    AllocateBuffers();
    m_file->Close();
    m_state = kStopState;
    if (!m_externalClock) {
        const HRESULT paced =
            m_pacing.Begin(*this, m_activation, PollingFor(m_initData.dwMaxNumSamples, frequency));
        if (FAILED(paced)) {
            return paced;
        }
    }
    UpdateControls();
    return S_OK;
}

STDMETHODIMP CWaveReaderBlock::Start() {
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

void CWaveReaderBlock::OutputSilence() {
    auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
    if (out == nullptr) {
        return;
    }
    out->SetInterval(0, m_initData.dwMaxNumSamples, 0.0f);
    UnlockOutput(0);
}

STDMETHODIMP CWaveReaderBlock::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    const bool open = m_file != nullptr && m_file->IsOpen();
    if (m_file != nullptr) {
        m_goto.Apply(*m_file, m_savedPosition);
    }
    const int state = m_state.load();
    if (state < kPlayState || state >= m_layout.idleState) {
        PrintSevereError("Wave File Reader is in an undefined status\n");
        return E_FAIL;
    }
    bool endOfFile = false;
    RunPass(state, open, endOfFile);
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

STDMETHODIMP CWaveReaderBlock::Stop() {
    if (m_file != nullptr) {
        m_file->Close();
    }
    PublishPosition(m_file.get(), m_savedPosition);
    return S_OK;
}

STDMETHODIMP CWaveReaderBlock::Done() {
    m_pacing.CloseWakeEvent();
    m_savedPosition = 0;
    PublishPosition(nullptr, 0);
    SetState(m_layout.idleState);
    m_file.reset();
    return S_OK;
}
