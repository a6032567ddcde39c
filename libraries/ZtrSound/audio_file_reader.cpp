// AudioFileReader: plays a compressed or uncompressed sound file (anything the media layer can
// decode) as 44100 Hz sound buffers of one or two channels, under Play, Pause and Stop, with
// optional looping and an end-of-file bang. It paces itself (polling, or one buffer per "Read
// buffer" command) or, with "SyncIn", runs on a periodic clock whose period sets the buffer size.
// The superseded AudioFileReader and AudioFileReaderExternalClock are the same reader with the
// parameter indexes old patches stored, and no filling at the end of the file.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio_file_source.h"
#include "generator.h"
#include "reader_shared.h"
#include "sound_clsids.h"
#include "sound_format_block.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/clock_pins.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr const char kReaderDescription[] =
    "Reads a standard Windows audio (.wav, *.mp3) file.\n"
    "Filename - indicates the name of the file to be read\n"
    "ActivationMode - choose periodic for normal usage. OnEvent causes the next buffer to be "
    "read only when a ReadFile command is received\n"
    "BufferSize - size of the output buffer, in milliseconds\n"
    "Continuos - sends out data even when the block is paused\n"
    "Loop - automatically restarts playing from the beginning when EOF is reached\n"
    "ReadBuffer - see ActivationMode\n"
    "Play, Pause, Stop, Rewind, FastForward, GotoBeginning, GotoEnd - standard command to "
    "specify playing speed and direction";
constexpr const char kReaderExternalClockDescription[] =
    "Same as the AudioFileReader block, except that it has a sync-in input. This input is "
    "used as a clock source. The ActivationMode parameter is currently disable.";
constexpr const char kAudioFileFilter[] =
    "MP3 Audio Files (*.mp3)|*.mp3|Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||";
constexpr DWORD kReaderIcons[] = {28063, 28068, 28065, 28066};

enum State { kPlay = 0, kPause = 1, kStop = 2, kIdle = 3 };
enum Channels { kMono = 0, kStereo = 1 };
enum FixedParam { kFileName = 0, kContinuous = 1, kLoop = 2, kSyncIn = 3 };
constexpr int kNone = -1;

// Where a variant declares its parameters; kNone: not declared.
struct Layout {
    int activation = kNone;
    int bufferSize = kNone;  // the base's preset; its custom size follows
    int readBuffer = kNone;
    int stop = kNone;  // then Play, Pause, "Rewind on filechange", "Number of channels"
    int fillAtEnd = kNone;
};

class CAudioFileReader : public CSoundFormatBlock {
public:
    explicit CAudioFileReader(const CLSID* pCLSID)
        : CSoundFormatBlock(pCLSID),
          m_old(pCLSID != nullptr && (*pCLSID == CLSID_SoundAudioFileReaderOld ||
                                      *pCLSID == CLSID_SoundAudioFileReaderExternalClock)),
          m_syncIn(pCLSID != nullptr && *pCLSID == CLSID_SoundAudioFileReaderExternalClock) {
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kSoundAboutDialog);
        for (int i = 0; i < 4; ++i) {
            SetIconResourceID(i, kReaderIcons[i]);
        }
        SetBlockDescription(m_syncIn && m_old ? kReaderExternalClockDescription
                                              : kReaderDescription);
        SetOutput(0, SoundOutput("Buffer"));
        SetOutput(1, BangOutput("End Of File"));
        BuildLayout();
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

private:
    // The pins as the datatypes name them for the declared blocks.
    void SetInput(int ID, const ZtrInputDecl& pin) {
        SetInputInfo(ID, pin.name, pin.clsid, pin.iid, pin.flags);
    }
    void SetOutput(int ID, const ZtrOutputDecl& pin) {
        SetOutputInfo(ID, pin.name, pin.clsid, pin.iid, pin.inPlaceIndex, pin.anyIndex);
    }
    void BuildLayout();
    int PlayID() const { return m_layout.stop + 1; }
    int PauseID() const { return m_layout.stop + 2; }
    int RewindOnChangeID() const { return m_layout.stop + 3; }
    int ChannelsID() const { return m_layout.stop + 4; }
    WORD ChannelCount() const { return m_channels == kMono ? 1 : 2; }
    HRESULT ChangeFile(const std::string& name);
    bool Paced() const { return !m_syncIn; }
    void Output(bool& endOfFile);

