// Sound to and from the math datatypes. The matrix of a sound buffer has one row per sample and
// one column per channel: element (s, c), at s x C + c, is sample s of channel c.
// ConvertFromMatrix takes its frequency from a parameter, ConvertFromMatrixEx its whole format
// from a sound input; BufferDescription sends a stream's format as three integer scalars.
#include <algorithm>

#include "sound_clsids.h"
#include "sound_declared.h"

using namespace ztr::sound;

namespace {

constexpr const char kDescriptionDescription[] =
    "Extracts from the input buffer the following information:\n"
    "NumChannels: number of channels of the buffer\n"
    "NumSamples: number of samples of the buffer\n"
    "SamplingFrequncy: sampling frequency of the buffer\n"
    "Note that this is a design time information, thus, the output will be constant during the "
    "whole execution. Anyway, the output value will be refreshed at each new input buffer.";
constexpr const char kToMatrixDescription[] =
    "Converts the input sound buffer to the matrix datatype.\nEach column of the output "
    "matrix corresponds to a channel of the input sound buffer.";
constexpr const char kFromMatrixDescription[] =
    "Converts the input matrix to the sound buffer datatype.\n"
    "Each column of the input matrix is interpreted as a sound channel.\n"
    "Note that the frequency of the output buffer must be specified by means of the frequency "
    "parameter.";
constexpr const char kFromMatrixExDescription[] =
    "Converts the input matrix to the sound buffer datatype.\n"
    "Each column of the input matrix is interpreted as a sound channel.\n"
    "The format (number of channels, number of samples, sampling frequency) of the output "
    "datatype is given from the second input. This input is used only for acquiring the sound "
    "buffer format during the initialization phase. During execution its content is ignored.";
constexpr DWORD kDescriptionIcon = 28000;
constexpr DWORD kToMatrixIcon = 28011;
constexpr DWORD kFromMatrixIcon = 28012;
constexpr const char kNoInitData[] = "Cannot get pointer to input init data\n";

class CConvertToMatrix : public CZtrDeclaredBlock<CConvertToMatrix> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CConvertToMatrix>(SoundMeta({.clsid = &CLSID_SoundConvertToMatrix,
                                                       .name = "ConvertToMatrix",
                                                       .company = "QARN_KELVORA",
                                                       .version = "2.2.1",
                                                       .libraries = "Sound.Conversions",
                                                       .icons = ZtrIcons<kToMatrixIcon>,
                                                       .description = kToMatrixDescription}),
                                            ZtrInputs<1>{{SoundInput("Sound Buffer")}},
                                            ZtrOutputs<1>{{MatrixOutput("Matrix")}});
    }

    explicit CConvertToMatrix(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetMaxNumInstances(0);
    }

    STDMETHOD(Init)() override {
        if (!ReadSoundFormat(this, 0, &m_input)) {
            PrintSevereError(kNoInitData);
            return E_FAIL;
        }
        ZTR_MATRIX_INIT_DATA matrix = {1, static_cast<int>(m_input.dwMaxNumSamples),
                                       static_cast<int>(m_input.dwNumChannels)};
        SetOutputInitData(0, &matrix);
        return ZtrGetErrorCode();
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrPinLocks<IDTSoundBuffer, IDTMatrix> pins(this);
        double* elements = nullptr;
        if (!pins.Held()) {
            return ZtrGetErrorCode();
        }
        if (FAILED(pins.Out()->GetDoubleMatrix(&elements)) || elements == nullptr) {
            return S_OK;
        }
        const DWORD channels = m_input.dwNumChannels;
        for (DWORD c = 0; c < channels; ++c) {
            const float* samples = Samples(pins.Input(), c);
            for (DWORD s = 0; samples != nullptr && s < m_input.dwMaxNumSamples; ++s) {
                elements[static_cast<std::size_t>(s) * channels + c] = samples[s];
            }
        }
        return S_OK;
    }

private:
    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
};

// ConvertFromMatrix and ConvertFromMatrixEx: the Ex variant takes the format from its sound
// input instead of from the frequency parameter.
class CConvertFromMatrix : public CZtrDeclaredBlock<CConvertFromMatrix> {
public:
    static constexpr int kFrequency = 0;

    static constexpr auto Declare() {
        using B = CConvertFromMatrix;
        constexpr ZtrOutputs<1> kOutputs{{SoundOutput("Sound Buffer")}};
        constexpr ZtrParams<B, 1> kParams{
            {ZtrParamDecl<B>(kFrequency, "Frequency", ZTRP_INTEGER_PARAM, &B::m_frequency,
                             ZTRP_DESIGNTIME_FLAG)
                 .Unit("Hz")
                 .Min(100)
                 .Max(200000)}};
        return ZtrDeclareVariants(
            ZtrDeclare<B>(SoundMeta({.clsid = &CLSID_SoundConvertFromMatrix,
                                     .name = "ConvertFromMatrix",
                                     .company = "QARN_KELVORA",
                                     .version = "2.2.1",
                                     .libraries = "Sound.Conversions",
                                     .icons = ZtrIcons<kFromMatrixIcon>,
                                     .description = kFromMatrixDescription}),
                          ZtrInputs<1>{{MatrixInput("Matrix")}}, kOutputs, kParams),
            ZtrDeclare<B>(SoundMeta({.clsid = &CLSID_SoundConvertFromMatrixEx,
                                     .name = "ConvertFromMatrixEx",
                                     .company = "QARN_KELVORA",
                                     .version = "2.2.1",
                                     .libraries = "Sound.Conversions",
                                     .icons = ZtrIcons<kFromMatrixIcon>,
                                     .description = kFromMatrixExDescription}),
                          ZtrInputs<2>{{MatrixInput("Matrix", ZTRIF_REQUIRED_EXECUTION),
                                        SoundInput("Sound Buffer", ZTRIF_REQUIRED_INITIALIZATION)}},
                          kOutputs, kParams));
    }

