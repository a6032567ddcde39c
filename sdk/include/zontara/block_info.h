// The block information record a block publishes through GetBlockInfo, with its pin records and
// flag sets. In memory only: the block owns the record and the host reads it through the pointer.
//
// Fields that carry a handle or a pointer are pointer-sized; every other field keeps its 32-bit
// width. On this platform the record is therefore sizeof(ZTR_BLOCK_INFO) == 136 bytes, and
// dwBlockInfoSize holds that size.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/param.h"

// Execution flag set (ZTR_BLOCK_INFO::dwExecutionFlags). A block is active when bit 0 or bit 1 is
// set; the older SDK generation sets 3 for every active block.
inline constexpr DWORD ZTREF_ACTIVE_EVENT = 1;    // woken by the event handed to SetWakeEvent
inline constexpr DWORD ZTREF_ACTIVE_POLLING = 2;  // woken by its scheduler's polling timer
inline constexpr DWORD ZTREF_PASSIVE = 4;  // run by the scheduler of the block feeding input 0

// Scheduler flag set (dwSchedulerFlags). Kept in step with the execution flags by the SDK; the host
// decides by dwExecutionFlags alone.
inline constexpr DWORD ZTRSF_ACTIVE = 1;
inline constexpr DWORD ZTRSF_PASSIVE = 2;

// GUI flag set (dwGuiFlags).
inline constexpr DWORD ZTRGF_CUSTOM_DIALOG = 1;  // OpenCustomDlg
inline constexpr DWORD ZTRGF_ABOUT_DIALOG = 2;   // OpenAboutDlg
inline constexpr DWORD ZTRGF_OWNER_DRAWN = 4;    // OnPaint draws the face

// Input flags (ZTR_INPUT_INFO::dwFlags). Either makes a link to the input mandatory; the first
// also has the feeding block initialised first, so that Init can read the input's init data.
inline constexpr DWORD ZTRIF_REQUIRED_INITIALIZATION = 1;
inline constexpr DWORD ZTRIF_REQUIRED_EXECUTION = 2;

struct ZTR_INPUT_INFO {
    char* pchName;
    GUID clsidDataType;  // class accepted; CLSID_ZtrAnyDatatype accepts any
    GUID iidDataType;    // interface LockInput returns
    DWORD dwFlags;       // ZTRIF_*
    DWORD dwReserved;
};

struct ZTR_OUTPUT_INFO {
    char* pchName;
    GUID clsidDataType;
    GUID iidDataType;  // interface LockOutput returns
    int iInPlaceNdx;   // -1, or the input whose datatype object this output publishes in place
    int iAnyNdx;       // -1, or the input whose datatype class this output takes at run time
    DWORD dwFlags;
    DWORD dwReserved;
};

struct ZTR_BLOCK_INFO {
    DWORD dwBlockInfoSize;
    DWORD dwVersion;  // 2 from the current SDK, 1 from the older generation; not read by the host
    HMODULE hModule;  // library holding the block's icons
    DWORD dwExecutionFlags;  // ZTREF_*; passed back as the first argument of every Execute
    DWORD dwExecutionParams;
    DWORD dwExecutionFlagsEx;
    DWORD dwGuiFlags;  // ZTRGF_*
    DWORD dwGuiParams;
    DWORD dwGuiFlagsEx;
    DWORD dwSchedulerFlags;  // ZTRSF_*
    DWORD dwSchedulerParams;
    DWORD dwSchedulerFlagsEx;
    DWORD dwReserved1;
    DWORD dwReserved2;
    DWORD dwReserved3;
    int iMaxNumInstances;  // per patch; 0 = no limit
    int iOwnerRectWidth;
    int iOwnerRectHeight;
    int iNumInputs;
    int iNumOutputs;
    int iNumParams;
    int iNumIcons;
    ZTR_INPUT_INFO* pInput;    // input IDs are indexes
    ZTR_OUTPUT_INFO* pOutput;  // output IDs are indexes
    ZTR_PARAM_INFO* pParam;    // parameter IDs are indexes
    DWORD* lpdwIconResource;   // icon resource ids in hModule, indexed by SetIcon
    char* pchInfo;             // description text
};
