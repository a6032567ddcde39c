#include "freeframe_host_block.h"

#include <QtWidgets/QDialog>

#include <algorithm>
#include <cstring>

#include "freeframe_folders.h"
#include "freeframe_names.h"
#include "freeframe_texts.h"
#include "platform/ipl.h"
#include "platform/sync.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/le_codec.h"

using ztr::freeframe::Format;
using ztr::freeframe::ShowNotice;

namespace {

constexpr char kDefaultDescription[] = "FreeFrame video plugin.";
constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
constexpr DWORD kRangeFlags = kDesignRun | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG;
constexpr int kInputFlags = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;
// What a plug-in announces is believed only as far as a block's tables hold it: its parameters
// beside the host's own (five at most, for a source), its input frames beside a source's clock.
constexpr int kHostParams = 5;
constexpr std::uint32_t kMaxPluginParams = kZtrMaxTableRecords - kHostParams;
constexpr std::uint32_t kMaxInputFrames = kZtrMaxTableRecords - 1;

// A text of at most `size` bytes that need not end with a zero.
std::string BoundedText(const char* text, std::size_t size) {
    if (text == nullptr) {
        return {};
    }
    std::size_t length = 0;
    while (length < size && text[length] != '\0') {
        ++length;
    }
    return std::string(text, length);
}

}  // namespace

CFreeFrameHost::CFreeFrameHost(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    if (!LoadPlugin()) {
        return;
    }
    if (m_plugin.Entry() == nullptr) {
        // A library without plugMain still makes a block, whose Init says so.
        SetPassive();
        SetInputInfo(0, "Input Image", CLSID_DTImage, IID_IDTImage, kInputFlags);
        SetOutputInfo(0, "Output Image", CLSID_NULL, IID_IDTImage, 0, -1);
        return;
    }
    if (ztr::freeframe::PluginLibrary::Failed(m_plugin.Call(ff::kInitialise))) {
        ShowNotice("Error in initializing the FreeFrame plugin");
    }
    m_initialised = true;
    const ff::MainResult extended = m_plugin.Call(ff::kGetExtendedInfo);
    if (ztr::freeframe::PluginLibrary::Failed(extended) || extended.pointer == nullptr) {
        ShowNotice("Error in getting information about the FreeFrame plugin");
    } else {
        m_extended = *static_cast<const ff::ExtendedInfo*>(extended.pointer);
        m_hasExtendedInfo = true;
        m_description = m_extended.description != nullptr ? m_extended.description : "";
        m_about = m_extended.about != nullptr ? m_extended.about : "";
    }
    SetBlockDescription(m_description.empty() ? kDefaultDescription : m_description.c_str());
    SetGuiFlags(ZTRGF_ABOUT_DIALOG);
    SetMaxNumInstances(0);
    SetNumIcons(1);
    SetIconResourceID(0, kFreeFrameIcon);
    SetAboutDialogResourceID(kFreeFrameAboutDialog);
    ReadCapabilities();
    if (!m_rgb24 && m_rgb32) {
        m_source.format = 1;
    } else if (!m_rgb24 && !m_rgb32) {
        ShowNotice(
            "This plugin does not support RGB24 and RGB32 image formats: it cannot be used with "
            "Zontara!");
    }
    DeclareParams();
    // Until the plug-in says what it is: an effect on one input, processed in place.
    SetPassive();
    SetInputInfo(0, "Input Image", CLSID_DTImage, IID_IDTImage, kInputFlags);
    SetOutputInfo(0, "Output Image", CLSID_NULL, IID_IDTImage, 0, -1);
    const ff::MainResult info = m_plugin.Call(ff::kGetInfo);
    if (ztr::freeframe::PluginLibrary::Failed(info) || info.pointer == nullptr) {
        return;
    }
    m_info = *static_cast<const ff::PluginInfo*>(info.pointer);
    m_hasInfo = true;
    m_effect = m_info.pluginType != ff::kSource;
    if (m_effect) {
        DeclareEffect();
    } else {
        DeclareSource();
    }
}

CFreeFrameHost::~CFreeFrameHost() {
    delete m_aboutDialog.data();
    if (m_hasInstance) {
        m_plugin.Call(ff::kDeInstantiate, nullptr, m_instance);
    }
    if (m_wakeEvent != nullptr) {
        CloseHandle(m_wakeEvent);
    }
    if (m_initialised && ztr::freeframe::PluginLibrary::Failed(m_plugin.Call(ff::kDeInitialise))) {
        ShowNotice("Error in deinitializing FreeFrame plugin.");
    }
}

