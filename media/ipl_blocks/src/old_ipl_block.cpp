#include "media/ipl_blocks/old_ipl_block.h"

namespace ztr::oldsdk {

void InstallIPLErrorHandler() {
    ztr::iplblocks::InstallSilentErrorHandler(&IPLBlockErrorHandler);
}

IPLStatus IPLBlockErrorHandler(IPLStatus status, const char* /*funcName*/, const char* /*context*/,
                               const char* /*file*/, int /*line*/) {
    iplSetErrStatus(status);
    return status;
}

}  // namespace ztr::oldsdk
