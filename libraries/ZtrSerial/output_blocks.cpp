// Output (each integer scalar sent as one byte, its low byte) and StringOutput (each string sent
// byte after byte, the first after the inter-string delay, the string whole). Both queue their
// bytes on the port's server, which spaces them by the inter-byte delay and bounds the queue.
#include <cstring>

#include "serial_block.h"
#include "serial_clsids.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr DWORD kOutputIcon = 22002;
constexpr DWORD kStringOutputIcon = 28014;

// The limits the client hands the server, and their parameters at the ids a block gives.
template <class Block>
class CSerialWriter : public CSerialPortBlock<Block> {
public:
    using CSerialPortBlock<Block>::CSerialPortBlock;

    static constexpr ZtrParamDecl<Block> DelayParam(int id) {
        return ZtrParamDecl<Block>(id, "Interbyte delay", ZTRP_INTEGER_PARAM,
                                   &Block::m_interbyteDelay, kSerialDesignRun)
            .Unit("ms")
            .Min(0);
    }
    static constexpr ZtrParamDecl<Block> QueueParam(int id) {
        return ZtrParamDecl<Block>(id, "Max queue length", ZTRP_INTEGER_PARAM,
                                   &Block::m_maxQueueLength, kSerialDesignRun)
            .Unit("bytes")
            .Min(0);
    }

protected:
    // Opens the port and hands it both limits; the message names the block's `operation` when
    // it cannot.
    HRESULT OpenWithLimits(const char* operation) {
        if (!this->OpenPort()) {
            this->ReportOpenFailure(operation);
            return E_FAIL;
        }
        HandOverLimits();
        return S_OK;
    }

    // While the block is connected to a scheduler, a new limit holds at once.
    void LimitChanged() {
        if (this->IsConnectedToScheduler()) {
            HandOverLimits();
        }
    }

    int m_interbyteDelay = 0;
    int m_maxQueueLength = 10000;

private:
    void HandOverLimits() {
        int delay = 0;
        int length = 0;
        {
            ztr::sdk::CParamLockGuard guard(this->ParamLock());
            delay = m_interbyteDelay;
            length = m_maxQueueLength;
        }
        this->SetInterbyteDelay(this->m_port, delay);
        this->SetMaxQueueLength(this->m_port, length);
    }
};

// ---- Output ----

enum OutputParam { kOutputDelay = 3, kOutputQueue = 4 };

class COutput : public CSerialWriter<COutput> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<COutput>(
            SerialMeta({.clsid = &CLSID_SerialOutput,
                        .name = "Output",
                        .company = "QARN_KELVORA",
                        .version = "2.3",
                        .libraries = "Serial.Output;Output.Serial",
                        .icons = ZtrIcons<kOutputIcon>,
                        .description = "Writes a character to the output serial port."}),
            ZtrInputs<1>{{ScalarInput("CHARACTER")}}, ZtrOutputs<0>{},
            ZtrParamList<COutput>(PortParams(0), DelayParam(kOutputDelay),
                                  QueueParam(kOutputQueue)));
    }
    using CSerialWriter::CSerialWriter;

    STDMETHOD(Init)() override { return OpenWithLimits("COutput::Init"); }

    STDMETHOD(Check)() override {
        const auto* input = InputInitData<ZTR_SCALAR_INIT_DATA>(this, 0);
        if (input == nullptr) {
            PrintError("Serial.Output::Check -- Failed to access initialization data\n");
            return E_FAIL;
        }
        if (input->bIsFloat != 0) {
            PrintError("Serial.Output::Check -- Input data must be integer\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        ReportLoss("COutput::Execute");
        bool valid = false;
        int value = 0;
        {
            CZtrInputLock lock(this);
            if (auto* input = lock.Lock<IDTScalar>(0)) {
                LONG flag = FALSE;
                input->GetValidFlag(&flag);
                valid = flag != FALSE && SUCCEEDED(input->GetIntValue(&value));
            }
        }
        if (valid) {
            Write(m_port, static_cast<BYTE>(value & 0xFF));
        }
        return S_OK;
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kOutputDelay || ID == kOutputQueue) {
            LimitChanged();
        }
        return S_OK;
    }
};

// ---- StringOutput ----

enum StringOutputParam { kStringDelay = 3, kInterstringDelay = 4, kStringQueue = 5 };

class CStringOutput : public CSerialWriter<CStringOutput> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CStringOutput>;
        return ZtrDeclare<CStringOutput>(
            SerialMeta({.clsid = &CLSID_SerialStringOutput,
                        .name = "StringOutput",
                        .company = "QARN_KELVORA",
                        .version = "2.4",
                        .libraries = "Serial.Output;Output.Serial",
                        .icons = ZtrIcons<kStringOutputIcon>,
                        .description = "Writes a string to the output serial port."}),
            ZtrInputs<1>{{StringInput("String")}}, ZtrOutputs<0>{},
            ZtrParamList<CStringOutput>(
                PortParams(0), DelayParam(kStringDelay),
                P(kInterstringDelay, "Interstring delay", ZTRP_INTEGER_PARAM,
                  &CStringOutput::m_interstringDelay, kSerialDesignRun)
                    .Unit("ms")
                    .Min(0),
                QueueParam(kStringQueue)));
    }
    using CSerialWriter::CSerialWriter;

    STDMETHOD(Init)() override { return OpenWithLimits("CStringOutput::Init"); }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        ReportLoss("CStringOutput::Execute");
        DWORD interstring = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            interstring = static_cast<DWORD>(m_interstringDelay < 0 ? 0 : m_interstringDelay);
        }
        CZtrInputLock lock(this);
        auto* input = lock.Lock<IDTString>(0);
        if (input == nullptr || input->GetLength() <= 0) {
            return S_OK;
        }
        const unsigned char* text = input->GetValue();
        if (text == nullptr) {
            return S_OK;
        }
        // One run: another block on the port never cuts into the string.
        WriteRun(m_port, text, std::strlen(reinterpret_cast<const char*>(text)), interstring);
        return S_OK;
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kStringDelay || ID == kStringQueue) {
            LimitChanged();
        }
        return S_OK;
    }

private:
    int m_interstringDelay = 0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SerialOutput, COutput);
ZTR_DECLARED_COMPONENT(SerialStringOutput, CStringOutput);
