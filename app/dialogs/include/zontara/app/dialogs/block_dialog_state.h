// The state of a block's dialog that outlives its window: whether it was open, where, on which
// page, and how the parameter grid stood. The patch file keeps it with each block and the edit
// records carry it, so a dialog comes back as the user left it.
#pragma once

#include "platform/types.h"

class CArchive;

class CBlockDlgStatus {
public:
    // The pages of a block dialog, in tab order.
    static constexpr DWORD kPageParams = 0;
    static constexpr DWORD kPageCustom = 1;
    static constexpr DWORD kPageProfiling = 2;
    static constexpr DWORD kPageAbout = 3;

    DWORD m_bOpen = 0;
    // Screen coordinates; empty while the dialog has never been placed.
    RECT m_rcWindow{};
    DWORD m_nPage = kPageParams;
    DWORD m_bParamsExpanded = 1;
    DWORD m_bExtendedExpanded = 1;
    DWORD m_bExportedExpanded = 0;
    // The grid's splitter position; -1 leaves the grid's own.
    LONG m_nColumn = -1;

    // DWORD 1 (not tested on loading), then the fields in order.
    void Serialize(CArchive& ar);
};
