// What a declared block states: its metadata, pins and parameters (ZtrDeclare), and how its
// parameters move between the engine's value records and the members they are bound to. Shared by
// the declared blocks of both SDK generations (declared_block.h, oldsdk/declared_block.h).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/block_info.h"
#include "zontara/param.h"
#include "zontara/sdk/sdk_locks.h"

// How a block is woken (CZtrBlock::SetPassive, SetActiveEvent, SetActivePolling).
enum class ZtrExecution { Passive, ActiveEvent, ActivePolling };

// The most icons a declaration names; the builders take more.
inline constexpr std::size_t kZtrMaxDeclaredIcons = 4;
// The most option labels a declared combo parameter names.
inline constexpr std::size_t kZtrMaxDeclaredOptions = 16;

// What the component record and the block's information record say about the block.
struct ZtrBlockMeta {
    const CLSID* clsid = nullptr;
    // Name and company are identifiers without blanks or dots; they make the ProgID.
    const char* name = nullptr;
    const char* company = nullptr;
    const char* version = nullptr;
    // Library-viewer paths, ';' between paths, '.' between library names.
    const char* libraries = nullptr;
    // False: created and registered only on request (RegisterComponent), not by
    // DllRegisterServer.
    bool registered = true;
    // Icon resource ids (the library's icons/<id>.png), 0 after the last.
    std::array<DWORD, kZtrMaxDeclaredIcons> icons{};
    // The description, or the library's string resource descriptionId when it is NULL.
    const char* description = nullptr;
    UINT descriptionId = 0;
    ZtrExecution execution = ZtrExecution::Passive;
    DWORD guiFlags = 0;
    // 0 = no about dialog.
    UINT aboutDialog = 0;
};

struct ZtrInputDecl {
    const char* name;
    CLSID clsid;
    IID iid;
    DWORD flags = 0;
};

struct ZtrOutputDecl {
    const char* name;
    CLSID clsid;
    IID iid;
    int inPlaceIndex = -1;
    int anyIndex = -1;
};

// The member a parameter is bound to.
enum class ZtrParamBinding { None, Int, Bool, Double, Text, AtomicInt, AtomicBool };

template <class Block>
struct ZtrParamDecl {
    constexpr ZtrParamDecl(int id, const char* name, ZTR_PARAM_TYPE type, int Block::*member,
                           DWORD flags)
        : id(id), name(name), type(type), flags(flags), binding(ZtrParamBinding::Int) {
        bound.i = member;
    }
    constexpr ZtrParamDecl(int id, const char* name, ZTR_PARAM_TYPE type, bool Block::*member,
                           DWORD flags)
        : id(id), name(name), type(type), flags(flags), binding(ZtrParamBinding::Bool) {
        bound.b = member;
    }
    constexpr ZtrParamDecl(int id, const char* name, ZTR_PARAM_TYPE type, double Block::*member,
                           DWORD flags)
        : id(id), name(name), type(type), flags(flags), binding(ZtrParamBinding::Double) {
        bound.d = member;
    }
    constexpr ZtrParamDecl(int id, const char* name, ZTR_PARAM_TYPE type,
                           std::string Block::*member, DWORD flags)
        : id(id), name(name), type(type), flags(flags), binding(ZtrParamBinding::Text) {
        bound.s = member;
    }
    // Members that another thread of the block reads without the parameter lock.
    constexpr ZtrParamDecl(int id, const char* name, ZTR_PARAM_TYPE type,
                           std::atomic<int> Block::*member, DWORD flags)
        : id(id), name(name), type(type), flags(flags), binding(ZtrParamBinding::AtomicInt) {
        bound.ai = member;
    }
    constexpr ZtrParamDecl(int id, const char* name, ZTR_PARAM_TYPE type,
                           std::atomic<bool> Block::*member, DWORD flags)
        : id(id), name(name), type(type), flags(flags), binding(ZtrParamBinding::AtomicBool) {
        bound.ab = member;
    }
    // A command: no value, only the hook.
    constexpr ZtrParamDecl(int id, const char* name, DWORD flags)
        : id(id), name(name), type(ZTRP_COMMAND_PARAM), flags(flags) {}