bool CFreeFrameHost::LoadPlugin() {
    const std::string classKey = "CLSID\\" + ztr::GuidToString(m_clsid);
    const std::string className = ztr::freeframe::ClassesText(classKey);
    if (!className.starts_with(ztr::freeframe::kClassNamePrefix)) {
        ShowNotice("The FreeFrame plugin has been incorrectly registered\n");
        return false;
    }
    const std::string name = className.substr(sizeof ztr::freeframe::kClassNamePrefix - 1);
    const std::string subFolder =
        ztr::freeframe::SubFolderOf(ztr::freeframe::ClassesText(classKey + "\\ZtrLibraries"));
    const std::string path = ztr::freeframe::PluginPath(subFolder, name);
    std::string reason;
    if (!m_plugin.Open(path, &reason)) {
        ShowNotice(reason);
        return false;
    }
    return true;
}

void CFreeFrameHost::ReadCapabilities() {
    // An answer of kFail leaves the default.
    auto ask = [this](std::uint32_t capability, std::uint32_t* answer) {
        const ff::MainResult result = m_plugin.Call(ff::kGetPluginCaps, ff::AsParam(capability));
        if (ztr::freeframe::PluginLibrary::Failed(result)) {
            return false;
        }
        *answer = ff::Code(result);
        return true;
    };
    std::uint32_t value = 0;
    m_rgb16 = ask(ff::kCapRGB16, &value) && value != 0;
    m_rgb24 = ask(ff::kCapRGB24, &value) && value != 0;
    m_rgb32 = ask(ff::kCapRGB32, &value) && value != 0;
    m_frameCopy = ask(ff::kCapFrameCopy, &value) && value != 0;
    // A count beyond the bound is taken as unknown.
    auto frames = [&](std::uint32_t capability, const char* what, int* count) {
        if (!ask(capability, &value)) {
            return false;
        }
        if (value > kMaxInputFrames) {
            ShowNotice(
                Format("The FreeFrame plugin announces a %s of %u input frames, more than "
                       "a block can take (%u): it is not used.",
                       what, static_cast<unsigned>(value), static_cast<unsigned>(kMaxInputFrames)));
            return false;
        }
        *count = static_cast<int>(value);
        return true;
    };
    m_minKnown = frames(ff::kCapMinInputFrames, "minimum", &m_minInputs);
    m_maxKnown = frames(ff::kCapMaxInputFrames, "maximum", &m_maxInputs);
    if (ask(ff::kCapOptimisation, &value)) {
        m_optimisation = static_cast<int>(value);
    }
    m_processCode = m_optimisation == 2 && m_frameCopy ? ff::kProcessFrameCopy : ff::kProcessFrame;
}

void CFreeFrameHost::DeclareParams() {
    if (!m_initialised) {
        ShowNotice("The FreeFrame plugin is not correctly initialized.");
        return;
    }
    const ff::MainResult count = m_plugin.Call(ff::kGetNumParameters);
    if (ztr::freeframe::PluginLibrary::Failed(count)) {
        ShowNotice("Error in loading the FreeFrame plugin: number of parameters unknown");
        return;
    }
    if (ff::Code(count) > kMaxPluginParams) {
        ShowNotice(Format(
            "The FreeFrame plugin announces %u parameters, more than a block can "
            "hold (%u): it gets none.",
            static_cast<unsigned>(ff::Code(count)), static_cast<unsigned>(kMaxPluginParams)));
        return;
    }
    m_numParams = static_cast<int>(ff::Code(count));
    m_values.assign(static_cast<std::size_t>(m_numParams), 0.0f);
    m_types.assign(static_cast<std::size_t>(m_numParams), ff::kParamStandard);
    for (int k = 0; k < m_numParams; ++k) {
        const ff::MainResult name = m_plugin.Call(ff::kGetParameterName, ff::AsParam(k));
        std::string label;
        if (ztr::freeframe::PluginLibrary::Failed(name)) {
            ShowNotice("Error in loading the FreeFrame plugin: unknown name of parameter");
        } else {
            label = BoundedText(static_cast<const char*>(name.pointer), 16);
        }
        if (label.empty()) {
            label = "Unknown";
        }
        const ff::MainResult type = m_plugin.Call(ff::kGetParameterType, ff::AsParam(k));
        if (!ztr::freeframe::PluginLibrary::Failed(type)) {
            m_types[k] = ff::Code(type);
        }
        const ff::MainResult start = m_plugin.Call(ff::kGetParameterDefault, ff::AsParam(k));
        if (ztr::freeframe::PluginLibrary::Failed(start)) {
            ShowNotice("Error in getting the default value of a parameter. It will be set to 0.");
        } else if (m_types[k] != ff::kParamEvent && m_types[k] != ff::kParamText) {
            m_values[k] = start.fvalue;
        }
        switch (m_types[k]) {
            case ff::kParamBoolean:
                SetParamInfo(k, label.c_str(), nullptr, ZTRP_BOOLEAN_PARAM, kDesignRun);
                break;
            case ff::kParamEvent:
                SetParamInfo(k, label.c_str(), nullptr, ZTRP_COMMAND_PARAM, kDesignRun);
                break;
            case ff::kParamText:
                SetParamInfo(k, "Unsupported parameter", nullptr, ZTRP_DOUBLE_PARAM,
                             ZTRP_DISABLED_FLAG);
                break;
            default:
                SetParamInfo(k, label.c_str(), nullptr, ZTRP_DOUBLE_PARAM, kRangeFlags);
                SetDoubleMin(k, 0.0);
                SetDoubleMax(k, 1.0);
                break;
        }
    }
}

