#include "vst_host_block.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "vst_clip.h"
#include "vst_editor.h"
#include "vst_folders.h"
#include "vst_message.h"
#include "vst_names.h"
#include "vst_registry_text.h"
#include "zontara/sdk/gui/sdk_message_box.h"
#include "zontara/sdk/sdk_startup.h"

using ztr::vst::Effect;

namespace {

constexpr char kDescription[] = "This block allows a VST plugin to operate inside an Zontara patch";
constexpr int kSamplingRate = 44100;
constexpr int kBlockSize = 1024;

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Pins of `channels` effect channels in `layout`: one per channel, or one per whole pair.
int PinCount(int channels, CVSTHostBlock::Layout layout) {
    return layout == CVSTHostBlock::kMono ? channels : channels / 2;
}

int ChannelsPerPin(CVSTHostBlock::Layout layout) {
    return layout == CVSTHostBlock::kMono ? 1 : 2;
}

CVSTHostBlock::Layout LayoutOf(int value) {
    return value == CVSTHostBlock::kMono ? CVSTHostBlock::kMono : CVSTHostBlock::kStereo;
}

void DeclareLayoutParam(CZtrBlock& block, int ID, const char* label) {
    block.SetParamInfo(ID, label, nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
    block.SetNumComboItems(ID, 2);
    block.SetComboItemLabel(ID, CVSTHostBlock::kStereo, "Stereo");
    block.SetComboItemLabel(ID, CVSTHostBlock::kMono, "Mono");
}

}  // namespace

CVSTHostBlock::CVSTHostBlock(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    if (!OpenPlugin()) {
        return;
    }
    m_samplingRate = kSamplingRate;
    m_effect.Dispatch(vst2::effOpen);
    m_effect.Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSamplingRate));
    m_effect.Dispatch(vst2::effSetBlockSize, 0, kBlockSize);
    SetBlockDescription(kDescription);
    SetMaxNumInstances(0);
    SetNumIcons(1);
    SetIconResourceID(0, kVSTIcon);
    SetAboutDialogResourceID(kVSTAboutDialog);
    DeclareParams();
    SetGuiFlags(m_effect.HasFlag(vst2::effFlagsHasEditor) ? ZTRGF_ABOUT_DIALOG | ZTRGF_CUSTOM_DIALOG
                                                          : ZTRGF_ABOUT_DIALOG);
    m_effect.Dispatch(vst2::effGetVstVersion);
    BuildInputs();
    if (GetNumInputs() > 0) {
        SetPassive();
    } else {
        SetActivePolling();
    }
    BuildOutputs();
}

CVSTHostBlock::~CVSTHostBlock() {
    m_editor.reset();
}

bool CVSTHostBlock::OpenPlugin() {
    const std::string classKey = "CLSID\\" + ztr::GuidToString(m_clsid);
    const std::string registryName = ztr::vst::RegistryText(HKEY_CLASSES_ROOT, classKey, nullptr);
    if (!registryName.starts_with(ztr::vst::kRegistryNamePrefix)) {
        ZtrSdkMessageBox("The VST plugin has been incorrectly registered\n");
        return false;
    }
    const std::string name = registryName.substr(sizeof ztr::vst::kRegistryNamePrefix - 1);
    const std::string subFolder = ztr::vst::SubFolderOf(
        ztr::vst::RegistryText(HKEY_CLASSES_ROOT, classKey + "\\ZtrLibraries", nullptr));
    std::string path = ztr::vst::FindPluginFile(subFolder, name);
    std::string reason;
    if (path.empty()) {
        ztr::vst::ShowMessage("Cannot load DLL %s: not found in the plug-in folders\n",
                              (subFolder + name + ztr::vst::kPluginSuffix).c_str());
        return false;
    }
    switch (m_effect.Load(path, &reason)) {
        case Effect::LoadResult::kLoaded:
            return true;
        case Effect::LoadResult::kCannotLoad:
            ztr::vst::ShowMessage("Cannot load DLL %s: %s\n", path.c_str(), reason.c_str());
            return false;
        case Effect::LoadResult::kNoEntryPoint:
            ZtrSdkMessageBox("VST plugin doesn't expose the required entry point.\n");
            return false;
        case Effect::LoadResult::kInitFailed:
            ZtrSdkMessageBox("VST plugin initialization failed.\n");
            return false;
        case Effect::LoadResult::kBadRecord:
            ztr::vst::ShowMessage("VST plugin %s refused: %s\n", path.c_str(), reason.c_str());
            return false;
    }
    return false;
}