    explicit CConvertFromMatrix(const CLSID* pCLSID)
        : CZtrDeclaredBlock(pCLSID), m_extended(Variant() == 1) {}

    STDMETHOD(Init)() override {
        ZTR_SOUNDBUFFER_INIT_DATA output;
        if (m_extended) {
            if (!ReadSoundFormat(this, 1, &output)) {
                PrintSevereError(kNoInitData);
                return E_FAIL;
            }
        } else {
            const auto* matrix = static_cast<const ZTR_MATRIX_INIT_DATA*>(GetInputInitData(0));
            if (matrix == nullptr) {
                PrintSevereError(kNoInitData);
                return E_FAIL;
            }
            // Only real matrices hand out their elements as doubles.
            if (matrix->bIsFloat == 0) {
                PrintSevereError("input matrix must have real (double) entries!\n");
                return E_FAIL;
            }
            output = {static_cast<DWORD>(std::max(matrix->nCol, 0)),
                      static_cast<DWORD>(std::max(matrix->nRow, 0)),
                      static_cast<DWORD>(m_frequency)};
        }
        m_channels = output.dwNumChannels;
        m_samples = output.dwMaxNumSamples;
        SetOutputInitData(0, &output);
        return ZtrGetErrorCode();
    }

    STDMETHOD(Check)() override {
        if (!m_extended) {
            return S_OK;
        }
        const auto* matrix = static_cast<const ZTR_MATRIX_INIT_DATA*>(GetInputInitData(0));
        ZTR_SOUNDBUFFER_INIT_DATA sound;
        if (matrix == nullptr || !ReadSoundFormat(this, 1, &sound)) {
            PrintSevereError(kNoInitData);
            return E_FAIL;
        }
        if (matrix->bIsFloat == 0) {
            PrintSevereError("input matrix must have real (double) entries!\n");
            return E_FAIL;
        }
        if (static_cast<DWORD>(matrix->nCol) != sound.dwNumChannels) {
            PrintSevereError(
                "Number of channels of the input sound buffer differs from the "
                "number of columns of the input matrix!\n");
            return E_FAIL;
        }
        if (static_cast<DWORD>(matrix->nRow) != sound.dwMaxNumSamples) {
            PrintSevereError(
                "Number of samples of the input sound buffer differs from the number "
                "of rows of the input matrix!\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrPinLocks<IDTMatrix, IDTSoundBuffer> pins(this);
        double* elements = nullptr;
        if (!pins.Held()) {
            return ZtrGetErrorCode();
        }
        if (FAILED(pins.Input()->GetDoubleMatrix(&elements)) || elements == nullptr) {
            return S_OK;
        }
        for (DWORD c = 0; c < m_channels; ++c) {
            float* samples = Samples(pins.Out(), c);
            for (DWORD s = 0; samples != nullptr && s < m_samples; ++s) {
                samples[s] =
                    static_cast<float>(elements[static_cast<std::size_t>(s) * m_channels + c]);
            }
        }
        return S_OK;
    }

private:
    bool m_extended;
    int m_frequency = 44100;
    DWORD m_channels = 0;
    DWORD m_samples = 0;
};

class CSoundBufferDescription : public CZtrDeclaredBlock<CSoundBufferDescription> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CSoundBufferDescription>(
            SoundMeta({.clsid = &CLSID_SoundBufferDescription,
                       .name = "BufferDescription",
                       .company = "QARN_KELVORA",
                       .version = "2.2",
                       .libraries = "Sound.Conversions",
                       .icons = ZtrIcons<kDescriptionIcon>,
                       .description = kDescriptionDescription}),
            ZtrInputs<1>{{SoundInput("Buffer")}},
            ZtrOutputs<3>{{ScalarOutput("NumChannels"), ScalarOutput("NumSamples"),
                           ScalarOutput("SamplingFrequency")}});
    }

    explicit CSoundBufferDescription(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetMaxNumInstances(0);
    }

    STDMETHOD(Init)() override {
        if (!ReadSoundFormat(this, 0, &m_input)) {
            PrintSevereError(kNoInitData);
            return E_FAIL;
        }
        for (int i = 0; i < 3; ++i) {
            ZTR_SCALAR_INIT_DATA integer = {0};
            SetOutputInitData(i, &integer);
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrOutputLock channelsLock(this);
        CZtrOutputLock samplesLock(this);
        CZtrOutputLock frequencyLock(this);
        IDTScalar* outputs[3] = {channelsLock.Lock<IDTScalar>(0), samplesLock.Lock<IDTScalar>(1),
                                 frequencyLock.Lock<IDTScalar>(2)};
        if (std::find(std::begin(outputs), std::end(outputs), nullptr) != std::end(outputs)) {
            PrintSevereError("Cannot lock output buffers\n");
            return E_FAIL;
        }
        outputs[0]->SetIntValue(static_cast<int>(m_input.dwNumChannels));
        outputs[1]->SetIntValue(static_cast<int>(m_input.dwMaxNumSamples));
        outputs[2]->SetIntValue(static_cast<int>(m_input.dwSamplingFrequency));
        return S_OK;
    }

private:
    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundBufferDescription, CSoundBufferDescription);
ZTR_DECLARED_COMPONENT(SoundConvertToMatrix, CConvertToMatrix);
ZTR_DECLARED_VARIANT(SoundConvertFromMatrix, CConvertFromMatrix);
ZTR_DECLARED_VARIANT(SoundConvertFromMatrixEx, CConvertFromMatrix);
