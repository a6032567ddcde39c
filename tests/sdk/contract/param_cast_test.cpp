#include <gtest/gtest.h>

#include "zontara/param.h"

namespace {

TEST(ParamTypeToCast, MapsEveryTypeAndAnyOtherNumberToNoCast) {
    struct Case {
        int type;
        ZTR_PARAM_CAST cast;
    };
    const Case cases[] = {
        {ZTRP_INTEGER_PARAM, ZTRP_INTEGER_CAST},
        {ZTRP_DOUBLE_PARAM, ZTRP_DOUBLE_CAST},
        {ZTRP_BOOLEAN_PARAM, ZTRP_INTEGER_CAST},
        {ZTRP_COMBO_PARAM, ZTRP_INTEGER_CAST},
        {ZTRP_STRING_PARAM, ZTRP_STRING_CAST},
        {ZTRP_COMMAND_PARAM, ZTRP_NO_CAST},
        {ZTRP_FILE_PARAM, ZTRP_STRING_CAST},
        {7, ZTRP_NO_CAST},
        {-1, ZTRP_NO_CAST},
        {0x7FFFFFFF, ZTRP_NO_CAST},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParamTypeToCast(static_cast<ZTR_PARAM_TYPE>(c.type)), c.cast) << c.type;
    }
}

}  // namespace