void CVSTHostBlock::DeclareParams() {
    const vst2::AEffect& record = m_effect.Record();
    for (int k = 0; k < record.numParams; ++k) {
        const std::string name = Trimmed(m_effect.Text(vst2::effGetParamName, k));
        const std::string unit = Trimmed(m_effect.Text(vst2::effGetParamLabel, k));
        SetParamInfo(
            k, name.c_str(), unit.empty() ? nullptr : unit.c_str(), ZTRP_DOUBLE_PARAM,
            ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
        SetDoubleMin(k, 0.0);
        SetDoubleMax(k, 1.0);
    }
    int next = record.numParams;
    if (record.numPrograms >= 1) {
        m_programID = next++;
        SetParamInfo(m_programID, "Program", nullptr, ZTRP_COMBO_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
        SetNumComboItems(m_programID, record.numPrograms);
        for (int j = 0; j < record.numPrograms; ++j) {
            m_effect.Dispatch(vst2::effSetProgram, 0, j);
            // Program names are shown as the effect writes them, spaces and all.
            SetComboItemLabel(m_programID, j, m_effect.Text(vst2::effGetProgramName, 0).c_str());
        }
        m_effect.Dispatch(vst2::effSetProgram, 0, 0);
    }
    m_inputsID = next++;
    m_outputsID = next++;
    m_inputLayout = record.numInputs % 2 != 0 ? kMono : kStereo;
    m_outputLayout = record.numOutputs % 2 != 0 ? kMono : kStereo;
    DeclareLayoutParam(*this, m_inputsID, "Audio Inputs");
    DeclareLayoutParam(*this, m_outputsID, "Audio Outputs");
}

std::string CVSTHostBlock::PinLabel(int32_t propertiesOpcode, int pin, Layout layout) {
    if (layout == kStereo) {
        return "Audio (Stereo)";
    }
    vst2::VstPinProperties properties{};
    if (m_effect.Dispatch(propertiesOpcode, pin, 0, &properties) != 0) {
        properties.label[sizeof properties.label - 1] = '\0';
        return properties.label;
    }
    return "Audio (Mono)";
}

void CVSTHostBlock::BuildInputs() {
    const vst2::AEffect& record = m_effect.Record();
    m_audioInputs = PinCount(record.numInputs, m_inputLayout);
    const bool instrument = m_effect.HasFlag(vst2::effFlagsIsSynth);
    m_midiInput = instrument ? m_audioInputs : -1;
    SetNumInputs(m_audioInputs + (instrument ? 1 : 0));
    for (int pin = 0; pin < m_audioInputs; ++pin) {
        SetInputInfo(pin, PinLabel(vst2::effGetInputProperties, pin, m_inputLayout).c_str(),
                     CLSID_DTSoundBuffer, IID_IDTSoundBuffer, ZTRIF_REQUIRED_INITIALIZATION);
    }
    if (instrument) {
        SetInputInfo(m_midiInput, "MIDI", CLSID_DTMIDIBuffer, IID_IDTMIDIBuffer,
                     ZTRIF_REQUIRED_INITIALIZATION);
    }
}

void CVSTHostBlock::BuildOutputs() {
    m_audioOutputs = PinCount(m_effect.Record().numOutputs, m_outputLayout);
    SetNumOutputs(m_audioOutputs);
    for (int pin = 0; pin < m_audioOutputs; ++pin) {
        SetOutputInfo(pin, PinLabel(vst2::effGetOutputProperties, pin, m_outputLayout).c_str(),
                      CLSID_DTSoundBuffer, IID_IDTSoundBuffer, -1, -1);
    }
}

void CVSTHostBlock::NotifyEffectParams() {
    if (!IsConnectedToManager()) {
        return;
    }
    for (int k = 0; k < m_effect.Record().numParams; ++k) {
        NotifyParamChange(k);
    }
}

STDMETHODIMP CVSTHostBlock::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    if (ID == m_inputsID) {
        m_inputLayout = LayoutOf(pValue->value.i);
        BuildInputs();
        NotifyBlockInfoChange();
        return S_OK;
    }
    if (ID == m_outputsID) {
        m_outputLayout = LayoutOf(pValue->value.i);
        BuildOutputs();
        NotifyBlockInfoChange();
        return S_OK;
    }
    if (ID >= 0 && ID < m_effect.Record().numParams) {
        m_effect.SetParameter(ID, static_cast<float>(pValue->value.d));
        return S_OK;
    }
    if (ID == m_programID) {
        m_effect.Dispatch(vst2::effSetProgram, 0, pValue->value.i);
        NotifyEffectParams();
        return S_OK;
    }
    return E_FAIL;
}

STDMETHODIMP CVSTHostBlock::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    if (ID == m_inputsID || ID == m_outputsID) {
        pValue->value.i = ID == m_inputsID ? m_inputLayout : m_outputLayout;
        return S_OK;
    }
    if (ID >= 0 && ID < m_effect.Record().numParams) {
        pValue->value.d = m_effect.GetParameter(ID);
        return S_OK;
    }
    if (ID == m_programID) {
        pValue->value.i = static_cast<int>(m_effect.Dispatch(vst2::effGetProgram));
        return S_OK;
    }
    return E_FAIL;
}

