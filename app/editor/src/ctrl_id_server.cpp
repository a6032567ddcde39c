#include "zontara/app/editor/ctrl_id_server.h"

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

UINT CtrlIDServer::NewID(CObjectView* pOwner) {
    ++m_nNext;
    if (m_nNext == kWrapID) {
        m_nNext = kFirstID;
    }
    m_owners[m_nNext] = pOwner;
    return m_nNext;
}

CObjectView* CtrlIDServer::Lookup(UINT nID) const {
    const auto it = m_owners.find(nID);
    return it != m_owners.end() ? it->second : nullptr;
}

BOOL CtrlIDServer::Release(UINT nID) {
    if (m_owners.erase(nID) == 0) {
        return FALSE;
    }
    if (m_owners.empty()) {
        // The bucket table goes with the last identifier, as a patch without controls needs none.
        m_owners = {};
    }
    return TRUE;
}
