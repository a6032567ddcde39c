// The list blocks: "MakeList", "AddItem", "AddList", "ExtractItem" and "GetNumItems". The shape
// of an output list is fixed in Init from the inputs' init data; Execute moves values only.
#include <cstdio>

#include "generic_block.h"
#include "generic_clsids.h"
#include "list_value.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr int kNumInputsParam = 0;
// The most item inputs a list block makes: a count beyond it in a patch is refused, not obeyed.
constexpr int kMostListItems = 1024;

constexpr DWORD kMakeListIcon = 28033;
constexpr DWORD kGetNumItemsIcon = 28034;
constexpr DWORD kExtractItemIcon = 28035;
constexpr DWORD kAddItemIcon = 28036;
constexpr DWORD kAddListIcon = 28037;

// A list block whose item inputs follow `first` fixed inputs, numbered from 0 in their labels;
// "Num inputs" (at least `minimum`) says how many there are.
template <class Block>
class CListBuilder : public CZtrDeclaredBlock<Block> {
protected:
    CListBuilder(const CLSID* pCLSID, int first, int minimum, const char* itemLabel,
                 REFCLSID itemClass, REFIID itemInterface)
        : CZtrDeclaredBlock<Block>(pCLSID),
          m_first(first),
          m_items(minimum),
          m_itemLabel(itemLabel),
          m_itemClass(itemClass),
          m_itemInterface(itemInterface) {
        DeclareItems();
    }

    static constexpr auto NumInputs(int minimum) {
        return ZtrParams<Block, 1>{
            {ZtrParamDecl<Block>(kNumInputsParam, "Num inputs", ZTRP_INTEGER_PARAM, &Block::m_items,
                                 ZTRP_DESIGNTIME_FLAG)
                 .Min(minimum)
                 .CountUpTo(kMostListItems)}};
    }

public:
    HRESULT OnParamChanged(int) {
        DeclareItems();
        this->NotifyBlockInfoChange();
        return S_OK;
    }

protected:
    int Items() const { return m_items > 0 ? m_items : 0; }
    int m_first;
    int m_items;

private:
    void DeclareItems() {
        this->SetNumInputs(m_first + Items());
        for (int k = 0; k < Items(); ++k) {
            char label[32];
            std::snprintf(label, sizeof label, m_itemLabel, k);
            this->SetInputInfo(m_first + k, label, m_itemClass, m_itemInterface, kRequiredInput);
        }
    }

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

class CMakeList : public CListBuilder<CMakeList> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMakeList>(
            GenericMeta({.clsid = &CLSID_GenericMakeList,
                         .name = "MakeList",
                         .company = "Kelvora",
                         .version = "1.0",
                         .libraries = "Generic.List",
                         .icons = ZtrIcons<kMakeListIcon>,
                         .description = "Given any type of data as input, provides as output a "
                                        "list containing the input value only."}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{ListOutput("List")}}, NumInputs(1));
    }

    explicit CMakeList(const CLSID* pCLSID)
        : CListBuilder(pCLSID, 0, 1, "Item #%d", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype) {}

    STDMETHOD(Init)() override {
        CListValue list;
        for (int i = 0; i < Items(); ++i)
            list.Append(GetInputCLSID(i), GetInputInitDataSize(i), GetInputInitData(i));
        SetOutputInitData(0, list.GetInitData());
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock out(this);
        auto* list = out.Lock<IDTList>(0);
        for (int i = 0; i < Items(); ++i) {
            CZtrInputLock in(this);
            auto* item = in.Lock<IZontaraDatatype>(i);
            if (list != nullptr && item != nullptr)
                list->SetValueAndMetadata(i, item, GetInputCounter(i), GetInputTimeStamp(i));
        }
        return S_OK;
    }
};

class CAddItem : public CListBuilder<CAddItem> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CAddItem>(
            GenericMeta({.clsid = &CLSID_GenericAddItem,
                         .name = "AddItem",
                         .company = "Kelvora",
                         .version = "1.0",
                         .libraries = "Generic.List",
                         .icons = ZtrIcons<kAddItemIcon>,
                         .description = "Adds the item provided as second input to the list "
                                        "incoming from the first input. The item is appended at "
                                        "the end of the list."}),
            ZtrInputs<1>{{ListInput("List")}}, ZtrOutputs<1>{{ListOutput("List")}}, NumInputs(1));
    }

    explicit CAddItem(const CLSID* pCLSID)
        : CListBuilder(pCLSID, 1, 1, "Item #%d", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype) {}

    STDMETHOD(Init)() override {
        CListValue list(GetInputInitData(0));
        for (int k = 1; k <= Items(); ++k)
            list.Append(GetInputCLSID(k), GetInputInitDataSize(k), GetInputInitData(k));
        SetOutputInitData(0, list.GetInitData());
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock listIn(this);
        auto* from = listIn.Lock<IDTList>(0);
        CZtrOutputLock out(this);
        auto* to = out.Lock<IDTList>(0);
        if (from == nullptr || to == nullptr)
            return S_OK;
        const DWORD n = CopyItems(from, to, 0);
        for (int k = 1; k <= Items(); ++k) {
            CZtrInputLock in(this);
            auto* item = in.Lock<IZontaraDatatype>(k);
            if (item != nullptr)
                to->SetValueAndMetadata(n + k - 1, item, GetInputCounter(k), GetInputTimeStamp(k));
        }
        return S_OK;
    }
};

