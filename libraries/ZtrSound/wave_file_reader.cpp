// WaveFileReader and WaveFileReaderExternalClock: play a PCM wave file as a stream of sound
// buffers under tape-recorder commands (play, pause, stop, rewind, fast forward, go to either
// end), with optional looping and an end-of-file bang. The first paces itself (polling, or one
// buffer per "Read buffer" command); the second runs on a periodic clock whose period sets the
// buffer size.
#include <cstddef>
#include <vector>

#include "reader_shared.h"
#include "reader_transport.h"
#include "sound_clsids.h"
#include "transport_dialog.h"
#include "wave_file.h"
#include "wave_reader_block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr int kIconOfState[] = {3, 2, 1, 5, 4, 0};

enum State { kPlay = 0, kPause = 1, kStop = 2, kRewind = 3, kFastForward = 4, kIdle = 5 };

// Offsets from the first transport command.
enum Transport { kPlayCmd, kPauseCmd, kStopCmd, kRewindCmd, kFastForwardCmd, kGotoBegin, kGotoEnd };
constexpr const char* kCommands[] = {"Play",         "Pause",          "Stop",    "Rewind",
                                     "Fast Forward", "Goto beginning", "Goto end"};
constexpr TransportButton kCommandButtons[] = {
    TransportButton::kPlay,   TransportButton::kPause,       TransportButton::kStop,
    TransportButton::kRewind, TransportButton::kFastForward, TransportButton::kGotoBeginning,
    TransportButton::kGotoEnd};

// FileName, Continuous, Loop and FileBufferSize come first; the buffer size takes 5 and 6.
constexpr int kActivationMode = 4;
constexpr CWaveReaderBlock::Layout kLayout{
    kActivationMode,
    kCommands,
    kCommandButtons,
    kGotoEnd + 1,
    kIdle,
    "Sound.Input.WaveFileReader",
    "CWaveFileReader::Init -- Cannot access input init data (clock input)\n"};

class CWaveFileReader : public CZtrDeclaredBlock<CWaveFileReader, CWaveReaderBlock> {
public:
    static constexpr auto Declare() {
        using B = CWaveFileReader;
        return ZtrDeclareVariants(
            ZtrDeclare<B>(ReaderMeta({.clsid = &CLSID_SoundWaveFileReader,
                                      .name = "WaveFileReader",
                                      .company = "Kelvora",
                                      .version = "2.2",
                                      .libraries = "Unsupported.Sound.Input",
                                      .description = kReaderText,
                                      .execution = ZtrExecution::ActivePolling}),
                          ZtrInputs<0>{}, kReaderOutputs,
                          ZtrParamList<B>(FileParams<B>(), PacingParams<B>(kActivationMode),
                                          TransportParams<B>(kActivationMode + 4, kCommands))),
            ZtrDeclare<B>(
                ReaderMeta({.clsid = &CLSID_SoundWaveFileReaderExternalClock,
                            .name = "WaveFileReaderExternalClock",
                            .company = "Kelvora",
                            .version = "2.2",
                            .libraries = "Unsupported.Sound.Input",
                            .description = kReaderExternalClockText}),
                ZtrInputs<1>{{ClockInput("Clock")}}, kReaderOutputs,
                ZtrParamList<B>(FileParams<B>(), TransportParams<B>(kActivationMode, kCommands))));
    }

    explicit CWaveFileReader(const CLSID* pCLSID)
        : CZtrDeclaredBlock(pCLSID,
                            pCLSID != nullptr && *pCLSID == CLSID_SoundWaveFileReaderExternalClock,
                            kLayout) {}

    STDMETHOD(Done)() override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override {
        return OpenTransportDialog(pWnd, &MakeTransportDialog<CWaveFileReaderDlg>);
    }
    STDMETHOD(CloseCustomDlg)() override { return CloseTransportDialog(); }

private:
    void UpdateControls() override;
    void AllocateBuffers() override;
    void RunPass(int state, bool open, bool& endOfFile) override;
    void ReadBuffer(bool& endOfFile);

    std::vector<BYTE> m_pcm;
};

void CWaveFileReader::UpdateControls() {
    const int state = m_state.load();
    ShowTransport(*this, state >= kPlay && state <= kIdle ? kIconOfState[state] : 0, TransportID(),
                  kFastForwardCmd + 1, state);
    RefreshDialog();
}

void CWaveFileReader::AllocateBuffers() {
    m_pcm.assign(static_cast<std::size_t>(m_initData.dwMaxNumSamples) * m_file->GetBlockAlign(), 0);
}

void CWaveFileReader::ReadBuffer(bool& endOfFile) {
    const DWORD length = m_file->GetLength();
    const int state = m_state.load();
    ReadWaveBuffer(*this, *m_file, m_pcm, length != 0 ? m_savedPosition % length : 0,
                   m_savedPosition, m_initData.dwMaxNumSamples, SeekOfTapeState(state), m_loop,
                   endOfFile);
}

void CWaveFileReader::RunPass(int state, bool open, bool& endOfFile) {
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
}

STDMETHODIMP CWaveFileReader::Done() {
    CWaveReaderBlock::Done();
    m_pcm.clear();
    m_pcm.shrink_to_fit();
    return S_OK;
}

}  // namespace

ZTR_DECLARED_VARIANT(SoundWaveFileReader, CWaveFileReader);
ZTR_DECLARED_VARIANT(SoundWaveFileReaderExternalClock, CWaveFileReader);
