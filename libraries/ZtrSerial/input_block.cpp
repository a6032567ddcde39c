// Input: each character received on the port, output as an integer scalar (0..255). The bytes
// arrive on the port's I/O thread, which keeps the latest and wakes the block.
#include <atomic>

#include "platform/sync.h"
#include "serial_block.h"
#include "serial_clsids.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr DWORD kInputIcon = 22001;

class CInput : public CSerialPortBlock<CInput> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CInput>(
            SerialMeta({.clsid = &CLSID_SerialInput,
                        .name = "Input",
                        .company = "QARN_KELVORA",
                        .version = "2.3",
                        .libraries = "Serial.Input;Input.Serial",
                        .icons = ZtrIcons<kInputIcon>,
                        .description = "Gets a character from the input serial port.",
                        .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{ScalarOutput("CHARACTER")}}, PortParams(9));
    }
    using CSerialPortBlock::CSerialPortBlock;

    ~CInput() override { CloseWake(); }

    STDMETHOD(Init)() override {
        const HANDLE wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        if (wake == nullptr) {
            PrintSevereError("CInput::Init -- Failed to create wakeup event\n");
            return E_FAIL;
        }
        m_wake.store(wake);
        SetWakeEvent(wake);
        ZTR_SCALAR_INIT_DATA output{0};
        SetOutputInitData(0, &output);
        if (!OpenPort()) {
            ReportOpenFailure("CInput::Init");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Start)() override {
        if (m_port != nullptr) {
            ResetEvent(m_wake.load());
        }
        return CSerialPortBlock::Start();
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        ReportLoss("CInput::Execute");
        if (!m_received.exchange(false)) {
            return S_OK;
        }
        CZtrOutputLock lock(this);
        if (auto* output = lock.Lock<IDTScalar>(0)) {
            output->SetValidFlag(TRUE);
            output->SetIntValue(static_cast<int>(m_last.load()));
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CSerialPortBlock::Done();
        SetWakeEvent(nullptr);
        CloseWake();
        return S_OK;
    }

    // On the port's I/O thread.
    void OnReceive(int port, HANDLE handle, char byte) override {
        if (port == m_device && handle == m_port) {
            m_last.store(static_cast<unsigned char>(byte));
            m_received.store(true);
            if (const HANDLE wake = m_wake.load()) {
                SetEvent(wake);
            }
        }
    }

protected:
    void OnLoss() override {
        if (const HANDLE wake = m_wake.load()) {
            SetEvent(wake);
        }
    }

private:
    void CloseWake() {
        if (const HANDLE wake = m_wake.exchange(nullptr)) {
            CloseHandle(wake);
        }
    }

    std::atomic<HANDLE> m_wake{nullptr};
    std::atomic<unsigned> m_last{0};
    // A wake by a lost device publishes nothing.
    std::atomic<bool> m_received{false};
};

}  // namespace

ZTR_DECLARED_COMPONENT(SerialInput, CInput);
