// CZtrOldDeclaredBlock: a block of the older generation stated in one declaration, as the current
// generation's CZtrDeclaredBlock (zontara/sdk/declared_block.h) states its blocks; the declaration
// is the same ZtrDeclare(...) from a static constexpr Declare() of the block.
//
// The constructor does what this generation's block constructors do by hand: it counts the block
// in g_cComponents, fills the information record from the declaration (new[] tables of pins and
// parameters, heap copies of the parameter names, which a block may rename; the description, pin
// names, option labels and icon ids point at the declaration's own, which live as long as the
// library and which no block of this generation changes) and sets the describing members: the
// inputs required at initialisation and at execution are the leading inputs that carry those flags,
// the block is active unless it declares itself passive, and the GUI flags give the custom dialog
// and the owner-drawn face. The destructor frees all of it. Parameter units are not kept: this
// generation's GetBlockInfo clears them.
//
// SetParam and GetParam are the generic ones of the current generation (by member type, refusals
// of counts out of range, one hook OnParamChanged(id)); the other operations a block of this
// generation must write have the usual bodies (S_OK; E_FAIL for the dialogs and the face), so the
// block writes OnExecute and what it really does.
//
// The component table entry (ZtrOldComponentOf) takes the class id, version and library paths from
// the declaration and the texts this generation stores literally (registry name, ProgID and
// version-independent ProgID) from the block's static constexpr ComponentTexts().
//
// Threads: the constructor and design-time parameters run on the GUI thread; Init to Done,
// OnExecute and run-time parameters on the block's scheduler thread. SetParam and GetParam move
// the member under ParamLock(); a block whose OnExecute reads such a member takes it too.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/com.h"
#include "platform/sync.h"
#include "zontara/oldsdk/block.h"
#include "zontara/oldsdk/component_table.h"
#include "zontara/oldsdk/library.h"
#include "zontara/oldsdk/locks.h"
#include "zontara/sdk/declared_params.h"
#include "zontara/sdk/server_state.h"

// The texts this generation's component table holds literally.
struct ZtrOldComponentTexts {
    const char* registryName;  // "ZontaraBlock <name>"
    const char* progId;        // "<vendor>.<library>.<name>.1"
    const char* verIndProgId;  // the ProgID without ".1"
};

namespace ztr::oldsdk {

// The number of leading inputs that carry `flag`; -1 when a later input carries it too (this
// generation can only require leading inputs).
template <std::size_t N>
constexpr int LeadingInputsWith(const ZtrInputs<N>& inputs, DWORD flag) {
    int leading = 0;
    while (static_cast<std::size_t>(leading) < N && (inputs[leading].flags & flag) != 0)
        ++leading;
    for (std::size_t i = static_cast<std::size_t>(leading); i < N; ++i) {
        if ((inputs[i].flags & flag) != 0)
            return -1;
    }
    return leading;
}

inline char* CopyText(const char* text) {
    if (text == nullptr)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}

// A text of the declaration as the record's field takes it: the record's texts are writable in this
// generation's contract, yet these are only read (a block renames a parameter by a copy of its
// own).
inline char* DeclaredText(const char* text) {
    return const_cast<char*>(text);
}

}  // namespace ztr::oldsdk

template <class Block>
class CZtrOldDeclaredBlock : public CZtrOldBlock {
public:
    CZtrOldDeclaredBlock() {
        InterlockedIncrement(&g_cComponents);
        m_pManager = nullptr;
        m_pScheduler = nullptr;
        Fill();
    }

    ~CZtrOldDeclaredBlock() override {
        for (int i = 0; i < m_BlockInfo.iNumParams; ++i)
            std::free(m_BlockInfo.pParam[i].pchName);
        delete[] m_BlockInfo.pInput;
        delete[] m_BlockInfo.pOutput;
        delete[] m_BlockInfo.pParam;
        InterlockedDecrement(&g_cComponents);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr)
            return E_FAIL;
        return Params::Set(static_cast<Block*>(this), m_paramLock, ID, *pValue,
                           [this](LPCSTR text) { ReportRefusal(text); });
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr)
            return E_FAIL;
        return Params::Get(static_cast<Block*>(this), m_paramLock, ID, pValue);
    }

    // As CZtrDeclaredBlock::OnParamChanged: a block hides it with its own.
    HRESULT OnParamChanged(int /*ID*/) { return S_OK; }

    STDMETHOD(Init)() override { return S_OK; }
    STDMETHOD(Check)() override { return S_OK; }
    STDMETHOD(Start)() override { return S_OK; }
    STDMETHOD(Stop)() override { return S_OK; }
    STDMETHOD(Done)() override { return S_OK; }
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override {
        if (pWnd != nullptr)
            *pWnd = nullptr;
        return E_FAIL;
    }
    STDMETHOD(CloseCustomDlg)() override { return E_FAIL; }
    STDMETHOD(OnPaint)(HDC, RECT) override { return E_FAIL; }
    STDMETHOD(SavePrivateData)(void*) override { return S_OK; }
    HRESULT OnLoadPrivateData(void*) override { return S_OK; }

protected:
    // Guards what SetParam (GUI or scheduler thread) and OnExecute share.
    CZtrCriticalSection& ParamLock() { return m_paramLock; }

