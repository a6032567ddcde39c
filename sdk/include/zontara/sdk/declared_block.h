// CZtrDeclaredBlock: a block that states what it is in one declaration beside Init and Execute.
//
//     class CGetNumItems : public CZtrDeclaredBlock<CGetNumItems> {
//     public:
//         static constexpr auto Declare() {
//             return ZtrDeclare<CGetNumItems>(
//                 {.clsid = &CLSID_GenericGetNumItems, .name = "GetNumItems", .company = "Kelvora",
//                  .version = "1.0", .libraries = "Generic.List", .icons = {kIcon},
//                  .description = "Returns the number of items contained in the list."},
//                 ZtrInputs<1>{{{"List", CLSID_DTList, IID_IDTList, kRequired}}},
//                 ZtrOutputs<1>{{{"Num entries", CLSID_DTScalar, IID_IDTScalar}}},
//                 ZtrParams<CGetNumItems, 1>{{{0, "Index", ZTRP_INTEGER_PARAM,
//                                              &CGetNumItems::m_index, ZTRP_DESIGNTIME_FLAG}}});
//         }
//         using CZtrDeclaredBlock::CZtrDeclaredBlock;
//         STDMETHOD(Init)() override;
//         STDMETHOD(Execute)(DWORD, DWORD) override;
//     private:
//         int m_index = 0;
//     };
//
// The constructor feeds the declaration through the information builders of CZtrBlock, in the
// order a hand-written block uses (execution kind, description, GUI flags, parameters, inputs,
// outputs, icons), so the information record is the one the builders would make. The library's
// component table takes the same declaration for the component record (ZtrComponentOf,
// component_table.h).
//
// Parameters bind to members by their explicit id: the patch file stores values by id, so an id
// never changes once a block is released. SetParam and GetParam are generic: the member's type
// picks the value's member (int and bool: value.i, double: value.d, std::string: value.pch) and
// GetParam answers with the cast of the parameter's type. A command parameter binds no member:
// setting it only runs the hook; reading it is refused. After a value is stored, OnParamChanged(id)
// carries the block's side effects (rebuilt formats, pins that follow a count).
//
// Threads: the constructor, the declaration and design-time parameters run on the GUI thread;
// Init, Execute and the other scheduler operations run on the block's scheduler thread, and so do
// run-time parameters while the patch is locked. SetParam and GetParam hold ParamLock() while they
// move the member's value (OnParamChanged runs after, unlocked), so a block whose Execute reads a
// member that a run-time parameter writes (a text, say) takes ParamLock() around that read.
//
// Blocks whose variant comes from the class id they are created with, or whose pins change while
// the patch runs, keep using the builders of CZtrBlock directly.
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
#include "zontara/sdk/block.h"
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

// Reports the refusal of a value outside 0 .. countLimit of the parameter `name`.
void RefuseValue(CZtrManagerClient* client, LPCSTR name, int value, int countLimit);

}  // namespace ztr::sdk

template <class Block, class Base = CZtrBlock>
class CZtrDeclaredBlock : public Base {
public:
    explicit CZtrDeclaredBlock(const CLSID* pCLSID) : Base(pCLSID) { DeclareFromDeclaration(); }

    // The block's declaration, made once for the class.
    static const auto& Declaration() {
        static constexpr auto kDeclaration = Block::Declare();
        return kDeclaration;
    }

    // An id the declaration does not name, or a refused value: E_FAIL and nothing changes.
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        return SetDeclared(ID, *pValue, std::make_index_sequence<NumDeclaredParams()>{});
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        return GetDeclared(ID, pValue, std::make_index_sequence<NumDeclaredParams()>{});
    }

    // The side effects of a new value, called by SetParam after the member holds it (a command:
    // when it is given). A failure code is SetParam's answer; the value stays stored. A block
    // hides it with its own (public, not virtual: the call is resolved at compile time, so a block
    // without side effects pays nothing for it).
    HRESULT OnParamChanged(int /*ID*/) { return S_OK; }

protected:
    // Guards what SetParam (GUI or scheduler thread) and Execute share.
    CZtrCriticalSection& ParamLock() { return this->m_csLock1; }

