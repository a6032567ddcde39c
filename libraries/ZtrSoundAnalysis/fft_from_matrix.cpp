// FFTFromMatrix and FFTFromMatrixEx: an FFT buffer from two matrices of N rows (bins) and one
// column per channel, in polar or Cartesian parts. The plain variant takes the spectrum's format
// from its first matrix and its parameters; the Ex variant copies the format of a reference FFT
// buffer on its third input.
#include "sound_analysis_clsids.h"
#include "spectrum_coordinates.h"
#include "spl/conversions.h"
#include "spl_array.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace {

class CFFTFromMatrix : public CZtrDeclaredBlock<CFFTFromMatrix, SPLBlock> {
public:
    enum Param { kCoordinates, kFrequency, kAudioBufferSize, kHopSize };

    static constexpr auto Declare() {
        constexpr ZtrBlockMeta meta =
            AnalysisMeta({.clsid = &CLSID_SoundAnalysisFFTFromMatrix,
                          .name = "FFTFromMatrix",
                          .company = "QARN_KELVORA",
                          .version = "2.2.1",
                          .libraries = "Sound.Conversions",
                          .icons = ZtrIcons<28012>,
                          .description = "Converts from the Matrix datatype to the FFT datatype"});
        constexpr ZtrInputDecl kImaginary = MatrixInput("Matrix (im)", ZTRIF_REQUIRED_EXECUTION);
        constexpr ZtrOutputDecl kSpectrum = FftBufferOutput("FFT buffer");
        return ZtrDeclareVariants(
            ZtrDeclare<CFFTFromMatrix>(
                meta, ZtrInputs<2>{{MatrixInput("Matrix (real)"), kImaginary}},
                ZtrOutputs<1>{{kSpectrum}},
                ZtrParams<CFFTFromMatrix, 4>{
                    {CoordinateParam(kCoordinates, &CFFTFromMatrix::m_coordinates),
                     ZtrParamDecl<CFFTFromMatrix>(kFrequency, "Frequency", ZTRP_INTEGER_PARAM,
                                                  &CFFTFromMatrix::m_frequency,
                                                  ZTRP_DESIGNTIME_FLAG)
                         .Unit("Hz")
                         .Min(100)
                         .Max(200000),
                     ZtrParamDecl<CFFTFromMatrix>(
                         kAudioBufferSize, "Audio buffer size", ZTRP_INTEGER_PARAM,
                         &CFFTFromMatrix::m_audioBufferSize, ZTRP_DESIGNTIME_FLAG)
                         .Unit("samples")
                         .Min(0),
                     ZtrParamDecl<CFFTFromMatrix>(kHopSize, "Hop size", ZTRP_INTEGER_PARAM,
                                                  &CFFTFromMatrix::m_hopSize,
                                                  ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)
                         .Unit("samples")
                         .Min(0)}}),
            ZtrDeclare<CFFTFromMatrix>(
                ZtrVariantMeta(meta, &CLSID_SoundAnalysisFFTFromMatrixEx, "FFTFromMatrixEx"),
                ZtrInputs<3>{{MatrixInput("Matrix (real)", ZTRIF_REQUIRED_EXECUTION), kImaginary,
                              FftBufferInput("FFT buffer")}},
                ZtrOutputs<1>{{kSpectrum}},
                ZtrParams<CFFTFromMatrix, 1>{
                    {CoordinateParam(kCoordinates, &CFFTFromMatrix::m_coordinates)}}));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // A new audio buffer size is the hop size too; the host shows it.
    HRESULT OnParamChanged(int ID) {
        if (ID == kAudioBufferSize) {
            {
                ztr::sdk::CParamLockGuard lock(ParamLock());
                m_hopSize = m_audioBufferSize;
            }
            if (IsConnectedToManager()) {
                NotifyParamChange(kHopSize);
            }
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        if (!ReadSpectrumFormat()) {
            return E_FAIL;
        }
        SetOutputInitData(0, &m_format);
        return m_magnitudes.Allocate(m_size) && m_phases.Allocate(m_size) ? S_OK : E_FAIL;
    }

    STDMETHOD(Check)() override {
        CSPLErrorGuard guard(this);
        if (IsEx() && !CheckMatrix(0, "first", "datat")) {
            return E_FAIL;
        }
        return CheckMatrix(1, "second", "data") ? S_OK : E_FAIL;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        int coordinates = kPolar;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            coordinates = m_coordinates;
        }
        CZtrInputLock firstIn(this);
        const double* first = MatrixEntries<double>(firstIn.Lock<IDTMatrix>(0));
        CZtrInputLock secondIn(this);
        const double* second = MatrixEntries<double>(secondIn.Lock<IDTMatrix>(1));
        CZtrOutputLock out(this);
        auto* spectrum = out.Lock<IDT1DFftBuffer>(0);
        if (first == nullptr || second == nullptr || spectrum == nullptr) {
            return E_FAIL;
        }
        for (int c = 0; c < m_channels; ++c) {
            _SCplx* bins = Bins(spectrum, static_cast<DWORD>(c));
            if (bins == nullptr) {
                continue;
            }
            if (coordinates == kCart) {
                for (int k = 0; k < m_size; ++k) {
                    bins[k] = {static_cast<float>(first[MatrixIndex(k, c, m_channels)]),
                               static_cast<float>(second[MatrixIndex(k, c, m_channels)])};
                }
                continue;
            }
            for (int k = 0; k < m_size; ++k) {
                m_magnitudes[k] = static_cast<float>(first[MatrixIndex(k, c, m_channels)]);
                m_phases[k] = static_cast<float>(second[MatrixIndex(k, c, m_channels)]);
            }
            nspcbPolarToCart(m_magnitudes.data(), m_phases.data(), AsSpl(bins), m_size);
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
    bool IsEx() const { return Variant() == 1; }

    // The output's format: the reference buffer's (Ex), or the first matrix's shape with the
    // parameters (plain).
    bool ReadSpectrumFormat() {
        if (IsEx()) {
            if (!ReadFftFormat(this, 2, &m_format)) {
                PrintSevereError(
                    "CFFTFromMatrix::Init -- Failed to get a pointer to input init data\n");
                return false;
            }
        } else {
            ZTR_MATRIX_INIT_DATA matrix{};
            if (!ReadMatrixFormat(this, 0, &matrix)) {
                PrintSevereError(
                    "CFFTFromMatrix::Init -- Failed to get a pointer to input init data\n");
                return false;
            }
            if (matrix.bIsFloat == FALSE) {
                PrintSevereError(
                    "CFFTFromMatrix::Init -- Input matrix must contain double entries (use the "
                    "DomainConv block)\n");
                return false;
            }
            ztr::sdk::CParamLockGuard lock(ParamLock());
            m_format = {static_cast<DWORD>(matrix.nCol), static_cast<DWORD>(m_frequency),
                        static_cast<DWORD>(m_hopSize), static_cast<DWORD>(matrix.nRow),
                        static_cast<DWORD>(m_audioBufferSize)};
        }
        m_channels = static_cast<int>(m_format.dwNumChannels);
        m_size = static_cast<int>(m_format.dwFftSize);
        return true;
    }

    // Matrix `input` must be of doubles, with a column per channel and a row per bin.
    bool CheckMatrix(int input, const char* which, const char* dataWord) {
        ZTR_MATRIX_INIT_DATA matrix{};
        if (!ReadMatrixFormat(this, input, &matrix)) {
            PrintError(
                "CFFTFromMatrix::Check -- Failed to access initialization %s of the %s "
                "matrix\n",
                dataWord, which);
            return false;
        }
        if (matrix.bIsFloat == FALSE) {
            PrintError(
                "CFFTFromMatrix::Check -- Entries of %s matrix must be of double type (use "
                "the DomainConv block)\n",
                which);
            return false;
        }
        if (matrix.nCol != m_channels) {
            PrintError("CFFTFromMatrix::Check -- Number of channels of %s matrix is wrong\n",
                       which);
            return false;
        }
        if (matrix.nRow != m_size) {
            PrintError(
                "CFFTFromMatrix::Check -- Number of rows (=FFT size) of %s matrix is wrong\n",
                which);
            return false;
        }
        return true;
    }

    // Parameters.
    int m_coordinates = kPolar;
    int m_frequency = 44100;
    int m_audioBufferSize = 1764;
    int m_hopSize = 1764;

    ZTR_1DFFTBUFFER_INIT_DATA m_format{};
    int m_channels = 0;
    int m_size = 0;
    CSplArray<float> m_magnitudes;
    CSplArray<float> m_phases;
};

}  // namespace

ZTR_DECLARED_VARIANT(SoundAnalysisFFTFromMatrix, CFFTFromMatrix);
ZTR_DECLARED_VARIANT(SoundAnalysisFFTFromMatrixEx, CFFTFromMatrix);
