// The neighbourhood of a block that filters over one, as its editor parameters see it (columns and
// rows, the anchor following each) and as its Execute reads it (one copy of all four), both under
// the block's parameter lock so that an Execute never pairs a new size with an old anchor.
// Block: holds the CNeighbourhood m_neighbourhood, derives from this and names it a friend
// (it takes the block's ParamLock()). The base holds no data of its own, so that it shares the
// block's address and the accessors the parameter table binds need no adjusted this.
#pragma once

#include "filter_neighbourhood.h"
#include "zontara/sdk/declared_params.h"

namespace ztr::imaging {

template <class Block>
class CNeighbourhoodParams {
public:
    int GetColumns() {
        ztr::sdk::CParamLockGuard guard(Self().ParamLock());
        return Self().m_neighbourhood.columns;
    }
    void SetColumns(int value) {
        ztr::sdk::CParamLockGuard guard(Self().ParamLock());
        Self().m_neighbourhood.SetColumns(value);
    }
    int GetRows() {
        ztr::sdk::CParamLockGuard guard(Self().ParamLock());
        return Self().m_neighbourhood.rows;
    }
    void SetRows(int value) {
        ztr::sdk::CParamLockGuard guard(Self().ParamLock());
        Self().m_neighbourhood.SetRows(value);
    }

protected:
    CNeighbourhood Neighbourhood() {
        ztr::sdk::CParamLockGuard guard(Self().ParamLock());
        return Self().m_neighbourhood;
    }

private:
    Block& Self() { return static_cast<Block&>(*this); }
};

}  // namespace ztr::imaging
