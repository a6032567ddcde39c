// CListValue: the shape of a list value (how many items, each item's datatype class and init
// data) and the list datatype's init-data block built from it:
//   u32 N; N item class ids (16 bytes each); per item a u32 size S and S bytes of init data.
#pragma once

#include <vector>

#include "platform/guid.h"
#include "platform/types.h"

class CListValue {
public:
    CListValue() = default;
    // Parses an init-data block; NULL gives an empty value.
    explicit CListValue(const void* pInitData);
    CListValue(REFCLSID clsid, DWORD dwSize, const void* pData);

    // Discards the content and parses the block; NULL leaves the content unchanged.
    void Reset(const void* pInitData);
    // Adds one item at the end, copying its init data (pData may be NULL when dwSize is 0).
    void Append(REFCLSID clsid, DWORD dwSize, const void* pData);
    void AppendAll(const CListValue& other);

    // The init-data block of the current items; owned by the value, valid until the next change.
    void* GetInitData();
    DWORD GetInitDataSize() const;

    DWORD GetNumItems() const { return static_cast<DWORD>(m_classes.size()); }
    CLSID GetItemCLSID(DWORD index) const { return m_classes[index]; }
    // NULL for an item without init data.
    void* GetItemInitData(DWORD index);
    DWORD GetItemInitDataSize(DWORD index) const { return m_sizes[index]; }

private:
    std::vector<CLSID> m_classes;
    std::vector<DWORD> m_sizes;
    std::vector<std::vector<BYTE>> m_data;
    std::vector<BYTE> m_flat;  // empty until asked for, and again after every change
};
