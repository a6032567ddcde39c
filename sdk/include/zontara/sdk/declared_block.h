// CZtrDeclaredBlock: a block that states what it is in one declaration beside Init and Execute.
//
//     class CGetNumItems : public CZtrDeclaredBlock<CGetNumItems> {
//     public:
//         static constexpr auto Declare() {
//             return ZtrDeclare<CGetNumItems>(
//                 {.clsid = &CLSID_GenericGetNumItems, .name = "GetNumItems", .company = "Kelvora",
//                  .version = "1.0", .libraries = "Generic.List", .icons = ZtrIcons<kIcon>,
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
//     ZTR_DECLARED_COMPONENT(GenericGetNumItems, CGetNumItems);   // and X(GenericGetNumItems) in
//                                                                  // the library's table
//
// The constructor feeds the declaration through the information builders of CZtrBlock, in the
// order a hand-written block uses (execution kind, description, GUI flags, parameters, inputs,
// outputs, icons), so the information record is the one the builders would make. The library's
// component table takes the same declaration for the component record (ZtrComponentOf,
// component_table.h).
//
// Variants: one class whose class ids differ in metadata, pins or parameters declares one
// ZtrDeclare a variant (ZtrDeclareVariants) and lists each as a table line with
// ZTR_DECLARED_VARIANT(entry, Block); the block created with a variant's class id takes that
// variant's declaration, and Variant() tells which it is.
//
// Parameters bind to members, or to a getter and a setter (ZtrAccessors), by their explicit id:
// the patch file stores values by id, so an id never changes once a block is released. A base
// class may declare a group of parameters as a constexpr function template on the block, at ids
// its blocks give, which a block splices into its list (ZtrParamList). SetParam and GetParam are
// generic: the member's type picks the value's member (int and bool: value.i, double: value.d,
// std::string: value.pch) and GetParam answers with the cast of the parameter's type. A command
// parameter binds no member: setting it only runs the hook; reading it is refused. After a value
// is stored, OnParamChanged(id) carries the block's side effects (rebuilt formats, pins that
// follow a count).
//
// Threads and the parameter lock: the constructor, the declaration and design-time parameters
// run on the GUI thread; Init, Execute and the other scheduler operations run on the block's
// scheduler thread, and so do run-time parameters while the patch is locked. SetParam and
// GetParam hold ParamLock() while they move a member's value (setters, getters and
// OnParamChanged run unlocked and lock for themselves). The rule for Execute: copy the
// parameters it reads under ParamLock() at its start, then work on the copies unlocked, so
// neither a slow pass holds the editor up nor a half-written value reaches the pass.
//
// Base is CZtrBlock or a class of the library between it and the block. A block whose pins change
// while the patch runs keeps using the builders of CZtrBlock directly; a declared block whose pins
// follow a design-time count declares its fixed pins and adds the counted ones with the builders
// in OnParamChanged.
#pragma once

#include <cstddef>
#include <tuple>
#include <utility>

#include "zontara/sdk/block.h"
#include "zontara/sdk/declared_params.h"

// The information records of `params` made with the builders: for a block whose parameters
// follow a value of its own and so cannot be declared once, yet which shows a group a base class
// declares.
template <class Params>
void ZtrDeclareParams(CZtrBlock& block, const Params& params) {
    for (const auto& param : params) {
        block.SetParamInfo(param.id, param.name, param.unit, param.type, param.flags);
        for (int k = 0; k < param.numOptions; ++k) {
            block.SetComboItemLabel(param.id, k, param.options[k]);
        }
        if ((param.flags & ZTRP_HASMIN_FLAG) != 0) {
            block.SetDoubleMin(param.id, param.min);
        }
        if ((param.flags & ZTRP_HASMAX_FLAG) != 0) {
            block.SetDoubleMax(param.id, param.max);
        }
    }
}

template <class Block, class Base = CZtrBlock>
class CZtrDeclaredBlock : public Base {
public:
    // Arguments after the class id go to Base's constructor.
    template <class... BaseArgs>
    explicit CZtrDeclaredBlock(const CLSID* pCLSID, BaseArgs&&... baseArgs)
        : Base(pCLSID, std::forward<BaseArgs>(baseArgs)...), m_variant(VariantOf(pCLSID)) {
        ForVariant([&]<std::size_t V>() {
            DeclareFrom(Declaration<V>());
            return S_OK;
        });
    }

