// The "operation type" combo of the blocks that run one operation of a list: the index must name
// one of the labels (else E_FAIL and nothing changes), and the block shows the icon of the same
// index. The index is read once per Execute, from any thread: it is kept atomic.
#pragma once

#include <atomic>

#include "platform/types.h"
#include "zontara/oldsdk/manager_client.h"

namespace ztr::imaging {

// Stores `value` into `operation` and shows its icon when 0 <= value < count; E_FAIL otherwise.
inline HRESULT StoreOperation(std::atomic<int>& operation, int value, int count,
                              CZtrOldManagerClient& manager) {
    if (value < 0 || value >= count)
        return E_FAIL;
    operation.store(value);
    manager.SetIcon(value);
    return S_OK;
}

}  // namespace ztr::imaging