void CFreeFrameHost::DeclareEffect() {
    const int N = m_numParams;
    SetParamInfo(N, "Disable effect", nullptr, ZTRP_BOOLEAN_PARAM, kDesignRun);
    m_numImageInputs = std::max(m_minInputs, 1);
    SetNumInputs(m_numImageInputs);
    for (int i = 0; i < m_numImageInputs; ++i) {
        SetInputInfo(i, Format("Input Image %d", i).c_str(), CLSID_DTImage, IID_IDTImage,
                     kInputFlags);
    }
    SetPassive();
    m_inPlace = m_processCode != ff::kProcessFrameCopy;
    if (m_inPlace) {
        SetOutputInfo(0, "Output Image", CLSID_NULL, IID_IDTImage, 0, -1);
    } else {
        SetOutputInfo(0, "Output Image", CLSID_DTImage, IID_IDTImage, -1, -1);
    }
}

void CFreeFrameHost::DeclareSource() {
    const int N = m_numParams;
    SetParamInfo(N, "Sync in", nullptr, ZTRP_BOOLEAN_PARAM, ZTRP_DESIGNTIME_FLAG);
    SetParamInfo(N + 1, "Activation mode", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
    SetNumComboItems(N + 1, 2);
    SetComboItemLabel(N + 1, kPeriodic, "Periodic");
    SetComboItemLabel(N + 1, kOnEvent, "On event");
    SetParamInfo(N + 2, "Period", "ms", ZTRP_INTEGER_PARAM, kDesignRun | ZTRP_HASMIN_FLAG);
    SetIntegerMin(N + 2, 1);
    SetParamInfo(N + 3, "Get image", nullptr, ZTRP_COMMAND_PARAM, ZTRP_RUNTIME_FLAG);
    if (m_minInputs == 1) {
        SetParamInfo(N + 4, "Source params", nullptr, ZTRP_COMMAND_PARAM, ZTRP_DESIGNTIME_FLAG);
    }
    m_inPlace = false;
    m_numImageInputs = std::max(m_minInputs - 1, 0);
    const int first = m_syncIn ? 1 : 0;
    SetNumInputs(first + m_numImageInputs);
    if (m_syncIn) {
        SetInputInfo(0, "Clock", CLSID_NULL, IID_IZontaraDatatype, kInputFlags);
    }
    for (int i = 0; i < m_numImageInputs; ++i) {
        SetInputInfo(first + i, Format("Input Image %d", i).c_str(), CLSID_DTImage, IID_IDTImage,
                     kInputFlags);
    }
    SetOutputInfo(0, "Output Image", CLSID_DTImage, IID_IDTImage, -1, -1);
    if (m_syncIn) {
        SetPassive();
    } else if (m_mode == kOnEvent) {
        SetActiveEvent();
    } else {
        SetActivePolling();
    }
    UpdateSourceEnabling();
}

void CFreeFrameHost::UpdateSourceEnabling() {
    const int N = m_numParams;
    const bool mode = !m_syncIn;
    const bool period = mode && m_mode == kPeriodic;
    const bool getImage = mode && m_mode == kOnEvent;
    auto enable = [this](int ID, bool on) {
        const DWORD flags = GetParamFlags(ID);
        SetParamFlags(ID, on ? flags & ~ZTRP_DISABLED_FLAG : flags | ZTRP_DISABLED_FLAG);
        if (IsConnectedToManager()) {
            EnableParam(ID, on ? TRUE : FALSE);
        }
    };
    enable(N + 1, mode);
    enable(N + 2, period);
    enable(N + 3, getImage);
}

STDMETHODIMP CFreeFrameHost::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    const int N = m_numParams;
    if (ID >= 0 && ID < N) {
        switch (m_types[ID]) {
            case ff::kParamBoolean:
                pValue->castType = ZTRP_INTEGER_CAST;
                pValue->value.i = static_cast<int>(m_values[ID]);
                break;
            case ff::kParamEvent:
                pValue->castType = ZTRP_NO_CAST;
                break;
            case ff::kParamText:
                pValue->castType = ZTRP_DOUBLE_CAST;
                pValue->value.d = 0.0;
                break;
            default:
                pValue->castType = ZTRP_DOUBLE_CAST;
                pValue->value.d = m_values[ID];
                break;
        }
        return S_OK;
    }
    pValue->castType = ZTRP_INTEGER_CAST;
    if (ID == N) {
        pValue->value.i = m_effect ? (m_disable ? 1 : 0) : (m_syncIn ? 1 : 0);
        return S_OK;
    }
    if (!m_effect && ID == N + 1) {
        pValue->value.i = m_mode;
        return S_OK;
    }
    if (!m_effect && ID == N + 2) {
        pValue->value.i = m_period;
        return S_OK;
    }
    return E_FAIL;
}

