// The blocks that send to a MIDI output port: Output (one channel message built from its
// parameters around the scalar on its input), MessageOutput (the message on its input, unchanged)
// and SystemExclusive (the serialised bytes of any datatype as one system-exclusive message).
#include <vector>

#include "channel_message_params.h"
#include "device_block.h"
#include "zontara/sdk/component_table.h"

namespace {

using ztr::midi::COutputHandle;
using ztr::midi::kMidiNoError;
using ztr::midi::kMidiNotReady;

// The port and the private data every output block has.
template <class Block>
class COutputBlock : public CZtrDeclaredBlock<Block> {
public:
    COutputBlock(const CLSID* pCLSID, ztr::midi::DeviceRecordLayout layout)
        : CZtrDeclaredBlock<Block>(pCLSID),
          m_selection(*this, layout, COutputHandle::NumChoices(), &COutputHandle::ChoiceName) {}

    STDMETHOD(Done)() override {
        m_port.Close();
        return S_OK;
    }
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        return m_selection.Size(pdwSize, m_device);
    }
    STDMETHOD(SavePrivateData)(void* pData) override {
        return m_selection.Save(pData, this->m_clsid, m_device, m_disabled);
    }
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        bool disabled = m_disabled;
        const HRESULT hr = m_selection.Load(dwSize, pData, this->m_clsid, m_device, &disabled);
        if (SUCCEEDED(hr)) {
            m_disabled = disabled;
            static_cast<Block*>(this)->ShowDisabled();
        }
        return hr;
    }
    // Blocks with nothing to show about their disabled state.
    void ShowDisabled() {}

protected:
    // Opens the chosen port; "%s" in `refused` gets the reason.
    bool OpenPort(const char* refused, bool severe) {
        const MMRESULT result = m_port.Open(static_cast<DWORD>(m_device));
        if (result != kMidiNoError) {
            ReportDeviceError(*this, severe, refused, m_port.ResultText(result).c_str());
            return false;
        }
        return true;
    }
    // The outcome of a send: a busy port loses the message with a warning and the activation
    // goes on; any other failure fails it.
    HRESULT Sent(MMRESULT result, const char* busy, const char* failed, bool severe = true) {
        if (result == kMidiNoError) {
            return S_OK;
        }
        if (result == kMidiNotReady) {
            this->PrintWarning("%s", busy);
            return S_OK;
        }
        ReportDeviceError(*this, severe, failed, m_port.ResultText(result).c_str());
        return E_FAIL;
    }

    int m_device = 0;
    bool m_disabled = false;
    COutputHandle m_port;

private:
    CDeviceSelection m_selection;
};

constexpr const char kBusy[] = "MidiOut: too fast, channel busy. Data loss!\n";

// ---- Output ----

enum OutputParam {
    kDevice,
    kType,
    kChannel,
    kControl,
    kOutOfRangeMode,
    kOutOfRangeWarning,
    kDuplicates,
    kDisable
};
enum OutOfRange { kSaturate, kStop, kLast };

constexpr int kEnabledIcon = 0;
constexpr int kDisabledIcon = 1;

class CMidiOutput : public COutputBlock<CMidiOutput> {
public:
    int Type() const { return m_type; }
    void SetType(int type) {
        m_type = type;
        if (type >= 0 && type < kMidiTypeCount) {
            m_status = kStatusOfType[type];
            SetParamLabel(kControl, kFirstByteLabel[type]);
        }
        if (IsConnectedToManager()) {
            NotifyParamChange(kControl);
        }
    }
    int Channel() const { return m_channel + 1; }
    void SetChannel(int channel) { m_channel = channel - 1; }
    HRESULT OnParamChanged(int ID) {
        if (ID == kDisable) {
            {
                ztr::sdk::CParamLockGuard guard(ParamLock());
                m_disabled = !m_disabled;
            }
            ShowDisabled();
            if (IsConnectedToManager()) {
                NotifyPrivateDataChange();
            }
        }
        return S_OK;
    }
    void ShowDisabled() {
        SetParamLabel(kDisable, m_disabled ? "Enable Output" : "Disable Output");
        if (IsConnectedToManager()) {
            SetIcon(m_disabled ? kDisabledIcon : kEnabledIcon);
        }
    }

