// The child-window identifiers of a patch's controls (changers and labels). Notifications of a
// control carry only its identifier; the server maps it back to the patch object that owns the
// control. One per patch view; GUI thread only.
#pragma once

#include <unordered_map>

#include "platform/object.h"
#include "platform/types.h"

class CObjectView;

class CtrlIDServer : public CObject {
public:
    // The identifier before the first one handed out, and the one the counter wraps before.
    static constexpr UINT kFirstID = 1000;
    static constexpr UINT kWrapID = 32767;

    CtrlIDServer() = default;
    ~CtrlIDServer() override = default;
    CtrlIDServer(const CtrlIDServer&) = delete;
    CtrlIDServer& operator=(const CtrlIDServer&) = delete;

    // The next free identifier (1001, 1002, ..., 32766, then 1000, 1001, ... again), mapped to
    // the owner: after the wrap, identifiers that live controls still hold are passed over. 0
    // when every identifier is taken.
    UINT NewID(CObjectView* pOwner);
    // The owner, or nullptr when the identifier is not mapped.
    CObjectView* Lookup(UINT nID) const;
    // TRUE when the identifier was mapped.
    BOOL Release(UINT nID);

    // Identifiers mapped now.
    size_t GetCount() const { return m_owners.size(); }

private:
    UINT m_nNext = kFirstID;
    std::unordered_map<UINT, CObjectView*> m_owners;
};
