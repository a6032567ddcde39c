// One pass of the FFT block (a new sample into the window, the window's real FFT, magnitudes and
// phases, the three vectors written out) and of the FIR filter block (a new sample through the
// filter), each timed beside the same work done directly in the same iteration: FFTW's r2c plan
// on the same window with the same conversions and copies, and the convolution loop over the
// same taps and delay line. The counter "direct_ns" is the direct time, "ratio" block / direct.
// On a shared machine, compare with repetitions so that both sides see the same load.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "block_test_host.h"
#include "dt_matrix.h"
#include "dt_scalar.h"
#include "fft.h"
#include "fir_filter.h"
#include "paired_timing.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "AddOnsSignalBench";

namespace {

template <class Interface, class Class>
Interface* Make(REFIID iid) {
    IUnknown* object = nullptr;
    Class::CreateInstance(&object, nullptr);
    Interface* typed = nullptr;
    object->QueryInterface(iid, reinterpret_cast<void**>(&typed));
    return typed;
}

// The block's pins, handed out without bookkeeping: a real scalar in, three matrices or a scalar
// out, each made from the format the block declares.
class PinScheduler : public blockhost::RecordingScheduler {
public:
    PinScheduler() : input(Make<IDTScalar, CDTScalar>(IID_IDTScalar)) {
        input->Init(&format);
        input->SetValidFlag(TRUE);
        scalarOut = Make<IDTScalar, CDTScalar>(IID_IDTScalar);
        for (IDTMatrix*& matrix : matrices) {
            matrix = Make<IDTMatrix, CDTMatrix>(IID_IDTMatrix);
        }
    }
    ~PinScheduler() override {
        input->Release();
        scalarOut->Release();
        for (IDTMatrix* matrix : matrices) {
            matrix->Release();
        }
    }
    STDMETHOD(GetInputInitData)(DWORD_PTR, int, void** pp) override {
        *pp = &format;
        return S_OK;
    }
    STDMETHOD(SetOutputInitData)(DWORD_PTR, int ID, void* data) override {
        if (fir) {
            return scalarOut->Init(data);
        }
        matrices[ID]->Done();
        return matrices[ID]->Init(data);
    }
    STDMETHOD(LockInput)(DWORD_PTR, int, void** pp) override {
        *pp = input;
        return S_OK;
    }
    STDMETHOD(UnlockInput)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(LockOutput)(DWORD_PTR, int ID, void** pp) override {
        *pp = fir ? static_cast<void*>(scalarOut) : static_cast<void*>(matrices[ID]);
        return S_OK;
    }
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return S_OK; }

    bool fir = false;
    ZTR_SCALAR_INIT_DATA format{1};
    IDTScalar* input;
    IDTScalar* scalarOut;
    IDTMatrix* matrices[3]{};
};

template <class Block>
class Connected {
public:
    Connected(PinScheduler& scheduler, const CLSID* clsid, int param, int value)
        : block(new Block(clsid)) {
        block->AddRef();
        block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 1);
        ZTR_PARAM_VALUE v{};
        v.castType = ZTRP_INTEGER_CAST;
        v.value.i = value;
        block->SetParam(param, &v);
        ok = block->Init() == S_OK && block->Start() == S_OK;
    }
    ~Connected() {
        block->Done();
        block->DisconnectFromScheduler();
        block->Release();
    }
    Block* block;
    bool ok = false;
};

double Sample(long i) {
    return std::sin(0.01 * static_cast<double>(i)) + 0.25 * std::cos(0.37 * static_cast<double>(i));
}

