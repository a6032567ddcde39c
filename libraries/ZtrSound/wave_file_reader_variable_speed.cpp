// WaveFileReaderVariableSpeed and WaveFileReaderVariableSpeedExternalClock: play a PCM wave file
// faster or slower ("Speed"), reading more or fewer frames per output buffer and resampling them
// to the buffer's length, so that the pitch follows the speed. Play, Pause and Stop, go to either
// end, optional looping and an end-of-file bang. The first paces itself (polling, or one buffer
// per "Read buffer" command); the second runs on a periodic clock whose period sets the buffer
// size.
#include <atomic>
#include <cmath>
#include <cstddef>
#include <vector>

#include "reader_shared.h"
#include "reader_transport.h"
#include "sound_buffers.h"
#include "sound_clsids.h"
#include "speed_resampler.h"
#include "transport_dialog.h"
#include "wave_file.h"
#include "wave_reader_block.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr int kIconOfState[] = {3, 2, 1};

enum State { kPlay = 0, kPause = 1, kStop = 2, kIdle = 3 };
// Offsets from the first transport command.
enum Transport { kPlayCmd, kPauseCmd, kStopCmd, kGotoBegin, kGotoEnd, kTransportCount };
constexpr const char* kCommands[] = {"Play", "Pause", "Stop", "Goto beginning", "Goto end"};
constexpr TransportButton kCommandButtons[] = {
    TransportButton::kPlay, TransportButton::kPause, TransportButton::kStop,
    TransportButton::kGotoBeginning, TransportButton::kGotoEnd};

// FileName, Continuous, Loop and FileBufferSize come first, then Speed; the buffer size takes 6
// and 7.
constexpr int kSpeed = 4;
constexpr int kActivationMode = 5;
constexpr CWaveReaderBlock::Layout kLayout{
    kActivationMode,
    kCommands,
    kCommandButtons,
    kTransportCount,
    kIdle,
    "Sound.Input.WaveFileReaderVariableSpeed",
    "CWaveFileReaderVariableSpeed::Init -- Cannot access input init data (clock input)\n"};

