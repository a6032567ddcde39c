// An active block that adds its step to a count on every pass and reports the count when stopped.
#include <chrono>
#include <thread>

#include <new>

#include "sample_blocks.h"
#include "sample_ids.h"
#include "zontara/sdk/block.h"

namespace {

class CSampleCounter : public CZtrBlock {
public:
    explicit CSampleCounter(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetBlockDescription("Counts its passes");
        SetActivePolling();
        SetParamInfo(
            kCounterStep, "Step", nullptr, ZTRP_INTEGER_PARAM,
            ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
        SetIntegerMin(kCounterStep, 1);
        SetIntegerMax(kCounterStep, kFailingStep);
        SetParamInfo(kCounterCount, "Count", "passes", ZTRP_INTEGER_PARAM, 0);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID != kCounterStep)
            return E_FAIL;
        m_step = pValue->value.i;
        return S_OK;
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        switch (ID) {
            case kCounterStep:
                pValue->value.i = m_step;
                break;
            case kCounterCount:
                pValue->value.i = m_count;
                break;
            default:
                return E_FAIL;
        }
        pValue->castType = ZTRP_INTEGER_CAST;
        return S_OK;
    }

    // A step of kBlockingStep makes Init wait without end, as an Init that opens a device which
    // never answers.
    STDMETHOD(Init)() override {
        while (m_step == kBlockingStep) {
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
        m_count = 0;
        SetPollingTime(20);
        return S_OK;
    }

    // A step of kFailingStep, the most the parameter takes, makes every pass fail: the block that
    // fails its Execute in the tests of a run.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        m_count += m_step;
        return m_step == kFailingStep ? E_FAIL : S_OK;
    }

    // A step of kStopBlockingStep makes Stop wait without end, as a device that never lets go.
    STDMETHOD(Stop)() override {
        while (m_step == kStopBlockingStep) {
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
        Printf(ZTRM_MESSAGE_LEVEL, "Counted %d", m_count);
        return S_OK;
    }

private:
    static constexpr int kFailingStep = 100;
    static constexpr int kBlockingStep = 99;
    static constexpr int kStopBlockingStep = 98;
    int m_step = 1;
    int m_count = 0;
};

}  // namespace

HRESULT CreateSampleCounter(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    auto* block = new (std::nothrow) CSampleCounter(pCLSID);
    *ppNewComponent = static_cast<IZontaraBlockEx*>(block);
    return block != nullptr ? S_OK : E_FAIL;
}
