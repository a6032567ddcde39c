// One opened VST 2 effect and the library it came from. The block calls it from two threads (its
// parameters and editor from the GUI thread, processing from the scheduler thread), and effects
// are not written for a dispatcher entered twice at once: every dispatcher, processing and
// parameter call holds the effect's lock, re-entered freely by the thread holding it (an effect
// may ask the host something that calls the effect back). A parameter set from the GUI thread
// waits for the block being processed, at most one buffer.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "vst2_abi.h"
#include "vst_library_file.h"

namespace ztr::vst {

// What the host answers an effect (the host call-back every loaded effect receives).
intptr_t VSTHost(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                 float opt);

class Effect {
public:
    enum class LoadResult { kLoaded, kCannotLoad, kNoEntryPoint, kInitFailed, kBadRecord };

    Effect() = default;
    // Closes the effect (effClose) and unloads its library.
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // Loads the library, calls its "main" with VSTHost and checks the record: its magic, then
    // what the host builds on (a dispatcher, the parameter calls when there are parameters, and
    // counts of channels, parameters and programs that are neither negative nor absurd). On
    // kCannotLoad and kBadRecord *reason says why; a refused library is unloaded.
    LoadResult Load(const std::string& path, std::string* reason);

    bool IsOpen() const { return m_effect != nullptr; }
    const vst2::AEffect& Record() const { return *m_effect; }
    bool HasFlag(int32_t flag) const { return (m_effect->flags & flag) != 0; }

    intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);
    // Whether Process replaces the outputs (else it adds into them).
    bool Replaces() const {
        return HasFlag(vst2::effFlagsCanReplacing) && m_effect->processReplacing != nullptr;
    }
    // One block: processReplacing when the effect can replace, else process into the outputs
    // (which the caller has cleared).
    void Process(float** inputs, float** outputs, int32_t frames);
    void SetParameter(int32_t index, float value);
    float GetParameter(int32_t index);
    // Effect text of at most vst2::kMaxNameLength characters from `opcode`.
    std::string Text(int32_t opcode, int32_t index);

    // The flag an effect raises with audioMasterNeedIdle.
    bool NeedsIdle() const;
    void ClearNeedsIdle() { SetNeedsIdle(m_effect, false); }
    static void SetNeedsIdle(vst2::AEffect* effect, bool needs);
    // The host's object for an effect record (null while "main" runs, or for a stranger's).
    static Effect* Of(vst2::AEffect* effect);

private:
    PluginLibraryFile m_library;
    vst2::AEffect* m_effect = nullptr;
    std::recursive_mutex m_lock;
};

}  // namespace ztr::vst
