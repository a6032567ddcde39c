#include "list_value.h"

#include <algorithm>

#include "zontara/datatypes/le_codec.h"

namespace {

constexpr DWORD kClassSize = 16;

}  // namespace

CListValue::CListValue(const void* pInitData) {
    Reset(pInitData);
}

CListValue::CListValue(REFCLSID clsid, DWORD dwSize, const void* pData) {
    Append(clsid, dwSize, pData);
}

void CListValue::Reset(const void* pInitData) {
    if (pInitData == nullptr)
        return;
    m_classes.clear();
    m_sizes.clear();
    m_data.clear();
    m_flat.clear();
    // The block comes from the engine, which took it from the list datatype that built it: its
    // sizes are those of the items that follow.
    const BYTE* bytes = static_cast<const BYTE*>(pInitData);
    const DWORD count = ztr::le::LoadU32(bytes);
    const BYTE* classes = bytes + 4;
    const BYTE* items = classes + kClassSize * count;
    for (DWORD i = 0; i < count; ++i) {
        const CLSID clsid = ztr::le::LoadGuid(classes + kClassSize * i);
        const DWORD size = ztr::le::LoadU32(items);
        Append(clsid, size, items + 4);
        items += 4 + size;
    }
}

void CListValue::Append(REFCLSID clsid, DWORD dwSize, const void* pData) {
    m_flat.clear();
    m_classes.push_back(clsid);
    if (pData == nullptr)
        dwSize = 0;
    m_sizes.push_back(dwSize);
    const BYTE* bytes = static_cast<const BYTE*>(pData);
    m_data.emplace_back(bytes, bytes + dwSize);
}

void CListValue::AppendAll(const CListValue& other) {
    m_flat.clear();
    for (std::size_t i = 0; i < other.m_classes.size(); ++i) {
        m_classes.push_back(other.m_classes[i]);
        m_sizes.push_back(other.m_sizes[i]);
        m_data.push_back(other.m_data[i]);
    }
}

void* CListValue::GetInitData() {
    if (m_flat.empty()) {
        m_flat.resize(GetInitDataSize());
        BYTE* out = m_flat.data();
        ztr::le::StoreU32(out, GetNumItems());
        out += 4;
        for (const CLSID& clsid : m_classes) {
            ztr::le::StoreGuid(out, clsid);
            out += kClassSize;
        }
        for (std::size_t i = 0; i < m_classes.size(); ++i) {
            ztr::le::StoreU32(out, m_sizes[i]);
            out += 4;
            std::copy(m_data[i].begin(), m_data[i].end(), out);
            out += m_sizes[i];
        }
    }
    return m_flat.data();
}

DWORD CListValue::GetInitDataSize() const {
    DWORD size = 4;
    for (DWORD s : m_sizes)
        size += kClassSize + 4 + s;
    return size;
}

void* CListValue::GetItemInitData(DWORD index) {
    return m_sizes[index] != 0 ? m_data[index].data() : nullptr;
}