    // A lower (upper) bound the editor and the engine hold the value to.
    constexpr ZtrParamDecl Min(double value) const {
        ZtrParamDecl copy = *this;
        copy.flags |= ZTRP_HASMIN_FLAG;
        copy.min = value;
        return copy;
    }
    constexpr ZtrParamDecl Max(double value) const {
        ZtrParamDecl copy = *this;
        copy.flags |= ZTRP_HASMAX_FLAG;
        copy.max = value;
        return copy;
    }
    constexpr ZtrParamDecl Unit(const char* text) const {
        ZtrParamDecl copy = *this;
        copy.unit = text;
        return copy;
    }
    constexpr ZtrParamDecl Options(std::initializer_list<const char*> labels) const {
        ZtrParamDecl copy = *this;
        copy.numOptions = 0;
        for (const char* label : labels) {
            copy.options[copy.numOptions++] = label;
        }
        return copy;
    }
    // A count the block makes pins, items or buffers from: a value above `most` (or below 0) is
    // refused with a message, whatever the editor's bounds, so a damaged or hostile patch cannot
    // make the block allocate without bound.
    constexpr ZtrParamDecl CountUpTo(int most) const {
        ZtrParamDecl copy = *this;
        copy.countLimit = most;
        return copy;
    }
    // A combo whose value must name one of its options (declare the options first).
    constexpr ZtrParamDecl OnlyOptions() const { return CountUpTo(numOptions - 1); }

    int id;
    const char* name;
    ZTR_PARAM_TYPE type;
    DWORD flags;
    const char* unit = nullptr;
    double min = 0.0;
    double max = 0.0;
    std::array<const char*, kZtrMaxDeclaredOptions> options{};
    int numOptions = 0;
    int countLimit = -1;  // -1: any value
    ZtrParamBinding binding = ZtrParamBinding::None;
    union Bound {
        int Block::*i;
        bool Block::*b;
        double Block::*d;
        std::string Block::*s;
        std::atomic<int> Block::*ai;
        std::atomic<bool> Block::*ab;
        std::nullptr_t none = nullptr;
    } bound;
};

template <std::size_t N>
using ZtrInputs = std::array<ZtrInputDecl, N>;
template <std::size_t N>
using ZtrOutputs = std::array<ZtrOutputDecl, N>;
template <class Block, std::size_t N>
using ZtrParams = std::array<ZtrParamDecl<Block>, N>;

template <class Block, std::size_t NI, std::size_t NO, std::size_t NP>
struct ZtrDeclaration {
    ZtrBlockMeta meta;
    ZtrInputs<NI> inputs;
    ZtrOutputs<NO> outputs;
    ZtrParams<Block, NP> params;
};

template <class Block, std::size_t NI = 0, std::size_t NO = 0, std::size_t NP = 0>
constexpr ZtrDeclaration<Block, NI, NO, NP> ZtrDeclare(const ZtrBlockMeta& meta,
                                                       const ZtrInputs<NI>& inputs = {},
                                                       const ZtrOutputs<NO>& outputs = {},
                                                       const ZtrParams<Block, NP>& params = {}) {
    return {meta, inputs, outputs, params};
}

namespace ztr::sdk {

// "<name>" = <value> was refused: ... in text[size].
void FormatRefusal(char* text, std::size_t size, LPCSTR name, int value, int countLimit);
void ReportToStandardError(LPCSTR text);

// Holds a critical section for a scope, with nothing else (no per-thread error code), so that
// both SDK generations share it.
class CParamLockGuard {
public:
    explicit CParamLockGuard(CZtrCriticalSection& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CParamLockGuard() { m_lock.Unlock(); }
    CParamLockGuard(const CParamLockGuard&) = delete;
    CParamLockGuard& operator=(const CParamLockGuard&) = delete;

private:
    CZtrCriticalSection& m_lock;
};

// SetParam and GetParam of a declared block, dispatched at compile time: the ids, the member types
// and the bounds are constants of the declaration, so they compile to the switch a block would
// write by hand, and the declaration costs nothing per call. Block provides the static Declare()
// and HRESULT OnParamChanged(int).
template <class Block>
class DeclaredParams {
public:
    // An id the declaration does not name, or a refused value (reported through refuse(text)):
    // E_FAIL and nothing changes. Otherwise the member takes the value under `lock`, then
    // OnParamChanged(ID) runs unlocked and its result is the answer.
    template <class Refuse>
    static HRESULT Set(Block* block, CZtrCriticalSection& lock, int ID,
                       const ZTR_PARAM_VALUE& value, Refuse refuse) {
        return SetAny(block, lock, ID, value, refuse, std::make_index_sequence<Count()>{});
    }

