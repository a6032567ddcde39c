// ScalarFromOSC and StringFromOSC: the arguments of the OSC messages that arrive on a UDP port for
// one address, on scalar or string outputs. Values received between two steps fill the outputs
// in arrival order, across messages; the rest are dropped.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "network_block.h"
#include "osc_receiver.h"
#include "platform/sync.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr const char kDescription[] = "Receives data from an OSC client";
// Pins follow "# Outputs"; a damaged patch must not make thousands.
constexpr int kMostOscPins = 256;

template <class Block, class Value>
class COscReceiverBlock : public CZtrDeclaredBlock<Block>, public COSCListener {
public:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    static constexpr auto OscParams() {
        using P = ZtrParamDecl<Block>;
        return ZtrParams<Block, 3>{
            {P(0, "Port", ZTRP_INTEGER_PARAM, &Block::m_port,
               ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG)
                 .Min(1)
                 .Max(65535),
             P(1, "OSC_Command", ZTRP_STRING_PARAM, &Block::m_command, ZTRP_DESIGNTIME_FLAG),
             P(2, "# Outputs", ZTRP_INTEGER_PARAM, &Block::m_outputs, ZTRP_DESIGNTIME_FLAG)
                 .CountUpTo(kMostOscPins)}};
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == 2) {
            for (int k = 0; k < m_outputs; ++k) {
                Block::DeclareOutput(this, k);
            }
            this->NotifyBlockInfoChange();
        }
        return S_OK;
    }

    ~COscReceiverBlock() override { Leave(); }

    STDMETHOD(Init)() override {
        {
            ztr::sdk::CParamLockGuard guard(this->ParamLock());
            m_registeredPort = m_port;
            m_registeredCommand = m_command;
            m_servedOutputs = m_outputs;
        }
        if (!static_cast<Block*>(this)->InitOutputs(m_servedOutputs)) {
            return E_FAIL;
        }
        CloseWake();
        m_wake = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        this->SetWakeEvent(m_wake);
        try {
            TheOSCReceiver().Register(m_registeredPort, m_registeredCommand, this);
            m_registered = true;
        } catch (const CTagNameAlreadyUsedException&) {
            this->PrintMessage("Another block is already waiting for the '%s' command",
                               m_registeredCommand.c_str());
            return E_FAIL;
        } catch (const CWSocketException& failure) {
            this->PrintMessage("Error while reading from network: %s (%d)",
                               failure.error.text.c_str(), failure.error.code);
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::lock_guard guard(m_valuesLock);
        ResetEvent(m_wake);
        const int count = std::min<int>(m_servedOutputs, static_cast<int>(m_values.size()));
        for (int i = 0; i < count; ++i) {
            if (!static_cast<Block*>(this)->Publish(i, m_values[static_cast<std::size_t>(i)])) {
                return E_FAIL;
            }
        }
        m_values.clear();
        return S_OK;
    }

    STDMETHOD(Done)() override {
        Leave();
        CloseWake();
        return S_OK;
    }

    void OnOSCMessage(const OSCValueArray& values) override {
        std::lock_guard guard(m_valuesLock);
        for (const OSCValue& value : values) {
            static_cast<Block*>(this)->Take(value, &m_values);
        }
        SetEvent(m_wake);
    }

    void OnOSCDropped(const std::string& why) override { this->PrintWarning("%s", why.c_str()); }

protected:
    int m_port = 0;
    std::string m_command;
    int m_outputs = 1;

private:
    void Leave() {
        if (m_registered) {
            TheOSCReceiver().Unregister(m_registeredPort, m_registeredCommand, this);
            m_registered = false;
        }
    }
    void CloseWake() {
        if (m_wake != nullptr) {
            CloseHandle(m_wake);
            m_wake = nullptr;
        }
    }

    std::mutex m_valuesLock;
    std::vector<Value> m_values;
    int m_registeredPort = 0;
    std::string m_registeredCommand;
    int m_servedOutputs = 0;
    bool m_registered = false;
    HANDLE m_wake = nullptr;
};

