// The list blocks: "MakeList", "AddItem", "AddList", "ExtractItem" and "GetNumItems". The shape
// of an output list is fixed in Init from the inputs' init data; Execute moves values only.
#include <cstdio>

#include "components.h"
#include "generic_block.h"
#include "list_value.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr int kNumInputsParam = 0;

// A list block whose item inputs follow `first` fixed inputs, numbered from 0 in their labels.
class CListBuilder : public CZtrBlock {
protected:
    CListBuilder(const CLSID* pCLSID, UINT description, DWORD icon, int first, int minimum,
                 const char* itemLabel, REFCLSID itemClass, REFIID itemInterface,
                 const char* outputLabel)
        : CZtrBlock(pCLSID),
          m_first(first),
          m_itemLabel(itemLabel),
          m_itemClass(itemClass),
          m_itemInterface(itemInterface) {
        SetPassive();
        SetBlockDescription(description);
        DeclareGenericGui(this);
        SetParamInfo(kNumInputsParam, "Num inputs", nullptr, ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kNumInputsParam, minimum);
        m_items = minimum;
        DeclareItems();
        SetOutputInfo(0, outputLabel, CLSID_DTList, IID_IDTList, -1, -1);
        SetIconResourceID(0, icon);
    }

public:
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID != kNumInputsParam)
            return E_FAIL;
        // The editor enforces the minimum; a negative count from elsewhere still makes no pins.
        m_items = pValue->value.i;
        DeclareItems();
        NotifyBlockInfoChange();
        return S_OK;
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID != kNumInputsParam)
            return E_FAIL;
        pValue->castType = ZTRP_INTEGER_CAST;
        pValue->value.i = m_items;
        return S_OK;
    }

protected:
    int Items() const { return m_items > 0 ? m_items : 0; }
    int m_first;

private:
    void DeclareItems() {
        SetNumInputs(m_first + Items());
        for (int k = 0; k < Items(); ++k) {
            char label[32];
            std::snprintf(label, sizeof label, m_itemLabel, k);
            SetInputInfo(m_first + k, label, m_itemClass, m_itemInterface, kGenericRequired);
        }
    }

    int m_items;
    const char* m_itemLabel;
    CLSID m_itemClass;
    IID m_itemInterface;
};

// Copies the items of a locked list into output items from `next` on, with their own metadata.
DWORD CopyItems(IDTList* from, IDTList* to, DWORD next) {
    const DWORD count = from->GetNumItems();
    for (DWORD j = 0; j < count; ++j)
        to->SetValueAndMetadata(next + j, from->GetValue(j), from->GetCounter(j),
                                from->GetTimestamp(j));
    return next + count;
}

class CMakeList : public CListBuilder {
public:
    explicit CMakeList(const CLSID* pCLSID)
        : CListBuilder(pCLSID, 20, 28033, 0, 1, "Item #%d", CLSID_ZtrAnyDatatype,
                       IID_IZontaraDatatype, "List") {}

    STDMETHOD(Init)() override {
        CListValue list;
        for (int i = 0; i < Items(); ++i)
            list.Append(GetInputCLSID(i), GetInputInitDataSize(i), GetInputInitData(i));
        SetOutputInitData(0, list.GetInitData());
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock out(this);
        auto* list = static_cast<IDTList*>(out.Lock(0));
        for (int i = 0; i < Items(); ++i) {
            CZtrInputLock in(this);
            auto* item = static_cast<IZontaraDatatype*>(in.Lock(i));
            if (list != nullptr && item != nullptr)
                list->SetValueAndMetadata(i, item, GetInputCounter(i), GetInputTimeStamp(i));
        }
        return S_OK;
    }
};

class CAddItem : public CListBuilder {
public:
    explicit CAddItem(const CLSID* pCLSID)
        : CListBuilder(pCLSID, 22, 28036, 1, 1, "Item #%d", CLSID_ZtrAnyDatatype,
                       IID_IZontaraDatatype, "List") {
        SetInputInfo(0, "List", CLSID_DTList, IID_IDTList, kGenericRequired);
    }

    STDMETHOD(Init)() override {
        CListValue list(GetInputInitData(0));
        for (int k = 1; k <= Items(); ++k)
            list.Append(GetInputCLSID(k), GetInputInitDataSize(k), GetInputInitData(k));
        SetOutputInitData(0, list.GetInitData());
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock listIn(this);
        auto* from = static_cast<IDTList*>(listIn.Lock(0));
        CZtrOutputLock out(this);
        auto* to = static_cast<IDTList*>(out.Lock(0));
        if (from == nullptr || to == nullptr)
            return S_OK;
        const DWORD n = CopyItems(from, to, 0);
        for (int k = 1; k <= Items(); ++k) {
            CZtrInputLock in(this);
            auto* item = static_cast<IZontaraDatatype*>(in.Lock(k));
            if (item != nullptr)
                to->SetValueAndMetadata(n + k - 1, item, GetInputCounter(k), GetInputTimeStamp(k));
        }
        return S_OK;
    }
};

class CAddList : public CListBuilder {
public:
    explicit CAddList(const CLSID* pCLSID)
        : CListBuilder(pCLSID, 23, 28037, 0, 2, "List #%d", CLSID_DTList, IID_IDTList,
                       "Output list") {}

