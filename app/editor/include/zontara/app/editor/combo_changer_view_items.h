// The named values of a combo-box changer: each item is a label and the number that choosing the
// label sends. Both classes are serial classes of the patch file, always written inline in the
// combo changer's record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

class CComboItem : public CObject {
    DECLARE_SERIAL(CComboItem)
public:
    CComboItem() = default;
    CComboItem(std::string strLabel, double dValue)
        : m_strLabel(std::move(strLabel)), m_dValue(dValue) {}

    // DWORD 1 (not tested on loading), the label, the value.
    void Serialize(CArchive& ar) override;

    // The item's line in lists: "%s\t= %10g" of label and value.
    std::string Format() const;

    const std::string& GetLabel() const { return m_strLabel; }
    double GetValue() const { return m_dValue; }

    // Inline bytes of the smallest record: the version, an empty label and the value.
    static constexpr unsigned kMinRecordBytes = 4 + 1 + 8;

private:
    std::string m_strLabel;
    double m_dValue = 0.0;
};

// The items in display order. The array owns them.
class CComboItemArray : public CObject {
    DECLARE_SERIAL(CComboItemArray)
public:
    CComboItemArray() = default;
    CComboItemArray(const CComboItemArray&) = delete;
    CComboItemArray& operator=(const CComboItemArray&) = delete;

    // DWORD 1 (not tested), DWORD item count, then the items inline. A count the rest of the
    // record cannot hold is refused before anything is allocated; a damaged record leaves the
    // array as it was.
    void Serialize(CArchive& ar) override;

    void RemoveAll() { m_items.clear(); }
    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Grows the array with empty positions, or drops the items past the new size.
    void SetSize(int nSize);
    // Stores a new item at an existing position (what was there is deleted).
    void SetItem(int nIndex, const std::string& strLabel, double dValue);
    // Deletes the item at the position and stores the given one, which the array then owns.
    void ReplaceItem(int nIndex, std::unique_ptr<CComboItem> pItem);
    void Add(const std::string& strLabel, double dValue);
    // Deep copy of the other array's items.
    void Copy(const CComboItemArray& other);
    // nullptr for an empty position.
    const CComboItem* GetAt(int nIndex) const {
        return m_items.at(static_cast<size_t>(nIndex)).get();
    }

private:
    std::vector<std::unique_ptr<CComboItem>> m_items;
};
