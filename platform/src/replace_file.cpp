#include "platform/replace_file.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system_file.h"

namespace ztr {

namespace {

// The file a path names, after its symbolic links; the path itself when it names nothing yet.
std::string ResolvedTarget(const std::string& strPath) {
    char* pszResolved = ::realpath(strPath.c_str(), nullptr);
    if (pszResolved == nullptr) {
        return strPath;
    }
    std::string strResolved(pszResolved);
    std::free(pszResolved);
    return strResolved;
}

// A name beside the target that no other save (of this or another process) is using.
std::string SiblingName(const std::string& strTarget) {
    static std::atomic<unsigned> s_nextSave{0};
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%d-%u-%lx.new", static_cast<int>(::getpid()),
                  s_nextSave.fetch_add(1), static_cast<unsigned long>(now.tv_nsec));
    return strTarget + suffix;
}

}  // namespace

bool ReplaceFileContents(const std::string& strPath, const void* pData, size_t nSize,
                         std::string* pReason) {
    const std::string strTarget = ResolvedTarget(strPath);
    CSystemFile file;
    std::string strNew;
    // Created exclusively: a name that is taken is tried again with the next one.
    for (int nTry = 0; nTry < 100; ++nTry) {
        strNew = SiblingName(strTarget);
        if (file.Open(strNew, kOpenReplace | kOpenExclusive) || file.GetErrorCode() != EEXIST) {
            break;
        }
    }
    std::string strReason;
    if (!file.IsOpen()) {
        strReason = file.GetReason();
    } else {
        struct stat existing {};
        if (::stat(strTarget.c_str(), &existing) == 0 &&
            ::fchmod(file.GetDescriptor(), existing.st_mode & 07777) != 0) {
            strReason = std::strerror(errno);
        } else if (!file.Write(pData, nSize) || !file.Sync() || !file.Close()) {
            strReason = file.GetReason();
        } else if (::rename(strNew.c_str(), strTarget.c_str()) != 0) {
            strReason = std::strerror(errno);
        }
        if (!strReason.empty()) {
            file.Close();
            ::unlink(strNew.c_str());
        }
    }
    if (strReason.empty()) {
        return true;
    }
    if (pReason != nullptr) {
        *pReason = strReason;
    }
    return false;
}

}  // namespace ztr
