// MessageToScalar and ScalarToMessage: a message's three bytes packed into an integer and back.
#include "midi_block.h"
#include "zontara/sdk/component_table.h"

namespace {

class CMessageToScalar : public CZtrDeclaredBlock<CMessageToScalar> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMessageToScalar>(
            MidiMeta({.clsid = &CLSID_MidiMessageToScalar,
                      .name = "MessageToScalar",
                      .libraries = "Midi.Conversions",
                      .icons = ZtrIcons<28011>,
                      .description = "Converts the MIDI message to a scalar number, that can be "
                                     "managed by the Math library.\nThe output scalar integer "
                                     "number is made up of four bytes, where, from the least "
                                     "significant to the most significant, the first byte is the "
                                     "status byte, the second byte is byte1 of the MIDI message, "
                                     "the third byte is byte2, the fourth byte is zero."}),
            ZtrInputs<1>{{MidiMessageInput("MIDI Message", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarOutput("Scalar")}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        InitIntegerOutput(this);
        return S_OK;
    }
    STDMETHOD(Execute)(DWORD, DWORD) override {
        MidiBytes m;
        if (!ReadMessage(this, &m)) {
            return E_FAIL;
        }
        WriteInteger(this, m.status + m.data1 * 256 + m.data2 * 65536);
        return S_OK;
    }
};

class CScalarToMessage : public CZtrDeclaredBlock<CScalarToMessage> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CScalarToMessage>(
            MidiMeta({.clsid = &CLSID_MidiScalarToMessage,
                      .name = "ScalarToMessage",
                      .libraries = "Midi.Conversions",
                      .icons = ZtrIcons<28012>,
                      .description = "Covert the input scalar integer number to a MIDI message. "
                                     "The most significant byte is ignored, the other bytes, "
                                     "starting from the most significant, are interpreted as "
                                     "byte2, byte1, and the status byte."}),
            ZtrInputs<1>{{ScalarInput("Scalar", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{MidiMessageOutput("MIDI Message")}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Check)() override {
        const auto* init = static_cast<const ZTR_SCALAR_INIT_DATA*>(GetInputInitData(0));
        if (init == nullptr) {
            PrintError("CScalarToMessage::Check -- Failed to get input init data\n");
            return E_FAIL;
        }
        if (init->bIsFloat != 0) {
            PrintError(
                "CScalarToMessage::Check -- cannot convert a float number to a MIDI "
                "message. Input must be integer (use the Math.Scalar.DomainConv block\n");
            return E_FAIL;
        }
        return S_OK;
    }
    STDMETHOD(Execute)(DWORD, DWORD) override {
        int value = 0;
        {
            CZtrInputLock lock(this);
            auto* input = lock.Lock<IDTScalar>(0);
            if (input == nullptr) {
                return E_FAIL;
            }
            value = IntOf(input);
        }
        const auto bits = static_cast<unsigned>(value);
        WriteMessage(this, {static_cast<BYTE>(bits & 0xFF), static_cast<BYTE>((bits >> 8) & 0xFF),
                            static_cast<BYTE>((bits >> 16) & 0xFF)});
        return S_OK;
    }
};

}  // namespace

ZTR_DECLARED_COMPONENT(MidiMessageToScalar, CMessageToScalar);
ZTR_DECLARED_COMPONENT(MidiScalarToMessage, CScalarToMessage);
