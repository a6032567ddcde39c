#include "reader_shared.h"

#include <algorithm>

#include "generator.h"
#include "zontara/datatypes/clock.h"
#include "zontara/sdk/sdk_startup.h"

HRESULT InitReaderOutput(CSoundFormatBlock& block, bool clocked, const char* clockMessage,
                         DWORD channels, DWORD frequency, ZTR_SOUNDBUFFER_INIT_DATA& initData) {
    DWORD samples = 0;
    if (clocked) {
        const auto* clock =
            static_cast<const ZTR_PERIODICCLOCK_INIT_DATA*>(block.GetInputInitData(0));
        if (clock == nullptr) {
            block.PrintError("%s", clockMessage);
            return E_FAIL;
        }
        if ((samples = ClockBufferSize(block, frequency, clock->m_uPeriod)) == 0) {
            return E_FAIL;
        }
    } else if ((samples = block.GetBufferSize(frequency)) == 0) {
        // A preset that does not divide the file's frequency gives buffers of no samples: the
        // file would play as silence without a word.
        block.PrintError(
            "The buffer size preset gives no whole number of samples at %lu Hz: choose a custom "
            "buffer size\n",
            static_cast<unsigned long>(frequency));
        return E_FAIL;
    }
    initData = {channels, samples, frequency};
    block.SetOutputInitData(0, &initData);
    return FAILED(ZtrGetErrorCode()) ? ZtrGetErrorCode() : S_OK;
}

void ShowTransport(CZtrBlock& block, int icon, int firstID, int commands, int state) {
    if (!block.IsConnectedToManager()) {
        return;
    }
    block.SetIcon(icon);
    const bool running = block.IsConnectedToScheduler();
    for (int k = 0; k < commands; ++k) {
        block.EnableParam(firstID + k, running && state != k ? TRUE : FALSE);
    }
}

std::unique_ptr<CWaveFile> OpenWaveFileAtInit(CZtrBlock& block, const std::string& name,
                                              bool refuseEmpty) {
    auto file = std::make_unique<CWaveFile>();
    if (!file->Open(name, 0) || (refuseEmpty && file->GetLength() == 0)) {
        block.PrintSevereError("Cannot open wave file, check that filename is correct\n");
        // Which damage it is, for the user who has to mend the file.
        block.PrintError("%s: %s\n", name.c_str(),
                         file->IsOpen() ? "the file holds no samples" : file->Error().c_str());
        return nullptr;
    }
    return file;
}

std::unique_ptr<CWaveFile> OpenRunTimeWaveFile(CZtrBlock& block, const char* reader,
                                               const std::string& name,
                                               const ZTR_SOUNDBUFFER_INIT_DATA& running,
                                               WORD runningBits) {
    auto file = std::make_unique<CWaveFile>();
    if (!file->Open(name, 0)) {
        block.PrintError("%s::SetParam -- Failed to open file %s\n", reader, name.c_str());
        return nullptr;
    }
    const bool channels = file->GetChannels() == running.dwNumChannels;
    const bool rate = file->GetSamplingRate() == running.dwSamplingFrequency;
    const bool data = file->GetLength() > 0;
    const bool bits = file->GetBitsPerSample() == runningBits;
    if (!channels || !rate || !data || !bits) {
        ReportRunTimeFileMismatch(block, reader, name.c_str(), channels, rate, data, bits);
        return nullptr;
    }
    return file;
}

bool ConvertWaveChannels(IDTSoundBuffer& out, const CWaveFile& file, std::vector<BYTE>& pcm,
                         DWORD channels) {
    DWORD samples = 0;
    const WaveFormatRecord* format = file.GetFormat();
    if (format == nullptr || FAILED(out.GetMaxNumSamples(&samples)) ||
        !PcmHoldsFrames(*format, pcm.size(), samples)) {
        return false;
    }
    auto* record = const_cast<WaveFormatRecord*>(format);
    for (DWORD c = 0; c < channels; ++c) {
        out.ConvertFromPCM(c, c, record, pcm.data());
    }
    return true;
}

void PadWithSilence(const CWaveFile& file, std::vector<BYTE>& pcm, DWORD frames) {
    const auto from = static_cast<std::size_t>(frames) * file.GetBlockAlign();
    if (from < pcm.size()) {
        std::fill(pcm.begin() + static_cast<std::ptrdiff_t>(from), pcm.end(),
                  BYTE{file.GetBitsPerSample() == 8 ? BYTE{128} : BYTE{0}});
    }
}

