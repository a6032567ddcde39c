// What a declared block states: its metadata, pins and parameters (ZtrDeclare), and how its
// parameters move between the engine's value records and the members they are bound to. Shared by
// the declared blocks of both SDK generations (declared_block.h, oldsdk/declared_block.h).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/block_info.h"
#include "zontara/param.h"
#include "zontara/sdk/sdk_locks.h"

// How a block is woken (CZtrBlock::SetPassive, SetActiveEvent, SetActivePolling).
enum class ZtrExecution { Passive, ActiveEvent, ActivePolling };

// Constants a declaration lists, of any number: they live in static storage (ZtrIcons,
// ZtrLabels), so a declaration stays a constant however long its lists are.
template <class T>
struct ZtrList {
    const T* items = nullptr;
    std::size_t count = 0;

    constexpr std::size_t size() const { return count; }
    constexpr const T& operator[](std::size_t i) const { return items[i]; }
    constexpr const T* begin() const { return items; }
    constexpr const T* end() const { return items + count; }
};

namespace ztr::sdk {

// A string literal as a template argument.
template <std::size_t N>
struct LabelText {
    char text[N]{};
    constexpr LabelText(const char (&literal)[N]) {  // NOLINT: implicit from a literal by design
        for (std::size_t i = 0; i < N; ++i) {
            text[i] = literal[i];
        }
    }
};

template <LabelText... Labels>
inline constexpr std::array<const char*, sizeof...(Labels)> kLabelTable{Labels.text...};
template <DWORD... Icons>
inline constexpr std::array<DWORD, sizeof...(Icons)> kIconTable{Icons...};

}  // namespace ztr::sdk

// Icon resource ids (the library's icons/<id>.png): .icons = ZtrIcons<kPlainIcon, kSyncIcon>.
template <DWORD... Icons>
inline constexpr ZtrList<DWORD> ZtrIcons{ztr::sdk::kIconTable<Icons...>.data(), sizeof...(Icons)};
// The labels of a combo parameter: .Options(ZtrLabels<"Mono", "Stereo">).
template <ztr::sdk::LabelText... Labels>
inline constexpr ZtrList<const char*> ZtrLabels{ztr::sdk::kLabelTable<Labels...>.data(),
                                                sizeof...(Labels)};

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
    ZtrList<DWORD> icons{};
    const char* description = nullptr;
    // Only for a library that still keeps its descriptions in a string table: the string
    // resource, read when description is NULL.
    UINT descriptionId = 0;
    ZtrExecution execution = ZtrExecution::Passive;
    DWORD guiFlags = 0;
    // 0 = no about dialog.
    UINT aboutDialog = 0;
};

// The metadata of a variant that shares the rest of `meta`: its own class id and name.
constexpr ZtrBlockMeta ZtrVariantMeta(ZtrBlockMeta meta, const CLSID* clsid, const char* name) {
    meta.clsid = clsid;
    meta.name = name;
    return meta;
}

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

// What a parameter is bound to: a member of one of these types, or a getter and a setter.
enum class ZtrParamBinding { None, Int, Bool, Double, Text, AtomicInt, AtomicBool, Accessors };

// A getter and a setter of the block (or of a base class of it) that a parameter is bound to:
//
//     ZtrAccessors<&CSoundFormatBlock::FrequencyPreset, &CSoundFormatBlock::SetFrequencyPreset>{}
//
// The getter is `T Get() const` or `T Get(int id) const`; the setter `R Set(T)` or
// `R Set(int id, T)`, R void or HRESULT (a failure refuses the value). T is int, bool, DWORD,
// double, const char* or std::string (a text getter returns const std::string& or const char*:
// the engine copies the text before the block can change it). The id form lets one accessor
// serve a run of parameters or a group spliced at ids of the block's choosing. Both run without
// the parameter lock: they are the block's own code and take ParamLock() where Execute shares
// what they touch.
template <auto Get, auto Set>
struct ZtrAccessors {};

namespace ztr::sdk {

template <class T>
T FromParamValue(const ZTR_PARAM_VALUE& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value.value.i != 0;
    } else if constexpr (std::is_same_v<T, double>) {
        return value.value.d;
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, std::string>) {
        return value.value.pch != nullptr ? value.value.pch : "";
    } else {
        static_assert(std::is_integral_v<T>, "a parameter is an integer, a double or a text");
        return static_cast<T>(value.value.i);
    }
}