// Failure of an input without init data: the host call's error, never a success.
static HRESULT MissingInitData() {
    const HRESULT hr = ZtrGetErrorCode();
    return FAILED(hr) ? hr : E_FAIL;
}

HRESULT CVSTHostBlock::CheckInputs() {
    const auto* first = InputInitData<ZTR_SOUNDBUFFER_INIT_DATA>(this, 0);
    if (first == nullptr) {
        return MissingInitData();
    }
    const DWORD expected = static_cast<DWORD>(ChannelsPerPin(m_inputLayout));
    const bool monoOnStereo = first->dwNumChannels == 1 && m_inputLayout == kStereo &&
                              m_effect.Record().numInputs == 2 &&
                              m_effect.HasFlag(vst2::effFlagsCanMono);
    if (first->dwNumChannels != expected && !monoOnStereo) {
        PrintSevereError("The audio input has %d channels but the block expects %d channels\n",
                         static_cast<int>(first->dwNumChannels), static_cast<int>(expected));
        return E_FAIL;
    }
    m_blockSize = static_cast<int>(first->dwMaxNumSamples);
    m_samplingRate = static_cast<int>(first->dwSamplingFrequency);
    for (int pin = 1; pin < m_audioInputs; ++pin) {
        const auto* other = InputInitData<ZTR_SOUNDBUFFER_INIT_DATA>(this, pin);
        if (other == nullptr) {
            return MissingInitData();
        }
        if (other->dwMaxNumSamples != first->dwMaxNumSamples) {
            PrintSevereError(
                "The audio input number %d has a number of samples different from "
                "audio input number 0\n",
                pin);
            return E_FAIL;
        }
        if (other->dwSamplingFrequency != first->dwSamplingFrequency) {
            PrintSevereError(
                "The audio input number %d has a sampling frequency different from "
                "audio input number 0\n",
                pin);
            return E_FAIL;
        }
    }
    return S_OK;
}

