#include "spl_block.h"

#include <cstdio>

SPLBlock::SPLBlock(const CLSID* pclsid) : CZtrBlock(pclsid) {
    SetErrorHandler();
}

SPLBlock::~SPLBlock() {
    nspRedirectError(nullptr);
}

void SPLBlock::SetErrorHandler() {
    nspSetErrMode(NSP_ErrModeSilent);
    nspRedirectError(&SPLBlock::SPLBlockErrorHandler);
}

void SPLBlock::OnConnectToScheduler() {
    CZtrBlock::OnConnectToScheduler();
    SetErrorHandler();
}

int SPLBlock::SPLBlockErrorHandler(int status, const char* funcName, const char* context,
                                   const char* file, int line) {
#ifndef NDEBUG
    const auto known = [](const char* text) { return text != nullptr ? text : "unknown"; };
    std::fprintf(stderr,
                 "SPLBlock::SPLBlockErrorHandler( NSPStatus errStatus = %d, const char "
                 "*funct_name = \"%s\", const char *context = \"%s\", const char *file \"%s\", "
                 "int line = %d)",
                 status, known(funcName), known(context), known(file), line);
#else
    (void)funcName;
    (void)context;
    (void)file;
    (void)line;
#endif
    nspSetErrStatus(status);
    return status;
}

void SPLBlock::OnSPLError(int /*status*/, const char* text) {
    PrintError("%s\n", text);
}

int SPLBlock::GetOrder(int size) {
    for (int n = 1; n <= 31; ++n) {
        if (static_cast<long long>(size) == (1LL << n)) {
            return n;
        }
    }
    return 0;
}

CSPLErrorGuard::CSPLErrorGuard(SPLBlock* block) : m_block(block) {
    nspSetErrStatus(NSP_StsOk);
}

CSPLErrorGuard::~CSPLErrorGuard() {
    const NSPStatus status = nspGetErrStatus();
    if (status == NSP_StsOk) {
        return;
    }
    if (m_block != nullptr) {
        m_block->OnSPLError(status, nspErrorStr(status));
    }
    nspSetErrStatus(NSP_StsOk);
}