    // The superseded variants: their own indexes, no "SyncIn", no filling at the end.
    const bool m_old;
    bool m_syncIn;
    Layout m_layout;
    std::string m_fileName = "sound.mp3";
    bool m_continuous = true;
    bool m_loop = true;
    bool m_rewindOnChange = true;
    bool m_fillAtEnd = false;
    int m_channels = kStereo;
    int m_activation = CReaderPacing::kPeriodic;
    std::atomic<int> m_state{kIdle};
    DWORD m_savedPosition = 0;
    std::unique_ptr<CAudioFileSource> m_source;
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{};
    std::vector<BYTE> m_pcm;
    CReaderPacing m_pacing;
};

void CAudioFileReader::BuildLayout() {
    const DWORD designRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
    SetNumParams(m_old ? 3 : 4);
    SetParamInfo(kFileName, "FileName", kAudioFileFilter, ZTRP_FILE_PARAM, ZTRP_DESIGNTIME_FLAG);
    SetParamInfo(kContinuous, "Continuous", nullptr, ZTRP_BOOLEAN_PARAM, designRun);
    SetParamInfo(kLoop, "Loop", nullptr, ZTRP_BOOLEAN_PARAM, designRun);
    if (!m_old) {
        SetParamInfo(kSyncIn, "SyncIn", nullptr, ZTRP_BOOLEAN_PARAM, ZTRP_DESIGNTIME_FLAG);
    }
    m_layout = Layout{};
    int next = m_old ? 3 : 4;
    if (m_syncIn) {
        SetPassive();
        SetNumInputs(1);
        SetInput(0, ClockInput("Clock"));
    } else {
        SetNumInputs(0);
        if (m_activation == CReaderPacing::kOnEvent) {
            SetActiveEvent();
        } else {
            SetActivePolling();
        }
        m_layout.activation = next;
        SetParamInfo(next, "ActivationMode", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(next, 0, "Periodic");
        SetComboItemLabel(next, 1, "OnEvent");
        m_layout.bufferSize = next + 1;
        AddBufferSizeParams(m_layout.bufferSize);
        // The old reader declared "Read buffer" over the base's custom size, which old patches
        // keep at that index: the custom preset then plays the default custom size.
        m_layout.readBuffer = m_old ? next + 2 : next + 3;
        SetParamInfo(m_layout.readBuffer, "Read buffer", nullptr, ZTRP_COMMAND_PARAM,
                     ZTRP_RUNTIME_FLAG | (m_old ? 0 : ZTRP_DISABLED_FLAG));
        next = m_layout.readBuffer + 1;
    }
    m_layout.stop = next;
    SetParamInfo(m_layout.stop, "Stop", nullptr, ZTRP_COMMAND_PARAM,
                 ZTRP_RUNTIME_FLAG | (m_old ? ZTRP_EXPORTED_FLAG : 0));
    SetParamInfo(PlayID(), "Play", nullptr, ZTRP_COMMAND_PARAM,
                 ZTRP_RUNTIME_FLAG | ZTRP_EXPORTED_FLAG);
    SetParamInfo(PauseID(), "Pause", nullptr, ZTRP_COMMAND_PARAM, ZTRP_RUNTIME_FLAG);
    SetParamInfo(RewindOnChangeID(), "Rewind on filechange", nullptr, ZTRP_BOOLEAN_PARAM,
                 designRun);
    SetParamInfo(ChannelsID(), "Number of channels", nullptr, ZTRP_COMBO_PARAM,
                 ZTRP_DESIGNTIME_FLAG);
    SetComboItemLabel(ChannelsID(), kMono, "Mono");
    SetComboItemLabel(ChannelsID(), kStereo, "Stereo");
    if (!m_old) {
        m_layout.fillAtEnd = ChannelsID() + 1;
        SetParamInfo(m_layout.fillAtEnd, "Fill buffer @ EOF", nullptr, ZTRP_BOOLEAN_PARAM,
                     designRun);
    }
}

STDMETHODIMP CAudioFileReader::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    if (ID == kFileName) {
        const std::string name = pValue->value.pch != nullptr ? pValue->value.pch : "";
        if (IsConnectedToScheduler() && m_source != nullptr) {
            return ChangeFile(name);
        }
        m_fileName = name;
        return S_OK;
    }
    if (ID == kContinuous || ID == kLoop || ID == RewindOnChangeID() ||
        (ID == m_layout.fillAtEnd && ID != kNone)) {
        bool& flag = ID == kContinuous          ? m_continuous
                     : ID == kLoop              ? m_loop
                     : ID == RewindOnChangeID() ? m_rewindOnChange
                                                : m_fillAtEnd;
        flag = pValue->value.i != 0;
        return S_OK;
    }
    if (ID == ChannelsID()) {
        m_channels = pValue->value.i;
        return S_OK;
    }
    if (!m_old && ID == kSyncIn) {
        m_syncIn = pValue->value.i != 0;
        BuildLayout();
        if (IsConnectedToManager()) {
            NotifyBlockInfoChange();
        }
        return S_OK;
    }
    if (ID == m_layout.stop || ID == PlayID() || ID == PauseID()) {
        m_state = ID == m_layout.stop ? kStop : ID == PlayID() ? kPlay : kPause;
        return S_OK;
    }
    if (!Paced()) {
        return E_FAIL;
    }
    if (ID == m_layout.activation) {
        m_activation = pValue->value.i;
        CReaderPacing::SetActivation(*this, m_activation, m_layout.readBuffer);
        return S_OK;
    }
    if (ID == m_layout.readBuffer) {
        m_pacing.Request();
        return S_OK;
    }
    return SetBufferSizeParam(m_layout.bufferSize, ID, pValue->value.i);
}

