#include "zontara/app/editor/ctrl_id_server.h"

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

UINT CtrlIDServer::NewID(CObjectView* pOwner) {
    // After a wrap the counter passes over the identifiers that live controls still hold.
    for (UINT nTried = kFirstID; nTried < kWrapID; ++nTried) {
        ++m_nNext;
        if (m_nNext == kWrapID) {
            m_nNext = kFirstID;
        }
        if (m_owners.find(m_nNext) == m_owners.end()) {
            m_owners[m_nNext] = pOwner;
            return m_nNext;
        }
    }
    return 0;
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
