// Checks of a block's declared face against the rows of a table: its parameters (label, unit,
// type, flags, bounds and the value a new block holds) and its pins (names, input flags, an
// output's in-place input).
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "zontara/block.h"
#include "zontara/block_info.h"
#include "zontara/param.h"

namespace soundtest {

struct ParamRow {
    int id;
    const char* label;
    const char* unit;  // NULL: none
    ZTR_PARAM_TYPE type;
    DWORD flags;
    double min;  // read when the flags name a bound
    double max;
    double value;  // of a new block; a command has none
};

struct PinRow {
    const char* name;
    DWORD flags;       // inputs
    int inPlace = -1;  // outputs
};

inline void ExpectParams(IZontaraBlockEx* block, std::span<const ParamRow> rows) {
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
    ASSERT_EQ(info->iNumParams, static_cast<int>(rows.size()));
    for (const ParamRow& row : rows) {
        SCOPED_TRACE(row.label);
        const ZTR_PARAM_INFO& param = info->pParam[row.id];
        EXPECT_STREQ(param.pchName, row.label);
        EXPECT_EQ(std::string(param.pchUnit != nullptr ? param.pchUnit : ""),
                  std::string(row.unit != nullptr ? row.unit : ""));
        EXPECT_EQ(param.type, row.type);
        EXPECT_EQ(param.dwFlags, row.flags);
        if ((row.flags & ZTRP_HASMIN_FLAG) != 0) {
            EXPECT_EQ(param.dMin, row.min);
        }
        if ((row.flags & ZTRP_HASMAX_FLAG) != 0) {
            EXPECT_EQ(param.dMax, row.max);
        }
        ZTR_PARAM_VALUE value{};
        if (row.type == ZTRP_COMMAND_PARAM) {
            EXPECT_EQ(block->GetParam(row.id, &value), E_FAIL);
            continue;
        }
        ASSERT_EQ(block->GetParam(row.id, &value), S_OK);
        EXPECT_EQ(row.type == ZTRP_DOUBLE_PARAM ? value.value.d : value.value.i, row.value);
    }
}

inline void ExpectPins(IZontaraBlockEx* block, std::span<const PinRow> inputs,
                       std::span<const PinRow> outputs) {
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
    ASSERT_EQ(info->iNumInputs, static_cast<int>(inputs.size()));
    ASSERT_EQ(info->iNumOutputs, static_cast<int>(outputs.size()));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_STREQ(info->pInput[i].pchName, inputs[i].name);
        EXPECT_EQ(info->pInput[i].dwFlags, inputs[i].flags) << inputs[i].name;
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        EXPECT_STREQ(info->pOutput[i].pchName, outputs[i].name);
        EXPECT_EQ(info->pOutput[i].iInPlaceNdx, outputs[i].inPlace) << outputs[i].name;
    }
}

}  // namespace soundtest
