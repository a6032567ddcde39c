#include "wave_reader_block.h"

CWaveReaderBlock::CWaveReaderBlock(const CLSID* pCLSID, bool externalClock, const Layout& layout)
    : CSoundFormatBlock(pCLSID),
      CReaderTransport(*this, layout.idleState),
      m_externalClock(externalClock),
      m_layout(layout),
      m_transportID(externalClock ? layout.activationID : layout.activationID + 4) {}

HRESULT CWaveReaderBlock::OnParamChanged(int ID) {
    if (!m_externalClock && ID == m_layout.activationID) {
        CReaderPacing::SetActivation(*this, m_activation, ReadBufferID());
    } else if (!m_externalClock && ID == ReadBufferID()) {
        m_pacing.Request();
    } else if (ID >= m_transportID && ID < m_transportID + m_layout.commandCount) {
        Command(m_layout.buttons[ID - m_transportID]);
    }
    return S_OK;
}

HRESULT CWaveReaderBlock::SetFileName(const std::string& name) {
    if (m_file != nullptr) {
        return ChangeFile(name);
    }
    m_fileName = name;
    return S_OK;
}

// While the patch is locked only a file of the same shape may take the place of the one being
// read; the stored name stays, so the next Start reopens the file the patch names.
HRESULT CWaveReaderBlock::ChangeFile(const std::string& name) {
    auto file = OpenRunTimeWaveFile(*this, m_layout.runTimeName, name, m_initData, m_bitsPerSample);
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
    m_bitsPerSample = m_file->GetBitsPerSample();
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