class CWaveFileReaderVariableSpeed
    : public CZtrDeclaredBlock<CWaveFileReaderVariableSpeed, CWaveReaderBlock> {
public:
    static constexpr auto Declare() {
        using B = CWaveFileReaderVariableSpeed;
        constexpr auto kSpeedParam =
            ZtrParamDecl<B>(kSpeed, "Speed", ZTRP_DOUBLE_PARAM, &B::m_speed,
                            ZTRP_EXPORTED_FLAG | kSoundDesignRun)
                .Min(0.0);
        return ZtrDeclareVariants(
            ZtrDeclare<B>(
                ReaderMeta({.clsid = &CLSID_SoundWaveFileReaderVariableSpeed,
                            .name = "WaveFileReaderVariableSpeed",
                            .company = "Kelvora",
                            .version = "2.2",
                            .libraries = "Sound.Input;Input.Sound",
                            .registered = false,
                            .description = kReaderText,
                            .execution = ZtrExecution::ActivePolling}),
                ZtrInputs<0>{}, kReaderOutputs,
                ZtrParamList<B>(FileParams<B>(), kSpeedParam, PacingParams<B>(kActivationMode),
                                TransportParams<B>(kActivationMode + 4, kCommands))),
            ZtrDeclare<B>(ReaderMeta({.clsid = &CLSID_SoundWaveFileReaderVariableSpeedExternalClock,
                                      .name = "WaveFileReaderVariableSpeedExternalClock",
                                      .company = "Kelvora",
                                      .version = "2.2",
                                      .libraries = "Sound.Input;Input.Sound",
                                      .registered = false,
                                      .description = kReaderExternalClockText}),
                          ZtrInputs<1>{{ClockInput("Clock")}}, kReaderOutputs,
                          ZtrParamList<B>(FileParams<B>(), kSpeedParam,
                                          TransportParams<B>(kActivationMode, kCommands))));
    }

    explicit CWaveFileReaderVariableSpeed(const CLSID* pCLSID)
        : CZtrDeclaredBlock(
              pCLSID,
              pCLSID != nullptr && *pCLSID == CLSID_SoundWaveFileReaderVariableSpeedExternalClock,
              kLayout) {}

    HRESULT OnParamChanged(int ID) {
        if (ID == kSpeed) {
            m_playSpeed = PlaySpeed(m_speed);
        }
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    STDMETHOD(Done)() override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override {
        return OpenTransportDialog(pWnd, &MakeTransportDialog<CVariableSpeedReaderDlg>);
    }
    STDMETHOD(CloseCustomDlg)() override { return CloseTransportDialog(); }

    // The speed the file plays at: the one set, none below 0.
    static double PlaySpeed(double speed) { return speed > 0.0 ? speed : 0.0; }

private:
    void UpdateControls() override;
    void AllocateBuffers() override;
    void RunPass(int state, bool open, bool& endOfFile) override;
    void ReadBuffer(bool& endOfFile);

    double m_speed = 1.0;
    // Written by commands from the GUI or scheduler thread, read by Execute.
    std::atomic<double> m_playSpeed{1.0};
    // The part of a frame a pass could not read: the next pass reads it, so that the frames read
    // add up to the speed exactly over time.
    double m_frameCarry = 0.0;
    std::vector<CSpeedResampler> m_resamplers;
};

void CWaveFileReaderVariableSpeed::UpdateControls() {
    const int state = m_state.load();
    ShowTransport(*this, state >= kPlay && state <= kStop ? kIconOfState[state] : 0, TransportID(),
                  kStopCmd + 1, state);
    RefreshDialog();
}

// A file changed while the patch runs keeps the resamplers: it has the same channels.
void CWaveFileReaderVariableSpeed::AllocateBuffers() {
    m_resamplers = std::vector<CSpeedResampler>(m_initData.dwNumChannels);
    m_frameCarry = 0.0;
}

void CWaveFileReaderVariableSpeed::ReadBuffer(bool& endOfFile) {
    const DWORD length = m_file->GetLength();
    const DWORD samples = m_initData.dwMaxNumSamples;
    m_file->SeekToFrame(length != 0 ? m_savedPosition % length : 0);
    const double speed = m_playSpeed;
    const double wanted = static_cast<double>(samples) * speed + m_frameCarry;
    const auto frames = static_cast<DWORD>(wanted);
    m_frameCarry = wanted - frames;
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
    if (!ConvertWaveChannels(*scratch, *m_file, pcm, channels)) {
        ztr::sound::ReleaseSoundBuffer(scratch);
        return;
    }
    auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
    if (out != nullptr) {
        for (DWORD c = 0; c < channels; ++c) {
            float* from = nullptr;
            float* to = nullptr;
            if (SUCCEEDED(scratch->GetBuffer(c, &from)) && SUCCEEDED(out->GetBuffer(c, &to))) {
                m_resamplers[c].Process(from, frames, to, samples, speed);
            }
        }
        UnlockOutput(0);
    }
    ztr::sound::ReleaseSoundBuffer(scratch);
    const DWORD position = m_file->GetPosition();
    endOfFile = position < m_savedPosition || position >= length;
}

void CWaveFileReaderVariableSpeed::RunPass(int state, bool open, bool& endOfFile) {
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
}

STDMETHODIMP CWaveFileReaderVariableSpeed::Done() {
    CWaveReaderBlock::Done();
    m_resamplers.clear();
    return S_OK;
}

}  // namespace

ZTR_DECLARED_VARIANT(SoundWaveFileReaderVariableSpeed, CWaveFileReaderVariableSpeed);
ZTR_DECLARED_VARIANT(SoundWaveFileReaderVariableSpeedExternalClock, CWaveFileReaderVariableSpeed);
