// WaveFileWriter: records the sound buffers of its input into a PCM wave file, mono or stereo, 8
// or 16 bits, from the input channels the user picks. The header goes out with placeholder sizes
// at Init and gets its real sizes when the patch is released (Done).
#include <string>
#include <vector>

#include "platform/system_file.h"
#include "sound_clsids.h"
#include "sound_format_block.h"
#include "wave_file.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr UINT kWriterDescription = 10;
constexpr DWORD kWriterIcon = 22013;
constexpr const char kWaveFileFilter[] = "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||";

enum WriterParam { kFileName, kBitsPerSample, kNumChannels, kLeftChannel, kRightChannel };

class CWaveFileWriter : public CZtrBlock {
public:
    explicit CWaveFileWriter(const CLSID* pCLSID) : CZtrBlock(pCLSID, 1, 0, 5) {
        SetPassive();
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        SetBlockDescription(kWriterDescription);
        SetIconResourceID(0, kWriterIcon);
        SetInputInfo(0, "Input buffer", CLSID_DTSoundBuffer, IID_IDTSoundBuffer,
                     ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION);
        SetParamInfo(kFileName, "Filename", kWaveFileFilter, ZTRP_FILE_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetParamInfo(kBitsPerSample, "Bits per sample", nullptr, ZTRP_COMBO_PARAM,
                     ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(kBitsPerSample, 0, "8 bits");
        SetComboItemLabel(kBitsPerSample, 1, "16 bits");
        SetParamInfo(kNumChannels, "Num of channels", nullptr, ZTRP_COMBO_PARAM,
                     ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(kNumChannels, 0, "Mono");
        SetComboItemLabel(kNumChannels, 1, "Stereo");
        SetParamInfo(kLeftChannel, "Left channel index", nullptr, ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kLeftChannel, 0);
        SetParamInfo(kRightChannel, "Rightchannel index", nullptr, ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kRightChannel, 0);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        switch (ID) {
            case kFileName:
                m_fileName = pValue->value.pch != nullptr ? pValue->value.pch : "";
                return S_OK;
            case kBitsPerSample:
                m_sixteenBits = pValue->value.i;
                return S_OK;
            case kNumChannels:
                m_stereo = pValue->value.i;
                SetParamLabel(kLeftChannel,
                              m_stereo != 0 ? "Left channel index" : "Mono channel index");
                if (IsConnectedToManager()) {
                    EnableParam(kRightChannel, m_stereo != 0 ? TRUE : FALSE);
                }
                return S_OK;
            case kLeftChannel:
                m_left = pValue->value.i;
                return S_OK;
            case kRightChannel:
                m_right = pValue->value.i;
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        switch (ID) {
            case kFileName:
                pValue->value.pch = const_cast<char*>(m_fileName.c_str());
                return S_OK;
            case kBitsPerSample:
                pValue->value.i = m_sixteenBits;
                return S_OK;
            case kNumChannels:
                pValue->value.i = m_stereo;
                return S_OK;
            case kLeftChannel:
                pValue->value.i = m_left;
                return S_OK;
            case kRightChannel:
                pValue->value.i = m_right;
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(Init)() override {
        const auto* input = static_cast<const ZTR_SOUNDBUFFER_INIT_DATA*>(GetInputInitData(0));
        if (input == nullptr) {
            return ZtrGetErrorCode();
        }
        m_input = *input;
        const bool stereo = m_stereo != 0;
        if (stereo && m_input.dwNumChannels < 2) {
            PrintSevereError(
                "Stereo output is supported only if the number of input channels is >= 2\n");
            return E_FAIL;
        }
        m_format =
            MakePcmFormat(stereo ? 2 : 1, m_input.dwSamplingFrequency, m_sixteenBits != 0 ? 16 : 8);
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
        if (!m_file.Open(m_fileName, ztr::kOpenReplace)) {
            return E_FAIL;
        }
        m_file.AdviseSequential();
        m_dataBytes = 0;
        m_full = false;
        const auto header = MakeWaveHeader(m_format, 4, 0);
        return m_file.Write(header.data(), header.size()) ? S_OK : E_FAIL;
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
        const DWORD bytes =
            WaveBytesThatFit(m_dataBytes, static_cast<DWORD>(m_pcm.size()), m_format.nBlockAlign);
        if (bytes < m_pcm.size() && !m_full) {
            m_full = true;
            PrintError(
                "Sound.Output.WaveFileWriter -- The file %s has reached the 4 GB a WAV file can "
                "hold: the rest of the recording is not written\n",
                m_fileName.c_str());
        }
        // Only what reached the file counts, so that the header never claims bytes it lacks:
        // after a failed write the file's end says how much did.
        if (bytes == 0) {
            // Nothing more fits.
        } else if (!m_file.Write(m_pcm.data(), bytes)) {
            const long long end = m_file.GetPosition();
            m_dataBytes = end > static_cast<long long>(kWaveHeaderSize)
                              ? static_cast<DWORD>(end - kWaveHeaderSize)
                              : 0;
        } else {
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
    int m_sixteenBits = 1;
    int m_stereo = 1;
    int m_left = 0;
    int m_right = 1;
    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
    WaveFormatRecord m_format{};
    ztr::CSystemFile m_file;
    DWORD m_dataBytes = 0;
    bool m_full = false;
    std::vector<BYTE> m_pcm;
};

}  // namespace

ZTR_COMPONENT(SoundWaveFileWriter, CWaveFileWriter,
              {&CLSID_SoundWaveFileWriter, "WaveFileWriter", "Kelvora", "2.2",
               "Sound.Output;Output.Sound", true});
