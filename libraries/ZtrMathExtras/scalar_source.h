// What the blocks that make scalars share: their polling period, their output's type, publishing
// one value on output 0 in that type, parameters that follow a combo, and the report of a refusal
// that may come before the block is connected.
#pragma once

#include <cstdio>

#include "element_arithmetic.h"
#include "math_block.h"

namespace ztr::math {

// The "Type" combo of a scalar source, in the order of its items.
enum ScalarOutputType { kIntegerOutput, kRealOutput };

// The "Type" combo of a scalar source.
template <class Block>
constexpr ZtrParamDecl<Block> OutputTypeParam(int ID, int Block::*member) {
    return ZtrParamDecl<Block>(ID, "Type", ZTRP_COMBO_PARAM, member, ZTRP_DESIGNTIME_FLAG)
        .Options(ZtrLabels<"Integer", "Real">);
}

// The "Period" of a polling source: milliseconds, at least 1.
template <class Block>
constexpr ZtrParamDecl<Block> PeriodParam(int ID, int Block::*member, DWORD extraFlags = 0) {
    return ZtrParamDecl<Block>(ID, "Period", ZTRP_INTEGER_PARAM, member,
                               kMathDesignRun | extraFlags)
        .Unit("ms")
        .Min(1);
}

// A new period reaches the scheduler at once while the block is connected to it.
inline void FollowPeriod(CZtrBlock* block, int period) {
    if (block->IsConnectedToScheduler()) {
        block->SetPollingTime(static_cast<DWORD>(period));
    }
}

// Init of a scalar source: output 0's type and, for a polling variant, its period.
inline void InitScalarSource(CZtrBlock* block, bool real, bool polling, int period) {
    DeclareScalarOutput(block, 0, real);
    if (polling) {
        block->SetPollingTime(static_cast<DWORD>(period));
    }
}

// Output 0 takes the value as a valid scalar: real, or truncated toward zero to an integer. False
// when the output could not be locked (nothing is written).
inline bool PublishScalar(CZtrBlock* block, bool real, double value) {
    CZtrOutputLock outputLock(block);
    IDTScalar* output = outputLock.Lock<IDTScalar>(0);
    if (output == nullptr) {
        return false;
    }
    output->SetValidFlag(TRUE);
    if (real) {
        output->SetDoubleValue(value);
    } else {
        output->SetIntValue(TruncToInt(value));
    }
    return true;
}

// An integer result that is not a truncated double (a random integer drawn in a range).
inline bool PublishInteger(CZtrBlock* block, int value) {
    CZtrOutputLock outputLock(block);
    IDTScalar* output = outputLock.Lock<IDTScalar>(0);
    if (output == nullptr) {
        return false;
    }
    output->SetValidFlag(TRUE);
    output->SetIntValue(value);
    return true;
}

// An error in the message bar once the block is connected; a block being loaded from a patch is
// not, and the loader's log is standard error.
inline void ReportError(CZtrBlock* block, LPCSTR text) {
    if (block->IsConnectedToManager()) {
        block->PrintError("%s", text);
    } else {
        std::fputs(text, stderr);
    }
}

// A parameter whose meaning follows a combo: its label and unit, and whether it is in use. An
// unused one reads "Unused" and is disabled; the state is also kept in the parameter's flags, which
// is what a block not connected yet shows once it is.
inline void ShowFollowingParam(CZtrBlock* block, int ID, LPCSTR label, LPCSTR unit) {
    const bool used = label != nullptr;
    block->SetParamLabel(ID, used ? label : "Unused");
    block->SetParamUnit(ID, unit);
    const DWORD flags = block->GetParamFlags(ID) & ~ZTRP_DISABLED_FLAG;
    block->SetParamFlags(ID, used ? flags : flags | ZTRP_DISABLED_FLAG);
    if (block->IsConnectedToManager()) {
        block->EnableParam(ID, used ? TRUE : FALSE);
    }
}

// After a combo relabelled its followers: the parameter views read them all again.
inline void NotifyFollowingParams(CZtrBlock* block) {
    if (block->IsConnectedToManager()) {
        block->NotifyParamChange(-1);
    }
}

}  // namespace ztr::math
