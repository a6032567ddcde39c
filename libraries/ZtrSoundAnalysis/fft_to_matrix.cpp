// FftToMatrix: an FFT buffer as two matrices of N rows (bins) and one column per channel, holding
// magnitudes and phases or real and imaginary parts, for the math blocks to work on.
#include "sound_analysis_clsids.h"
#include "spectrum_coordinates.h"
#include "spl/conversions.h"
#include "spl_array.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace {

class CFftToMatrix : public CZtrDeclaredBlock<CFftToMatrix, SPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CFftToMatrix>(
            AnalysisMeta({.clsid = &CLSID_SoundAnalysisFftToMatrix,
                          .name = "FftToMatrix",
                          .company = "QARN",
                          .version = "1.0",
                          .libraries = "Sound.Conversions",
                          .icons = ZtrIcons<28011>,
                          .description = "Convert the FFTBuffer datatype to the Matrix format."}),
            ZtrInputs<1>{{FftBufferInput("FFT_input")}},
            ZtrOutputs<2>{{MatrixOutput("Matrix"), MatrixOutput("Matrix")}},
            ZtrParams<CFftToMatrix, 1>{{CoordinateParam(0, &CFftToMatrix::m_coordinates)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        ZTR_1DFFTBUFFER_INIT_DATA input{};
        if (!ReadFftFormat(this, 0, &input)) {
            return E_FAIL;
        }
        m_size = static_cast<int>(input.dwFftSize);
        m_channels = static_cast<int>(input.dwNumChannels);
        ZTR_MATRIX_INIT_DATA format{TRUE, m_size, m_channels};
        SetOutputInitData(0, &format);
        SetOutputInitData(1, &format);
        return m_magnitudes.Allocate(m_size) && m_phases.Allocate(m_size) ? S_OK : E_FAIL;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        int coordinates = kPolar;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            coordinates = m_coordinates;
        }
        CZtrInputLock in(this);
        auto* spectrum = in.Lock<IDT1DFftBuffer>(0);
        CZtrOutputLock firstOut(this);
        double* first = MatrixEntries<double>(firstOut.Lock<IDTMatrix>(0));
        CZtrOutputLock secondOut(this);
        double* second = MatrixEntries<double>(secondOut.Lock<IDTMatrix>(1));
        if (spectrum == nullptr || first == nullptr || second == nullptr) {
            return E_FAIL;
        }
        for (int c = 0; c < m_channels; ++c) {
            _SCplx* bins = Bins(spectrum, static_cast<DWORD>(c));
            if (bins == nullptr) {
                continue;
            }
            if (coordinates == kCart) {
                for (int k = 0; k < m_size; ++k) {
                    first[MatrixIndex(k, c, m_channels)] = bins[k].re;
                    second[MatrixIndex(k, c, m_channels)] = bins[k].im;
                }
                continue;
            }
            nspcbCartToPolar(AsSpl(bins), m_magnitudes.data(), m_phases.data(), m_size);
            for (int k = 0; k < m_size; ++k) {
                first[MatrixIndex(k, c, m_channels)] = m_magnitudes[k];
                second[MatrixIndex(k, c, m_channels)] = m_phases[k];
            }
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CSPLErrorGuard guard(this);
        m_magnitudes.Free();
        m_phases.Free();
        return S_OK;
    }

private:
    int m_coordinates = kPolar;
    int m_size = 0;
    int m_channels = 0;
    CSplArray<float> m_magnitudes;
    CSplArray<float> m_phases;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundAnalysisFftToMatrix, CFftToMatrix);
