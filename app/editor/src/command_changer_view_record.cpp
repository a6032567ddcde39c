// The command changer's record: the changer record, then its own version and fields. Version 1
// had no label, font or colours; version 2 added them; version 3 added the two fire flags.
#include "platform/archive.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

void CCommandParamChangerView::Serialize(CArchive& ar) {
    CParamChangerView::Serialize(ar);
    SerializeCommand(ar);
}

void CCommandParamChangerView::SerializeCommand(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kCommandRecordVersion << static_cast<DWORD>(m_nEventMode) << m_bFireOnPress
           << m_bFireOnRelease << static_cast<DWORD>(m_nKey) << static_cast<LONG>(m_nPeriod)
           << m_strKeyName << m_strEventText << m_strLabel;
        m_font.Serialize(ar);
        ar << m_textColor << m_bkColor << m_bCustomBackground;
        return;
    }
    DWORD dwVersion = 0;
    DWORD dwMode = 0;
    ar >> dwVersion >> dwMode;
    m_nEventMode = static_cast<int>(dwMode);
    if (dwVersion >= 3) {
        ar >> m_bFireOnPress >> m_bFireOnRelease;
        // A changer that fires on neither would never fire: it fires on press.
        if (m_bFireOnPress == 0 && m_bFireOnRelease == 0) {
            m_bFireOnPress = TRUE;
        }
    }
    DWORD dwKey = 0;
    LONG nPeriod = 0;
    ar >> dwKey >> nPeriod >> m_strKeyName >> m_strEventText;
    m_nKey = dwKey;
    m_nPeriod = nPeriod;
    if (dwVersion >= 2) {
        ar >> m_strLabel;
        m_font.Serialize(ar);
        ar >> m_textColor >> m_bkColor >> m_bCustomBackground;
    } else {
        m_font = ztr::FontRecord(ControlFont());
    }
    SetRect(m_rect, FALSE);
}
