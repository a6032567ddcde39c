// ProgressiveVector and ProgressiveVectorSync: the integer vector (s, s + 1, ..., s + d - 1),
// sent every Period milliseconds by the first, and at every arrival on its sync input by the
// second.
#pragma once

#include <vector>

#include "addons_block.h"
#include "zontara/sdk/pin_locks.h"

class CProgressiveVector : public CZtrDeclaredBlock<CProgressiveVector> {
public:
    enum { kPeriod, kDimension, kStart, kRowVector };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CProgressiveVector>;
        const ZtrParams<CProgressiveVector, 3> shared{
            {P(kDimension, "Dimension", ZTRP_INTEGER_PARAM, &CProgressiveVector::m_dimension,
               ZTRP_DESIGNTIME_FLAG)
                 .Min(1),
             P(kStart, "Starting number", ZTRP_INTEGER_PARAM, &CProgressiveVector::m_start,
               ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG),
             P(kRowVector, "Row vector", ZTRP_BOOLEAN_PARAM, &CProgressiveVector::m_rowVector,
               ZTRP_DESIGNTIME_FLAG)}};
        ZtrBlockMeta polling = Meta(&CLSID_AddOnsProgressiveVector, "ProgressiveVector");
        polling.execution = ZtrExecution::ActivePolling;
        return ZtrDeclareVariants(
            ZtrDeclare<CProgressiveVector>(
                polling, ZtrInputs<0>{}, ZtrOutputs<1>{{MatrixOutput("Vector out")}},
                ZtrParamList<CProgressiveVector>(
                    P(kPeriod, "Period", ZTRP_INTEGER_PARAM, &CProgressiveVector::m_period,
                      ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)
                        .Unit("ms")
                        .Min(1),
                    shared)),
            ZtrDeclare<CProgressiveVector>(
                Meta(&CLSID_AddOnsProgressiveVectorSync, "ProgressiveVectorSync"),
                ZtrInputs<1>{{AnyInput("Sync in")}}, ZtrOutputs<1>{{MatrixOutput("Vector out")}},
                shared));
    }

    explicit CProgressiveVector(const CLSID* pCLSID);

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

    bool Polling() const { return Variant() == 0; }

private:
    static constexpr ZtrBlockMeta Meta(const CLSID* clsid, const char* name) {
        return ztr::addons::MathMeta(
            {.clsid = clsid,
             .name = name,
             .company = ztr::addons::kVendorUnderscored,
             .version = "1.0",
             .libraries = "Math.Matrix.Input;Input.Math.Matrix",
             .icons = ZtrIcons<22002>,
             .description = "This block generates a vector having as items progressive "
                            "integers numbers starting from a given starting number."});
    }

    void Fill();

    int m_period = 100;
    int m_dimension = 10;
    int m_start = 0;
    bool m_rowVector = false;
    std::vector<int> m_values;  // made at Init
};
