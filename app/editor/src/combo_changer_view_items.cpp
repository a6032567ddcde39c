#include "zontara/app/editor/combo_changer_view_items.h"

#include "platform/archive.h"
#include "zontara/app/editor/param_changer_rules.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CComboItem, CObject, 2)
IMPLEMENT_SERIAL(CComboItemArray, CObject, 2)

namespace {

constexpr DWORD kItemRecordVersion = 1;
constexpr DWORD kArrayRecordVersion = 1;

}  // namespace

void CComboItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kItemRecordVersion << m_strLabel << m_dValue;
        return;
    }
    DWORD dwVersion = 0;
    std::string strLabel;
    double dValue = 0.0;
    ar >> dwVersion >> strLabel >> dValue;
    m_strLabel = std::move(strLabel);
    m_dValue = dValue;
}

std::string CComboItem::Format() const {
    std::string number = ztr::FormatG(m_dValue);
    if (number.size() < 10) {
        number.insert(0, 10 - number.size(), ' ');
    }
    return m_strLabel + "\t= " + number;
}

void CComboItemArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kArrayRecordVersion << static_cast<DWORD>(m_items.size());
        for (const std::unique_ptr<CComboItem>& pItem : m_items) {
            // An empty position is stored as an empty item, so that the count stays true.
            if (pItem != nullptr) {
                pItem->Serialize(ar);
            } else {
                CComboItem().Serialize(ar);
            }
        }
        return;
    }
    DWORD dwVersion = 0;
    DWORD dwCount = 0;
    ar >> dwVersion >> dwCount;
    ar.CheckCount(dwCount, CComboItem::kMinRecordBytes);
    std::vector<std::unique_ptr<CComboItem>> items;
    items.reserve(dwCount);
    for (DWORD i = 0; i < dwCount; ++i) {
        auto pItem = std::make_unique<CComboItem>();
        pItem->Serialize(ar);
        items.push_back(std::move(pItem));
    }
    m_items = std::move(items);
}

void CComboItemArray::SetSize(int nSize) {
    m_items.resize(static_cast<size_t>(nSize < 0 ? 0 : nSize));
}

void CComboItemArray::SetItem(int nIndex, const std::string& strLabel, double dValue) {
    m_items.at(static_cast<size_t>(nIndex)) = std::make_unique<CComboItem>(strLabel, dValue);
}

void CComboItemArray::ReplaceItem(int nIndex, std::unique_ptr<CComboItem> pItem) {
    m_items.at(static_cast<size_t>(nIndex)) = std::move(pItem);
}

void CComboItemArray::Add(const std::string& strLabel, double dValue) {
    m_items.push_back(std::make_unique<CComboItem>(strLabel, dValue));
}

void CComboItemArray::Copy(const CComboItemArray& other) {
    if (&other == this) {
        return;
    }
    std::vector<std::unique_ptr<CComboItem>> items;
    items.reserve(other.m_items.size());
    for (const std::unique_ptr<CComboItem>& pItem : other.m_items) {
        items.push_back(pItem != nullptr
                            ? std::make_unique<CComboItem>(pItem->GetLabel(), pItem->GetValue())
                            : nullptr);
    }
    m_items = std::move(items);
}
