// BufferSizeAdaptToClock: re-cuts a sound stream so that its buffers last one period of a clock
// input: long input buffers are split into consecutive output buffers, short ones joined.
#include <algorithm>
#include <mutex>

#include "generator.h"
#include "sound_buffers.h"
#include "sound_clsids.h"
#include "sound_declared.h"
#include "zontara/datatypes/clock.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr const char kAdaptDescription[] =
    "Reduces the buffer size of the input audio stream, in order to adapt it to the input "
    "clock.\n"
    "The first input is a clock, the second input is the audio stream. The output audio stream "
    "has a buffer size coherent with the input clock.\n"
    "WARNING: currently only the demultiplication of the buffer size by an integer factor is "
    "supported!";
constexpr DWORD kAdaptIcon = 28027;
constexpr const char kPrefix[] = "CBufferSizeAdaptToClock::Init -- ";

class CBufferSizeAdaptToClock : public CZtrDeclaredBlock<CBufferSizeAdaptToClock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CBufferSizeAdaptToClock>(
            SoundMeta({.clsid = &CLSID_SoundBufferSizeAdaptToClock,
                       .name = "BufferSizeAdaptToClock",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Conversions",
                       .icons = ZtrIcons<kAdaptIcon>,
                       .description = kAdaptDescription}),
            ZtrInputs<2>{{ClockInput("Clock"), SoundInput("Input audio stream")}},
            ZtrOutputs<1>{{SoundOutput("Output audio stream")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CBufferSizeAdaptToClock() override { FreeBuffers(); }

    STDMETHOD(Init)() override {
        const auto* stream = static_cast<const ZTR_SOUNDBUFFER_INIT_DATA*>(GetInputInitData(1));
        if (stream == nullptr) {
            return ZtrGetErrorCode();
        }
        const ZTR_SOUNDBUFFER_INIT_DATA input = *stream;
        const auto* clock = static_cast<const ZTR_PERIODICCLOCK_INIT_DATA*>(GetInputInitData(0));
        if (clock == nullptr) {
            PrintError("%sCannot access input init data (clock input)\n", kPrefix);
            return E_FAIL;
        }
        const DWORD out =
            ClockBufferSize(*this, input.dwSamplingFrequency, clock->m_uPeriod, kPrefix);
        if (out == 0) {
            return E_FAIL;
        }
        ZTR_SOUNDBUFFER_INIT_DATA output = {input.dwNumChannels, out, input.dwSamplingFrequency};
        SetOutputInitData(0, &output);
        if (FAILED(ZtrGetErrorCode())) {
            PrintSevereError("%sFailed to initialize output buffer!\n", kPrefix);
            return E_FAIL;
        }
        FreeBuffers();
        std::lock_guard<std::mutex> lock(m_lock);
        m_in = input.dwMaxNumSamples;
        m_out = out;
        if (m_in != m_out) {
            const ZTR_SOUNDBUFFER_INIT_DATA internal = {input.dwNumChannels, std::max(m_in, m_out),
                                                        input.dwSamplingFrequency};
            if ((m_a = ztr::sound::NewSoundBuffer(internal)) == nullptr) {
                PrintError("%sFailed to create the internal datatype instance\n", kPrefix);
                return E_FAIL;
            }
            m_position = m_in;  // empty: the first pass loads the input
            if (m_in < m_out) {
                if ((m_b = ztr::sound::NewSoundBuffer(internal)) == nullptr) {
                    PrintError(
                        "%sFailed to create the internal datatype instance (double buffer)\n",
                        kPrefix);
                    return E_FAIL;
                }
                m_position = 0;
                m_filled = 0;
                SetInputCallback(1, &CBufferSizeAdaptToClock::OnInput,
                                 reinterpret_cast<DWORD_PTR>(this));
            }
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        if (m_in == m_out) {
            auto* input = static_cast<IZontaraDatatype*>(LockInput(1));
            auto* output = static_cast<IZontaraDatatype*>(LockOutput(0));
            const HRESULT hr =
                input != nullptr && output != nullptr ? output->CopyFrom(input) : S_OK;
            UnlockOutput(0);
            UnlockInput(1);
            return hr;
        }
        return m_in > m_out ? Split() : Join();
    }

    STDMETHOD(Done)() override {
        FreeBuffers();
        return S_OK;
    }

private:
    // Consecutive output buffers cut from one input buffer, loaded when the last is used up.
    HRESULT Split() {
        auto* output = static_cast<IDTSoundBuffer*>(LockOutput(0));
        if (output == nullptr) {
            return S_OK;
        }
        HRESULT hr = S_OK;
        std::lock_guard<std::mutex> lock(m_lock);
        DWORD n = 0;
        if (m_position < m_in) {
            n = std::min(m_out, m_in - m_position);
            output->CopyIntervalFrom(0, m_position, m_position + n, m_a);
            m_position += n;
        }
        if (m_position >= m_in) {
            auto* input = static_cast<IZontaraDatatype*>(LockInput(1));
            if (input != nullptr) {
                hr = m_a->CopyFrom(input);
                UnlockInput(1);
            }
            const DWORD m = std::min(m_out - n, m_in);
            output->CopyIntervalFrom(n, 0, m, m_a);
            m_position = m;
        }
        UnlockOutput(0);
        return hr;
    }

    // The buffer the input call-backs filled goes out; the other takes what came after it.
    HRESULT Join() {
        auto* output = static_cast<IZontaraDatatype*>(LockOutput(0));
        if (output == nullptr) {
            return S_OK;
        }
        std::lock_guard<std::mutex> lock(m_lock);
        const HRESULT hr = output->CopyFrom(m_a);
        std::swap(m_a, m_b);
        m_position = m_filled;
        m_filled = 0;
        UnlockOutput(0);
        return hr;
    }

    // On the producer's thread, for every new input buffer.
    static void OnInput(int /*ID*/, DWORD_PTR userData) {
        auto* self = reinterpret_cast<CBufferSizeAdaptToClock*>(userData);
        auto* input = static_cast<IDTSoundBuffer*>(self->LockInput(1));
        if (input == nullptr) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(self->m_lock);
            DWORD n = 0;
            if (self->m_position < self->m_out) {
                n = std::min(self->m_in, self->m_out - self->m_position);
                self->m_a->CopyIntervalFrom(self->m_position, 0, n, input);
                self->m_position += n;
            }
            if (self->m_position >= self->m_out) {
                const DWORD m = std::min(self->m_in - n, self->m_out);
                if (m > 0) {
                    self->m_b->CopyIntervalFrom(0, n, n + m, input);
                    self->m_filled += m;
                }
            }
        }
        self->UnlockInput(1);
    }

    void FreeBuffers() {
        std::lock_guard<std::mutex> lock(m_lock);
        for (IDTSoundBuffer** buffer : {&m_a, &m_b}) {
            if (*buffer != nullptr) {
                ztr::sound::ReleaseSoundBuffer(*buffer);
                *buffer = nullptr;
            }
        }
    }

    std::mutex m_lock;  // A, B and the two counts: Execute and the input call-back share them
    DWORD m_in = 0;
    DWORD m_out = 0;
    IDTSoundBuffer* m_a = nullptr;
    IDTSoundBuffer* m_b = nullptr;
    DWORD m_position = 0;
    DWORD m_filled = 0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundBufferSizeAdaptToClock, CBufferSizeAdaptToClock);