static void MakeBuffers(std::vector<std::vector<float>>& buffers, std::vector<float*>& pointers,
                        int count, int samples) {
    buffers.assign(static_cast<std::size_t>(count),
                   std::vector<float>(static_cast<std::size_t>(samples), 0.0f));
    pointers.clear();
    for (auto& buffer : buffers) {
        pointers.push_back(buffer.data());
    }
}

STDMETHODIMP CVSTHostBlock::Init() {
    m_blockSize = kBlockSize;
    const vst2::AEffect& record = m_effect.Record();
    if (m_audioInputs > 0) {
        if (const HRESULT hr = CheckInputs(); FAILED(hr)) {
            return hr;
        }
    }
    MakeBuffers(m_inputBuffers, m_inputPointers, record.numInputs, m_blockSize);
    m_effect.Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(m_samplingRate));
    m_effect.Dispatch(vst2::effSetBlockSize, 0, m_blockSize);
    MakeBuffers(m_outputBuffers, m_outputPointers, record.numOutputs, m_blockSize);
    if (record.numOutputs > 0) {
        m_outputInitData = {static_cast<DWORD>(ChannelsPerPin(m_outputLayout)),
                            static_cast<DWORD>(m_blockSize), static_cast<DWORD>(m_samplingRate)};
        for (int pin = 0; pin < m_audioOutputs; ++pin) {
            SetOutputInitData(pin, &m_outputInitData);
        }
    }
    return S_OK;
}

STDMETHODIMP CVSTHostBlock::Start() {
    m_effect.Dispatch(vst2::effMainsChanged, 0, 1);
    return S_OK;
}

STDMETHODIMP CVSTHostBlock::Stop() {
    m_effect.Dispatch(vst2::effMainsChanged, 0, 0);
    return S_OK;
}

STDMETHODIMP CVSTHostBlock::Done() {
    m_inputBuffers.clear();
    m_outputBuffers.clear();
    m_inputPointers.clear();
    m_outputPointers.clear();
    m_midi.Clear();
    return S_OK;
}

HRESULT CVSTHostBlock::ReadInputs() {
    const int perPin = ChannelsPerPin(m_inputLayout);
    const bool canMono = m_effect.Record().numInputs == 2 && m_inputLayout == kStereo &&
                         m_effect.HasFlag(vst2::effFlagsCanMono);
    for (std::size_t k = m_audioInputs * perPin; k < m_inputBuffers.size(); ++k) {
        std::fill(m_inputBuffers[k].begin(), m_inputBuffers[k].end(), 0.0f);  // no pin
    }
    for (int pin = 0; pin < m_audioInputs; ++pin) {
        auto* sound = static_cast<IDTSoundBuffer*>(LockInput(pin));
        if (sound == nullptr) {
            return E_FAIL;
        }
        DWORD channels = 0;
        DWORD samples = 0;
        sound->GetNumChannels(&channels);
        sound->GetMaxNumSamples(&samples);
        const std::size_t count = std::min<std::size_t>(samples, m_blockSize);
        for (int c = 0; c < perPin; ++c) {
            // A mono buffer feeds both channels of an effect that takes mono on its stereo pin.
            const DWORD channel = canMono && c == 1 && channels == 1 ? 0 : static_cast<DWORD>(c);
            float* source = nullptr;
            if (FAILED(sound->GetBuffer(channel, &source)) || source == nullptr) {
                UnlockInput(pin);
                return E_FAIL;
            }
            std::vector<float>& buffer = m_inputBuffers[static_cast<std::size_t>(pin * perPin + c)];
            std::copy_n(source, count, buffer.begin());
            std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(count), buffer.end(), 0.0f);
        }
        UnlockInput(pin);
    }
    return S_OK;
}