STDMETHODIMP CAudioFileReader::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    if (ID == kFileName) {
        pValue->value.pch = const_cast<char*>(m_fileName.c_str());
    } else if (ID == kContinuous) {
        pValue->value.i = m_continuous ? 1 : 0;
    } else if (ID == kLoop) {
        pValue->value.i = m_loop ? 1 : 0;
    } else if (!m_old && ID == kSyncIn) {
        pValue->value.i = m_syncIn ? 1 : 0;
    } else if (ID == RewindOnChangeID()) {
        pValue->value.i = m_rewindOnChange ? 1 : 0;
    } else if (ID == ChannelsID()) {
        pValue->value.i = m_channels;
    } else if (ID == m_layout.fillAtEnd && ID != kNone) {
        pValue->value.i = m_fillAtEnd ? 1 : 0;
    } else if (Paced() && ID == m_layout.activation) {
        pValue->value.i = m_activation;
    } else if (Paced() && ID != m_layout.readBuffer) {
        return GetBufferSizeParam(m_layout.bufferSize, ID, pValue->value.i);
    } else {
        return E_FAIL;
    }
    return S_OK;
}

// A file accepted while the patch runs starts from its beginning and takes the running one's
// place; the stored name stays, so the next Start reopens the file the patch names.
HRESULT CAudioFileReader::ChangeFile(const std::string& name) {
    auto source = std::make_unique<CAudioFileSource>();
    if (!source->Open(name, ChannelCount())) {
        PrintError("Sound.Input.AudioFileReader::SetParam -- Failed to open file %s\n",
                   name.c_str());
        return E_FAIL;
    }
    const bool channels = source->GetChannels() == m_initData.dwNumChannels;
    const bool rate = source->GetSamplingRate() == m_initData.dwSamplingFrequency;
    const bool data = source->HasSound();
    if (!channels || !rate || !data) {
        ReportRunTimeFileMismatch(*this, "Sound.Input.AudioFileReader", name.c_str(), channels,
                                  rate, data);
        return E_FAIL;
    }
    source->SetPosition(0);
    source->Run();
    m_source = std::move(source);
    if (m_rewindOnChange) {
        m_savedPosition = 0;
    }
    return S_OK;
}

STDMETHODIMP CAudioFileReader::Init() {
    m_source = std::make_unique<CAudioFileSource>();
    if (!m_source->Open(m_fileName, ChannelCount()) || !m_source->HasSound()) {
        PrintSevereError("Cannot open audio file, check that filename is correct\n");
        // Which damage it is, for the user who has to mend the file.
        PrintError(
            "%s: %s\n", m_fileName.c_str(),
            m_source->Error().empty() ? "the file holds no sound" : m_source->Error().c_str());
        m_source.reset();
        return E_FAIL;
    }
    const DWORD frequency = m_source->GetSamplingRate();
    const HRESULT output = InitReaderOutput(
        *this, m_syncIn,
        m_old ? "COldAudioFileReader::Init -- Cannot access input init data (clock input)\n"
              : "CAudioFileReader::Init -- Cannot access input init data (clock input)\n",
        m_source->GetChannels(), frequency, m_initData);
    if (FAILED(output)) {
        return output;
    }
    const DWORD samples = m_initData.dwMaxNumSamples;
    m_pcm.assign(static_cast<std::size_t>(samples) * m_source->GetFormat()->nBlockAlign, 0);
    m_source->Close();
    m_state = kStop;
    if (Paced()) {
        return m_pacing.Begin(*this, m_activation, PollingFor(samples, frequency));
    }
    return S_OK;
}