// The sliding window done directly with FFTW: the same ring, the same oldest-first copy, the
// same transform, magnitudes, phases and three copies out.
class DirectSlidingFft {
public:
    explicit DirectSlidingFft(int n)
        : m_n(n),
          m_ring(static_cast<std::size_t>(n), 0.0),
          m_work(fftw_alloc_real(static_cast<std::size_t>(n))),
          m_half(fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1))),
          m_plan(fftw_plan_dft_r2c_1d(n, m_work, m_half, FFTW_ESTIMATE)),
          m_frequencies(static_cast<std::size_t>(n / 2 + 1)),
          m_magnitude(m_frequencies.size()),
          m_phase(m_frequencies.size()),
          m_out(3 * m_frequencies.size()) {
        for (std::size_t i = 0; i < m_frequencies.size(); ++i) {
            m_frequencies[i] = 0.5 * static_cast<double>(i) / (0.5 * n + 1);
        }
    }
    ~DirectSlidingFft() {
        fftw_destroy_plan(m_plan);
        fftw_free(m_half);
        fftw_free(m_work);
    }
    void Push(double x) {
        m_ring[static_cast<std::size_t>(m_position)] = x;
        m_position = m_position + 1 == m_n ? 0 : m_position + 1;
        const int older = m_n - m_position;
        std::memcpy(m_work, m_ring.data() + m_position, sizeof(double) * older);
        std::memcpy(m_work + older, m_ring.data(), sizeof(double) * m_position);
        fftw_execute(m_plan);
        const std::size_t bins = m_frequencies.size();
        for (std::size_t i = 0; i < bins; ++i) {
            m_magnitude[i] = std::hypot(m_half[i][0], m_half[i][1]);
            m_phase[i] = std::atan2(m_half[i][1], m_half[i][0]);
        }
        std::memcpy(m_out.data(), m_frequencies.data(), sizeof(double) * bins);
        std::memcpy(m_out.data() + bins, m_magnitude.data(), sizeof(double) * bins);
        std::memcpy(m_out.data() + 2 * bins, m_phase.data(), sizeof(double) * bins);
        benchmark::DoNotOptimize(m_out.data());
    }

private:
    int m_n;
    int m_position = 0;
    std::vector<double> m_ring;
    double* m_work;
    fftw_complex* m_half;
    fftw_plan m_plan;
    std::vector<double> m_frequencies, m_magnitude, m_phase, m_out;
};

// "Buffer Length" index for N = 2^(index + 3).
void BM_SlidingFft(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    PinScheduler scheduler;
    Connected<CFFT> fft(scheduler, &CLSID_AddOnsFFT, CFFT::kBufferLength, index);
    if (!fft.ok) {
        state.SkipWithError("Init failed");
        return;
    }
    const int n = 8 << index;
    DirectSlidingFft direct(n);
    long i = 0;
    // Fill the window first, so that every timed pass transforms.
    for (; i < n; ++i) {
        scheduler.input->SetDoubleValue(Sample(i));
        fft.block->Execute(ZTREF_PASSIVE, 0);
        direct.Push(Sample(i));
    }
    pairedbench::RunPair(
        state,
        [&] {
            scheduler.input->SetDoubleValue(Sample(i));
            fft.block->Execute(ZTREF_PASSIVE, 0);
        },
        [&] { direct.Push(Sample(i++)); }, "direct_ns");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SlidingFft)->Arg(4)->Arg(7)->Arg(9)->UseManualTime();

// The filter's taps run directly over a circular delay line.
void BM_FirFilter(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    PinScheduler scheduler;
    scheduler.fir = true;
    Connected<CFIRFilter> fir(scheduler, &CLSID_AddOnsFIRFilter, CFIRFilter::kNumTaps, taps);
    if (!fir.ok) {
        state.SkipWithError("Init failed");
        return;
    }
    std::vector<double> h(static_cast<std::size_t>(taps));
    nspdFirLowpass(0.1, h.data(), taps, NSP_WinBlackmanOpt, 0);
    std::vector<double> delay(static_cast<std::size_t>(taps), 0.0);
    int position = 0;
    double y = 0.0;
    long i = 0;
    pairedbench::RunPair(
        state,
        [&] {
            scheduler.input->SetDoubleValue(Sample(i));
            fir.block->Execute(ZTREF_PASSIVE, 0);
        },
        [&] {
            delay[static_cast<std::size_t>(position)] = Sample(i++);
            double sum = 0.0;
            // taps[k] * x[n - k]: the newest sample at `position`, older ones before it.
            for (int k = 0; k < taps; ++k) {
                const int at = position - k < 0 ? position - k + taps : position - k;
                sum += h[static_cast<std::size_t>(k)] * delay[static_cast<std::size_t>(at)];
            }
            position = position + 1 == taps ? 0 : position + 1;
            y = sum;
            benchmark::DoNotOptimize(y);
        },
        "direct_ns");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FirFilter)->Arg(10)->Arg(64)->Arg(256)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
