#include "vst_effect.h"

#include <atomic>

namespace ztr::vst {

namespace {

// The needs-idle flag lives in the record's last reserved byte: VSTHost gets nothing else.
std::atomic_ref<char> IdleFlag(vst2::AEffect* effect) {
    return std::atomic_ref<char>(effect->future[sizeof effect->future - 1]);
}

// Far beyond any real effect; a count past them is a damaged record, and each would size the
// host's buffers and pins.
constexpr int32_t kMostChannels = 1024;
constexpr int32_t kMostParams = 1 << 16;

// Why the host cannot use the record, or null.
const char* RecordDamage(const vst2::AEffect& effect) {
    if (effect.dispatcher == nullptr) {
        return "it has no dispatcher";
    }
    if (effect.numInputs < 0 || effect.numInputs > kMostChannels || effect.numOutputs < 0 ||
        effect.numOutputs > kMostChannels) {
        return "it declares a negative or impossible number of channels";
    }
    if (effect.numParams < 0 || effect.numParams > kMostParams || effect.numPrograms < 0 ||
        effect.numPrograms > kMostParams) {
        return "it declares a negative or impossible number of parameters or programs";
    }
    if (effect.numParams > 0 &&
        (effect.setParameter == nullptr || effect.getParameter == nullptr)) {
        return "it has parameters but no calls to set or get them";
    }
    return nullptr;
}

}  // namespace

Effect::~Effect() {
    if (m_effect != nullptr) {
        Dispatch(vst2::effClose);
        m_effect = nullptr;
    }
    m_library.Close();
}

Effect::LoadResult Effect::Load(const std::string& path, std::string* reason) {
    if (!m_library.Open(path, reason)) {
        return LoadResult::kCannotLoad;
    }
    const vst2::EntryProc entry = m_library.Entry();
    if (entry == nullptr) {
        m_library.Close();
        return LoadResult::kNoEntryPoint;
    }
    vst2::AEffect* effect = entry(&VSTHost);
    if (effect == nullptr || effect->magic != vst2::kEffectMagic) {
        m_library.Close();
        return LoadResult::kInitFailed;
    }
    // Without a usable dispatcher the record cannot even be closed: the library just goes.
    if (const char* damage = RecordDamage(*effect)) {
        *reason = damage;
        m_library.Close();
        return LoadResult::kBadRecord;
    }
    effect->resvd1 = reinterpret_cast<intptr_t>(this);
    SetNeedsIdle(effect, false);
    m_effect = effect;
    return LoadResult::kLoaded;
}

intptr_t Effect::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    std::lock_guard lock(m_lock);
    return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
}

void Effect::Process(float** inputs, float** outputs, int32_t frames) {
    std::lock_guard lock(m_lock);
    if (Replaces()) {
        m_effect->processReplacing(m_effect, inputs, outputs, frames);
    } else if (m_effect->process != nullptr) {
        m_effect->process(m_effect, inputs, outputs, frames);
    }
}

void Effect::SetParameter(int32_t index, float value) {
    std::lock_guard lock(m_lock);
    m_effect->setParameter(m_effect, index, value);
}

float Effect::GetParameter(int32_t index) {
    std::lock_guard lock(m_lock);
    return m_effect->getParameter(m_effect, index);
}

std::string Effect::Text(int32_t opcode, int32_t index) {
    // Effects are known to write past the documented length: room to spare, and a zero at the end.
    char text[4 * vst2::kMaxNameLength] = {};
    Dispatch(opcode, index, 0, text);
    text[vst2::kMaxNameLength] = '\0';
    return text;
}

bool Effect::NeedsIdle() const {
    return IdleFlag(m_effect).load(std::memory_order_relaxed) != 0;
}

void Effect::SetNeedsIdle(vst2::AEffect* effect, bool needs) {
    IdleFlag(effect).store(needs ? 1 : 0, std::memory_order_relaxed);
}

Effect* Effect::Of(vst2::AEffect* effect) {
    return effect != nullptr ? reinterpret_cast<Effect*>(effect->resvd1) : nullptr;
}

}  // namespace ztr::vst