    // E_FAIL for an id the declaration does not name and for a command.
    static HRESULT Get(Block* block, CZtrCriticalSection& lock, int ID, ZTR_PARAM_VALUE* value) {
        return GetAny(block, lock, ID, value, std::make_index_sequence<Count()>{});
    }

private:
    static constexpr std::size_t Count() { return Block::Declare().params.size(); }
    template <std::size_t I>
    static constexpr ZtrParamDecl<Block> kParamAt = Block::Declare().params[I];

    template <class Refuse, std::size_t... I>
    static HRESULT SetAny([[maybe_unused]] Block* block, [[maybe_unused]] CZtrCriticalSection& lock,
                          [[maybe_unused]] int ID, [[maybe_unused]] const ZTR_PARAM_VALUE& value,
                          [[maybe_unused]] Refuse& refuse, std::index_sequence<I...>) {
        HRESULT hr = E_FAIL;
        (void)((ID == kParamAt<I>.id && (hr = SetOne<I>(block, lock, value, refuse), true)) || ...);
        return hr;
    }

    template <std::size_t... I>
    static HRESULT GetAny([[maybe_unused]] Block* block, [[maybe_unused]] CZtrCriticalSection& lock,
                          [[maybe_unused]] int ID, [[maybe_unused]] ZTR_PARAM_VALUE* value,
                          std::index_sequence<I...>) {
        HRESULT hr = E_FAIL;
        (void)((ID == kParamAt<I>.id && (hr = GetOne<I>(block, lock, value), true)) || ...);
        return hr;
    }

    template <std::size_t I, class Refuse>
    static HRESULT SetOne(Block* block, CZtrCriticalSection& lock, const ZTR_PARAM_VALUE& value,
                          Refuse& refuse) {
        constexpr const ZtrParamDecl<Block>& param = kParamAt<I>;
        if constexpr (param.countLimit >= 0) {
            if (value.value.i < 0 || value.value.i > param.countLimit) {
                char text[256];
                FormatRefusal(text, sizeof text, param.name, value.value.i, param.countLimit);
                refuse(static_cast<LPCSTR>(text));
                return E_FAIL;
            }
        }
        if constexpr (param.binding != ZtrParamBinding::None) {
            CParamLockGuard guard(lock);
            if constexpr (param.binding == ZtrParamBinding::Int) {
                block->*param.bound.i = value.value.i;
            } else if constexpr (param.binding == ZtrParamBinding::Bool) {
                block->*param.bound.b = value.value.i != 0;
            } else if constexpr (param.binding == ZtrParamBinding::Double) {
                block->*param.bound.d = value.value.d;
            } else if constexpr (param.binding == ZtrParamBinding::Text) {
                block->*param.bound.s = value.value.pch != nullptr ? value.value.pch : "";
            } else if constexpr (param.binding == ZtrParamBinding::AtomicInt) {
                (block->*param.bound.ai).store(value.value.i);
            } else {
                (block->*param.bound.ab).store(value.value.i != 0);
            }
        }
        // Outside the lock: the hook may call the engine, which may be calling this block.
        return block->OnParamChanged(param.id);
    }

    template <std::size_t I>
    static HRESULT GetOne(Block* block, CZtrCriticalSection& lock, ZTR_PARAM_VALUE* value) {
        constexpr const ZtrParamDecl<Block>& param = kParamAt<I>;
        if constexpr (param.binding == ZtrParamBinding::None) {
            return E_FAIL;
        } else {
            CParamLockGuard guard(lock);
            if constexpr (param.binding == ZtrParamBinding::Int) {
                value->value.i = block->*param.bound.i;
            } else if constexpr (param.binding == ZtrParamBinding::Bool) {
                value->value.i = (block->*param.bound.b) ? 1 : 0;
            } else if constexpr (param.binding == ZtrParamBinding::Double) {
                value->value.d = block->*param.bound.d;
            } else if constexpr (param.binding == ZtrParamBinding::Text) {
                value->value.pch = const_cast<char*>((block->*param.bound.s).c_str());
            } else if constexpr (param.binding == ZtrParamBinding::AtomicInt) {
                value->value.i = (block->*param.bound.ai).load();
            } else {
                value->value.i = (block->*param.bound.ab).load() ? 1 : 0;
            }
            value->castType = ParamTypeToCast(param.type);
            return S_OK;
        }
    }
};

}  // namespace ztr::sdk
