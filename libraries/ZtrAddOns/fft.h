// FFT: a sliding window over a stream of scalars and its spectrum at every new sample once the
// window is full: the frequencies (fractions of the sampling rate) and, in polar or cartesian
// form, the transform of the window, oldest sample first.
#pragma once

#include <memory>

#include "addons_block.h"
#include "spl/fft.h"
#include "spl/memory.h"
#include "zontara/sdk/pin_locks.h"

class CFFT : public CZtrDeclaredBlock<CFFT> {
public:
    enum { kBufferLength, kCoordinates, kExtended, kRowVectors };
    enum { kPolar, kCartesian };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CFFT>;
        return ZtrDeclare<CFFT>(
            ztr::addons::MathMeta({.clsid = &CLSID_AddOnsFFT,
                                   .name = "FFT",
                                   .company = ztr::addons::kVendorUnderscored,
                                   .version = "1.0",
                                   .libraries = "Math.Scalar",
                                   .icons = ZtrIcons<22012>,
                                   .description = "This block calculates the Fast Fourier "
                                                  "Transform (FFT) on the input signal."}),
            ZtrInputs<1>{{ScalarInput("Input signal")}},
            ZtrOutputs<3>{{MatrixOutput("FFT frequencies"),
                           MatrixOutput("FFT real part or magnitude"),
                           MatrixOutput("FFT imaginery part or phase")}},
            ZtrParams<CFFT, 4>{{P(kBufferLength, "Buffer Length", ZTRP_COMBO_PARAM,
                                  &CFFT::m_lengthIndex, ZTRP_DESIGNTIME_FLAG)
                                    .Options(ZtrLabels<"8", "16", "32", "64", "128", "256", "512",
                                                       "1024", "2048", "4096">)
                                    .OnlyOptions(),
                                P(kCoordinates, "Output coordinates", ZTRP_COMBO_PARAM,
                                  &CFFT::m_coordinates, ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)
                                    .Options(ZtrLabels<"Polar", "Cartesian">)
                                    .OnlyOptions(),
                                P(kExtended, "Extended FFT", ZTRP_BOOLEAN_PARAM, &CFFT::m_extended,
                                  ZTRP_DESIGNTIME_FLAG),
                                P(kRowVectors, "Row vectors", ZTRP_BOOLEAN_PARAM,
                                  &CFFT::m_rowVectors, ZTRP_DESIGNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

    // The window length and its order for a "Buffer Length" index: 2^(index + 3), 128 for an
    // index outside the list.
    static int OrderOf(int lengthIndex);

private:
    struct SplFree {
        void operator()(void* block) const { nspFree(block); }
    };
    template <class T>
    using SplArray = std::unique_ptr<T[], SplFree>;

    // The outputs' length: N in the extended mode, N/2 + 1 otherwise.
    int OutputLength() const;
    void ReleaseArrays();

    int m_lengthIndex = 4;
    int m_coordinates = kPolar;
    bool m_extended = false;
    bool m_rowVectors = false;

    // From "Buffer Length".
    int m_order = 7;
    int m_n = 128;

    // Fixed at Init.
    bool m_real = false;
    bool m_extendedRun = false;
    int m_runOrder = 7;
    int m_runN = 128;
    std::unique_ptr<NSPdRealFftPlan> m_plan;
    SplArray<double> m_ring;
    SplArray<double> m_work;
    SplArray<DCplx> m_half;
    SplArray<DCplx> m_full;  // extended mode only
    SplArray<double> m_frequencies;
    SplArray<double> m_first;
    SplArray<double> m_second;

    int m_position = 0;  // where the next sample goes in the ring
    int m_count = 0;     // samples since the last restart, up to N
};
