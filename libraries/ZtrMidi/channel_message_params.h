// The parameters by which the Input and Output blocks name the channel messages they receive or
// send: the "MsgType" combo (Block::Type / SetType) and the "Channel" 1..16 (Block::Channel /
// SetChannel), declared alike by both.
#pragma once

#include "midi_block.h"

template <class Block>
constexpr ZtrParamDecl<Block> MessageTypeParam(int id) {
    return ZtrParamDecl<Block>(id, "MsgType", ZTRP_COMBO_PARAM,
                               ZtrAccessors<&Block::Type, &Block::SetType>{}, kMidiDesignRun)
        .Options(ZTR_MIDI_TYPE_LABELS);
}

template <class Block>
constexpr ZtrParamDecl<Block> ChannelParam(int id) {
    return ZtrParamDecl<Block>(id, "Channel", ZTRP_INTEGER_PARAM,
                               ZtrAccessors<&Block::Channel, &Block::SetChannel>{}, kMidiBounded)
        .Min(1)
        .Max(16);
}
