#include "zontara/app/dialogs/block_dialog_state.h"

#include "platform/archive.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

void CBlockDlgStatus::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << DWORD{1} << m_bOpen << m_rcWindow << m_nPage << m_bParamsExpanded
           << m_bExtendedExpanded << m_bExportedExpanded << m_nColumn;
        return;
    }
    DWORD dwRecordVersion = 0;
    ar >> dwRecordVersion >> m_bOpen >> m_rcWindow >> m_nPage >> m_bParamsExpanded >>
        m_bExtendedExpanded >> m_bExportedExpanded >> m_nColumn;
}