    static constexpr auto Declare() {
        using B = CMidiOutput;
        using P = ZtrParamDecl<B>;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiOutput,
                      .name = "Output",
                      .libraries = "Midi.Output;Output.Midi",
                      .icons = ZtrIcons<22002, 22003>,
                      .description = "Send the input value to the specified output midi device.\n"
                                     "Only the least significant byte of the input integer number "
                                     "is considered. The midi message that is sent is composed of "
                                     "the input value as 'Byte2' of the midi protocol. The other "
                                     "field are obtained from the value of the parameters."}),
            ZtrInputs<1>{{ScalarInput("ZTRIN_MIDIMSG", ZTRIF_REQUIRED_EXECUTION)}}, ZtrOutputs<0>{},
            ZtrParams<B, 8>{{
                DeviceParam<B>(&B::m_device),
                MessageTypeParam<B>(kType),
                ChannelParam<B>(kChannel),
                P(kControl, "Control", ZTRP_INTEGER_PARAM, &B::m_control, kMidiBounded)
                    .Min(0)
                    .Max(127),
                P(kOutOfRangeMode, "OutOfRangeMode", ZTRP_COMBO_PARAM, &B::m_mode, kMidiDesignRun)
                    .Options(ZtrLabels<"Saturate", "Stop", "Last">),
                P(kOutOfRangeWarning, "OutOfRangeWarning", ZTRP_BOOLEAN_PARAM, &B::m_warn,
                  kMidiDesignRun),
                P(kDuplicates, "Filter duplicates", ZTRP_BOOLEAN_PARAM, &B::m_duplicates,
                  kMidiDesignRun),
                P(kDisable, "Disable Output", kMidiDesignRun),
            }});
    }
    explicit CMidiOutput(const CLSID* pCLSID) : COutputBlock(pCLSID, {true}) {}

    STDMETHOD(Init)() override {
        if (!OpenPort("%s\n", true)) {
            return E_FAIL;
        }
        m_lastSent = -1;
        return S_OK;
    }
    STDMETHOD(Check)() override {
        m_floatInput = false;
        const auto* init = static_cast<const ZTR_SCALAR_INIT_DATA*>(GetInputInitData(0));
        if (init == nullptr) {
            PrintSevereError("Failed to access input init data\n");
            return E_FAIL;
        }
        m_floatInput = init->bIsFloat != 0;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        struct {
            bool disabled, warn, duplicates;
            int mode, channel, control;
            BYTE status;
        } p{};
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            p = {m_disabled, m_warn, m_duplicates, m_mode, m_channel, m_control, m_status};
        }
        if (p.disabled) {
            return S_OK;
        }
        int value = 0;
        {
            CZtrInputLock lock(this);
            auto* input = lock.Lock<IDTScalar>(0);
            if (input == nullptr) {
                return E_FAIL;
            }
            if (!IsValid(input)) {
                return S_OK;
            }
            value = m_floatInput ? static_cast<int>(DoubleOf(input)) : IntOf(input);
        }
        if (p.duplicates && value == m_lastSent) {
            return S_OK;
        }
        if (value > 127 || value < 0) {
            if (p.warn) {
                PrintWarning("MIDI message out of range (%d).\n", value);
            }
            switch (p.mode) {
                case kStop:
                    return S_OK;
                case kLast:
                    value = m_lastSent < 0 ? 0 : m_lastSent;
                    break;
                default:
                    value = value > 127 ? 127 : 0;
            }
        }
        const MMRESULT result =
            m_port.SendShort(static_cast<BYTE>(p.status | (p.channel & 0x0F)),
                             static_cast<BYTE>(p.control), static_cast<BYTE>(value));
        if (result == kMidiNoError || result == kMidiNotReady) {
            m_lastSent = value;
        }
        return Sent(result, kBusy, "%s\n");
    }