STDMETHODIMP CAudioFileReader::Start() {
    m_pacing.Reset();
    if (m_source == nullptr || !m_source->Open(m_fileName, ChannelCount())) {
        return E_FAIL;
    }
    m_source->SetPosition(0);
    m_savedPosition = m_source->GetPosition();
    return m_source->Run() ? S_OK : E_FAIL;
}

void CAudioFileReader::Output(bool& endOfFile) {
    const int state = m_state.load();
    const DWORD samples = m_initData.dwMaxNumSamples;
    const WaveFormatRecord* format = m_source->GetFormat();
    if (state == kPlay) {
        DWORD frames = 0;
        if (!m_source->Read(m_pcm.data(), samples, &frames, m_loop, !m_old && m_fillAtEnd)) {
            return;
        }
        if (frames < samples) {
            std::fill(m_pcm.begin() + static_cast<std::ptrdiff_t>(frames) * format->nBlockAlign,
                      m_pcm.end(), BYTE{0});
        }
    }
    auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
    if (out == nullptr) {
        return;
    }
    auto* pcmFormat = const_cast<WaveFormatRecord*>(format);
    out->ConvertFromPCM(0, 0, pcmFormat, m_pcm.data());
    if (format->nChannels > 1) {
        out->ConvertFromPCM(1, 1, pcmFormat, m_pcm.data());
    }
    UnlockOutput(0);
    const DWORD position = m_source->GetPosition();
    endOfFile = position < m_savedPosition || m_source->PlayedToEnd();
}

STDMETHODIMP CAudioFileReader::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    const int state = m_state.load();
    if (state < kPlay || state > kStop) {
        PrintSevereError("Audio File Reader is in an undefined status\n");
        return E_FAIL;
    }
    bool endOfFile = false;
    if (state == kStop) {
        if (m_continuous) {
            auto* out = static_cast<IDTSoundBuffer*>(LockOutput(0));
            if (out != nullptr) {
                out->SetInterval(0, m_initData.dwMaxNumSamples, 0.0f);
                UnlockOutput(0);
            }
        }
    } else if (m_source != nullptr) {
        if (state == kPlay || m_continuous) {
            Output(endOfFile);
        }
        m_savedPosition = m_source->GetPosition();
        if (state == kPlay && !m_loop && m_source->PlayedToEnd()) {
            m_state = kStop;
        }
    }
    if (endOfFile) {
        LockOutput(1);
        UnlockOutput(1);
    }
    if (Paced() && m_activation == CReaderPacing::kOnEvent) {
        m_pacing.PassDone();
    }
    return S_OK;
}

STDMETHODIMP CAudioFileReader::Stop() {
    if (m_source != nullptr) {
        m_source->Stop();
        m_source->Close();
    }
    return S_OK;
}

STDMETHODIMP CAudioFileReader::Done() {
    m_pacing.CloseWakeEvent();
    m_savedPosition = 0;
    m_pcm.clear();
    m_pcm.shrink_to_fit();
    m_state = kIdle;
    m_source.reset();
    return S_OK;
}

// The superseded AudioFileReader and AudioFileReaderExternalClock: the reader above, whose
// variant the record's id fixes.
class COldAudioFileReader : public CAudioFileReader {
public:
    using CAudioFileReader::CAudioFileReader;
};

}  // namespace

ZTR_COMPONENT(SoundAudioFileReader, CAudioFileReader,
              {&CLSID_SoundAudioFileReader, "AudioFileReader", "Kelvora", "1.0",
               "Sound.Input;Input.Sound", true});
ZTR_COMPONENT(SoundAudioFileReaderOld, COldAudioFileReader,
              {&CLSID_SoundAudioFileReaderOld, "AudioFileReader", "Kelvora", "1.0",
               "Unsupported.Sound.Input", true});
ZTR_COMPONENT(SoundAudioFileReaderExternalClock, COldAudioFileReader,
              {&CLSID_SoundAudioFileReaderExternalClock, "AudioFileReaderExternalClock", "Kelvora",
               "1.0", "Unsupported.Sound.Input", true});
