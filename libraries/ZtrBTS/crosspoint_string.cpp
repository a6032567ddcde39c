// CrosspointString: a routing vector sent as one command string a wake ("\n" source destination),
// element after element; a vector that arrives while one is being sent is ignored.
#include <atomic>

#include "bts_block.h"
#include "bts_clsids.h"
#include "platform/sync.h"
#include "vector_input.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/private_datatype.h"

namespace {

class CCrosspointString : public CZtrDeclaredBlock<CCrosspointString> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CCrosspointString>(
            BtsMeta({.clsid = &CLSID_BTSCrosspointString,
                     .name = "CrosspointString",
                     .description = "Implements the programming protocol for the BTSString "
                                    "Audio/Video switch.",
                     .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<1>{{MatrixInput("Input matrix")}},
            ZtrOutputs<1>{{StringOutput("Output commands")}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    ~CCrosspointString() override { ReleaseResources(); }

    STDMETHOD(Init)() override {
        switch (ReadRoutingVector(this, &m_vector)) {
            case VectorShape::Missing:
                PrintError(
                    "Serial.BTSString.Crosspoint -- Failed to get input initialization data\n");
                return E_FAIL;
            case VectorShape::NotAVector:
                PrintError(
                    "Serial.BTSString.Crosspoint -- Input must be a vector; i.e., one of the two "
                    "matrix dimensions must be one\n");
                return E_FAIL;
            case VectorShape::Vector:
                break;
        }
        m_wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        if (m_wake == nullptr) {
            PrintError("Serial.Output.BTSString -- Failed to create wake event\n");
            return E_FAIL;
        }
        SetWakeEvent(m_wake);
        SetInputCallback(0, OnInput, reinterpret_cast<DWORD_PTR>(this));
        m_matrix = static_cast<IDTMatrix*>(ZtrCreateDatatype(&CLSID_DTMatrix, &IID_IDTMatrix));
        ZTR_MATRIX_INIT_DATA shape{m_vector.isFloat ? 1 : 0, m_vector.rows, m_vector.cols};
        if (m_matrix == nullptr || FAILED(m_matrix->Init(&shape))) {
            PrintError("Serial.Output.BTSString -- Failed to initialize an internal matrix\n");
            ReleaseResources();
            return E_FAIL;
        }
        m_busy.store(false);
        m_index = 0;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrInputLock inputLock(this);
        inputLock.Lock<IDTMatrix>(0);
        if (m_index >= m_vector.Length()) {
            m_busy.store(false);
        }
        if (m_busy.load()) {
            const std::string text =
                SwitchCommand(m_vector.Element(m_matrix, m_index), m_index + 1, true);
            SetEvent(m_wake);
            ++m_index;
            CZtrOutputLock outputLock(this);
            if (auto* output = outputLock.Lock<IDTString>(0)) {
                output->SetValue(reinterpret_cast<unsigned char*>(const_cast<char*>(text.c_str())));
            }
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        SetWakeEvent(nullptr);
        ReleaseResources();
        return S_OK;
    }

private:
    // On the producer's thread: a vector is taken only while none is being sent; the busy flag
    // hands the private matrix and the index over to Execute.
    static void OnInput(int /*ID*/, DWORD_PTR user) {
        auto* self = reinterpret_cast<CCrosspointString*>(user);
        auto* input = static_cast<IZontaraDatatype*>(self->LockInput(0));
        if (input != nullptr) {
            if (!self->m_busy.load() && self->m_matrix != nullptr) {
                self->m_matrix->CopyFrom(input);
                self->m_index = 0;
                self->m_busy.store(true);
                SetEvent(self->m_wake);
            }
            self->UnlockInput(0);
        }
    }

    void ReleaseResources() {
        if (m_wake != nullptr) {
            CloseHandle(m_wake);
            m_wake = nullptr;
        }
        if (m_matrix != nullptr) {
            m_matrix->Done();
            ZtrReleaseDatatype(m_matrix);
            m_matrix = nullptr;
        }
    }

    RoutingVector m_vector;
    HANDLE m_wake = nullptr;
    IDTMatrix* m_matrix = nullptr;
    std::atomic<bool> m_busy{false};
    int m_index = 0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(BTSCrosspointString, CCrosspointString);
