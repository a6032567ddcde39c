// The registrations through which the patch's own events reach its command changers: a key map
// (virtual-key code to the changer that key fires) and five lists of changers fired when the patch
// is locked, unlocked, started, stopped, and by their timers. The patch view keeps one; the
// changers fill and empty it themselves as their event mode changes.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "platform/types.h"

class CCommandParamChangerView;

class CCommandEvents {
public:
    enum List : int { kLockList = 0, kUnlockList, kStartList, kStopList, kTimerList, kListCount };

    // The key fires the changer from now on; another changer's entry for the key is replaced.
    void MapKey(UINT nKey, CCommandParamChangerView* pChanger);
    // Removes the key's entry when it belongs to the changer; FALSE otherwise (an entry that a
    // later changer took over stays with that changer).
    BOOL UnmapKey(UINT nKey, const CCommandParamChangerView* pChanger);
    // The changer the key fires, or nullptr.
    CCommandParamChangerView* LookupKey(UINT nKey) const;

    // Appends the changer to the list (once).
    void Append(List eList, CCommandParamChangerView* pChanger);
    // FALSE when the changer was not in the list.
    BOOL Remove(List eList, const CCommandParamChangerView* pChanger);
    const std::vector<CCommandParamChangerView*>& GetList(List eList) const;

    // Every changer of the list fires, in list order.
    void Fire(List eList) const;
    // The changer mapped to the key fires; FALSE (the key not consumed) when none is.
    BOOL FireKey(UINT nKey) const;

    // Forgets a changer wherever it is registered (when it goes without unregistering).
    void Forget(const CCommandParamChangerView* pChanger);

private:
    std::map<UINT, CCommandParamChangerView*> m_keys;
    std::array<std::vector<CCommandParamChangerView*>, kListCount> m_lists;
};

// Implemented by the patch view (beside CObjectViewOwner): where a command changer registers.
class CCommandEventHost {
public:
    virtual ~CCommandEventHost() = default;
    virtual CCommandEvents& GetCommandEvents() = 0;
};
