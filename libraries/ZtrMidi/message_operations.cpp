// The blocks that inspect, filter and change MIDI messages inside a patch: MessageField,
// MessageFilter, MessageCheckDuplicates and NoteOn2NoteOff.
#include "field_modes.h"
#include "filter_mode.h"
#include "midi_block.h"
#include "zontara/sdk/component_table.h"

namespace {

enum Field { kStatusByte, kByte1, kByte2, kChannel, kMessageType };

class CMessageField : public CZtrDeclaredBlock<CMessageField> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CMessageField>;
        return ZtrDeclare<CMessageField>(
            MidiMeta({.clsid = &CLSID_MidiMessageField,
                      .name = "MessageField",
                      .libraries = "Midi.Operations",
                      .icons = ZtrIcons<28008>,
                      .description = "Extracts the specified field from the input MIDI message.\n"
                                     "The output is a scalar integer number, where only the less "
                                     "significant byte is used (the other bytes are zero). The "
                                     "number represents the value of the field extracted from "
                                     "the MIDI message."}),
            ZtrInputs<1>{{MidiMessageInput("ZTRIN_MIDIMSG", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarOutput("ZTROUT_FIELD")}},
            ZtrParams<CMessageField, 1>{
                {P(0, "Message field", ZTRP_COMBO_PARAM, &CMessageField::m_field, kMidiDesignRun)
                     .Options(ZtrLabels<"Status byte", "Byte 1", "Byte 2", "Channel",
                                        "Message type">)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        InitIntegerOutput(this);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        MidiBytes m;
        if (!ReadMessage(this, &m)) {
            PrintError("CMessageField::Execute -- Failed to lock input MIDI message\n");
            return E_FAIL;
        }
        int field = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            field = m_field;
        }
        int value = 0;
        switch (field) {
            case kStatusByte:
                value = m.status;
                break;
            case kByte1:
                value = m.data1;
                break;
            case kByte2:
                value = m.data2;
                break;
            case kChannel:
                value = m.Channel() + 1;
                break;
            case kMessageType:
                value = m.Nibble();
                break;
            default:
                break;
        }
        if (!WriteInteger(this, value)) {
            PrintError("CMessageField::Execute -- Failed to lock output integer scalar number\n");
            return E_FAIL;
        }
        return S_OK;
    }

private:
    int m_field = kStatusByte;
};

// The parameter ids of MessageFilter's four field modes, in field order.
constexpr int kFilterModeIds[CFieldModes::kFields] = {0, 2, 4, 6};
enum FilterParam {
    kFilterChannelValue = 1,
    kFilterTypeValue = 3,
    kFilterByte1 = 5,
    kFilterByte2 = 7,
    kFilterMode = 8
};

// Label, unit and range of the channel parameter at `ID`: a real-time function 0..15 for "Real
// Time Message", a channel 1..16 otherwise.
inline void ShowChannelOrFunction(CZtrBlock& block, int ID, bool realTime) {
    block.SetParamLabel(ID, realTime ? "RTFunction" : "Channel");
    block.SetParamUnit(ID, realTime ? "[0,15]" : "[1,16]");
    block.SetIntegerMin(ID, realTime ? 0 : 1);
    block.SetIntegerMax(ID, realTime ? 15 : 16);
    if (block.IsConnectedToManager()) {
        block.NotifyParamChange(ID);
    }
}

class CMessageFilter : public CZtrDeclaredBlock<CMessageFilter> {
public:
    int Mode(int ID) const { return m_modes.Get(ID / 2); }
    HRESULT SetMode(int ID, int mode) {
        m_modes.SetShown(*this, ParamLock(), ID / 2, mode,
                         [](int field) { return kFilterModeIds[field]; });
        return S_OK;
    }
    int ChannelValue() const { return m_nibble == kRealTimeNibble ? m_channel : m_channel + 1; }
    void SetChannelValue(int value) { m_channel = m_nibble == kRealTimeNibble ? value : value - 1; }
    int TypeValue() const { return m_nibble - 8; }
    void SetTypeValue(int value) {
        m_nibble = value + 8;
        ShowChannelOrFunction(*this, kFilterChannelValue, value == kRealTimeNibble - 8);
    }

    static constexpr auto Declare() {
        using B = CMessageFilter;
        using P = ZtrParamDecl<B>;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiMessageFilter,
                      .name = "MessageFilter",
                      .libraries = "Midi.Operations",
                      .icons = ZtrIcons<28013>,
                      .description = "Passes or drops the input MIDI messages whose channel, "
                                     "message type and data bytes match the given values. Each "
                                     "field is used, ignored, or compared exclusively."}),
            ZtrInputs<1>{{MidiMessageInput("MIDI Message", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{MidiMessageOutput("MIDI Message")}},
            ZtrParams<B, 9>{{
                FieldModeParam<B>(0, "Channel/RT function"),
                P(kFilterChannelValue, "Channel val", ZTRP_INTEGER_PARAM,
                  ZtrAccessors<&B::ChannelValue, &B::SetChannelValue>{}, kMidiBounded)
                    .Unit("[1,16]")
                    .Min(1)
                    .Max(16),
                FieldModeParam<B>(2, "MessageType"),
                P(kFilterTypeValue, "MessageType val", ZTRP_COMBO_PARAM,
                  ZtrAccessors<&B::TypeValue, &B::SetTypeValue>{}, kMidiDesignRun)
                    .Options(ZTR_MIDI_NIBBLE_LABELS),
                FieldModeParam<B>(4, "Byte1"),
                P(kFilterByte1, "Byte1 val", ZTRP_INTEGER_PARAM, &B::m_byte1, kMidiBounded)
                    .Unit("[0,127]")
                    .Min(0)
                    .Max(127),
                FieldModeParam<B>(6, "Byte2"),
                P(kFilterByte2, "Byte2 val", ZTRP_INTEGER_PARAM, &B::m_byte2, kMidiBounded)
                    .Unit("[0,127]")
                    .Min(0)
                    .Max(127),
                P(kFilterMode, "Filter mode", ZTRP_COMBO_PARAM, &B::m_filterMode, kMidiDesignRun)
                    .Options(ZtrLabels<"Filter matching", "Pass matching", "Filter all",
                                       "Filter nothing">),
            }});
    }
    explicit CMessageFilter(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        // Only the type is compared by default.
        for (int field : {0, 2, 3}) {
            m_modes.Set(field, kIgnore, [](int) {});
        }
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const auto matches = [&](const MidiBytes& in) {
            return m_modes.Match(FieldsOf(in), {m_channel, m_nibble, m_byte1, m_byte2});
        };
        MidiBytes m;
        ForwardIfPasses(*this, ParamLock(), m_filterMode, matches, &m);
        return S_OK;
    }

private:
    CFieldModes m_modes;
    int m_channel = 0;
    int m_nibble = 9;
    int m_byte1 = 0;
    int m_byte2 = 0;
    int m_filterMode = kPassMatching;
};

class CMessageCheckDuplicates : public CZtrDeclaredBlock<CMessageCheckDuplicates> {
public:
    int Mode(int ID) const { return m_modes.Get(ID); }
    HRESULT SetMode(int ID, int mode) {
        m_modes.SetShown(*this, ParamLock(), ID, mode, [](int field) { return field; });
        return S_OK;
    }