template <class T>
void ToParamValue(const T& from, ZTR_PARAM_VALUE& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value.value.i = from ? 1 : 0;
    } else if constexpr (std::is_same_v<T, double>) {
        value.value.d = from;
    } else if constexpr (std::is_same_v<T, const char*>) {
        value.value.pch = const_cast<char*>(from != nullptr ? from : "");
    } else if constexpr (std::is_same_v<T, std::string>) {
        value.value.pch = const_cast<char*>(from.c_str());
    } else {
        static_assert(std::is_integral_v<T>, "a parameter is an integer, a double or a text");
        value.value.i = static_cast<int>(from);
    }
}

template <class Member>
struct MemberFunction;
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...)> {
    using Result = R;
    static constexpr std::size_t kArity = sizeof...(A);
    // The value a setter takes: its last argument.
    using Last = std::tuple_element_t<sizeof...(A) == 0 ? 0 : sizeof...(A) - 1,
                                      std::tuple<std::decay_t<A>..., void>>;
};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunction<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) noexcept> : MemberFunction<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) const noexcept> : MemberFunction<R (C::*)(A...)> {};

template <class Block, auto Get>
void GetThrough(Block& block, int id, ZTR_PARAM_VALUE& value) {
    using Fn = MemberFunction<decltype(Get)>;
    if constexpr (Fn::kArity == 1) {
        ToParamValue<std::decay_t<typename Fn::Result>>((block.*Get)(id), value);
    } else {
        ToParamValue<std::decay_t<typename Fn::Result>>((block.*Get)(), value);
    }
}

template <class Block, auto Set>
HRESULT SetThrough(Block& block, int id, const ZTR_PARAM_VALUE& value) {
    using Fn = MemberFunction<decltype(Set)>;
    const auto from = FromParamValue<typename Fn::Last>(value);
    if constexpr (std::is_void_v<typename Fn::Result>) {
        if constexpr (Fn::kArity == 2) {
            (block.*Set)(id, from);
        } else {
            (block.*Set)(from);
        }
        return S_OK;
    } else if constexpr (Fn::kArity == 2) {
        return (block.*Set)(id, from);
    } else {
        return (block.*Set)(from);
    }
}

}  // namespace ztr::sdk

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
    // A getter and a setter (ZtrAccessors).
    template <auto Get, auto Set>
    constexpr ZtrParamDecl(int id, const char* name, ZTR_PARAM_TYPE type, ZtrAccessors<Get, Set>,
                           DWORD flags)
        : id(id),
          name(name),
          type(type),
          flags(flags),
          binding(ZtrParamBinding::Accessors),
          get(&ztr::sdk::GetThrough<Block, Get>),
          set(&ztr::sdk::SetThrough<Block, Set>) {}
    // A place in a list still to be filled (ZtrParamList).
    constexpr ZtrParamDecl() : id(-1), name(nullptr), type(ZTRP_COMMAND_PARAM), flags(0) {}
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
    // The combo's labels, ZtrLabels<"first", "second", ...>.
    constexpr ZtrParamDecl Options(ZtrList<const char*> labels) const {
        ZtrParamDecl copy = *this;
        copy.options = labels;
        copy.numOptions = static_cast<int>(labels.size());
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
    ZtrList<const char*> options{};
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
    void (*get)(Block&, int, ZTR_PARAM_VALUE&) = nullptr;
    HRESULT (*set)(Block&, int, const ZTR_PARAM_VALUE&) = nullptr;
};

template <std::size_t N>
using ZtrInputs = std::array<ZtrInputDecl, N>;
template <std::size_t N>
using ZtrOutputs = std::array<ZtrOutputDecl, N>;
template <class Block, std::size_t N>
using ZtrParams = std::array<ZtrParamDecl<Block>, N>;

namespace ztr::sdk {

template <class Item>
inline constexpr std::size_t kParamCount = 1;
template <class Block, std::size_t N>
inline constexpr std::size_t kParamCount<std::array<ZtrParamDecl<Block>, N>> = N;

template <class Block, std::size_t N, std::size_t Total>
constexpr void AppendParams(std::array<ZtrParamDecl<Block>, Total>& to, std::size_t& at,
                            const ZtrParams<Block, N>& from) {
    for (const auto& param : from) {
        to[at++] = param;
    }
}
template <class Block, std::size_t Total>
constexpr void AppendParams(std::array<ZtrParamDecl<Block>, Total>& to, std::size_t& at,
                            const ZtrParamDecl<Block>& from) {
    to[at++] = from;
}

}  // namespace ztr::sdk