private:
    using Params = ztr::sdk::DeclaredParams<Block>;

    void ReportRefusal(LPCSTR text) {
        if (m_pManager != nullptr)
            Printf(ZTRM_ERROR_LEVEL, "%s\n", text);
        else
            ztr::sdk::ReportToStandardError(text);
    }

    void Fill() {
        static constexpr auto kDeclaration = Block::Declare();
        constexpr int kRequiredAtInit =
            ztr::oldsdk::LeadingInputsWith(kDeclaration.inputs, ZTRIF_REQUIRED_INITIALIZATION);
        constexpr int kRequiredAtExec =
            ztr::oldsdk::LeadingInputsWith(kDeclaration.inputs, ZTRIF_REQUIRED_EXECUTION);
        static_assert(kRequiredAtInit >= 0 && kRequiredAtExec >= 0,
                      "this generation requires only leading inputs");
        const ZtrBlockMeta& meta = kDeclaration.meta;
        ZTR_BLOCK_INFO& info = m_BlockInfo;
        info.hModule = ZtrOldGetInstanceHandle();
        info.pchInfo = ztr::oldsdk::DeclaredText(meta.description);

        info.iNumInputs = static_cast<int>(kDeclaration.inputs.size());
        if (info.iNumInputs > 0)
            info.pInput = new ZTR_INPUT_INFO[kDeclaration.inputs.size()]{};
        for (int i = 0; i < info.iNumInputs; ++i) {
            const ZtrInputDecl& in = kDeclaration.inputs[i];
            info.pInput[i].pchName = ztr::oldsdk::DeclaredText(in.name);
            info.pInput[i].clsidDataType = in.clsid;
            info.pInput[i].iidDataType = in.iid;
        }
        info.iNumOutputs = static_cast<int>(kDeclaration.outputs.size());
        if (info.iNumOutputs > 0)
            info.pOutput = new ZTR_OUTPUT_INFO[kDeclaration.outputs.size()]{};
        for (int i = 0; i < info.iNumOutputs; ++i) {
            const ZtrOutputDecl& out = kDeclaration.outputs[i];
            info.pOutput[i].pchName = ztr::oldsdk::DeclaredText(out.name);
            info.pOutput[i].clsidDataType = out.clsid;
            info.pOutput[i].iidDataType = out.iid;
            info.pOutput[i].iInPlaceNdx = out.inPlaceIndex;
            info.pOutput[i].iAnyNdx = out.anyIndex;
        }
        // The table runs to the highest id declared; ids left free stay fresh records.
        int numParams = 0;
        for (const auto& param : kDeclaration.params)
            numParams = param.id + 1 > numParams ? param.id + 1 : numParams;
        info.iNumParams = numParams;
        if (numParams > 0)
            info.pParam = new ZTR_PARAM_INFO[static_cast<std::size_t>(numParams)]{};
        for (const auto& declared : kDeclaration.params) {
            ZTR_PARAM_INFO& param = info.pParam[declared.id];
            param.pchName = ztr::oldsdk::CopyText(declared.name);
            param.type = declared.type;
            param.dwFlags = declared.flags;
            param.dMin = declared.min;
            param.dMax = declared.max;
            if (declared.numOptions > 0) {
                // The declaration's own table of labels, read only as its labels are.
                param.pOptions = const_cast<char**>(declared.options.begin());
                param.iNumOptions = declared.numOptions;
            }
        }
        const int numIcons = static_cast<int>(meta.icons.size());
        info.iNumIcons = numIcons;
        if (numIcons > 0)
            info.lpdwIconResource = const_cast<DWORD*>(meta.icons.begin());

        m_nInputsRequiredAtInit = kRequiredAtInit;
        m_nInputsRequiredAtExec = kRequiredAtExec;
        m_dwPrivateDataSize = 0;
        m_bCustomDialog = (meta.guiFlags & ZTRGF_CUSTOM_DIALOG) != 0 ? TRUE : FALSE;
        m_bOwnerDrawn = (meta.guiFlags & ZTRGF_OWNER_DRAWN) != 0 ? TRUE : FALSE;
        m_bActive = meta.execution != ZtrExecution::Passive ? TRUE : FALSE;
        m_uAboutDlgResource = meta.aboutDialog;
    }

    CZtrCriticalSection m_paramLock;
};

// This generation's creator: a new Block (reference count 0), or E_OUTOFMEMORY.
template <class Block>
HRESULT ZtrOldCreateBlock(IUnknown** ppNewComponent) {
    auto* block = new (std::nothrow) Block;
    *ppNewComponent = static_cast<IZontaraBlock*>(block);
    return block != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The component table entry of a declared block: its class id, creator, version and library paths
// from the declaration, the literal texts from Block::ComponentTexts().
template <class Block>
constexpr ZTR_COMPONENT_ENTRY ZtrOldComponentOf() {
    constexpr auto kDeclaration = Block::Declare();
    constexpr ZtrOldComponentTexts kTexts = Block::ComponentTexts();
    return {kDeclaration.meta.clsid,   &ZtrOldCreateBlock<Block>,
            kTexts.registryName,       kTexts.progId,
            kTexts.verIndProgId,       FALSE,
            kDeclaration.meta.version, kDeclaration.meta.libraries};
}
