// BigBuffer: gathers consecutive input buffers into one longer buffer of a given duration. In
// "Normal mode" a long buffer goes out each time it is full, the samples that did not fit starting
// the next one; in "Overlapped mode" every input goes out at the front of the long buffer, the
// older inputs following it, newest to oldest.
#include <algorithm>
#include <cstring>

#include "atools_block.h"
#include "atools_clsids.h"
#include "zontara/sdk/private_datatype.h"

namespace {

class CBigBuffer : public CZtrDeclaredBlock<CBigBuffer> {
public:
    enum Mode { kNormal, kOverlapped };

    static constexpr auto Declare() {
        return ZtrDeclare<CBigBuffer>(
            AToolsMeta({.clsid = &CLSID_AToolsBigBuffer,
                        .name = "BigBuffer",
                        .company = "QARN",
                        .libraries = "Sound.ATools",
                        .icons = ZtrIcons<22011>,
                        .description = "Gathers consecutive input buffers into one longer "
                                       "buffer."}),
            ZtrInputs<1>{{SoundInput("InBuffer")}}, ZtrOutputs<1>{{SoundOutput("OutBuffer")}},
            ZtrParams<CBigBuffer, 2>{
                {ZtrParamDecl<CBigBuffer>(0, "Total_Buffer_Length", ZTRP_DOUBLE_PARAM,
                                          &CBigBuffer::m_seconds, ZTRP_DESIGNTIME_FLAG)
                     .Unit("s")
                     .Min(0.5),
                 ZtrParamDecl<CBigBuffer>(1, "Buffer mode", ZTRP_COMBO_PARAM, &CBigBuffer::m_mode,
                                          ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Normal mode", "Overlapped mode">)}});
    }

    explicit CBigBuffer(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetMaxNumInstances(kAToolsMaxInstances);
    }
    ~CBigBuffer() override { ReleaseBuffer(); }

    STDMETHOD(Init)() override {
        ZTR_SOUNDBUFFER_INIT_DATA input{};
        if (!ReadSoundFormat(this, 0, &input)) {
            PrintError("Failed to access input init data\n");
            return E_FAIL;
        }
        m_inputSamples = input.dwMaxNumSamples;
        auto length = static_cast<DWORD>(input.dwSamplingFrequency * m_seconds);
        if (length < m_inputSamples) {
            PrintWarning(
                "Requested buffer length is less than input buffer length. Using input length\n");
            length = m_inputSamples;
        }
        m_output = {input.dwNumChannels, length, input.dwSamplingFrequency};
        SetOutputInitData(0, &m_output);
        ReleaseBuffer();
        m_buffer = static_cast<IDTSoundBuffer*>(
            static_cast<void*>(ZtrCreateDatatype(&CLSID_DTSoundBuffer, &IID_IDTSoundBuffer)));
        if (m_buffer == nullptr) {
            PrintError("Failed to create internal sound buffer\n");
            return E_FAIL;
        }
        if (FAILED(m_buffer->Init(&m_output))) {
            ZtrReleaseDatatype(m_buffer);
            m_buffer = nullptr;
            PrintError("Failed to initialize internal sound buffer\n");
            return E_FAIL;
        }
        m_fill = 0;
        return S_OK;
    }

    STDMETHOD(Start)() override {
        m_fill = 0;
        return S_OK;
    }
    STDMETHOD(Stop)() override {
        m_fill = 0;
        return S_OK;
    }
    STDMETHOD(OnActivationChange)(BOOL) override {
        m_fill = 0;
        return S_OK;
    }
    STDMETHOD(Done)() override {
        ReleaseBuffer();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        if (m_buffer == nullptr) {
            return E_FAIL;
        }
        CZtrInputLock inputs(this);
        IDTSoundBuffer* input = inputs.Lock<IDTSoundBuffer>(0);
        if (input == nullptr) {
            return E_FAIL;
        }
        if (m_mode == kOverlapped) {
            Overlap(input);
            Emit();
        } else {
            Gather(input);
        }
        return S_OK;
    }

private:
    // Appends what fits; a full buffer goes out and the rest of the input starts the next one.
    void Gather(IDTSoundBuffer* input) {
        const DWORD fitting = std::min(m_output.dwMaxNumSamples - m_fill, m_inputSamples);
        m_buffer->CopyIntervalFrom(m_fill, 0, fitting, input);
        m_fill += fitting;
        if (m_fill < m_output.dwMaxNumSamples) {
            return;
        }
        Emit();
        m_buffer->CopyIntervalFrom(0, fitting, m_inputSamples, input);
        m_fill = m_inputSamples - fitting;
    }

    // The older samples move one input length toward the end (the oldest drop out) and the input
    // takes the front.
    void Overlap(IDTSoundBuffer* input) {
        const DWORD length = m_output.dwMaxNumSamples;
        if (length > m_inputSamples) {
            for (DWORD c = 0; c < m_output.dwNumChannels; ++c) {
                float* samples = Samples(m_buffer, c);
                std::memmove(samples + m_inputSamples, samples,
                             (length - m_inputSamples) * sizeof(float));
            }
        }
        m_buffer->CopyIntervalFrom(0, 0, m_inputSamples, input);
    }

    void Emit() {
        CZtrOutputLock outputs(this);
        auto* output = outputs.Lock<IZontaraDatatype>(0);
        if (output != nullptr) {
            output->CopyFrom(m_buffer);
        }
    }

    void ReleaseBuffer() {
        if (m_buffer != nullptr) {
            m_buffer->Done();
            ZtrReleaseDatatype(m_buffer);
            m_buffer = nullptr;
        }
    }

    double m_seconds = 4.0;
    int m_mode = kNormal;
    DWORD m_inputSamples = 0;
    ZTR_SOUNDBUFFER_INIT_DATA m_output{};
    IDTSoundBuffer* m_buffer = nullptr;
    DWORD m_fill = 0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(AToolsBigBuffer, CBigBuffer);