    static constexpr auto Declare() {
        using B = CMessageCheckDuplicates;
        using P = ZtrParamDecl<B>;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiMessageCheckDuplicates,
                      .name = "MessageCheckDuplicates",
                      .libraries = "Midi.Operations",
                      .icons = ZtrIcons<28013>,
                      .description = "Checks for consecutive duplicated MIDI messages. Either the "
                                     "block can act as a filter to remove the duplicates, or it "
                                     "can let pass only the duplicated messages, or it can remove "
                                     "all messages, or it can let pass everything."}),
            ZtrInputs<1>{{MidiMessageInput("MIDI Message", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{MidiMessageOutput("MIDI Message")}},
            ZtrParams<B, 5>{{
                FieldModeParam<B>(0, "Channel"),
                FieldModeParam<B>(1, "MessageType"),
                FieldModeParam<B>(2, "Byte1"),
                FieldModeParam<B>(3, "Byte2"),
                P(4, "Filter mode", ZTRP_COMBO_PARAM, &B::m_filterMode, kMidiDesignRun)
                    .Options(ZtrLabels<"Removes duplicates", "Duplicates only", "Removes all",
                                       "Removes nothing">),
            }});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        m_previous = {};
        m_hasPrevious = false;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        MidiBytes m;
        const auto duplicate = [&](const MidiBytes& in) {
            return m_hasPrevious && m_modes.Match(FieldsOf(in), FieldsOf(m_previous));
        };
        if (ForwardIfPasses(*this, ParamLock(), m_filterMode, duplicate, &m)) {
            m_previous = m;
            m_hasPrevious = true;
        }
        return S_OK;
    }

private:
    CFieldModes m_modes;
    int m_filterMode = kDropMatching;
    MidiBytes m_previous;
    bool m_hasPrevious = false;
};

class CNoteOn2NoteOff : public CZtrDeclaredBlock<CNoteOn2NoteOff> {
public:
    static constexpr auto Declare() {
        using B = CNoteOn2NoteOff;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiNoteOn2NoteOff,
                      .name = "NoteOn2NoteOff",
                      .libraries = "Midi.Operations",
                      .icons = ZtrIcons<28014>,
                      .description =
                          "Converts all input NOTE_ON messages to NOTE_OFF if the "
                          "velocity is zero. All other messages are left unchanged.\n"
                          "If the Convert2NoteOff parameter is false (i.e., "
                          "unchecked), then even the NOTE_ON messages with velocity "
                          "zero are left unchanged, that is, the block does nothing.\n"}),
            ZtrInputs<1>{{MidiMessageInput("MIDI Message")}},
            ZtrOutputs<1>{{{"MIDI Message", CLSID_NULL, IID_IDTMIDIMessage, 0}}},
            ZtrParams<B, 1>{{ZtrParamDecl<B>(0, "Convert2NoteOff", ZTRP_BOOLEAN_PARAM,
                                             &B::m_convert, kMidiDesignRun)
                                 .Unit("[1,16]")}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Execute)(DWORD, DWORD) override {
        bool convert = true;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            convert = m_convert;
        }
        CZtrInputLock inputLock(this);
        auto* input = convert ? inputLock.Lock<IDTMIDIMessage>(0) : nullptr;
        CZtrOutputLock outputLock(this);
        auto* output = outputLock.Lock<IDTMIDIMessage>(0);
        if (input == nullptr || output == nullptr) {
            return S_OK;
        }
        ZTR_MIDIMESSAGE message{};
        input->GetMessage(&message);
        MidiBytes m = MidiBytes::Of(message);
        if ((m.status & 0xF0) == 0x90 && m.data2 == 0) {
            m.status = static_cast<BYTE>(0x80 | m.Channel());
            output->SetMessage(m.Message());
        }
        return S_OK;
    }

private:
    bool m_convert = true;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MidiMessageField, CMessageField);
ZTR_DECLARED_COMPONENT(MidiMessageFilter, CMessageFilter);
ZTR_DECLARED_COMPONENT(MidiMessageCheckDuplicates, CMessageCheckDuplicates);
ZTR_DECLARED_COMPONENT(MidiNoteOn2NoteOff, CNoteOn2NoteOff);
