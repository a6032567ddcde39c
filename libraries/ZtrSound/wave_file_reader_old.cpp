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
#include "sound_declared.h"
#include "transport_dialog.h"
#include "wave_file.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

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

class CWaveFileReaderOld : public CZtrDeclaredBlock<CWaveFileReaderOld>, public CReaderTransport {
    // One variant: the synchronised reader takes a "Sync-in" input and keeps "ActivationMode"
    // off.
    template <bool Sync>
    static constexpr auto DeclareReader(const CLSID* clsid, const char* name, const char* text) {
        using B = CWaveFileReaderOld;
        using P = ZtrParamDecl<B>;
        ZtrBlockMeta meta =
            SoundMeta({.clsid = clsid,
                       .name = name,
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Unsupported.Sound.Input",
                       .icons = ZtrIcons<28018, 28023, 28020, 28021, 28019, 28022>,
                       .description = text,
                       .execution = Sync ? ZtrExecution::Passive : ZtrExecution::ActivePolling});
        meta.guiFlags |= ZTRGF_CUSTOM_DIALOG;
        constexpr const char* kCommands[] = {"Play",         "Pause",          "Stop",    "Rewind",
                                             "Fast Forward", "Goto beginning", "Goto end"};
        ZtrParams<B, 14> params{
            {P(kFileName, "FileName", ZTRP_FILE_PARAM, &B::m_fileName, ZTRP_DESIGNTIME_FLAG),
             P(kActivationMode, "ActivationMode", ZTRP_COMBO_PARAM, &B::m_activation,
               ZTRP_DESIGNTIME_FLAG | (Sync ? ZTRP_DISABLED_FLAG : 0))
                 .Options(ZtrLabels<"Periodic", "OnEvent">),
             P(kBufferSizeMs, "BufferSize", ZTRP_INTEGER_PARAM, &B::m_bufferMs,
               ZTRP_DESIGNTIME_FLAG)
                 .Unit("ms")
                 .Min(1),
             P(kFileBufferSize, "FileBufferSize", ZTRP_INTEGER_PARAM, &B::m_cacheBytes,
               ZTRP_DESIGNTIME_FLAG)
                 .Unit("bytes")
                 .Min(0),
             P(kContinuous, "Continuous", ZTRP_BOOLEAN_PARAM, &B::m_continuous, kSoundDesignRun),
             P(kLoop, "Loop", ZTRP_BOOLEAN_PARAM, &B::m_loop, kSoundDesignRun),
             P(kReadBuffer, "Read buffer", ZTRP_RUNTIME_FLAG | ZTRP_DISABLED_FLAG)}};
        for (int k = 0; k < 7; ++k) {
            params[kFirstTransport + k] =
                P(kFirstTransport + k, kCommands[k],
                  ZTRP_RUNTIME_FLAG | (k == kPlay ? ZTRP_EXPORTED_FLAG : 0));
        }
        constexpr ZtrOutputs<2> kOutputs{{SoundOutput("Buffer"), BangOutput("End Of File")}};
        if constexpr (Sync) {
            return ZtrDeclare<B>(meta, ZtrInputs<1>{{AnyInput("Sync-in")}}, kOutputs, params);
        } else {
            return ZtrDeclare<B>(meta, ZtrInputs<0>{}, kOutputs, params);
        }
    }

public:
    static constexpr auto Declare() {
        return ZtrDeclareVariants(
            DeclareReader<false>(
                &CLSID_SoundWaveFileReaderOld, "WaveFileReaderOld",
                "Reads a standard Windows wave (.wav) file.\n"
                "Filename - indicates the name of the file to be read\n"
                "ActivationMode - choose periodic for normal usage. OnEvent causes the next "
                "buffer to be read only when a ReadFile command is received\n"
                "BufferSize - size of the output buffer, in milliseconds\n"
                "FileBufferSize - size of the internal file cache\n"
                "Continuos - sends out data even when the block is paused\n"
                "Loop - automatically restarts playing from the beginning when EOF is reached\n"
                "ReadBuffer - see ActivationMode\n"
                "Play, Pause, Stop, Rewind, FastForward, GotoBeginning, GotoEnd - standard "
                "command to specify playing speed and direction"),
            DeclareReader<true>(
                &CLSID_SoundWaveFileReaderOldSync, "WaveFileReaderOldSync",
                "Same as the WaveFileReader block, except that it has a sync-in input. This "
                "input is used as a clock source. The ActivationMode parameter is currently "
                "disable."));
    }

    explicit CWaveFileReaderOld(const CLSID* pCLSID)
        : CZtrDeclaredBlock(pCLSID), CReaderTransport(*this, kIdle), m_sync(Variant() == 1) {}

    // Read buffer and the transport commands. The synchronised reader keeps the activation mode
    // (patches store it) but runs on its input.
    HRESULT OnParamChanged(int ID) {
        if (ID == kActivationMode && !m_sync) {
            CReaderPacing::SetActivation(*this, m_activation, kReadBuffer);
        } else if (ID == kReadBuffer) {
            m_pacing.Request();
        } else if (ID >= kFirstTransport && ID <= kGotoEnd) {
            Command(kCommandButtons[ID - kFirstTransport]);
        }
        return S_OK;
    }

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

ZTR_DECLARED_VARIANT(SoundWaveFileReaderOld, CWaveFileReaderOld);
ZTR_DECLARED_VARIANT(SoundWaveFileReaderOldSync, CWaveFileReaderOld);
