// BufferDescription: the number of commands in a MIDI buffer, and each command in the message bar.
#include "midi_block.h"
#include "zontara/sdk/component_table.h"

namespace {

class CBufferDescription : public CZtrDeclaredBlock<CBufferDescription> {
public:
    static constexpr auto Declare() {
        using B = CBufferDescription;
        return ZtrDeclare<B>(
            MidiMeta({.clsid = &CLSID_MidiBufferDescription,
                      .name = "BufferDescription",
                      .libraries = "Midi.Operations",
                      .icons = ZtrIcons<28007>,
                      .description = "Provides a description of the content of the input MIDI "
                                     "buffer.\n\nThe output of the block is an integer scalar "
                                     "number containing the length of the buffer.\nIf the "
                                     "'MessageBar' parameter is enabled a description of the "
                                     "content of each command of the input buffer is drawn in the "
                                     "Zontara MessageBar."}),
            ZtrInputs<1>{{MidiBufferInput("MIDICommandsBuffer", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarOutput("Buffer length")}},
            ZtrParams<B, 1>{{ZtrParamDecl<B>(0, "Describe in MessageBar", ZTRP_BOOLEAN_PARAM,
                                             &B::m_describe, kMidiDesignRun)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        if (!InitIntegerOutput(this)) {
            PrintError(
                "CBufferDescription::Init -- Failed to initialize the output scalar number\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        bool describe = true;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            describe = m_describe;
        }
        DWORD count = 0;
        {
            CZtrInputLock lock(this);
            auto* buffer = lock.Lock<IDTMIDIBuffer>(0);
            if (buffer == nullptr) {
                return E_FAIL;
            }
            buffer->GetNumCommands(&count);
            if (describe) {
                PrintMessage("MIDIMSG: %u commands\n", count);
                for (DWORD i = 0; i < count; ++i) {
                    ZTR_MIDICOMMAND command{};
                    buffer->GetCommand(i, &command);
                    PrintMessage(" MIDICMD %2u: %8ums 0x%2X 0x%2X 0x%2X \n", i, command.TimeStamp,
                                 static_cast<unsigned>(static_cast<BYTE>(command.StatusByte)),
                                 static_cast<unsigned>(static_cast<BYTE>(command.Byte1)),
                                 static_cast<unsigned>(static_cast<BYTE>(command.Byte2)));
                }
            }
        }
        WriteInteger(this, static_cast<int>(count), false);
        return S_OK;
    }

private:
    bool m_describe = true;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MidiBufferDescription, CBufferDescription);
