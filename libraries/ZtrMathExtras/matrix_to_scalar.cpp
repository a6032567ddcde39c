// MatrixToScalar: queues incoming matrices and outputs their entries one per pass, in row or
// column order, waking itself until the queue is empty.
//
// Threads: the input call-back runs on the producer's scheduler thread while this block's own
// thread runs Execute, Start, Stop and run-time parameters. The call-back appends to the queue
// under input 0's lock and the block's lock; Execute holds input 0's lock for the whole pass, so
// the two never meet; Stop and "Can lose data" clear the queue under the block's lock.
//
// With "Can lose data" off a producer faster than one element per pass would grow the queue
// without end, so it holds at most kMostQueuedBytes of matrices, each counted at what it really
// costs (its entries and the object around them); a matrix that finds it full is dropped with one
// warning, and the next warning comes only after the queue had room again.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <deque>

#include "element_position.h"
#include "math_block.h"
#include "math_clsids.h"
#include "platform/sync.h"
#include "zontara/sdk/private_datatype.h"
#include "zontara/sdk/sdk_locks.h"

namespace {

enum { kMode = 0, kCanLoseData = 1 };

constexpr std::size_t kMostQueuedBytes = std::size_t{64} << 20;
// What a queued matrix costs besides its entries: the datatype object (its interfaces, init data
// and description), the heap blocks of the object and of its entries, and the queue's slot. That
// measures about 260 bytes; counted with half as much again to spare, so that matrices of one
// entry stay within the bound too.
constexpr std::size_t kQueuedMatrixOverhead = 384;

// How many matrices of `format` fit in kMostQueuedBytes; always at least one.
std::size_t MostQueuedMatrices(const ZTR_MATRIX_INIT_DATA& format) {
    const std::size_t entry = format.bIsFloat != 0 ? sizeof(double) : sizeof(int);
    const std::size_t entries = static_cast<std::size_t>(std::max(format.nRow, 1)) *
                                static_cast<std::size_t>(std::max(format.nCol, 1));
    if (entries > kMostQueuedBytes / entry) {
        return 1;
    }
    return std::max<std::size_t>(1, kMostQueuedBytes / (entries * entry + kQueuedMatrixOverhead));
}

class CMatrixToScalar : public CZtrDeclaredBlock<CMatrixToScalar> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CMatrixToScalar>;
        return ZtrDeclare<CMatrixToScalar>(
            MathMeta({.clsid = &CLSID_MathMatrixToScalar,
                      .name = "MatrixToScalar",
                      .company = "Kelvora",
                      .version = "2.2",
                      .libraries = "Math.Matrix;Math.Scalar",
                      .icons = ZtrIcons<22023>,
                      .description = "Converts the input matrix to a sequence of scalar numbers.",
                      .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<1>{{MatrixInput("Input")}}, ZtrOutputs<1>{{ScalarOutput("Output")}},
            ZtrParams<CMatrixToScalar, 2>{
                {P(kMode, "Mode", ZTRP_COMBO_PARAM, &CMatrixToScalar::m_order, kMathDesignRun)
                     .Options(ZtrLabels<"Row order", "Column order">),
                 P(kCanLoseData, "Can lose data", ZTRP_BOOLEAN_PARAM,
                   &CMatrixToScalar::m_canLoseData, kMathDesignRun)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CMatrixToScalar() override {
        DropQueue();
        CloseWakeEvent();
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kCanLoseData && m_canLoseData) {
            DropQueue();
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CloseWakeEvent();
        m_wakeEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        if (m_wakeEvent == nullptr) {
            PrintSevereError("Failed to create the wake event\n");
            return E_FAIL;
        }
        SetWakeEvent(m_wakeEvent);
        SetInputCallback(0, &CMatrixToScalar::OnInput, reinterpret_cast<DWORD_PTR>(this));
        if (!ReadMatrixFormat(this, 0, &m_input)) {
            PrintError(
                "Math.Matrix.MatrixToScalar::Init -- Failed to access input initialization "
                "data\n");
            return E_FAIL;
        }
        ZTR_SCALAR_INIT_DATA output{m_input.bIsFloat};
        SetOutputInitData(0, &output);
        m_position.Restart();
        m_mostQueued = MostQueuedMatrices(m_input);
        m_reportedFull = false;
        return S_OK;
    }

    STDMETHOD(Start)() override {
        SetEvent(m_wakeEvent);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        bool more = false;
        {
            // Keeps the input call-back out for the whole pass.
            CZtrInputLock inputLock(this);
            inputLock.Lock(0);
            if (!m_queue.empty()) {
                const bool last = m_position.Advance(m_order, m_input.nRow, m_input.nCol);
                IDTMatrix* matrix = m_queue.front();
                {
                    CZtrOutputLock outputLock(this);
                    IDTScalar* output = outputLock.Lock<IDTScalar>(0);
                    if (output != nullptr) {
                        output->SetValidFlag(TRUE);
                        if (m_input.bIsFloat != 0) {
                            double value = 0.0;
                            matrix->GetDoubleValue(m_position.row, m_position.column, &value);
                            output->SetDoubleValue(value);
                        } else {
                            int value = 0;
                            matrix->GetIntValue(m_position.row, m_position.column, &value);
                            output->SetIntValue(value);
                        }
                    }
                }
                if (last) {
                    CZtrSingleLock lock(&m_queueLock);
                    m_queue.pop_front();
                    Discard(matrix);
                    m_position.Restart();
                }
            }
            CZtrSingleLock lock(&m_queueLock);
            more = !m_queue.empty();
        }
        if (more) {
            SetEvent(m_wakeEvent);
        }
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        DropQueue();
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CloseWakeEvent();
        return S_OK;
    }

private:
    static void OnInput(int /*ID*/, DWORD_PTR user) {
        reinterpret_cast<CMatrixToScalar*>(user)->Take();
    }

    // A new matrix on input 0 (the producer's thread): queued, or written over the one in
    // progress when data may be lost. Invalid matrices are ignored.
    void Take() {
        CZtrInputLock inputLock(this);
        IDTMatrix* input = inputLock.Lock<IDTMatrix>(0);
        if (input == nullptr || !IsValid(input)) {
            return;
        }
        CZtrSingleLock lock(&m_queueLock);
        if (!m_canLoseData && m_queue.size() >= m_mostQueued) {
            if (!m_reportedFull) {
                m_reportedFull = true;
                PrintWarning(
                    "Math.Matrix.MatrixToScalar -- The queue of %zu matrices is full: matrices "
                    "are dropped until it has room\n",
                    m_mostQueued);
            }
            return;
        }
        m_reportedFull = false;
        if (m_queue.empty() || !m_canLoseData) {
            auto* matrix =
                static_cast<IDTMatrix*>(ZtrCreateDatatype(&CLSID_DTMatrix, &IID_IDTMatrix));
            if (matrix != nullptr) {
                ZTR_MATRIX_INIT_DATA format = m_input;
                if (SUCCEEDED(matrix->Init(&format))) {
                    m_queue.push_back(matrix);
                } else {
                    ZtrReleaseDatatype(matrix);
                }
            }
        }
        if (!m_queue.empty() && SUCCEEDED(m_queue.back()->CopyFrom(input))) {
            SetEvent(m_wakeEvent);
        }
    }

    static void Discard(IDTMatrix* matrix) {
        matrix->Done();
        ZtrReleaseDatatype(matrix);
    }

    // The element position stays: the next matrix goes on from it.
    void DropQueue() {
        CZtrSingleLock lock(&m_queueLock);
        for (IDTMatrix* matrix : m_queue) {
            Discard(matrix);
        }
        m_queue.clear();
    }

    void CloseWakeEvent() {
        if (m_wakeEvent != nullptr) {
            CloseHandle(m_wakeEvent);
            m_wakeEvent = nullptr;
        }
    }

    int m_order = CElementPosition::kRowOrder;
    // Read by the input call-back on the producer's thread.
    std::atomic<bool> m_canLoseData = true;
    ZTR_MATRIX_INIT_DATA m_input{};
    CElementPosition m_position;
    HANDLE m_wakeEvent = nullptr;
    CZtrCriticalSection m_queueLock;
    std::deque<IDTMatrix*> m_queue;
    std::size_t m_mostQueued = 1;
    bool m_reportedFull = false;  // guarded by m_queueLock
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathMatrixToScalar, CMatrixToScalar);
