// MessageGenerator and MessageGenerator_SyncIn: a message made of the parameters, every period or
// on each input value. The SyncIn variant has no "Period", so its other parameters sit one id
// lower.
#include <array>

#include "midi_block.h"
#include "zontara/sdk/component_table.h"

namespace {

constexpr const char kGeneratorDescription[] =
    "Generates a MIDI message. The content of the message is specified by means of the parameters "
    "of the block.\nThere are two versions of this block:\nGenerator, generates the MIDI message "
    "periodically, where the period is specified by means of the 'Period' parameter (in "
    "milliseconds).\nGenerator_SyncIn, generates the MIDI message using the input as clock "
    "source. Any type of data can be used as input. Note that the content of the input is not "
    "important, just its timing is. That is, a message is generated each time a new input is "
    "present, indipendently of the value of the input.";

// The message parameters from id k on.
enum { kTypeOffset, kChannelOffset, kByte1Offset, kByte2Offset };

class CMessageGenerator : public CZtrDeclaredBlock<CMessageGenerator> {
public:
    // Which message parameter an id names in this variant (the periodic one has "Period" at 0).
    int Field(int ID) const { return ID - Offset(); }

    int Get(int ID) const {
        switch (Field(ID)) {
            case kTypeOffset:
                return (m_status >> 4) & 7;
            case kChannelOffset:
                return RealTime() ? m_status & 0x0F : (m_status & 0x0F) + 1;
            case kByte1Offset:
                return m_data1;
            default:
                return m_data2;
        }
    }
    void Set(int ID, int value) {
        switch (Field(ID)) {
            case kTypeOffset:
                m_status = static_cast<BYTE>((((value & 0x0F) | 8) << 4) | (m_status & 0x0F));
                ShowChannel();
                break;
            case kChannelOffset:
                m_status = static_cast<BYTE>((m_status & 0xF0) |
                                             ((RealTime() ? value : value - 1) & 0x0F));
                break;
            case kByte1Offset:
                m_data1 = static_cast<BYTE>(value);
                break;
            default:
                m_data2 = static_cast<BYTE>(value);
        }
    }
    int Period() const { return m_period; }
    void SetPeriod(int period) {
        m_period = period;
        if (IsConnectedToScheduler()) {
            SetPollingTime(static_cast<DWORD>(m_period));
        }
    }

    template <int K>
    static constexpr auto MessageParams() {
        using B = CMessageGenerator;
        using P = ZtrParamDecl<B>;
        constexpr auto kBound = ZtrAccessors<&B::Get, &B::Set>{};
        return std::array<P, 4>{
            P(K + kTypeOffset, "MsgType", ZTRP_COMBO_PARAM, kBound, kMidiDesignRun)
                .Options(ZTR_MIDI_NIBBLE_LABELS),
            P(K + kChannelOffset, "Channel", ZTRP_INTEGER_PARAM, kBound, kMidiBounded)
                .Unit("[1,16]")
                .Min(1)
                .Max(16),
            P(K + kByte1Offset, "Byte1", ZTRP_INTEGER_PARAM, kBound, kMidiBounded).Min(0).Max(127),
            P(K + kByte2Offset, "Byte2", ZTRP_INTEGER_PARAM, kBound, kMidiBounded).Min(0).Max(127),
        };
    }

    static constexpr auto Declare() {
        using B = CMessageGenerator;
        constexpr ZtrOutputs<1> kOutputs{{MidiMessageOutput("MIDIMSG")}};
        return ZtrDeclareVariants(
            ZtrDeclare<B>(MidiMeta({.clsid = &CLSID_MidiMessageGenerator,
                                    .name = "MessageGenerator",
                                    .libraries = "Midi.Operations",
                                    .icons = ZtrIcons<28009>,
                                    .description = kGeneratorDescription,
                                    .execution = ZtrExecution::ActivePolling}),
                          ZtrInputs<0>{}, kOutputs,
                          ZtrParamList<B>(ZtrParamDecl<B>(0, "Period", ZTRP_INTEGER_PARAM,
                                                          ZtrAccessors<&B::Period, &B::SetPeriod>{},
                                                          kMidiDesignRun | ZTRP_HASMIN_FLAG)
                                              .Unit("ms")
                                              .Min(1),
                                          MessageParams<1>())),
            ZtrDeclare<B>(MidiMeta({.clsid = &CLSID_MidiMessageGeneratorSyncIn,
                                    .name = "MessageGenerator_SyncIn",
                                    .libraries = "Midi.Operations",
                                    .icons = ZtrIcons<28009>,
                                    .description = kGeneratorDescription}),
                          ZtrInputs<1>{{AnyInput("SyncIn")}}, kOutputs,
                          ZtrParamList<B>(MessageParams<0>())));
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        if (!Synced()) {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            SetPollingTime(static_cast<DWORD>(m_period));
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        MidiBytes m;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            m = {m_status, m_data1, m_data2};
        }
        if (!WriteMessage(this, m)) {
            PrintSevereError("CMessageGenerator::Execute -- Failed to Lock output MIDI message\n");
            return E_FAIL;
        }
        return S_OK;
    }

private:
    bool Synced() const { return Variant() == 1; }
    int Offset() const { return Synced() ? 0 : 1; }
    bool RealTime() const { return (m_status >> 4) == kRealTimeNibble; }
    void ShowChannel() {
        const int ID = Offset() + kChannelOffset;
        SetParamLabel(ID, RealTime() ? "RTFunction" : "Channel");
        SetParamUnit(ID, RealTime() ? "[0,15]" : "[1,16]");
        SetIntegerMin(ID, RealTime() ? 0 : 1);
        SetIntegerMax(ID, RealTime() ? 15 : 16);
        if (IsConnectedToManager()) {
            NotifyParamChange(ID);
        }
    }

    int m_period = 100;
    BYTE m_status = 0x80;
    BYTE m_data1 = 0;
    BYTE m_data2 = 0;
};

}  // namespace

ZTR_DECLARED_VARIANT(MidiMessageGenerator, CMessageGenerator);
ZTR_DECLARED_VARIANT(MidiMessageGeneratorSyncIn, CMessageGenerator);
