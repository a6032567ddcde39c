// What the file reader blocks share: the refusal of a file that cannot take the running file's
// place, and the pacing of an active reader (a polling period of one buffer, or one buffer per
// "Read buffer" command through a wake event).
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sound_format_block.h"
#include "wave_file.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/block.h"

// The output's init data of a reader of `channels` at `frequency`: samples per buffer from the
// period of the "Clock" input (input 0) for a clocked reader, else from the base's buffer-size
// presets. A failure code after reporting why; clockMessage is the reader's own for a clock input
// without init data.
HRESULT InitReaderOutput(CSoundFormatBlock& block, bool clocked, const char* clockMessage,
                         DWORD channels, DWORD frequency, ZTR_SOUNDBUFFER_INIT_DATA& initData);

// A transport's icon, and its first `commands` commands (from firstID on) enabled exactly while
// the block runs in a scheduler and the state is not the command's own.
void ShowTransport(CZtrBlock& block, int icon, int firstID, int commands, int state);

// The wave file a reader names, opened at Init without cache; null after "Cannot open wave
// file, check that filename is correct" and why (an empty file too when refuseEmpty).
std::unique_ptr<CWaveFile> OpenWaveFileAtInit(CZtrBlock& block, const std::string& name,
                                              bool refuseEmpty);

// A wave file named while the patch runs: opened when it has the running output's channels and
// frequency, the running file's bits per sample (its frames fit the reader's buffer) and holds
// samples; else null after "<reader>::SetParam -- ..." messages.
std::unique_ptr<CWaveFile> OpenRunTimeWaveFile(CZtrBlock& block, const char* reader,
                                               const std::string& name,
                                               const ZTR_SOUNDBUFFER_INIT_DATA& running,
                                               WORD runningBits);

// The first `channels` PCM channels of pcm into the same channels of out, each of out's samples
// from one frame of the file's format; false, with nothing converted, when pcm is too short.
bool ConvertWaveChannels(IDTSoundBuffer& out, const CWaveFile& file, std::vector<BYTE>& pcm,
                         DWORD channels);

// Frames `frames` on of pcm become PCM silence (128 for 8-bit samples, else 0).
void PadWithSilence(const CWaveFile& file, std::vector<BYTE>& pcm, DWORD frames);

// How a transport moves before it reads a buffer.
enum class WaveSeek { kNone, kFastForward, kRewind };
// The move of a tape-recorder transport state (3 rewind, 4 fast forward, others none).
inline WaveSeek SeekOfTapeState(int state) {
    return state == 4 ? WaveSeek::kFastForward : state == 3 ? WaveSeek::kRewind : WaveSeek::kNone;
}

// One buffer of a wave file reader into output 0: from frame `start`, moved on by a buffer for
// fast forward or back by three for rewind (wrapping with loop), `samples` frames read into pcm
// (an incomplete read ends in silence) and converted. False when nothing went out; else
// endOfFile says whether the file's position wrapped before `saved` or reached the end.
bool ReadWaveBuffer(CZtrBlock& block, CWaveFile& file, std::vector<BYTE>& pcm, DWORD start,
                    DWORD saved, DWORD samples, WaveSeek seek, bool loop, bool& endOfFile);

// The "Goto beginning" and "Goto end" requests of a wave file reader: set by commands on any
// thread, applied to the saved position at the start of the next pass.
class CGotoRequests {
public:
    void Request(bool begin, bool end) {
        m_begin = begin;
        m_end = end;
    }
    void Apply(const CWaveFile& file, DWORD& savedPosition);

private:
    std::atomic<bool> m_begin{false};
    std::atomic<bool> m_end{false};
};

// "<reader>::SetParam -- File <name> cannot be opened while the patch is running!" and a line
// for each property of the new file that differs from the running one's.
void ReportRunTimeFileMismatch(CZtrBlock& block, const char* reader, const char* name,
                               bool sameChannels, bool sameRate, bool hasData,
                               bool sameBits = true);

// One buffer's time in milliseconds, for the polling of a reader; none at a zero frequency.
inline std::optional<DWORD> PollingFor(DWORD samples, DWORD frequency) {
    if (frequency == 0) {
        return std::nullopt;
    }
    return CSoundFormatBlock::SamplesToMilliseconds(samples, frequency);
}

// The wake event and the pending "Read buffer" count of a reader in OnEvent mode.
class CReaderPacing {
public:
    enum Activation { kPeriodic = 0, kOnEvent = 1 };

    // "ActivationMode" set: OnEvent enables "Read buffer" (at readBufferID) and makes the block
    // wake on its event; anything else, polling.
    static void SetActivation(CZtrBlock& block, int activation, int readBufferID);

    ~CReaderPacing() { CloseWakeEvent(); }
    // Polling once per `polling` milliseconds (when given), or the wake event for OnEvent; E_FAIL
    // with a message for any other mode.
    HRESULT Begin(CZtrBlock& block, int activation, std::optional<DWORD> polling);
    // Start of a run: no command pending.
    void Reset();
    // A "Read buffer" command: one more buffer to read.
    void Request();
    // After a pass in OnEvent mode: the block wakes again while commands remain.
    void PassDone();
    void CloseWakeEvent();

private:
    std::atomic<int> m_pending{0};
    HANDLE m_wakeEvent = nullptr;
};
