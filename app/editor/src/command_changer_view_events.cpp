#include "zontara/app/editor/command_changer_view_events.h"

#include <algorithm>

#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

void CCommandEvents::MapKey(UINT nKey, CCommandParamChangerView* pChanger) {
    m_keys[nKey] = pChanger;
}

BOOL CCommandEvents::UnmapKey(UINT nKey, const CCommandParamChangerView* pChanger) {
    const auto it = m_keys.find(nKey);
    if (it == m_keys.end() || it->second != pChanger) {
        return FALSE;
    }
    m_keys.erase(it);
    return TRUE;
}

CCommandParamChangerView* CCommandEvents::LookupKey(UINT nKey) const {
    const auto it = m_keys.find(nKey);
    return it != m_keys.end() ? it->second : nullptr;
}

void CCommandEvents::Append(List eList, CCommandParamChangerView* pChanger) {
    std::vector<CCommandParamChangerView*>& list = m_lists.at(static_cast<size_t>(eList));
    if (std::find(list.begin(), list.end(), pChanger) == list.end()) {
        list.push_back(pChanger);
    }
}

BOOL CCommandEvents::Remove(List eList, const CCommandParamChangerView* pChanger) {
    std::vector<CCommandParamChangerView*>& list = m_lists.at(static_cast<size_t>(eList));
    const auto it = std::find(list.begin(), list.end(), pChanger);
    if (it == list.end()) {
        return FALSE;
    }
    list.erase(it);
    return TRUE;
}

const std::vector<CCommandParamChangerView*>& CCommandEvents::GetList(List eList) const {
    return m_lists.at(static_cast<size_t>(eList));
}

void CCommandEvents::Fire(List eList) const {
    // A copy: a firing may reach code that edits the registrations.
    const std::vector<CCommandParamChangerView*> list = GetList(eList);
    for (CCommandParamChangerView* pChanger : list) {
        pChanger->ApplyControlValue();
    }
}

BOOL CCommandEvents::FireKey(UINT nKey) const {
    CCommandParamChangerView* const pChanger = LookupKey(nKey);
    if (pChanger == nullptr) {
        return FALSE;
    }
    pChanger->ApplyControlValue();
    return TRUE;
}

void CCommandEvents::Forget(const CCommandParamChangerView* pChanger) {
    std::erase_if(m_keys, [pChanger](const auto& entry) { return entry.second == pChanger; });
    for (std::vector<CCommandParamChangerView*>& list : m_lists) {
        std::erase(list, pChanger);
    }
}