HRESULT CFreeFrameHost::HandParameter(int index, const char* failure) {
    ff::SetParameter record{static_cast<std::uint32_t>(index), m_values[index]};
    if (ztr::freeframe::PluginLibrary::Failed(
            m_plugin.Call(ff::kSetParameter, &record, m_instance))) {
        Printf(ZTRM_WARNING_LEVEL, "%s", failure);
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CFreeFrameHost::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_FAIL;
    }
    const int N = m_numParams;
    if (ID >= 0 && ID < N) {
        const std::uint32_t type = m_types[ID];
        if (type == ff::kParamText) {
            return S_OK;
        }
        const float previous = m_values[ID];
        if (type == ff::kParamBoolean) {
            m_values[ID] = static_cast<float>(pValue->value.i);
        } else if (type == ff::kParamEvent) {
            m_values[ID] = 1.0f;
        } else {
            m_values[ID] = static_cast<float>(pValue->value.d);
        }
        if (!m_hasInstance) {
            return S_OK;
        }
        if (HandParameter(
                ID, "CFreeFrameHost::SetParam -- Error in setting plugin parameters.\n") != S_OK) {
            // The plug-in kept its value: so does the block.
            m_values[ID] = previous;
            return E_FAIL;
        }
        if (type == ff::kParamEvent) {
            m_values[ID] = 0.0f;
        }
        return S_OK;
    }
    if (ID == N) {
        if (m_effect) {
            m_disable = pValue->value.i != 0;
            return S_OK;
        }
        m_syncIn = pValue->value.i != 0;
        DeclareSource();
        if (IsConnectedToManager()) {
            NotifyBlockInfoChange();
        }
        return S_OK;
    }
    if (m_effect) {
        return E_FAIL;
    }
    if (ID == N + 1) {
        if (pValue->value.i != kPeriodic && pValue->value.i != kOnEvent) {
            return E_FAIL;
        }
        m_mode = pValue->value.i;
        UpdateSourceEnabling();
        if (!m_syncIn) {
            if (m_mode == kOnEvent) {
                SetActiveEvent();
            } else {
                SetActivePolling();
            }
        }
        return S_OK;
    }
    if (ID == N + 2) {
        if (pValue->value.i < 1) {
            return E_FAIL;
        }
        m_period = pValue->value.i;
        if (IsConnectedToScheduler()) {
            SetPollingTime(static_cast<DWORD>(m_period));
        }
        return S_OK;
    }
    if (ID == N + 3) {
        if (m_wakeEvent != nullptr) {
            SetEvent(m_wakeEvent);
        }
        return S_OK;
    }
    if (ID == N + 4 && m_minInputs == 1) {
        if (OpenSourceParamsDialog() && IsConnectedToManager()) {
            NotifyPrivateDataChange();
        }
        return S_OK;
    }
    return E_FAIL;
}
