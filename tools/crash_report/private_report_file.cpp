#include "private_report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_descriptor.h"

namespace {

constexpr mode_t kOthersAccess = S_IRWXG | S_IRWXO;

int Fail(std::string* pError, const std::string& strReason) {
    *pError = strReason;
    return -1;
}

std::string SystemReason() {
    return std::strerror(errno);
}

}  // namespace

int OpenPrivateReport(const std::string& strPath, std::string* pError) {
    const std::size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos || nSlash + 1 == strPath.size()) {
        return Fail(pError, "\"" + strPath + "\" names no file in a folder");
    }
    const std::string strFolder = nSlash == 0 ? std::string("/") : strPath.substr(0, nSlash);
    const std::string strName = strPath.substr(nSlash + 1);

    // Made here when missing; one that exists already is checked like any other.
    if (::mkdir(strFolder.c_str(), 0700) != 0 && errno != EEXIST) {
        return Fail(pError, "the folder \"" + strFolder + "\" cannot be made: " + SystemReason());
    }
    ztr::CFileDescriptor folder(
        ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.Valid()) {
        return Fail(pError, "the folder \"" + strFolder +
                                "\" is a link or cannot be opened: " + SystemReason());
    }
    struct stat status {};
    if (::fstat(folder.Get(), &status) != 0 || status.st_uid != ::geteuid() ||
        (status.st_mode & kOthersAccess) != 0) {
        return Fail(pError, "the folder \"" + strFolder +
                                "\" is not the user's own or others may enter it");
    }

    ztr::CFileDescriptor file(::openat(
        folder.Get(), strName.c_str(),
        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_SYNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
        0600));
    if (!file.Valid()) {
        return Fail(pError, "\"" + strPath + "\" is a link or cannot be opened: " + SystemReason());
    }
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        return Fail(pError, "\"" + strPath + "\" is not a file of the user's own");
    }
    // A report left readable by an earlier version is closed to others before more is added.
    if ((status.st_mode & kOthersAccess) != 0 && ::fchmod(file.Get(), 0600) != 0) {
        return Fail(pError, "\"" + strPath + "\" cannot be closed to others: " + SystemReason());
    }
    return file.Release();
}