private:
    int m_type = 0;
    BYTE m_status = 0xB0;
    int m_channel = 0;
    int m_control = 0;
    int m_mode = kSaturate;
    bool m_warn = false;
    bool m_duplicates = false;
    bool m_floatInput = false;
    int m_lastSent = -1;
};

// ---- MessageOutput ----

class CMessageOutput : public COutputBlock<CMessageOutput> {
public:
    static constexpr auto Declare() {
        using B = CMessageOutput;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiMessageOutput,
                      .name = "MessageOutput",
                      .libraries = "Midi.Output;Output.Midi",
                      .icons = ZtrIcons<22002>,
                      .description = "Sends the input MIDI message to the specified output "
                                     "device. Differently from the Midi.Output block, this block "
                                     "deals with the  MIDI message datatype, thus the whole "
                                     "information about the message is contained in the input "
                                     "data, and no additional parameter is needed."}),
            ZtrInputs<1>{{MidiMessageInput("ZTRIN_MIDIMSG", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<0>{}, ZtrParams<B, 1>{{DeviceParam<B>(&B::m_device)}});
    }
    explicit CMessageOutput(const CLSID* pCLSID) : COutputBlock(pCLSID, {false}) {}

    STDMETHOD(Init)() override {
        return OpenPort("CMessageOutput::Init -- %s\n", false) ? S_OK : E_FAIL;
    }
    STDMETHOD(Execute)(DWORD, DWORD) override {
        MidiBytes m;
        if (!ReadMessage(this, &m)) {
            PrintError("CMessageOutput::Execute -- Failed to lock input data\n");
            return E_FAIL;
        }
        return Sent(m_port.SendShort(m.status, m.data1, m.data2),
                    "CMessageOutput::Execute -- too fast, channel busy. Data loss!\n",
                    "CMessageOutput::Execute -- %s\n");
    }
};

// ---- SystemExclusive ----

class CSystemExclusive : public COutputBlock<CSystemExclusive> {
public:
    static constexpr auto Declare() {
        using B = CSystemExclusive;
        return ZtrDeclare<B>(MidiMeta({.clsid = &CLSID_MidiSystemExclusive,
                                       .name = "SystemExclusive",
                                       .libraries = "Test.Midi.Output",
                                       .registered = false,
                                       .description = "Test output of System Exclusive messages"}),
                             ZtrInputs<1>{{AnyInput("SysEx msg")}}, ZtrOutputs<0>{},
                             ZtrParams<B, 1>{{DeviceParam<B>(&B::m_device)}});
    }
    explicit CSystemExclusive(const CLSID* pCLSID) : COutputBlock(pCLSID, {true}) {}

    STDMETHOD(Init)() override { return OpenPort("%s\n", true) ? S_OK : E_FAIL; }
    STDMETHOD(Check)() override { return S_OK; }

    // The bytes go as they are: no 0xF0 ... 0xF7 framing is added or checked.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        if (m_disabled) {
            return S_OK;
        }
        std::vector<BYTE> bytes;
        {
            CZtrInputLock lock(this);
            auto* input = lock.Lock<IZontaraDatatype>(0);
            if (input == nullptr) {
                return E_FAIL;
            }
            DWORD size = 0;
            if (FAILED(input->GetSerializedSize(&size)) || size == 0) {
                return S_OK;
            }
            bytes.resize(size);
            input->Serialize(bytes.data());
        }
        return Sent(m_port.SendLong(bytes.data(), static_cast<DWORD>(bytes.size())), kBusy, "%s\n");
    }
};

}  // namespace

ZTR_DECLARED_COMPONENT(MidiOutput, CMidiOutput);
ZTR_DECLARED_COMPONENT(MidiMessageOutput, CMessageOutput);
ZTR_DECLARED_COMPONENT(MidiSystemExclusive, CSystemExclusive);
