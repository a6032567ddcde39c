// Synchronize: pairs the buffers of two streams that arrive on their producers' threads and sends
// them out together, each output a continuous stream. Every input has a ring of buffers; a pair
// goes when both rings hold one, or when one ring holds all but "Flush buffers" of its slots (the
// other output then gets silence).
#include <algorithm>
#include <mutex>
#include <vector>

#include "sound_clsids.h"
#include "sound_declared.h"
#include "sound_rings.h"

using namespace ztr::sound;

namespace {

constexpr const char kSynchronizeDescription[] =
    "Ensures that each output is a continuos stream, provided that the inputs are continuous "
    "streams. The inputs must have the same sampling frequency and buffer size.The two input "
    "streams must start almost at the same time.";
constexpr DWORD kSynchronizeIcon = 22021;
constexpr int kNumInputs = 2;

class CSynchronize : public CZtrDeclaredBlock<CSynchronize> {
public:
    enum Param { kNumBuffers, kFlushBuffers };

    static constexpr auto Declare() {
        using Decl = ZtrParamDecl<CSynchronize>;
        return ZtrDeclare<CSynchronize>(
            SoundMeta({.clsid = &CLSID_SoundSynchronize,
                       .name = "Synchronize",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Operations",
                       .registered = false,
                       .icons = ZtrIcons<kSynchronizeIcon>,
                       .description = kSynchronizeDescription,
                       .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<kNumInputs>{{SoundInput("Buffer 0"), SoundInput("Buffer 1")}},
            ZtrOutputs<kNumInputs>{{SoundOutput("Buffer 0"), SoundOutput("Buffer 1")}},
            ZtrParams<CSynchronize, 2>{{Decl(kNumBuffers, "Num buffers", ZTRP_INTEGER_PARAM,
                                             &CSynchronize::m_numBuffers, ZTRP_DESIGNTIME_FLAG)
                                            .Min(1),
                                        Decl(kFlushBuffers, "Flush buffers", ZTRP_INTEGER_PARAM,
                                             &CSynchronize::m_flushBuffers, ZTRP_DESIGNTIME_FLAG)
                                            .Min(0)
                                            .Max(2)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CSynchronize() override { ReleaseRings(); }

    HRESULT OnParamChanged(int ID) {
        if (ID == kNumBuffers) {
            {
                ztr::sdk::CParamLockGuard guard(ParamLock());
                if (m_flushBuffers >= m_numBuffers) {
                    m_flushBuffers = m_numBuffers - 1;
                }
            }
            SetIntegerMax(kFlushBuffers, m_numBuffers - 1);
            if (IsConnectedToManager()) {
                NotifyParamChange(kFlushBuffers);
            }
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ReleaseRings();
        ZTR_SOUNDBUFFER_INIT_DATA formats[kNumInputs];
        for (int i = 0; i < kNumInputs; ++i) {
            if (!ReadSoundFormat(this, i, &formats[i])) {
                PrintSevereError("Failed to get a pointer to the init data of input %d\n", i);
                return E_FAIL;
            }
            SetOutputInitData(i, &formats[i]);
            if (const HRESULT hr = ZtrGetErrorCode(); FAILED(hr)) {
                return hr;
            }
            SetInputCallback(i, &CSynchronize::OnInput, reinterpret_cast<DWORD_PTR>(this));
            if (formats[i].dwMaxNumSamples != formats[0].dwMaxNumSamples) {
                PrintSevereError("Input buffers must all have the same size\n");
                return E_FAIL;
            }
            if (formats[i].dwSamplingFrequency != formats[0].dwSamplingFrequency) {
                PrintSevereError("Input buffers must all have the same sampling frequency\n");
                return E_FAIL;
            }
        }
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            m_slots = m_numBuffers;
            m_flush = m_flushBuffers;
        }
        if (m_slots < 1) {
            PrintError("The number of buffers must be at least 1\n");
            return E_FAIL;
        }
        // A count loaded from a patch may lie outside the editor's bounds; beyond them a pair
        // would be due at every pass, with or without buffers.
        m_flush = std::clamp(m_flush, 0, m_slots - 1);
        m_samples = formats[0].dwMaxNumSamples;
        m_wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        if (m_wake == nullptr) {
            PrintSevereError("Failed to create the activation event\n");
            return E_FAIL;
        }
        SetWakeEvent(m_wake);
        std::lock_guard lock(m_ringLock);
        for (int i = 0; i < kNumInputs; ++i) {
            Ring& ring = m_rings[i];
            ring.ready.assign(static_cast<std::size_t>(m_slots), false);
            if (!AddSoundBuffers(ring.slots, ring.ready.size(), formats[i])) {
                PrintError("Failed to create the internal sound buffers\n");
                return E_FAIL;
            }
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        unsigned dropped[kNumInputs] = {};
        HRESULT hr = S_OK;
        {
            std::lock_guard lock(m_ringLock);
            if (Due()) {
                for (int i = 0; i < kNumInputs && SUCCEEDED(hr); ++i) {
                    hr = Emit(i);
                }
            }
            if (Due()) {
                SetEvent(m_wake);  // the wake event is auto-reset: one wake for many arrivals
            }
            for (int i = 0; i < kNumInputs; ++i) {
                dropped[i] = m_rings[i].dropped;
                m_rings[i].dropped = 0;
            }
        }
        for (int i = 0; i < kNumInputs; ++i) {
            if (dropped[i] != 0) {
                PrintWarning(
                    "CSynchronize::Execute -- %u buffer(s) of input %d overwritten before "
                    "they were sent\n",
                    dropped[i], i);
            }
        }
        return hr;
    }

    STDMETHOD(Done)() override {
        ReleaseRings();
        return S_OK;
    }

private:
    struct Ring {
        std::vector<IDTSoundBuffer*> slots;
        std::vector<bool> ready;  // holds a buffer not sent yet
        int received = 0;         // ready slots
        std::size_t read = 0;
        std::size_t write = 0;
        unsigned dropped = 0;  // overwritten since the last pass reported it
    };

    // On the producer's thread, for every new buffer of input ID.
    static void OnInput(int ID, DWORD_PTR userData) {
        reinterpret_cast<CSynchronize*>(userData)->Receive(ID);
    }

    void Receive(int ID) {
        if (ID < 0 || ID >= kNumInputs) {
            return;
        }
        CZtrInputLock inputLock(this);
        auto* input = inputLock.Lock<IDTSoundBuffer>(ID);
        if (input == nullptr) {
            return;
        }
        std::lock_guard lock(m_ringLock);
        Ring& ring = m_rings[ID];
        if (ring.slots.empty()) {
            return;
        }
        const std::size_t m = ring.slots.size();
        if (ring.ready[ring.write]) {
            // A full ring (its write slot is its read slot): the oldest buffer not sent yet gives
            // its slot to the newest.
            ++ring.dropped;
            ring.read = (ring.read + 1) % m;
        } else {
            ++ring.received;
        }
        ring.slots[ring.write]->CopyIntervalFrom(0, 0, m_samples, input);
        ring.ready[ring.write] = true;
        ring.write = (ring.write + 1) % m;
        SetEvent(m_wake);
    }

    // Under the ring lock.
    bool Due() const {
        bool all = true;
        bool full = false;
        for (const Ring& ring : m_rings) {
            if (ring.slots.empty()) {
                return false;
            }
            all = all && ring.received >= 1;
            full = full || ring.received >= m_slots - m_flush;
        }
        return all || full;
    }

    // Under the ring lock: output i takes the read slot, which becomes silent and free. A ring
    // without a buffer sends its (silent) read slot and keeps it, so that its read slot stays
    // its oldest buffer and a late stream still comes out in order.
    HRESULT Emit(int i) {
        Ring& ring = m_rings[i];
        IDTSoundBuffer* slot = ring.slots[ring.read];
        {
            CZtrOutputLock outputLock(this);
            auto* output = outputLock.Lock<IDTSoundBuffer>(i);
            if (output == nullptr) {
                return ZtrGetErrorCode();
            }
            output->CopyFrom(slot);
        }
        if (ring.ready[ring.read]) {
            --ring.received;
            ring.ready[ring.read] = false;
            slot->SetInterval(0, m_samples, 0.0f);
            ring.read = (ring.read + 1) % ring.slots.size();
        }
        return S_OK;
    }

    void ReleaseRings() {
        std::lock_guard lock(m_ringLock);
        for (Ring& ring : m_rings) {
            ReleaseSoundBuffers(ring.slots);
            ring = Ring{};
        }
        if (m_wake != nullptr) {
            CloseHandle(m_wake);
            m_wake = nullptr;
        }
    }

    int m_numBuffers = 3;
    int m_flushBuffers = 0;
    int m_slots = 0;  // the two counts in force since Init
    int m_flush = 0;
    DWORD m_samples = 0;
    HANDLE m_wake = nullptr;
    // The rings: the producers' call-backs and Execute share them.
    std::mutex m_ringLock;
    Ring m_rings[kNumInputs];
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundSynchronize, CSynchronize);