bool ReadWaveBuffer(CZtrBlock& block, CWaveFile& file, std::vector<BYTE>& pcm, DWORD start,
                    DWORD saved, DWORD samples, WaveSeek seek, bool loop, bool& endOfFile) {
    file.SeekToFrame(start);
    if (seek == WaveSeek::kFastForward) {
        file.SeekForward(samples, loop);
    } else if (seek == WaveSeek::kRewind) {
        file.SeekBackward(3 * samples, loop);
    }
    // The buffer was made for the file opened at Init: a read never goes past it.
    if (file.GetFormat() == nullptr || !PcmHoldsFrames(*file.GetFormat(), pcm.size(), samples)) {
        return false;
    }
    DWORD frames = 0;
    if (!file.Read(pcm.data(), samples, &frames, loop)) {
        return false;
    }
    auto* out = static_cast<IDTSoundBuffer*>(block.LockOutput(0));
    if (out == nullptr) {
        return false;
    }
    PadWithSilence(file, pcm, frames);
    ConvertWaveChannels(*out, file, pcm, std::min<DWORD>(file.GetChannels(), 2));
    block.UnlockOutput(0);
    const DWORD position = file.GetPosition();
    endOfFile = position < saved || position >= file.GetLength();
    return true;
}

void CGotoRequests::Apply(const CWaveFile& file, DWORD& savedPosition) {
    const bool open = file.IsOpen();
    if (m_begin.exchange(false) && open) {
        savedPosition = file.GetBeginFrame();
    }
    if (m_end.exchange(false) && open) {
        savedPosition = file.GetEndFrame();
    }
}

void ReportRunTimeFileMismatch(CZtrBlock& block, const char* reader, const char* name,
                               bool sameChannels, bool sameRate, bool hasData, bool sameBits) {
    block.PrintError("%s::SetParam -- File %s cannot be opened while the patch is running!\n",
                     reader, name);
    constexpr const char kIndent[] = "                                        ";
    if (!sameChannels) {
        block.PrintError("%sThe number of channels differs from the file currently in use.\n",
                         kIndent);
    }
    if (!sameRate) {
        block.PrintError("%sThe sampling frequency differs from the file currently in use.\n",
                         kIndent);
    }
    if (!hasData) {
        block.PrintError("%sThe specified file has no data.\n", kIndent);
    }
    if (!sameBits) {
        block.PrintError("%sThe sample size differs from the file currently in use.\n", kIndent);
    }
}

void CReaderPacing::SetActivation(CZtrBlock& block, int activation, int readBufferID) {
    if (block.IsConnectedToManager()) {
        block.EnableParam(readBufferID, activation == kOnEvent ? TRUE : FALSE);
    }
    if (activation == kOnEvent) {
        block.SetActiveEvent();
    } else {
        block.SetActivePolling();
    }
}

HRESULT CReaderPacing::Begin(CZtrBlock& block, int activation, std::optional<DWORD> polling) {
    if (activation == kPeriodic) {
        if (polling.has_value()) {
            block.SetPollingTime(*polling);
        }
        return S_OK;
    }
    if (activation == kOnEvent) {
        CloseWakeEvent();
        m_wakeEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        block.SetWakeEvent(m_wakeEvent);
        return S_OK;
    }
    block.PrintMessage("Unsupported activation mode, use Periodic or OnEvent\n");
    return E_FAIL;
}

void CReaderPacing::Reset() {
    if (m_wakeEvent != nullptr) {
        ResetEvent(m_wakeEvent);
    }
    m_pending = 0;
}

void CReaderPacing::Request() {
    m_pending.fetch_add(1);
    if (m_wakeEvent != nullptr) {
        SetEvent(m_wakeEvent);
    }
}

void CReaderPacing::PassDone() {
    if (m_pending.fetch_sub(1) - 1 > 0 && m_wakeEvent != nullptr) {
        SetEvent(m_wakeEvent);
    }
}

void CReaderPacing::CloseWakeEvent() {
    if (m_wakeEvent != nullptr) {
        CloseHandle(m_wakeEvent);
        m_wakeEvent = nullptr;
    }
}
