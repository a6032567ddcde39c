// SamplesExtractor: one multichannel sample of the stream every Interval samples (or
// milliseconds), exactly that far apart across buffer boundaries, each sent as a 1 x C matrix,
// one per pass, woken by the block's own event.
//
// Threads: the input call-back runs on the producer's thread while Execute runs on this block's
// scheduler thread and the activation changes on the host's. The free pool, the ready queue and
// the carry are touched only under m_listLock; the call-back holds input 0's lock while it reads
// the buffer. Matrices move from the pool to the queue in the call-back and back in Execute, so a
// running stream allocates nothing once the pool holds a buffer's worth.
#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/sync.h"
#include "sound_clsids.h"
#include "sound_declared.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/sdk/private_datatype.h"
#include "zontara/sdk/sdk_locks.h"

namespace {

constexpr const char kExtractorDescription[] =
    "Extract samples from the sound stream with the specified distribution over time.";
constexpr DWORD kExtractorIcon = 28062;
constexpr DWORD kRecordSize = 32;
constexpr DWORD kRecordVersion = 1;
// A consumer that falls behind holds at most this many buffers' worth of samples; later ones are
// dropped (with a warning) until it catches up, so a stalled patch cannot grow the queue without
// bound.
constexpr std::uint64_t kQueuedBuffers = 3;

enum { kInterval = 0, kUnit = 1 };
enum { kSamples = 0, kMilliseconds = 1 };

constexpr const char* UnitText(int unit) {
    return unit == kMilliseconds ? "milliseconds" : "samples";
}

class CSamplesExtractor : public CZtrDeclaredBlock<CSamplesExtractor> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CSamplesExtractor>;
        return ZtrDeclare<CSamplesExtractor>(
            SoundMeta({.clsid = &CLSID_SoundSamplesExtractor,
                       .name = "SamplesExtractor",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Operations",
                       .icons = ZtrIcons<kExtractorIcon>,
                       .description = kExtractorDescription,
                       .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<1>{{SoundInput("Sound stream")}}, ZtrOutputs<1>{{MatrixOutput("Samples")}},
            ZtrParams<CSamplesExtractor, 2>{
                {P(kInterval, "Interval", ZTRP_INTEGER_PARAM,
                   ZtrAccessors<&CSamplesExtractor::Interval, &CSamplesExtractor::SetInterval>{},
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit(UnitText(kSamples))
                     .Min(1),
                 P(kUnit, "Interval meas. unit", ZTRP_COMBO_PARAM, &CSamplesExtractor::m_unit,
                   ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"samples", "milliseconds">)
                     .OnlyOptions()}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    ~CSamplesExtractor() override {
        EmptyLists();
        CloseWakeEvent();
    }

    // The interval in the unit chosen.
    int Interval() {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        return m_unit == kMilliseconds ? m_intervalMs : m_intervalSamples;
    }
    void SetInterval(int value) {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        (m_unit == kMilliseconds ? m_intervalMs : m_intervalSamples) = value;
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kUnit) {
            ShowUnit(kInterval);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        const ZTR_SOUNDBUFFER_INIT_DATA* input = SoundInputFormat(this);
        if (input == nullptr) {
            return ZtrGetErrorCode();
        }
        m_input = *input;
        ZTR_MATRIX_INIT_DATA output{1, 1, static_cast<int>(m_input.dwNumChannels)};
        m_output = output;
        SetOutputInitData(0, &output);
        CloseWakeEvent();
        m_wakeEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        if (m_wakeEvent == nullptr) {
            PrintError("Failed to create wake-up event\n");
            return E_FAIL;
        }
        SetWakeEvent(m_wakeEvent);
        m_interval = IntervalInSamples();
        {
            CZtrSingleLock lock(&m_listLock);
            m_carry = m_interval - 1;
        }
        SetInputCallback(0, &CSamplesExtractor::OnInput, reinterpret_cast<DWORD_PTR>(this));
        return S_OK;
    }

    STDMETHOD(Start)() override { return OnActivationChange(TRUE); }
    STDMETHOD(Stop)() override { return OnActivationChange(FALSE); }

    // Active: the extraction restarts with the next sample and the pool holds a buffer's worth.
    STDMETHOD(OnActivationChange)(BOOL bActive) override {
        if (bActive == FALSE) {
            m_active = false;
            EmptyLists();
            return S_OK;
        }
        CZtrSingleLock lock(&m_listLock);
        EmptyListsLocked();
        m_carry = m_interval - 1;
        m_dropping = false;
        for (std::uint64_t k = 0; k < m_input.dwMaxNumSamples / m_interval; ++k) {
            if (IDTMatrix* matrix = NewMatrix()) {
                m_pool.push_back(matrix);
            }
        }
        m_active = true;
        return S_OK;
    }

    // One queued sample per pass; the event is set again while more wait.
    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        IDTMatrix* matrix = nullptr;
        bool more = false;
        {
            CZtrSingleLock lock(&m_listLock);
            if (!m_ready.empty()) {
                matrix = m_ready.front();
                m_ready.pop_front();
            }
            more = !m_ready.empty();
        }
        if (matrix == nullptr) {
            return S_OK;
        }
        HRESULT hr = S_OK;
        {
            CZtrOutputLock outputLock(this);
            auto* output = outputLock.Lock<IDTMatrix>(0);
            if (output == nullptr) {
                hr = ZtrGetErrorCode();
            } else {
                output->CopyFrom(matrix);
            }
        }
        {
            CZtrSingleLock lock(&m_listLock);
            m_pool.push_back(matrix);
        }
        if (more) {
            SetEvent(m_wakeEvent);
        }
        return hr;
    }

    STDMETHOD(Done)() override {
        CloseWakeEvent();
        EmptyLists();
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        if (pdwSize == nullptr) {
            return E_POINTER;
        }
        *pdwSize = kRecordSize;
        return S_OK;
    }

    STDMETHOD(SavePrivateData)(void* pData) override {
        if (pData == nullptr) {
            return E_POINTER;
        }
        auto* record = static_cast<BYTE*>(pData);
        ztr::sdk::CParamLockGuard guard(ParamLock());
        ztr::le::StoreGuid(record, m_clsid);
        ztr::le::StoreU32(record + 16, kRecordVersion);
        ztr::le::StoreI32(record + 20, m_intervalSamples);
        ztr::le::StoreI32(record + 24, m_intervalMs);
        ztr::le::StoreI32(record + 28, m_unit);
        return S_OK;
    }

    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        if (dwSize < kRecordSize || pData == nullptr) {
            PrintError(
                "CSamplesExtractor::LoadPrivateData -- dwSize == %u: should be at least %u\n",
                static_cast<unsigned>(dwSize), static_cast<unsigned>(kRecordSize));
            return E_FAIL;
        }
        const auto* record = static_cast<const BYTE*>(pData);
        if (!(ztr::le::LoadGuid(record) == m_clsid) ||
            ztr::le::LoadU32(record + 16) != kRecordVersion) {
            return E_FAIL;
        }
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            m_intervalSamples = ztr::le::LoadI32(record + 20);
            m_intervalMs = ztr::le::LoadI32(record + 24);
            m_unit = ztr::le::LoadI32(record + 28) == kMilliseconds ? kMilliseconds : kSamples;
        }
        ShowUnit(-1);
        return S_OK;
    }

private:
    static void OnInput(int /*ID*/, DWORD_PTR user) {
        reinterpret_cast<CSamplesExtractor*>(user)->Extract();
    }

    // The samples at every I-th position of the continuous stream that fall in this buffer.
    void Extract() {
        if (!m_active) {
            return;
        }
        CZtrInputLock inputLock(this);
        auto* input = inputLock.Lock<IDTSoundBuffer>(0);
        if (input == nullptr) {
            return;
        }
        const std::uint64_t n = m_input.dwMaxNumSamples;
        std::uint64_t dropped = 0;
        bool warn = false;
        {
            CZtrSingleLock lock(&m_listLock);
            if (!m_active) {
                return;
            }
            if (n + m_carry < m_interval) {
                m_carry += n;
                return;
            }
            const std::uint64_t most = kQueuedBuffers * (n / m_interval + 1);
            for (std::uint64_t k = m_interval - m_carry - 1; k < n; k += m_interval) {
                m_carry = n - k - 1;
                if (m_ready.size() >= most) {
                    ++dropped;
                    continue;
                }
                IDTMatrix* matrix = TakeFromPool();
                if (matrix == nullptr) {
                    continue;
                }
                for (DWORD channel = 0; channel < m_input.dwNumChannels; ++channel) {
                    float sample = 0.0f;
                    input->GetSample(channel, static_cast<DWORD>(k), &sample);
                    matrix->SetDoubleValue(0, static_cast<int>(channel), sample);
                }
                m_ready.push_back(matrix);
            }
            warn = dropped != 0 && !m_dropping;
            m_dropping = dropped != 0;
        }
        SetEvent(m_wakeEvent);
        if (warn) {
            PrintWarning(
                "SamplesExtractor: the output is not taken fast enough; %llu samples "
                "dropped\n",
                static_cast<unsigned long long>(dropped));
        }
    }

    // Whole samples at the input's frequency, at least 1.
    std::uint64_t IntervalInSamples() {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        const long long interval = m_unit == kMilliseconds ? static_cast<long long>(m_intervalMs) *
                                                                 m_input.dwSamplingFrequency / 1000
                                                           : m_intervalSamples;
        return interval < 1 ? 1 : static_cast<std::uint64_t>(interval);
    }

    // Shows the unit on "Interval" and has the host read parameter ID again (-1: all).
    void ShowUnit(int ID) {
        int unit = kSamples;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            unit = m_unit;
        }
        SetParamUnit(kInterval, UnitText(unit));
        if (IsConnectedToManager()) {
            NotifyParamChange(ID);
        }
    }

    IDTMatrix* NewMatrix() {
        auto* matrix = static_cast<IDTMatrix*>(
            static_cast<void*>(ZtrCreateDatatype(&CLSID_DTMatrix, &IID_IDTMatrix)));
        if (matrix == nullptr) {
            return nullptr;
        }
        ZTR_MATRIX_INIT_DATA format = m_output;
        if (FAILED(matrix->Init(&format))) {
            ZtrReleaseDatatype(matrix);
            return nullptr;
        }
        return matrix;
    }

    // Under m_listLock.
    IDTMatrix* TakeFromPool() {
        if (m_pool.empty()) {
            return NewMatrix();
        }
        IDTMatrix* matrix = m_pool.back();
        m_pool.pop_back();
        return matrix;
    }

    void EmptyLists() {
        CZtrSingleLock lock(&m_listLock);
        EmptyListsLocked();
    }

    void EmptyListsLocked() {
        for (IDTMatrix* matrix : m_pool) {
            Discard(matrix);
        }
        for (IDTMatrix* matrix : m_ready) {
            Discard(matrix);
        }
        m_pool.clear();
        m_ready.clear();
    }

    static void Discard(IDTMatrix* matrix) {
        matrix->Done();
        ZtrReleaseDatatype(matrix);
    }

    void CloseWakeEvent() {
        if (m_wakeEvent != nullptr) {
            CloseHandle(m_wakeEvent);
            m_wakeEvent = nullptr;
        }
    }

    // Settings (the private data).
    int m_intervalSamples = 44100;
    int m_intervalMs = 1000;
    int m_unit = kSamples;

    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
    ZTR_MATRIX_INIT_DATA m_output{};
    std::uint64_t m_interval = 1;
    HANDLE m_wakeEvent = nullptr;
    std::atomic<bool> m_active = true;

    CZtrCriticalSection m_listLock;
    // Stream samples since the last extracted one.
    std::uint64_t m_carry = 0;
    bool m_dropping = false;
    std::vector<IDTMatrix*> m_pool;
    std::deque<IDTMatrix*> m_ready;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundSamplesExtractor, CSamplesExtractor);
