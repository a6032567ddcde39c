// FIRFilter: a stream of scalars through a windowed FIR low-pass, high-pass or band-pass filter,
// made again by every parameter change; its output is valid once the delay line is full.
#pragma once

#include <vector>

#include "addons_block.h"
#include "spl/fir.h"
#include "zontara/sdk/pin_locks.h"

class CFIRFilter : public CZtrDeclaredBlock<CFIRFilter> {
public:
    enum { kLowFrequency, kHighFrequency, kNumTaps, kWindow, kType, kNormalize };
    enum { kLowPass, kHighPass, kBandPass };

    static constexpr DWORD kFrequencyFlags =
        ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG;

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CFIRFilter>;
        return ZtrDeclare<CFIRFilter>(
            ztr::addons::MathMeta(
                {.clsid = &CLSID_AddOnsFIRFilter,
                 .name = "FIRFilter",
                 .company = ztr::addons::kVendorSpaced,
                 .version = "1.0",
                 .libraries = "Math.Scalar",
                 .icons = ZtrIcons<22017, 22013, 22003>,
                 .description =
                     "This block implements a low-pass, high-pass, and band-pass filter on "
                     "the scalar input stream."}),
            ZtrInputs<1>{{ScalarInput("Input")}}, ZtrOutputs<1>{{ScalarOutput("Output")}},
            ZtrParams<CFIRFilter, 6>{
                {P(kLowFrequency, "Cut-off frequency", ZTRP_DOUBLE_PARAM,
                   ZtrAccessors<&CFIRFilter::Frequency, &CFIRFilter::SetFrequency>{},
                   kFrequencyFlags)
                     .Min(1e-15)
                     .Max(0.5),
                 P(kHighFrequency, "Unused", ZTRP_DOUBLE_PARAM,
                   ZtrAccessors<&CFIRFilter::Frequency, &CFIRFilter::SetFrequency>{},
                   kFrequencyFlags | ZTRP_DISABLED_FLAG)
                     .Min(1e-15)
                     .Max(0.5),
                 P(kNumTaps, "Number of taps", ZTRP_INTEGER_PARAM, &CFIRFilter::m_numTaps,
                   ZTRP_DESIGNTIME_FLAG)
                     .Min(5),
                 P(kWindow, "Smoothing window type", ZTRP_COMBO_PARAM, &CFIRFilter::m_window,
                   ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)
                     .Options(ZtrLabels<"Optimal Blackman window", "No smoothing",
                                        "Bartlett window", "Hamming window", "Hann window">)
                     .OnlyOptions(),
                 P(kType, "Filter type", ZTRP_COMBO_PARAM, &CFIRFilter::m_type,
                   ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)
                     .Options(ZtrLabels<"Low-Pass", "High-Pass", "Band-Pass">)
                     .OnlyOptions(),
                 P(kNormalize, "Normalize taps values", ZTRP_BOOLEAN_PARAM,
                   &CFIRFilter::m_normalize, ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)}});
    }

    explicit CFIRFilter(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {}
    ~CFIRFilter() override;

    double Frequency(int ID) const { return ID == kLowFrequency ? m_low : m_high; }
    void SetFrequency(int ID, double value);
    HRESULT OnParamChanged(int ID);

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

    // The signal layer's window for a "Smoothing window type" index.
    static NSPWindowType WindowOf(int index);

private:
    // Designs the taps and prepares the filter state for the current type while the block is
    // connected to its scheduler, and shows the type's parameter names; false when the filter
    // cannot be made (it then stays not ready).
    bool CreateFilter();
    // Whether the pair (low, high) may be kept: always, except a reversed band-pass pair.
    bool CheckFrequencies(double low, double high);
    void ShowTypeParams(bool bandPass);
    void ReleaseFilter();

    double m_low = 0.1;
    double m_high = 0.4;
    int m_numTaps = 10;
    int m_window = 0;
    int m_type = kLowPass;
    bool m_normalize = false;

    bool m_real = false;
    std::vector<double> m_taps;
    NSPFirState m_state;
    bool m_ready = false;
    int m_count = 0;  // samples since the filter was made, up to the number of taps
};
