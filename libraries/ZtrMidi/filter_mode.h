// The "Filter mode" of the filter and duplicate blocks: what becomes of a message by whether it
// matched.
#pragma once

#include "midi_block.h"

enum FilterMode { kDropMatching, kPassMatching, kDropAll, kPassAll };

// Whether the message goes on. `matches()` is asked only by the two modes that compare, so a
// block pays for the comparison only when it counts.
template <class Matches>
bool PassesFilter(int mode, Matches&& matches) {
    switch (mode) {
        case kDropAll:
            return false;
        case kPassAll:
            return true;
        case kPassMatching:
            return matches();
        default:
            return !matches();
    }
}

// One activation of a filtering block: the message on input 0 goes on to output 0 when
// PassesFilter(mode, matches(message)) says so. `mode` and what `matches` reads are the block's
// parameters, so both are read under its `paramLock`. False when input 0 could not be read;
// otherwise *message is the message read.
template <class Matches>
bool ForwardIfPasses(CZtrBlock& block, CZtrCriticalSection& paramLock, const int& mode,
                     Matches&& matches, MidiBytes* message) {
    if (!ReadMessage(&block, message)) {
        return false;
    }
    bool pass = false;
    {
        ztr::sdk::CParamLockGuard guard(paramLock);
        pass = PassesFilter(mode, [&] { return matches(*message); });
    }
    if (pass) {
        WriteMessage(&block, *message);
    }
    return true;
}
