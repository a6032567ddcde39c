#include "fft.h"

#include <algorithm>
#include <cstring>

#include "spl/conversions.h"

ZTR_DECLARED_COMPONENT(AddOnsFFT, CFFT);

namespace {

// Output ID as a real matrix of `length` values, in a row or a column.
void DeclareVector(CZtrBlock* block, int ID, int length, bool row) {
    ZTR_MATRIX_INIT_DATA format{1, row ? 1 : length, row ? length : 1};
    block->SetOutputInitData(ID, &format);
}

template <class T>
T* Allocate(int n);
template <>
double* Allocate<double>(int n) {
    return nspdMalloc(n);
}
template <>
DCplx* Allocate<DCplx>(int n) {
    return nspzMalloc(n);
}

}  // namespace

int CFFT::OrderOf(int lengthIndex) {
    return lengthIndex >= 0 && lengthIndex <= 9 ? lengthIndex + 3 : 7;
}

HRESULT CFFT::OnParamChanged(int ID) {
    if (ID == kBufferLength) {
        m_order = OrderOf(m_lengthIndex);
        m_n = 1 << m_order;
    }
    return S_OK;
}

int CFFT::OutputLength() const {
    return m_extendedRun ? m_runN : m_runN / 2 + 1;
}

void CFFT::ReleaseArrays() {
    m_plan.reset();
    m_ring.reset();
    m_work.reset();
    m_half.reset();
    m_full.reset();
    m_frequencies.reset();
    m_first.reset();
    m_second.reset();
}

STDMETHODIMP CFFT::Init() {
    bool real = false;
    if (!ReadScalarType(this, 0, &real)) {
        PrintError("CFFT::Init -- An error occurred while getting the init data.\n");
        return E_FAIL;
    }
    m_real = real;
    bool rowVectors = false;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_extendedRun = m_extended;
        m_runOrder = m_order;
        rowVectors = m_rowVectors;
    }
    m_runN = 1 << m_runOrder;
    ReleaseArrays();
    const int length = OutputLength();
    for (int ID = 0; ID < 3; ++ID) {
        DeclareVector(this, ID, length, rowVectors);
    }
    // The plan is made here, once: Execute only runs it.
    m_plan = std::make_unique<NSPdRealFftPlan>(m_runOrder);
    m_ring.reset(Allocate<double>(m_runN));
    m_work.reset(Allocate<double>(m_runN));
    m_half.reset(Allocate<DCplx>(m_runN / 2 + 1));
    if (m_extendedRun) {
        m_full.reset(Allocate<DCplx>(m_runN));
    }
    m_frequencies.reset(Allocate<double>(length));
    m_first.reset(Allocate<double>(length));
    m_second.reset(Allocate<double>(length));
    if (!m_plan->valid() || !m_ring || !m_work || !m_half || (m_extendedRun && !m_full) ||
        !m_frequencies || !m_first || !m_second) {
        ReleaseArrays();
        PrintError("CFFT::Init -- Not enough memory for the transform.\n");
        return E_FAIL;
    }
    std::fill_n(m_ring.get(), m_runN, 0.0);
    if (m_extendedRun) {
        for (int i = 0; i < m_runN; ++i) {
            m_frequencies[i] = static_cast<double>(i) / m_runN;
        }
    } else {
        for (int i = 0; i <= m_runN / 2; ++i) {
            m_frequencies[i] = 0.5 * i / (0.5 * m_runN + 1);
        }
    }
    m_position = 0;
    m_count = 0;
    return S_OK;
}

STDMETHODIMP CFFT::Start() {
    m_count = 0;
    m_position = 0;
    return S_OK;
}

STDMETHODIMP CFFT::Execute(DWORD, DWORD) {
    if (m_count < m_runN) {
        ++m_count;
    }
    CZtrInputLock inputLock(this);
    CZtrOutputLock frequencyLock(this);
    CZtrOutputLock firstLock(this);
    CZtrOutputLock secondLock(this);
    IDTScalar* input = inputLock.Lock<IDTScalar>(0);
    IDTMatrix* outputs[3] = {frequencyLock.Lock<IDTMatrix>(0), firstLock.Lock<IDTMatrix>(1),
                             secondLock.Lock<IDTMatrix>(2)};
    if (input == nullptr || outputs[0] == nullptr || outputs[1] == nullptr ||
        outputs[2] == nullptr || !m_plan) {
        PrintError("CFFT::Execute -- An error occurred in the locking phase.\n");
        return E_FAIL;
    }
    if (!IsValid(input)) {
        m_count = 0;
        m_position = 0;
        for (IDTMatrix* output : outputs) {
            output->SetValidFlag(FALSE);
        }
        return S_OK;
    }
    m_ring[m_position] = m_real ? DoubleOf(input) : static_cast<double>(IntOf(input));
    m_position = m_position + 1 == m_runN ? 0 : m_position + 1;
    for (IDTMatrix* output : outputs) {
        output->SetValidFlag(FALSE);
    }
    if (m_count < m_runN) {
        return S_OK;
    }
    int coordinates = kPolar;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        coordinates = m_coordinates;
    }
    for (IDTMatrix* output : outputs) {
        output->SetValidFlag(TRUE);
    }
    // Oldest sample first: from the write position to the end, then from the start.
    const int older = m_runN - m_position;
    std::memcpy(m_work.get(), m_ring.get() + m_position, sizeof(double) * older);
    std::memcpy(m_work.get() + older, m_ring.get(), sizeof(double) * m_position);
    nspdRealFftNip(m_work.get(), m_half.get(), *m_plan, NSP_Forw);
    const DCplx* spectrum = m_half.get();
    const int length = OutputLength();
    if (m_extendedRun) {
        nspzbConjExtend2(m_half.get(), m_full.get(), m_runN / 2 + 1);
        spectrum = m_full.get();
    }
    if (coordinates == kPolar) {
        nspzbMag(spectrum, m_first.get(), length);
        nspzbPhase(spectrum, m_second.get(), length);
    } else {
        nspzbReal(spectrum, m_first.get(), length);
        nspzbImag(spectrum, m_second.get(), length);
    }
    outputs[0]->SetDoubleMatrix(m_frequencies.get());
    outputs[1]->SetDoubleMatrix(m_first.get());
    outputs[2]->SetDoubleMatrix(m_second.get());
    return S_OK;
}

STDMETHODIMP CFFT::Done() {
    ReleaseArrays();
    return S_OK;
}
