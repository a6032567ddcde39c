// WaveFileWriter: records the sound buffers of its input into a PCM wave file, mono or stereo, 8
// or 16 bits, from the input channels the user picks. The header goes out with placeholder sizes
// at Init and gets its real sizes when the patch is released (Done).
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/system_file.h"
#include "sound_clsids.h"
#include "sound_declared.h"
#include "wave_file.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/plugin_exports.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/write_failure.h"

namespace {

// The data bytes after which a recording stops: what the file's 32-bit sizes can say, unless a
// test has lowered it (ZtrSoundSetMostWaveDataBytes) to reach the end without writing 4 GiB.
std::atomic<DWORD> g_mostWaveDataBytes{kMostWaveDataBytes};

constexpr DWORD kWriterIcon = 22013;
constexpr const char* kBlockName = "Sound.Output.WaveFileWriter";

enum WriterParam { kFileName, kBitsPerSample, kNumChannels, kLeftChannel, kRightChannel };

class CWaveFileWriter : public CZtrDeclaredBlock<CWaveFileWriter, CSoundFormatBlock> {
public:
    static constexpr auto Declare() {
        using B = CWaveFileWriter;
        using P = ZtrParamDecl<B>;
        return ZtrDeclare<B>(
            SoundMeta({.clsid = &CLSID_SoundWaveFileWriter,
                       .name = "WaveFileWriter",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Output;Output.Sound",
                       .icons = ZtrIcons<kWriterIcon>,
                       .description =
                           "Save the input audio data on a standard WaveFile.\n"
                           "Filename - specifies the name of the output file\n"
                           "Bits per sample - specifies the format of each saved sample\n"
                           "Num of channels - specifies the number of channels (1 mono, 2 "
                           "stereo)\n"
                           "Left channel index - specifies which of the input channel has to be "
                           "saved as the left channel (or the unique mono channel, according to "
                           "the value of Num of channels)\n"
                           "Right channel index - idem for the right channel. Disableb if Num of "
                           "channels is mono"}),
            ZtrInputs<1>{{SoundInput("Input buffer")}}, ZtrOutputs<0>{},
            ZtrParamList<B>(
                P(kFileName, "Filename", ZTRP_FILE_PARAM, &B::m_fileName, ZTRP_DESIGNTIME_FLAG)
                    .Unit("Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||"),
                BitsPerSampleParam<B>(kBitsPerSample), NumChannelsParam<B>(kNumChannels),
                P(kLeftChannel, "Left channel index", ZTRP_INTEGER_PARAM, &B::m_left,
                  kSoundDesignRun)
                    .Min(0),
                P(kRightChannel, "Rightchannel index", ZTRP_INTEGER_PARAM, &B::m_right,
                  kSoundDesignRun)
                    .Min(0)));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kNumChannels) {
            ShowChannelIndexes(kLeftChannel, kRightChannel);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        const auto* input = static_cast<const ZTR_SOUNDBUFFER_INIT_DATA*>(GetInputInitData(0));
        if (input == nullptr) {
            return ZtrGetErrorCode();
        }
        m_input = *input;
        const bool stereo = GetNumChannels() == 2;
        if (stereo && m_input.dwNumChannels < 2) {
            PrintSevereError(
                "Stereo output is supported only if the number of input channels is >= 2\n");
            return E_FAIL;
        }
        m_format = MakePcmFormat(stereo ? 2 : 1, m_input.dwSamplingFrequency, GetBitsPerSample());
        const DWORD f = m_input.dwSamplingFrequency;
        if (f != 8000 && f != 11025 && f != 22050 && f != 44100) {
            PrintWarning(
                "Non standard sampling frequency (only 8000Hz,11025Hz, 22050Hz, 44100Hz are "
                "standard)\n  the output file could be not read by other programs!\n");
        }
        const int lastChannel = static_cast<int>(m_input.dwNumChannels) - 1;
        if (m_left > lastChannel || m_left < 0) {
            PrintWarning(stereo ? "The index of the left channel is bigger or equal than the "
                                  "number of input channels\n"
                                : "The index of the channel is bigger or equal than the number "
                                  "of input channels\n");
            m_left = lastChannel;
        }
        if (stereo && (m_right > lastChannel || m_right < 0)) {
            PrintWarning(
                "The index of the right channel is bigger or equal than the number of input "
                "channels\n");
            m_right = lastChannel;
        }
        LimitChannelParams(lastChannel, true);
        m_pcm.assign(static_cast<std::size_t>(m_input.dwMaxNumSamples) * m_format.nBlockAlign, 0);
        // Where the file cannot be made (a folder the user may not write, as an installed
        // example's), the user must learn which file and why.
        if (!m_file.Open(m_fileName, ztr::kOpenReplace)) {
            PrintSevereError("%s\n", m_file.GetError().c_str());
            return E_FAIL;
        }
        m_file.AdviseSequential();
        m_dataBytes = 0;
        m_mostDataBytes = g_mostWaveDataBytes;
        m_full = false;
        m_writeFailure.Reset();
        const auto header = MakeWaveHeader(m_format, 4, 0);
        if (!m_file.Write(header.data(), header.size())) {
            PrintSevereError("%s\n", m_file.GetError().c_str());
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        auto* input = static_cast<IDTSoundBuffer*>(LockInput(0));
        if (input == nullptr) {
            return ZtrGetErrorCode();
        }
        input->ConvertToPCM(static_cast<DWORD>(m_left), 0, &m_format, m_pcm.data());
        if (m_format.nChannels == 2) {
            input->ConvertToPCM(static_cast<DWORD>(m_right), 1, &m_format, m_pcm.data());
        }
        // A WAV file's sizes are 32-bit: the recording stops at the last whole frame that keeps
        // them true, with one message, rather than wrap them into a header that lies.
        const DWORD bytes = WaveBytesThatFit(m_dataBytes, static_cast<DWORD>(m_pcm.size()),
                                             m_format.nBlockAlign, m_mostDataBytes);
        if (bytes < m_pcm.size() && !m_full) {
            m_full = true;
            PrintError(
                "Sound.Output.WaveFileWriter -- The file %s has reached the 4 GB a WAV file can "
                "hold: the rest of the recording is not written\n",
                m_fileName.c_str());
        }
        // Only what reached the file counts, so that the header never claims bytes it lacks.
        if (bytes > 0 && m_writeFailure.Write(*this, kBlockName, m_file, m_pcm.data(), bytes)) {
            m_dataBytes += bytes;
        }
        UnlockInput(0);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_pcm.clear();
        m_pcm.shrink_to_fit();
        HRESULT hr = S_OK;
        if (m_file.IsOpen()) {
            const bool sizes = PatchSize(kDataSizeOffset, m_dataBytes) &&
                               PatchSize(kRiffSizeOffset, 36 + m_dataBytes);
            const bool closed = m_file.Close();
            hr = sizes && closed ? S_OK : E_FAIL;
            if (FAILED(hr)) {
                m_writeFailure.Fail(*this, kBlockName, m_file.GetError());
            }
        }
        LimitChannelParams(static_cast<int>(m_input.dwNumChannels) - 1, false);
        return hr;
    }

private:
    bool PatchSize(DWORD offset, DWORD value) {
        BYTE bytes[4];
        ztr::le::StoreU32(bytes, value);
        return m_file.WriteAt(offset, bytes, sizeof bytes);
    }

    // While the patch runs the channel indexes are held to the input's channels.
    void LimitChannelParams(int lastChannel, bool limited) {
        for (int ID : {kLeftChannel, kRightChannel}) {
            SetIntegerMax(ID, lastChannel);
            const DWORD flags = GetParamFlags(ID);
            SetParamFlags(ID, limited ? flags | ZTRP_HASMAX_FLAG : flags & ~ZTRP_HASMAX_FLAG);
            if (IsConnectedToManager()) {
                NotifyParamChange(ID);
            }
        }
    }

    std::string m_fileName = "sound.wav";
    int m_left = 0;
    int m_right = 1;
    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
    WaveFormatRecord m_format{};
    ztr::CSystemFile m_file;
    DWORD m_dataBytes = 0;
    DWORD m_mostDataBytes = kMostWaveDataBytes;
    bool m_full = false;
    CZtrWriteFailure m_writeFailure;
    std::vector<BYTE> m_pcm;
};

}  // namespace

// Lowers the data bytes after which the writers started from then on stop (never above what a
// WAV file can hold), so that a test reaches the end of a file with a few buffers; 0 or more than
// a file holds restores the full size.
ZTR_PLUGIN_EXPORT void ZtrSoundSetMostWaveDataBytes(DWORD most) {
    g_mostWaveDataBytes = most == 0 ? kMostWaveDataBytes : std::min(most, kMostWaveDataBytes);
}

ZTR_DECLARED_COMPONENT(SoundWaveFileWriter, CWaveFileWriter);