class CScalarFromOSC : public COscReceiverBlock<CScalarFromOSC, double> {
public:
    friend class COscReceiverBlock<CScalarFromOSC, double>;

    static constexpr auto Declare() {
        return ZtrDeclare<CScalarFromOSC>(NetworkMeta({.clsid = &CLSID_NetScalarFromOSC,
                                                       .name = "ScalarFromOSC",
                                                       .version = "3.2",
                                                       .libraries = "Input.Network;Network.Input",
                                                       .icons = ZtrIcons<kOscReceiveIcon>,
                                                       .description = kDescription,
                                                       .execution = ZtrExecution::ActiveEvent}),
                                          ZtrInputs<0>{}, ZtrOutputs<1>{{ScalarOutput("Value")}},
                                          OscParams());
    }
    using COscReceiverBlock::COscReceiverBlock;

    static void DeclareOutput(CZtrBlock* block, int k) {
        block->SetOutputInfo(k, "Value", CLSID_DTScalar, IID_IDTScalar, -1, -1);
    }

    // Every output a floating-point scalar.
    bool InitOutputs(int count) {
        for (int k = 0; k < count; ++k) {
            ZTR_SCALAR_INIT_DATA init{};
            init.bIsFloat = 1;
            SetOutputInitData(k, &init);
        }
        return true;
    }

    bool Publish(int k, double value) {
        CZtrOutputLock lock(this);
        auto* output = lock.Lock<IDTScalar>(k);
        if (output == nullptr) {
            return false;
        }
        output->SetDoubleValue(value);
        return true;
    }

    void Take(const OSCValue& value, std::vector<double>* values) {
        switch (value.type) {
            case OSCValueType::Integer:
                values->push_back(value.i);
                break;
            case OSCValueType::Float:
                values->push_back(value.f);
                break;
            case OSCValueType::String:
                PrintWarning(
                    "Received OSC packet containing a string, while waiting for a number: "
                    "dropped\n");
                break;
        }
    }
};

class CStringFromOSC : public COscReceiverBlock<CStringFromOSC, std::string> {
public:
    friend class COscReceiverBlock<CStringFromOSC, std::string>;

    static constexpr auto Declare() {
        return ZtrDeclare<CStringFromOSC>(NetworkMeta({.clsid = &CLSID_NetStringFromOSC,
                                                       .name = "StringFromOSC",
                                                       .version = "3.2",
                                                       .libraries = "Input.Network;Network.Input",
                                                       .icons = ZtrIcons<kOscReceiveIcon>,
                                                       .description = kDescription,
                                                       .execution = ZtrExecution::ActiveEvent}),
                                          ZtrInputs<0>{}, ZtrOutputs<1>{{StringOutput("String")}},
                                          OscParams());
    }
    using COscReceiverBlock::COscReceiverBlock;

    static void DeclareOutput(CZtrBlock* block, int k) {
        block->SetOutputInfo(k, "String", CLSID_DTString, IID_IDTString, -1, -1);
    }

    bool InitOutputs(int) { return true; }

    bool Publish(int k, const std::string& text) {
        CZtrOutputLock lock(this);
        auto* output = lock.Lock<IDTString>(k);
        if (output == nullptr) {
            return false;
        }
        output->SetValue(reinterpret_cast<unsigned char*>(const_cast<char*>(text.c_str())));
        return true;
    }

    void Take(const OSCValue& value, std::vector<std::string>* values) {
        switch (value.type) {
            case OSCValueType::String:
                values->emplace_back(value.s);
                break;
            case OSCValueType::Integer:
                PrintWarning(
                    "Received OSC packet containing an integer, while waiting for a string: "
                    "dropped\n");
                break;
            case OSCValueType::Float:
                PrintWarning(
                    "Received OSC packet containing a floating point number, while waiting for "
                    "a string: dropped\n");
                break;
        }
    }
};

}  // namespace

ZTR_DECLARED_COMPONENT(NetScalarFromOSC, CScalarFromOSC);
ZTR_DECLARED_COMPONENT(NetStringFromOSC, CStringFromOSC);
