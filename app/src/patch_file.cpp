#include "zontara/app/patch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/archive.h"
#include "zontara/app/patch_view.h"

namespace ztr {

namespace {

// The document record's leading word; loading does not test it.
constexpr DWORD kDocumentWord = 1;

void SetError(std::string* pError, const std::string& text) {
    if (pError != nullptr)
        *pError = text;
}

// A new empty file beside the target (same folder, so that the rename replaces the target in one
// step); its path in strTemp. FALSE with errno set when none could be made.
bool CreateTempBeside(const std::string& strPath, std::string& strTemp) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        strTemp = strPath + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // A replaced file keeps its permissions.
            struct stat old {};
            if (::stat(strPath.c_str(), &old) == 0)
                ::fchmod(fd, old.st_mode & 07777);
            ::close(fd);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The written bytes reach the disk before the new file takes the old one's name.
bool SyncFile(const std::string& strPath) {
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bSynced = ::fsync(fd) == 0;
    ::close(fd);
    return bSynced;
}

void WriteDocument(const std::string& strTemp, const CPatchView& view) {
    CFile file;
    CFileException error(0, strTemp, "");
    if (!file.Open(strTemp, CFile::modeWrite | CFile::modeCreate, &error))
        throw error;
    CArchive ar(&file, CArchive::store);
    try {
        ar << kDocumentWord;
        ar.WriteObject(&view);
        ar.Close();
    } catch (...) {
        ar.Abort();
        throw;
    }
    file.Close();
}

}  // namespace

std::unique_ptr<CPatchView> LoadPatchFile(const std::string& strPath, std::string* pError) {
    CFile file;
    CFileException error(0, strPath, "");
    if (!file.Open(strPath, CFile::modeRead, &error)) {
        SetError(pError, "Cannot open \"" + strPath + "\": " + error.what());
        return nullptr;
    }
    try {
        CArchive ar(&file, CArchive::load);
        DWORD dwWord = 0;
        ar >> dwWord;
        CObject* const pObject = ar.ReadObject(RUNTIME_CLASS(CPatchView));
        if (pObject == nullptr) {
            SetError(pError, "\"" + strPath + "\" holds no patch.");
            return nullptr;
        }
        ar.ClaimObject(pObject);
        return std::unique_ptr<CPatchView>(static_cast<CPatchView*>(pObject));
    } catch (const CException& e) {
        SetError(pError, "Cannot load \"" + strPath + "\": " + e.what());
    } catch (const std::bad_alloc&) {
        SetError(pError, "Cannot load \"" + strPath + "\": out of memory.");
    } catch (const std::exception& e) {
        SetError(pError, "Cannot load \"" + strPath + "\": " + e.what());
    }
    return nullptr;
}

bool SavePatchFile(const std::string& strPath, const CPatchView& view, std::string* pError) {
    std::string strTemp;
    if (!CreateTempBeside(strPath, strTemp)) {
        SetError(pError, "Cannot save \"" + strPath + "\": " + std::strerror(errno));
        return false;
    }
    try {
        WriteDocument(strTemp, view);
    } catch (const CException& e) {
        ::unlink(strTemp.c_str());
        SetError(pError, "Cannot save \"" + strPath + "\": " + e.what());
        return false;
    } catch (const std::bad_alloc&) {
        ::unlink(strTemp.c_str());
        SetError(pError, "Cannot save \"" + strPath + "\": out of memory.");
        return false;
    } catch (const std::exception& e) {
        ::unlink(strTemp.c_str());
        SetError(pError, "Cannot save \"" + strPath + "\": " + e.what());
        return false;
    }
    if (!SyncFile(strTemp) || std::rename(strTemp.c_str(), strPath.c_str()) != 0) {
        const std::string strReason = std::strerror(errno);
        ::unlink(strTemp.c_str());
        SetError(pError, "Cannot save \"" + strPath + "\": " + strReason);
        return false;
    }
    return true;
}

}  // namespace ztr