    // The declaration of variant V, made once for the class.
    template <std::size_t V = 0>
    static const auto& Declaration() {
        return std::get<V>(ztr::sdk::kVariantsOf<Block>);
    }

    // An id the declaration does not name, or a refused value: E_FAIL and nothing changes.
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        return ForVariant([&]<std::size_t V>() {
            return Params<V>::Set(static_cast<Block*>(this), m_paramLock, ID, *pValue,
                                  [this](LPCSTR text) { ReportRefusal(text); });
        });
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        return ForVariant([&]<std::size_t V>() {
            return Params<V>::Get(static_cast<Block*>(this), m_paramLock, ID, pValue);
        });
    }

    // The side effects of a new value, called by SetParam after the member holds it (a command:
    // when it is given). A failure code is SetParam's answer; the value stays stored. A block
    // hides it with its own (public, not virtual: the call is resolved at compile time, so a block
    // without side effects pays nothing for it). A base class that declares groups may carry the
    // hook of its groups; this one then passes the call to it, and so must a block's own hook.
    HRESULT OnParamChanged([[maybe_unused]] int ID) {
        if constexpr (requires(Base & base) { base.OnParamChanged(ID); }) {
            return Base::OnParamChanged(ID);
        } else {
            return S_OK;
        }
    }

protected:
    // Guards what SetParam (GUI or scheduler thread) and Execute share; see the rule above.
    CZtrCriticalSection& ParamLock() { return m_paramLock; }

    // The variant the block was created as: the index of its declaration in Declare().
    std::size_t Variant() const { return m_variant; }

private:
    template <std::size_t V>
    using Params = ztr::sdk::DeclaredParams<Block, V>;
    static constexpr std::size_t kVariants = ztr::sdk::kVariantCount<Block>;

    // The variant whose class id is *pCLSID; the first for an id no variant has.
    static std::size_t VariantOf(const CLSID* pCLSID) {
        if constexpr (kVariants > 1) {
            std::size_t found = 0;
            if (pCLSID != nullptr) {
                [&]<std::size_t... V>(std::index_sequence<V...>) {
                    (void)((IsEqualGUID(*Declaration<V>().meta.clsid, *pCLSID) &&
                            (found = V, true)) ||
                           ...);
                }
                (std::make_index_sequence<kVariants>{});
            }
            return found;
        } else {
            return 0;
        }
    }

    // fn.template operator()<V>() for the block's variant; a plain block pays no branch.
    template <class Fn>
    HRESULT ForVariant(Fn&& fn) {
        if constexpr (kVariants == 1) {
            return fn.template operator()<0>();
        } else {
            HRESULT hr = E_FAIL;
            [&]<std::size_t... V>(std::index_sequence<V...>) {
                (void)((m_variant == V && (hr = fn.template operator()<V>(), true)) || ...);
            }
            (std::make_index_sequence<kVariants>{});
            return hr;
        }
    }

    // The user sees a refusal in the message bar once the block is connected; a block being loaded
    // from a patch is not connected yet, and the loader's log is standard error.
    void ReportRefusal(LPCSTR text) {
        if (this->IsConnectedToManager()) {
            this->PrintError("%s\n", text);
        } else {
            ztr::sdk::ReportToStandardError(text);
        }
    }

    template <class Declaration>
    void DeclareFrom(const Declaration& decl) {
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
        ZtrDeclareParams(*this, decl.params);
        for (std::size_t i = 0; i < decl.inputs.size(); ++i) {
            const ZtrInputDecl& in = decl.inputs[i];
            this->SetInputInfo(static_cast<int>(i), in.name, in.clsid, in.iid, in.flags);
        }
        for (std::size_t i = 0; i < decl.outputs.size(); ++i) {
            const ZtrOutputDecl& out = decl.outputs[i];
            this->SetOutputInfo(static_cast<int>(i), out.name, out.clsid, out.iid, out.inPlaceIndex,
                                out.anyIndex);
        }
        for (std::size_t i = 0; i < meta.icons.size(); ++i) {
            this->SetIconResourceID(static_cast<int>(i), meta.icons[i]);
        }
    }

    CZtrCriticalSection m_paramLock;
    std::size_t m_variant;
};