void CVSTHostBlock::ReadMidi() {
    auto* midi = static_cast<IDTMIDIBuffer*>(LockInput(m_midiInput));
    std::vector<ZTR_MIDICOMMAND> commands;
    if (midi != nullptr) {
        DWORD count = 0;
        midi->GetNumCommands(&count);
        commands.resize(count);
        for (DWORD j = 0; j < count; ++j) {
            midi->GetCommand(j, &commands[j]);
        }
        UnlockInput(m_midiInput);
    }
    m_midi.Build(commands, m_samplingRate, m_blockSize);
    m_effect.Dispatch(vst2::effProcessEvents, 0, 0, m_midi.Record());
}

HRESULT CVSTHostBlock::LockOutputChannels(int* locked) {
    const int perPin = ChannelsPerPin(m_outputLayout);
    for (int pin = 0; pin < m_audioOutputs; ++pin) {
        auto* sound = static_cast<IDTSoundBuffer*>(LockOutput(pin));
        if (sound == nullptr) {
            return E_FAIL;
        }
        ++*locked;
        DWORD samples = 0;
        sound->GetMaxNumSamples(&samples);
        for (int c = 0; c < perPin; ++c) {
            float* target = nullptr;
            if (FAILED(sound->GetBuffer(static_cast<DWORD>(c), &target)) || target == nullptr ||
                samples < static_cast<DWORD>(m_blockSize)) {
                return E_FAIL;
            }
            m_outputPointers[static_cast<std::size_t>(pin * perPin + c)] = target;
        }
    }
    return S_OK;
}

HRESULT CVSTHostBlock::WriteOutputs() {
    // The effect writes straight into the output pins' channels; a channel without a pin goes to
    // its own buffer and is dropped.
    int locked = 0;
    HRESULT hr = LockOutputChannels(&locked);
    const std::size_t mapped = static_cast<std::size_t>(m_audioOutputs) *
                               static_cast<std::size_t>(ChannelsPerPin(m_outputLayout));
    if (SUCCEEDED(hr)) {
        // An adding effect adds into its outputs; a replacing one writes every sample of them.
        if (!m_effect.Replaces()) {
            for (float* channel : m_outputPointers) {
                std::fill_n(channel, m_blockSize, 0.0f);
            }
        }
        m_effect.Process(m_inputPointers.data(), m_outputPointers.data(), m_blockSize);
        for (std::size_t k = 0; k < mapped; ++k) {
            ztr::vst::ClipInPlace(m_outputPointers[k], static_cast<std::size_t>(m_blockSize));
        }
    }
    for (std::size_t k = 0; k < m_outputPointers.size(); ++k) {
        m_outputPointers[k] = m_outputBuffers[k].data();
    }
    for (int pin = 0; pin < locked; ++pin) {
        UnlockOutput(pin);
    }
    return hr;
}

STDMETHODIMP CVSTHostBlock::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    if (m_effect.NeedsIdle()) {
        if (m_effect.Dispatch(vst2::effIdle) != 1) {
            m_effect.ClearNeedsIdle();
        }
        return S_OK;
    }
    if (const HRESULT hr = ReadInputs(); FAILED(hr)) {
        return hr;
    }
    if (m_midiInput >= 0) {
        ReadMidi();
    }
    if (m_effect.Record().numOutputs > 0) {
        return WriteOutputs();
    }
    return S_OK;
}

STDMETHODIMP CVSTHostBlock::OpenCustomDlg(HWND* pWnd) {
    if (pWnd == nullptr) {
        return E_POINTER;
    }
    *pWnd = nullptr;
    if (m_editor != nullptr) {
        return E_FAIL;
    }
    std::string why;
    m_editor = ztr::vst::EditorWindow::Open(
        m_effect, [this] { NotifyEffectParams(); }, &why);
    if (m_editor == nullptr) {
        PrintError("%s\n", why.c_str());
        return E_FAIL;
    }
    *pWnd = m_editor->Handle();
    return S_OK;
}

STDMETHODIMP CVSTHostBlock::CloseCustomDlg() {
    if (m_editor == nullptr) {
        return S_OK;
    }
    m_editor.reset();
    NotifyEffectParams();
    return S_OK;
}
