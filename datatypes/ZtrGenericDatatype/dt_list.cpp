#include "dt_list.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <span>

#include "generic_texts.h"
#include "list_layout.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sized_init.h"
#include "zontara/sdk/private_datatype.h"

namespace {

using Twin = ztr::DispTable<CDTList>;

std::span<const Twin::Member> TwinMembers() {
    static constexpr Twin::Member kMembers[] = {
        Twin::Get<&CDTList::get_value>("value", ztr::datatype::kDispIdFirstTyped),
        Twin::Get<&CDTList::get_Timestamp>("Timestamp", ztr::datatype::kDispIdFirstTyped + 1),
        Twin::Get<&CDTList::get_Counter>("Counter", ztr::datatype::kDispIdFirstTyped + 2),
    };
    return kMembers;
}

// Lists inside lists are initialised by recursion through their items; init data nesting them
// deeper than this is refused rather than allowed to exhaust the stack.
constexpr int kMaxNesting = 64;
thread_local int t_nesting = 0;

class NestingScope {
public:
    NestingScope() { ++t_nesting; }
    ~NestingScope() { --t_nesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
    bool TooDeep() const { return t_nesting > kMaxNesting; }
};

// Initialises one item with its part of the list's init data, never letting it read past that
// part: through the sized initialisation where the item has it, else by checking the size of
// its record first.
HRESULT InitItem(IZontaraDatatype* item, const BYTE* data, DWORD size) {
    void* initData = size > 0 ? const_cast<BYTE*>(data) : nullptr;
    IZtrDatatypeSizedInit* sized = nullptr;
    if (SUCCEEDED(
            item->QueryInterface(IID_IZtrDatatypeSizedInit, reinterpret_cast<void**>(&sized)))) {
        const HRESULT hr = sized->InitSized(size, initData);
        sized->Release();
        return hr;
    }
    if (size > 0) {
        DWORD recordSize = 0;
        if (FAILED(item->GetInitDataSize(&recordSize)) || recordSize > size)
            return E_FAIL;
    }
    return item->Init(initData);
}

void ReleaseAll(std::vector<IZontaraDatatype*>& items) {
    for (IZontaraDatatype* item : items)
        ZtrReleaseDatatype(item);
    items.clear();
}

}  // namespace

CDTList::CDTList(const CLSID* pCLSID)
    : CZtrDatatype(pCLSID, IID_IDTList, IID_IDTListDisp), m_csInfoStr(kUninitializedText) {}

CDTList::~CDTList() {
    // A list its owner released without Done still gives its items back.
    ReleaseItems();
}

void CDTList::ReleaseItems() {
    ReleaseAll(m_vItems);
    m_vCounters.clear();
    m_vTimeStamps.clear();
}

bool CDTList::ValidIndex(LONG index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_vItems.size();
}

HRESULT CDTList::InitFrom(const BYTE* pInitData, std::size_t bound, bool exact) {
    if (pInitData == nullptr)
        return E_FAIL;
    const NestingScope nesting;
    if (nesting.TooDeep())
        return E_FAIL;
    std::vector<IZontaraDatatype*> items;
    try {
        std::vector<generic_list::InitItem> layout;
        DWORD total = 0;
        if (!generic_list::ParseInitData(pInitData, bound, exact, &layout, &total))
            return E_FAIL;
        std::vector<BYTE> initData(pInitData, pInitData + total);
        std::vector<DWORD> counters(layout.size(), 0);
        std::vector<DWORD> timeStamps(layout.size(), 0);
        char text[64];
        std::snprintf(text, sizeof text, kListInitializedFormat,
                      static_cast<unsigned>(layout.size()));
        std::string info(text);
        items.reserve(layout.size());
        for (const generic_list::InitItem& entry : layout) {
            auto* item = static_cast<IZontaraDatatype*>(
                ZtrCreateDatatype(&entry.clsid, &IID_IZontaraDatatype));
            if (item == nullptr || FAILED(InitItem(item, entry.data, entry.size))) {
                ZtrReleaseDatatype(item);
                ReleaseAll(items);
                return E_FAIL;
            }
            items.push_back(item);
        }
        ReleaseItems();
        m_vItems.swap(items);
        m_vCounters.swap(counters);
        m_vTimeStamps.swap(timeStamps);
        m_vInitData.swap(initData);
        m_csInfoStr.swap(info);
        return S_OK;
    } catch (const std::bad_alloc&) {
        ReleaseAll(items);
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP CDTList::Init(void* pInitData) {
    // The contract hands over a bare pointer: the layout is trusted to be all there, but every
    // item is held to the size the layout gives it.
    return InitFrom(static_cast<const BYTE*>(pInitData), SIZE_MAX, false);
}

STDMETHODIMP CDTList::InitSized(DWORD dwSize, void* pInitData) {
    if (dwSize == 0 || pInitData == nullptr)
        return Init(nullptr);
    return InitFrom(static_cast<const BYTE*>(pInitData), dwSize, true);
}

STDMETHODIMP CDTList::Done() {
    m_csInfoStr = kUninitializedText;
    ReleaseItems();
    m_vInitData.clear();
    m_vInitData.shrink_to_fit();
    return S_OK;
}

STDMETHODIMP CDTList::CopyFrom(IZontaraDatatype* pDatatype) {
    if (pDatatype == nullptr)
        return E_POINTER;
    IDTList* source = nullptr;
    if (FAILED(pDatatype->QueryInterface(IID_IDTList, reinterpret_cast<void**>(&source))))
        return E_FAIL;
    // Only a list of the same shape: built from the same init data, with as many items.
    void* initData = nullptr;
    DWORD initDataSize = 0;
    HRESULT hr = S_OK;
    if (FAILED(source->GetInitDataSize(&initDataSize)) || FAILED(source->GetInitData(&initData)) ||
        initDataSize != m_vInitData.size() ||
        (initDataSize > 0 && std::memcmp(initData, m_vInitData.data(), initDataSize) != 0) ||
        source->GetNumItems() != m_vItems.size()) {
        hr = E_FAIL;
    }
    for (std::size_t i = 0; SUCCEEDED(hr) && i < m_vItems.size(); ++i) {
        if (FAILED(m_vItems[i]->CopyFrom(source->GetValue(static_cast<DWORD>(i)))))
            hr = E_FAIL;
    }
    source->Release();
    return hr;
}

STDMETHODIMP CDTList::GetSerializedSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    std::uint64_t size = 4 + 4 * std::uint64_t{m_vItems.size()};
    for (IZontaraDatatype* item : m_vItems) {
        DWORD itemSize = 0;
        if (SUCCEEDED(item->GetSerializedSize(&itemSize)))
            size += itemSize;
    }
    if (size > 0xFFFFFFFFu)
        return E_FAIL;
    *pdwSize = static_cast<DWORD>(size);
    return S_OK;
}

STDMETHODIMP CDTList::Serialize(void* pStream) {
    if (pStream == nullptr)
        return E_POINTER;
    BYTE* out = static_cast<BYTE*>(pStream);
    const std::size_t count = m_vItems.size();
    ztr::le::StoreU32(out, static_cast<DWORD>(count));
    BYTE* value = out + 4 + 4 * count;
    for (std::size_t i = 0; i < count; ++i) {
        DWORD size = 0;
        if (FAILED(m_vItems[i]->GetSerializedSize(&size)))
            size = 0;
        ztr::le::StoreU32(out + 4 + 4 * i, size);
        if (size > 0)
            m_vItems[i]->Serialize(value);
        value += size;
    }
    return S_OK;
}

bool CDTList::SaveValues(std::size_t count, std::vector<DWORD>* sizes) {
    sizes->assign(count, 0);
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (FAILED(m_vItems[i]->GetSerializedSize(&(*sizes)[i])))
            return false;
        total += (*sizes)[i];
    }
    m_vSaved.resize(total);
    BYTE* value = m_vSaved.data();
    for (std::size_t i = 0; i < count; ++i) {
        if ((*sizes)[i] > 0 && FAILED(m_vItems[i]->Serialize(value)))
            return false;
        value += (*sizes)[i];
    }
    return true;
}

void CDTList::RestoreValues(std::size_t count, const std::vector<DWORD>& sizes) {
    BYTE* value = m_vSaved.data();
    for (std::size_t i = 0; i < count; ++i) {
        m_vItems[i]->Unserialize(sizes[i], value);
        value += sizes[i];
    }
}

STDMETHODIMP CDTList::Unserialize(DWORD dwSize, void* pStream) {
    const BYTE* stream = static_cast<const BYTE*>(pStream);
    const std::size_t count = m_vItems.size();
    try {
        std::vector<DWORD> sizes;
        if (!generic_list::ParseStream(stream, dwSize, static_cast<DWORD>(count), &sizes))
            return E_FAIL;
        // An item can still refuse its part; the ones before it then get their values back. The
        // last item needs no copy: nothing follows that could fail.
        std::vector<DWORD> savedSizes;
        const std::size_t saved = count > 0 ? count - 1 : 0;
        if (!SaveValues(saved, &savedSizes))
            return E_FAIL;
        const BYTE* value = stream + 4 + 4 * count;
        for (std::size_t i = 0; i < count; ++i) {
            if (FAILED(m_vItems[i]->Unserialize(sizes[i], const_cast<BYTE*>(value)))) {
                RestoreValues(i, savedSizes);
                return E_FAIL;
            }
            value += sizes[i];
        }
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP CDTList::GetInfoStr(unsigned char** ppchInfo) {
    return ztr::datatype::HandOutText(m_csInfoStr, ppchInfo);
}

STDMETHODIMP CDTList::GetInitData(void** ppInitData) {
    if (ppInitData == nullptr)
        return E_POINTER;
    *ppInitData = m_vInitData.empty() ? nullptr : m_vInitData.data();
    return S_OK;
}

STDMETHODIMP CDTList::GetInitDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = static_cast<DWORD>(m_vInitData.size());
    return S_OK;
}

STDMETHODIMP_(DWORD) CDTList::GetNumItems() {
    return static_cast<DWORD>(m_vItems.size());
}

STDMETHODIMP_(IZontaraDatatype*) CDTList::GetValue(DWORD dwItemIndex) {
    return dwItemIndex < m_vItems.size() ? m_vItems[dwItemIndex] : nullptr;
}

STDMETHODIMP_(DWORD) CDTList::GetTimestamp(DWORD dwItemIndex) {
    return dwItemIndex < m_vTimeStamps.size() ? m_vTimeStamps[dwItemIndex] : 0;
}

STDMETHODIMP_(DWORD) CDTList::GetCounter(DWORD dwItemIndex) {
    return dwItemIndex < m_vCounters.size() ? m_vCounters[dwItemIndex] : 0;
}

STDMETHODIMP_(void) CDTList::SetValue(DWORD dwItemIndex, IZontaraDatatype* pDatatype) {
    SetValueAndMetadata(dwItemIndex, pDatatype, 0, 0);
}

STDMETHODIMP_(void)
CDTList::SetValueAndMetadata(DWORD dwItemIndex, IZontaraDatatype* pDatatype, DWORD dwCounter,
                             DWORD dwTimeStamp) {
    if (dwItemIndex >= m_vItems.size())
        return;
    m_vItems[dwItemIndex]->CopyFrom(pDatatype);
    m_vCounters[dwItemIndex] = dwCounter;
    m_vTimeStamps[dwItemIndex] = dwTimeStamp;
}

STDMETHODIMP CDTList::get_value(LONG ItemIndex, IZontaraDatatypeDisp** pValue) {
    if (!ValidIndex(ItemIndex))
        return E_ACCESSDENIED;
    if (pValue == nullptr)
        return E_POINTER;
    return m_vItems[static_cast<std::size_t>(ItemIndex)]->QueryInterface(
        IID_IZontaraDatatypeDisp, reinterpret_cast<void**>(pValue));
}

STDMETHODIMP CDTList::get_Timestamp(LONG ItemIndex, LONG* Timestamp) {
    if (!ValidIndex(ItemIndex))
        return E_ACCESSDENIED;
    if (Timestamp == nullptr)
        return E_POINTER;
    *Timestamp = static_cast<LONG>(m_vTimeStamps[static_cast<std::size_t>(ItemIndex)]);
    return S_OK;
}

STDMETHODIMP CDTList::get_Counter(LONG ItemIndex, LONG* Counter) {
    if (!ValidIndex(ItemIndex))
        return E_ACCESSDENIED;
    if (Counter == nullptr)
        return E_POINTER;
    *Counter = static_cast<LONG>(m_vCounters[static_cast<std::size_t>(ItemIndex)]);
    return S_OK;
}

HRESULT CDTList::TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) {
    return Twin::GetIDsOfNames(TwinMembers(), IID_NULL, rgszNames, cNames, rgDispId);
}

HRESULT CDTList::TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                            VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    return Twin::Invoke(TwinMembers(), *this, dispIdMember, IID_NULL, wFlags, pDispParams,
                        pVarResult, pExcepInfo, puArgErr);
}
