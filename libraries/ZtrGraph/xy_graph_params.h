// The parameters the two plots of one value against another (vectors, scalars) declare alike, at
// the ids each block gives them (GraphIds): RangeMode with the ranges of both axes, and FadeAmount
// before the shared tail. Their X grid spacing is a distance on the X axis, a double; the plot
// against time declares its own, in whole milliseconds.
#pragma once

#include "graph_block.h"

template <class Block>
constexpr ZtrParams<Block, 5> XYRangeParams(const GraphParamIds& ids) {
    using P = ZtrParamDecl<Block>;
    using G = CGraphBlock;
    constexpr DWORD f = kGraphDesignRun;
    return {{
        P(ids.rangeMode, "RangeMode", ZTRP_COMBO_PARAM, &G::m_rangeMode, f)
            .Options(ZtrLabels<"Fixed", "Automatic">)
            .OnlyOptions(),
        P(ids.xMin, "X Min", ZTRP_DOUBLE_PARAM, &G::m_xMin, f),
        P(ids.xMax, "X Max", ZTRP_DOUBLE_PARAM, &G::m_xMax, f),
        P(ids.yMin, "Y Min", ZTRP_DOUBLE_PARAM, &G::m_yMin, f),
        P(ids.yMax, "Y Max", ZTRP_DOUBLE_PARAM, &G::m_yMax, f),
    }};
}

template <class Block>
constexpr auto XYFadeAndTailParams(const GraphParamIds& ids) {
    using P = ZtrParamDecl<Block>;
    using G = CGraphBlock;
    constexpr DWORD f = kGraphDesignRun;
    return ZtrParamList<Block>(
        P(ids.fade, "FadeAmount", ZTRP_DOUBLE_PARAM, &G::m_fade, f).Unit("%").Min(0).Max(100),
        G::TailParams<Block>(ids.thickness,
                             P(ids.xSpacing, "XGridSpacing", ZTRP_DOUBLE_PARAM, &G::m_xSpacing, f)
                                 .Unit("ms")
                                 .Min(0)));
}
