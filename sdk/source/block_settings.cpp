// CZtrBlock's block-wide settings: description, execution kind, flags, icons, limits and the
// owner-drawn face.
#include <string>

#include "info_records.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/string_resources.h"

void CZtrBlock::SetBlockDescription(LPCSTR text) {
    ZtrSdkEntryCheck();
    ztr::sdk::ReplaceText(&m_BlockInfo.pchInfo, text);
}

void CZtrBlock::SetBlockDescription(UINT nID) {
    ZtrSdkEntryCheck();
    std::string text;
    if (nID != 0 && ZtrLoadStringResource(nID, &text)) {
        ztr::sdk::ReplaceText(&m_BlockInfo.pchInfo, text.c_str());
    } else {
        ztr::sdk::ReplaceText(&m_BlockInfo.pchInfo, nullptr);
    }
}

LPCSTR CZtrBlock::GetBlockDescription() {
    ZtrSdkEntryCheck();
    return m_BlockInfo.pchInfo;
}

void CZtrBlock::SetActiveEvent() {
    ZtrSdkEntryCheck();
    m_BlockInfo.dwExecutionFlags = ZTREF_ACTIVE_EVENT;
    m_BlockInfo.dwSchedulerFlags = ZTRSF_ACTIVE;
}

void CZtrBlock::SetActivePolling() {
    ZtrSdkEntryCheck();
    m_BlockInfo.dwExecutionFlags = ZTREF_ACTIVE_POLLING;
    m_BlockInfo.dwSchedulerFlags = ZTRSF_ACTIVE;
}

void CZtrBlock::SetPassive() {
    ZtrSdkEntryCheck();
    m_BlockInfo.dwExecutionFlags = ZTREF_PASSIVE;
    m_BlockInfo.dwSchedulerFlags = ZTRSF_PASSIVE;
}

void CZtrBlock::SetExecutionFlags(DWORD dwFlags) {
    ZtrSdkEntryCheck();
    m_BlockInfo.dwExecutionFlags = dwFlags;
}

DWORD CZtrBlock::GetExecutionFlags() {
    ZtrSdkEntryCheck();
    return m_BlockInfo.dwExecutionFlags;
}

void CZtrBlock::SetSchedulerFlags(DWORD dwFlags) {
    ZtrSdkEntryCheck();
    m_BlockInfo.dwSchedulerFlags = dwFlags;
}

DWORD CZtrBlock::GetSchedulerFlags() {
    ZtrSdkEntryCheck();
    return m_BlockInfo.dwSchedulerFlags;
}

void CZtrBlock::SetGuiFlags(DWORD dwFlags) {
    ZtrSdkEntryCheck();
    m_BlockInfo.dwGuiFlags = dwFlags;
}

DWORD CZtrBlock::GetGuiFlags() {
    ZtrSdkEntryCheck();
    return m_BlockInfo.dwGuiFlags;
}

void CZtrBlock::SetNumIcons(int n) {
    ZtrSdkEntryCheck();
    ztr::sdk::ResizeIcons(&m_BlockInfo.lpdwIconResource, &m_BlockInfo.iNumIcons, n);
    m_iNumIcons = m_BlockInfo.iNumIcons;
}

int CZtrBlock::GetNumIcons() {
    ZtrSdkEntryCheck();
    return m_BlockInfo.iNumIcons;
}

void CZtrBlock::SetIconResourceID(int index, DWORD id) {
    ZtrSdkEntryCheck();
    int needed = 0;
    if (!ztr::sdk::CountToHold(index, m_BlockInfo.iNumIcons, &needed) ||
        !ztr::sdk::ResizeIcons(&m_BlockInfo.lpdwIconResource, &m_BlockInfo.iNumIcons, needed)) {
        return;
    }
    // The manager client guards SetIcon with the same count.
    m_iNumIcons = m_BlockInfo.iNumIcons;
    m_BlockInfo.lpdwIconResource[index] = id;
}

DWORD CZtrBlock::GetIconResourceID(int index) {
    ZtrSdkEntryCheck();
    if (index < 0 || index >= m_BlockInfo.iNumIcons) {
        return 0;
    }
    return m_BlockInfo.lpdwIconResource[index];
}

void CZtrBlock::SetMaxNumInstances(int n) {
    ZtrSdkEntryCheck();
    m_BlockInfo.iMaxNumInstances = n;
}

int CZtrBlock::GetMaxNumInstances() {
    ZtrSdkEntryCheck();
    return m_BlockInfo.iMaxNumInstances;
}

void CZtrBlock::SetAboutDialogResourceID(UINT id) {
    ZtrSdkEntryCheck();
    m_uAboutDlgResource = id;
    ZtrSetErrorCode(S_OK);
}

void CZtrBlock::SetOwnerRectSize(int cx, int cy) {
    ZtrSdkEntryCheck();
    m_BlockInfo.iOwnerRectWidth = cx;
    m_BlockInfo.iOwnerRectHeight = cy;
    ZtrSetErrorCode(S_OK);
}

void CZtrBlock::SetOwnerRectSize(SIZE size) {
    SetOwnerRectSize(size.cx, size.cy);
}

SIZE CZtrBlock::GetOwnerRectSize() {
    ZtrSdkEntryCheck();
    ZtrSetErrorCode(S_OK);
    return SIZE{m_BlockInfo.iOwnerRectWidth, m_BlockInfo.iOwnerRectHeight};
}

int CZtrBlock::GetOwnerRectWidth() {
    ZtrSdkEntryCheck();
    return m_BlockInfo.iOwnerRectWidth;
}

int CZtrBlock::GetOwnerRectHeight() {
    ZtrSdkEntryCheck();
    return m_BlockInfo.iOwnerRectHeight;
}
