#include "zontara/sdk/write_failure.h"

#include <mutex>
#include <unordered_map>

#include "platform/system_file.h"
#include "write_failure_registry.h"
#include "zontara/scheduler_outcome.h"
#include "zontara/sdk/block.h"

namespace ztr::sdk {
namespace {

struct Outcome {
    IZontaraSchedulerOutcome* pOutcome = nullptr;
    DWORD_PTR dwCookie = 0;
};

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

std::unordered_map<const CZtrBlock*, Outcome>& Registry() {
    static std::unordered_map<const CZtrBlock*, Outcome> registry;
    return registry;
}

}  // namespace

void RememberSchedulerOutcome(const CZtrBlock* pBlock, IUnknown* pScheduler, DWORD_PTR dwCookie) {
    Outcome outcome{nullptr, dwCookie};
    if (pScheduler == nullptr ||
        FAILED(pScheduler->QueryInterface(IID_IZontaraSchedulerOutcome,
                                          reinterpret_cast<void**>(&outcome.pOutcome)))) {
        outcome.pOutcome = nullptr;
    }
    IZontaraSchedulerOutcome* pOld = nullptr;
    {
        std::lock_guard guard(RegistryLock());
        Outcome& slot = Registry()[pBlock];
        pOld = slot.pOutcome;
        slot = outcome;
    }
    if (pOld != nullptr) {
        pOld->Release();
    }
}

void ForgetSchedulerOutcome(const CZtrBlock* pBlock) {
    IZontaraSchedulerOutcome* pOld = nullptr;
    {
        std::lock_guard guard(RegistryLock());
        const auto found = Registry().find(pBlock);
        if (found == Registry().end()) {
            return;
        }
        pOld = found->second.pOutcome;
        Registry().erase(found);
    }
    if (pOld != nullptr) {
        pOld->Release();
    }
}

void NoteOutputLost(const CZtrBlock* pBlock) {
    Outcome outcome;
    {
        std::lock_guard guard(RegistryLock());
        const auto found = Registry().find(pBlock);
        if (found == Registry().end() || found->second.pOutcome == nullptr) {
            return;
        }
        outcome = found->second;
        outcome.pOutcome->AddRef();
    }
    outcome.pOutcome->NoteOutputLost(outcome.dwCookie);
    outcome.pOutcome->Release();
}

}  // namespace ztr::sdk

bool CZtrWriteFailure::Fail(CZtrBlock& block, const char* pszBlock, const std::string& strError) {
    if (m_bFailed.exchange(true)) {
        return false;
    }
    block.PrintError("%s -- %s; nothing more is written to it\n", pszBlock, strError.c_str());
    ztr::sdk::NoteOutputLost(&block);
    return false;
}

bool CZtrWriteFailure::Write(CZtrBlock& block, const char* pszBlock, ztr::CSystemFile& file,
                             const void* pData, std::size_t nSize) {
    if (Failed()) {
        return false;
    }
    const long long nBefore = file.GetSize();
    if (file.Write(pData, nSize)) {
        return true;
    }
    const std::string strError = file.GetError();
    // A device has no size to go back to; a file keeps what it held before this write.
    if (nBefore >= 0 && file.GetSize() > nBefore && file.Truncate(nBefore)) {
        file.Seek(nBefore);
    }
    return Fail(block, pszBlock, strError);
}

bool CZtrWriteFailure::WriteText(CZtrBlock& block, const char* pszBlock, ztr::CSystemFile& file,
                                 std::string_view text) {
    std::string bytes;
    ztr::AppendWithCrLf(bytes, text);
    return Write(block, pszBlock, file, bytes.data(), bytes.size());
}