private:
    // The parameters are dispatched at compile time: the ids, the member types and the bounds are
    // constants of the declaration, so SetParam and GetParam compile to the switch a block would
    // write by hand, and the declaration costs nothing per call.
    static constexpr std::size_t NumDeclaredParams() { return Block::Declare().params.size(); }
    template <std::size_t I>
    static constexpr ZtrParamDecl<Block> kParamAt = Block::Declare().params[I];

    template <std::size_t... I>
    HRESULT SetDeclared([[maybe_unused]] int ID, [[maybe_unused]] const ZTR_PARAM_VALUE& value,
                        std::index_sequence<I...>) {
        HRESULT hr = E_FAIL;
        (void)((ID == kParamAt<I>.id && (hr = SetOne<I>(value), true)) || ...);
        return hr;
    }

    template <std::size_t... I>
    HRESULT GetDeclared([[maybe_unused]] int ID, [[maybe_unused]] ZTR_PARAM_VALUE* value,
                        std::index_sequence<I...>) {
        HRESULT hr = E_FAIL;
        (void)((ID == kParamAt<I>.id && (hr = GetOne<I>(value), true)) || ...);
        return hr;
    }

    template <std::size_t I>
    HRESULT SetOne(const ZTR_PARAM_VALUE& value) {
        constexpr const ZtrParamDecl<Block>& param = kParamAt<I>;
        if constexpr (param.countLimit >= 0) {
            if (value.value.i < 0 || value.value.i > param.countLimit) {
                ztr::sdk::RefuseValue(this, param.name, value.value.i, param.countLimit);
                return E_FAIL;
            }
        }
        if constexpr (param.binding != ZtrParamBinding::None) {
            Block* block = static_cast<Block*>(this);
            CZtrSingleLock lock(&ParamLock());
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
        return static_cast<Block*>(this)->OnParamChanged(param.id);
    }

    // A command has no value to give.
    template <std::size_t I>
    HRESULT GetOne(ZTR_PARAM_VALUE* value) {
        constexpr const ZtrParamDecl<Block>& param = kParamAt<I>;
        if constexpr (param.binding == ZtrParamBinding::None) {
            return E_FAIL;
        } else {
            Block* block = static_cast<Block*>(this);
            CZtrSingleLock lock(&ParamLock());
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

    void DeclareFromDeclaration() {
        const auto& decl = Declaration();
        const ZtrBlockMeta& meta = decl.meta;
        switch (meta.execution) {
            case ZtrExecution::Passive:
                this->SetPassive();
                break;
            case ZtrExecution::ActiveEvent:
                this->SetActiveEvent();
                break;
            case ZtrExecution::ActivePolling:
                this->SetActivePolling();
                break;
        }
        if (meta.description != nullptr) {
            this->SetBlockDescription(meta.description);
        } else if (meta.descriptionId != 0) {
            this->SetBlockDescription(meta.descriptionId);
        }
        if (meta.guiFlags != 0) {
            this->SetGuiFlags(meta.guiFlags);
        }
        if (meta.aboutDialog != 0) {
            this->SetAboutDialogResourceID(meta.aboutDialog);
        }
        for (const auto& param : decl.params) {
            this->SetParamInfo(param.id, param.name, param.unit, param.type, param.flags);
            for (int k = 0; k < param.numOptions; ++k) {
                this->SetComboItemLabel(param.id, k, param.options[k]);
            }
            if ((param.flags & ZTRP_HASMIN_FLAG) != 0) {
                this->SetDoubleMin(param.id, param.min);
            }
            if ((param.flags & ZTRP_HASMAX_FLAG) != 0) {
                this->SetDoubleMax(param.id, param.max);
            }
        }
        for (std::size_t i = 0; i < decl.inputs.size(); ++i) {
            const ZtrInputDecl& in = decl.inputs[i];
            this->SetInputInfo(static_cast<int>(i), in.name, in.clsid, in.iid, in.flags);
        }
        for (std::size_t i = 0; i < decl.outputs.size(); ++i) {
            const ZtrOutputDecl& out = decl.outputs[i];
            this->SetOutputInfo(static_cast<int>(i), out.name, out.clsid, out.iid, out.inPlaceIndex,
                                out.anyIndex);
        }
        for (std::size_t i = 0; i < meta.icons.size() && meta.icons[i] != 0; ++i) {
            this->SetIconResourceID(static_cast<int>(i), meta.icons[i]);
        }
    }
};
