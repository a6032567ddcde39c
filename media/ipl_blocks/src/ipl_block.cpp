#include "media/ipl_blocks/ipl_block.h"

#include <cstdio>

namespace {

#ifndef NDEBUG
const char* OrUnknown(const char* text) {
    return text != nullptr ? text : "unknown";
}
#endif

}  // namespace

IPLBlock::IPLBlock(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    InstallErrorHandler();
}

IPLBlock::~IPLBlock() {
    iplRedirectError(nullptr);
}

void IPLBlock::InstallErrorHandler() {
    ztr::iplblocks::InstallSilentErrorHandler(&IPLBlock::IPLBlockErrorHandler);
}

IPLStatus IPLBlock::IPLBlockErrorHandler(IPLStatus status, [[maybe_unused]] const char* funcName,
                                         [[maybe_unused]] const char* context,
                                         [[maybe_unused]] const char* file,
                                         [[maybe_unused]] int line) {
#ifndef NDEBUG
    std::fprintf(stderr,
                 "IPLBlock::IPLBlockErrorHandler( IPLStatus errStatus = %d, const char "
                 "*funct_name = \"%s\", const char *context = \"%s\", const char *file \"%s\", "
                 "int line = %d)\n",
                 status, OrUnknown(funcName), OrUnknown(context), OrUnknown(file), line);
#endif
    iplSetErrStatus(status);
    return status;
}

void IPLBlock::OnIPLError(IPLStatus /*status*/, const char* text) {
    PrintError("%s\n", text);
}

void IPLBlock::OnConnectToScheduler() {
    InstallErrorHandler();
}
