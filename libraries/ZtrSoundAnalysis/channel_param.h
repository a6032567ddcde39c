// The "Channel" parameter of the blocks that reduce one channel to a number: bounded at Check by
// the channel count of the input and brought into range there, with a warning; unbounded at Done.
#pragma once

#include "sound_analysis_block.h"

inline constexpr int kChannelParam = 0;

template <class Block>
constexpr ZtrParamDecl<Block> ChannelParam(int Block::*member) {
    return ZtrParamDecl<Block>(kChannelParam, "Channel", ZTRP_INTEGER_PARAM, member, kDesignRun)
        .Min(0);
}

// Bounds the parameter by `channels`; a `*channel` (guarded by `lock`) out of range becomes the
// last channel, with `warning` and a notice to the host.
inline void BoundChannel(CZtrBlock* block, CZtrCriticalSection& lock, int* channel, DWORD channels,
                         const char* warning) {
    const int last = channels > 0 ? static_cast<int>(channels) - 1 : 0;
    block->SetParamFlags(kChannelParam, block->GetParamFlags(kChannelParam) | ZTRP_HASMAX_FLAG);
    block->SetIntegerMax(kChannelParam, last);
    bool outOfRange = false;
    {
        ztr::sdk::CParamLockGuard guard(lock);
        if (*channel >= static_cast<int>(channels)) {
            *channel = last;
            outOfRange = true;
        }
    }
    if (outOfRange) {
        block->PrintWarning("%s", warning);
        if (block->IsConnectedToManager()) {
            block->NotifyParamChange(kChannelParam);
        }
    }
}

// The bound of BoundChannel taken away again.
inline void UnboundChannel(CZtrBlock* block) {
    block->SetIntegerMax(kChannelParam, 0);
    block->SetParamFlags(kChannelParam, block->GetParamFlags(kChannelParam) & ~ZTRP_HASMAX_FLAG);
}