class CAddList : public CListBuilder<CAddList> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CAddList>(
            GenericMeta({.clsid = &CLSID_GenericAddList,
                         .name = "AddList",
                         .company = "Kelvora",
                         .version = "1.0",
                         .libraries = "Generic.List",
                         .icons = ZtrIcons<kAddListIcon>,
                         .description = "Concatenates the two input lists."}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{ListOutput("Output list")}}, NumInputs(2));
    }

    explicit CAddList(const CLSID* pCLSID)
        : CListBuilder(pCLSID, 0, 2, "List #%d", CLSID_DTList, IID_IDTList) {}

    STDMETHOD(Init)() override {
        CListValue list(GetInputInitData(0));
        for (int i = 1; i < Items(); ++i)
            list.AppendAll(CListValue(GetInputInitData(i)));
        SetOutputInitData(0, list.GetInitData());
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock out(this);
        auto* to = out.Lock<IDTList>(0);
        DWORD next = 0;
        for (int i = 0; i < Items(); ++i) {
            CZtrInputLock in(this);
            auto* from = in.Lock<IDTList>(i);
            if (from != nullptr && to != nullptr)
                next = CopyItems(from, to, next);
        }
        return S_OK;
    }
};

constexpr int kItemIndexParam = 0;

class CExtractItem : public CZtrDeclaredBlock<CExtractItem> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CExtractItem>(
            GenericMeta({.clsid = &CLSID_GenericExtractItem,
                         .name = "ExtractItem",
                         .company = "Kelvora",
                         .version = "1.0",
                         .libraries = "Generic.List",
                         .icons = ZtrIcons<kExtractItemIcon>,
                         .description = "Extract an item from the input list. Note that the index "
                                        "of the item is a design time parameter, as the list may "
                                        "contain items of different types."}),
            ZtrInputs<1>{{ListInput("List")}},
            ZtrOutputs<1>{{{"Entry", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype}}},
            ZtrParams<CExtractItem, 1>{
                {ZtrParamDecl<CExtractItem>(kItemIndexParam, "Item index", ZTRP_INTEGER_PARAM,
                                            &CExtractItem::m_index, ZTRP_DESIGNTIME_FLAG)
                     .Min(0)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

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
        auto* list = in.Lock<IDTList>(0);
        CZtrOutputLock out(this);
        auto* entry = out.Lock<IZontaraDatatype>(0);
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

class CGetNumItems : public CZtrDeclaredBlock<CGetNumItems> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CGetNumItems>(
            GenericMeta({.clsid = &CLSID_GenericGetNumItems,
                         .name = "GetNumItems",
                         .company = "Kelvora",
                         .version = "1.0",
                         .libraries = "Generic.List",
                         .icons = ZtrIcons<kGetNumItemsIcon>,
                         .description = "Returns the number of items contained in the list."}),
            ZtrInputs<1>{{ListInput("List")}}, ZtrOutputs<1>{{ScalarOutput("Num entries")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        m_list.Reset(GetInputInitData(0));
        m_scalarInit.bIsFloat = 0;
        SetOutputInitData(0, &m_scalarInit);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock out(this);
        auto* scalar = out.Lock<IDTScalar>(0);
        if (scalar != nullptr)
            scalar->SetIntValue(static_cast<int>(m_list.GetNumItems()));
        return S_OK;
    }

private:
    CListValue m_list;
    ZTR_SCALAR_INIT_DATA m_scalarInit{0};
};

}  // namespace

ZTR_DECLARED_COMPONENT(GenericMakeList, CMakeList);

ZTR_DECLARED_COMPONENT(GenericAddItem, CAddItem);

ZTR_DECLARED_COMPONENT(GenericAddList, CAddList);

ZTR_DECLARED_COMPONENT(GenericExtractItem, CExtractItem);

ZTR_DECLARED_COMPONENT(GenericGetNumItems, CGetNumItems);
