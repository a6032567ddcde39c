// What the multicast blocks share: their metadata and the address "group@machine".
#pragma once

#include <string>

#include "networking_clsids.h"
#include "zontara/contract_ids.h"
#include "zontara/datatype.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/declared_block.h"

inline constexpr UINT kNetworkingAboutDialog = 22000;
inline constexpr DWORD kWriterIcon = 22001;
inline constexpr DWORD kReaderIcon = 22002;

constexpr ZtrBlockMeta NetworkingMeta(ZtrBlockMeta meta) {
    meta.company = "Kelvora";
    meta.version = "1.0";
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kNetworkingAboutDialog;
    return meta;
}

// "group@machine": split at the first "@"; false without one. The machine is the daemon's host,
// optionally followed by ":port".
inline bool SplitCastAddress(const std::string& address, std::string* group, std::string* machine) {
    const auto at = address.find('@');
    if (at == std::string::npos) {
        return false;
    }
    *group = address.substr(0, at);
    *machine = address.substr(at + 1);
    return true;
}
