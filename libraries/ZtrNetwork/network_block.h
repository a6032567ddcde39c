// What the blocks of the network library share: their metadata and the icons.
#pragma once

#include "network_clsids.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/declared_block.h"

inline constexpr UINT kNetworkAboutDialog = 22000;
inline constexpr DWORD kSendIcon = 22001;
inline constexpr DWORD kReceiveIcon = 22002;
inline constexpr DWORD kOscSendIcon = 22003;
inline constexpr DWORD kOscReceiveIcon = 22004;

inline constexpr DWORD kNetDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kNetBounded = kNetDesignRun | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG;
inline constexpr int kDefaultStreamPort = 7777;

constexpr ZtrBlockMeta NetworkMeta(ZtrBlockMeta meta) {
    meta.company = "Lab_Kelvora_Qarn";
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kNetworkAboutDialog;
    return meta;
}