    STDMETHOD(Init)() override {
        CListValue list(GetInputInitData(0));
        for (int i = 1; i < Items(); ++i)
            list.AppendAll(CListValue(GetInputInitData(i)));
        SetOutputInitData(0, list.GetInitData());
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock out(this);
        auto* to = static_cast<IDTList*>(out.Lock(0));
        DWORD next = 0;
        for (int i = 0; i < Items(); ++i) {
            CZtrInputLock in(this);
            auto* from = static_cast<IDTList*>(in.Lock(i));
            if (from != nullptr && to != nullptr)
                next = CopyItems(from, to, next);
        }
        return S_OK;
    }
};

constexpr int kItemIndexParam = 0;

class CExtractItem : public CZtrBlock {
public:
    explicit CExtractItem(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetPassive();
        SetBlockDescription(21);
        DeclareGenericGui(this);
        SetParamInfo(kItemIndexParam, "Item index", nullptr, ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kItemIndexParam, 0);
        SetInputInfo(0, "List", CLSID_DTList, IID_IDTList, kGenericRequired);
        SetOutputInfo(0, "Entry", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype, -1, -1);
        SetIconResourceID(0, 28035);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID != kItemIndexParam)
            return E_FAIL;
        m_index = pValue->value.i;
        return S_OK;
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID != kItemIndexParam)
            return E_FAIL;
        pValue->castType = ZTRP_INTEGER_CAST;
        pValue->value.i = m_index;
        return S_OK;
    }

    STDMETHOD(Init)() override {
        m_list.Reset(GetInputInitData(0));
        const int count = static_cast<int>(m_list.GetNumItems());
        // A list without items has no item to extract: the block cannot take a shape from it.
        if (count == 0) {
            PrintError("The input list has no items: there is nothing to extract\n");
            return E_FAIL;
        }
        SetParamFlags(kItemIndexParam, GetParamFlags(kItemIndexParam) | ZTRP_HASMAX_FLAG);
        SetIntegerMax(kItemIndexParam, count - 1);
        if (m_index < 0 || m_index >= count) {
            m_index = m_index < 0 ? 0 : count - 1;
            PrintWarning("Item index was out of domain. It has been set to %d\n", m_index);
            NotifyParamChange(kItemIndexParam);
        }
        const DWORD index = static_cast<DWORD>(m_index);
        SetOutputCLSID(0, m_list.GetItemCLSID(index));
        SetOutputInitData(0, m_list.GetItemInitData(index));
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock in(this);
        auto* list = static_cast<IDTList*>(in.Lock(0));
        CZtrOutputLock out(this);
        auto* entry = static_cast<IZontaraDatatype*>(out.Lock(0));
        if (list == nullptr || entry == nullptr)
            return S_OK;
        const DWORD index = static_cast<DWORD>(m_index);
        IZontaraDatatype* item = list->GetValue(index);
        const DWORD counter = list->GetCounter(index);
        const DWORD stamp = list->GetTimestamp(index);
        if (item != nullptr)
            entry->CopyFrom(item);
        // A counter of 0 means the item was never stamped: the scheduler stamps the output.
        if (counter != 0) {
            SetOutputCounter(0, counter);
            SetOutputTimeStamp(0, stamp);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        SetParamFlags(kItemIndexParam, GetParamFlags(kItemIndexParam) & ~ZTRP_HASMAX_FLAG);
        SetIntegerMax(kItemIndexParam, 0);
        return S_OK;
    }

private:
    int m_index = 0;
    CListValue m_list;
};

class CGetNumItems : public CZtrBlock {
public:
    explicit CGetNumItems(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetPassive();
        SetBlockDescription(19);
        DeclareGenericGui(this);
        SetInputInfo(0, "List", CLSID_DTList, IID_IDTList, kGenericRequired);
        SetOutputInfo(0, "Num entries", CLSID_DTScalar, IID_IDTScalar, -1, -1);
        SetIconResourceID(0, 28034);
    }

    STDMETHOD(Init)() override {
        m_list.Reset(GetInputInitData(0));
        m_scalarInit.bIsFloat = 0;
        SetOutputInitData(0, &m_scalarInit);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock out(this);
        auto* scalar = static_cast<IDTScalar*>(out.Lock(0));
        if (scalar != nullptr)
            scalar->SetIntValue(static_cast<int>(m_list.GetNumItems()));
        return S_OK;
    }

private:
    CListValue m_list;
    ZTR_SCALAR_INIT_DATA m_scalarInit{0};
};

}  // namespace

HRESULT CreateMakeList(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    return CreateGenericBlock<CMakeList>(ppNewComponent, pCLSID);
}

HRESULT CreateAddItem(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    return CreateGenericBlock<CAddItem>(ppNewComponent, pCLSID);
}

HRESULT CreateAddList(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    return CreateGenericBlock<CAddList>(ppNewComponent, pCLSID);
}

HRESULT CreateExtractItem(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    return CreateGenericBlock<CExtractItem>(ppNewComponent, pCLSID);
}

HRESULT CreateGetNumItems(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    return CreateGenericBlock<CGetNumItems>(ppNewComponent, pCLSID);
}