// The parameters of a block in the order it declares them: single parameters and groups (arrays
// of parameters that a base class declares for its blocks, at ids the block gives them):
//
//     ZtrParamList<CGenerator>(CSoundFormatBlock::FrequencyParams<CGenerator>(0),
//                              ZtrParamDecl<CGenerator>{4, "Waveform Type", ...}, ...)
//
// The order is the order the information record lists them in, which the patch file follows.
template <class Block, class... Items>
constexpr auto ZtrParamList(const Items&... items) {
    constexpr std::size_t kTotal = (std::size_t{0} + ... + ztr::sdk::kParamCount<Items>);
    std::array<ZtrParamDecl<Block>, kTotal> all{};
    std::size_t at = 0;
    (ztr::sdk::AppendParams<Block>(all, at, items), ...);
    return all;
}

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

// The variants of one class, each a declaration of its own (metadata, pins, parameters) told
// apart by the class id: the block created with a variant's class id is that variant, and each
// variant is a line of the component table (ZTR_DECLARED_VARIANT).
//
//     static constexpr auto Declare() {
//         return ZtrDeclareVariants(ZtrDeclare<CGenerator>({.clsid = &CLSID_SoundGenerator, ...}),
//                                   ZtrDeclare<CGenerator>({.clsid = &CLSID_SoundGeneratorSync,
//                                   ...}));
//     }
template <class... Declarations>
struct ZtrVariants {
    std::tuple<Declarations...> variants;
};

template <class... Declarations>
constexpr ZtrVariants<Declarations...> ZtrDeclareVariants(const Declarations&... declarations) {
    return {{declarations...}};
}

namespace ztr::sdk {

template <class Declaration>
constexpr auto VariantsOf(const Declaration& declaration) {
    return std::tuple<Declaration>{declaration};
}
template <class... Declarations>
constexpr auto VariantsOf(const ZtrVariants<Declarations...>& declared) {
    return declared.variants;
}

// The declarations of Block, one a variant (a plain block is one variant).
template <class Block>
inline constexpr auto kVariantsOf = VariantsOf(Block::Declare());

template <class Block>
inline constexpr std::size_t kVariantCount = std::tuple_size_v<decltype(kVariantsOf<Block>)>;

// The variant of Block whose class id is `clsid` (its address, as the table names it).
template <class Block>
constexpr std::size_t VariantOfClass(const CLSID* clsid) {
    std::size_t found = kVariantCount<Block>;
    [&]<std::size_t... V>(std::index_sequence<V...>) {
        ((std::get<V>(kVariantsOf<Block>).meta.clsid == clsid ? (found = V, 0) : 0), ...);
    }
    (std::make_index_sequence<kVariantCount<Block>>{});
    return found;
}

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

// SetParam and GetParam of variant V of a declared block, dispatched at compile time: the ids,
// the bindings and the bounds are constants of the declaration, so they compile to the switch a
// block would write by hand, and the declaration costs nothing per call. Block provides the
// static Declare() and HRESULT OnParamChanged(int).
template <class Block, std::size_t V = 0>
class DeclaredParams {
public:
    // An id the declaration does not name, or a refused value (reported through refuse(text)):
    // E_FAIL and nothing changes. Otherwise a member takes the value under `lock` (a setter takes
    // it unlocked), then OnParamChanged(ID) runs unlocked and its result is the answer.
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
    static constexpr std::size_t Count() { return std::get<V>(kVariantsOf<Block>).params.size(); }
    template <std::size_t I>
    static constexpr ZtrParamDecl<Block> kParamAt = std::get<V>(kVariantsOf<Block>).params[I];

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
        if constexpr (param.binding == ZtrParamBinding::Accessors) {
            const HRESULT hr = param.set(*block, param.id, value);
            if (FAILED(hr)) {
                return hr;
            }
        } else if constexpr (param.binding != ZtrParamBinding::None) {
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
            if constexpr (param.binding == ZtrParamBinding::Accessors) {
                param.get(*block, param.id, *value);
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
            }
            value->castType = ParamTypeToCast(param.type);
            return S_OK;
        }
    }
};

}  // namespace ztr::sdk
