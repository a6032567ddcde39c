#include "zontara/app/editor/patch_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QtCore/QSaveFile>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/archive.h"
#include "platform/archive_file.h"
#include "platform/file_descriptor.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/long_gui_work.h"

namespace ztr {

namespace {

// The document record's leading word; loading does not test it.
constexpr DWORD kDocumentWord = 1;

void SetError(std::string* pError, const std::string& text) {
    if (pError != nullptr)
        *pError = text;
}

// What a file that is no patch file is, or nullptr for a regular file.
const char* NotAFile(mode_t mode) {
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

// The whole file in memory. Opened without waiting, so that a pipe or a device named as a patch
// is refused at once instead of blocking the program until a writer comes.
bool ReadWholeFile(const std::string& strPath, std::vector<BYTE>& bytes, std::string& strReason) {
    CFileDescriptor file(::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!file.Valid() || ::fstat(file.Get(), &st) != 0) {
        strReason = std::strerror(errno);
        return false;
    }
    if (const char* pszKind = NotAFile(st.st_mode)) {
        strReason = std::string("it is ") + pszKind + ", not a patch file";
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t nDone = 0;
    for (;;) {
        if (nDone == bytes.size())
            bytes.resize(bytes.size() + 4096);  // the file grew while it was read
        const ssize_t nRead = ReadRetrying(file.Get(), bytes.data() + nDone, bytes.size() - nDone);
        if (nRead < 0) {
            strReason = std::strerror(errno);
            return false;
        }
        if (nRead == 0)
            break;
        nDone += static_cast<size_t>(nRead);
    }
    bytes.resize(nDone);
    return true;
}

std::vector<BYTE> StoreDocument(const CPatchView& view) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        ar << kDocumentWord;
        ar.WriteObject(&view);
        ar.Close();
    } catch (...) {
        ar.Abort();
        throw;
    }
    return file.GetData();
}

}  // namespace

std::unique_ptr<CPatchView> LoadPatchFile(const std::string& strPath, std::string* pError) {
    const CLongGuiWork loading;
    try {
        std::vector<BYTE> bytes;
        std::string strReason;
        if (!ReadWholeFile(strPath, bytes, strReason)) {
            SetError(pError, "Cannot open \"" + strPath + "\": " + strReason + ".");
            return nullptr;
        }
        CMemFile file(std::move(bytes));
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
    std::vector<BYTE> bytes;
    try {
        bytes = StoreDocument(view);
    } catch (const CException& e) {
        SetError(pError, "Cannot save \"" + strPath + "\": " + e.what());
        return false;
    } catch (const std::bad_alloc&) {
        SetError(pError, "Cannot save \"" + strPath + "\": out of memory.");
        return false;
    } catch (const std::exception& e) {
        SetError(pError, "Cannot save \"" + strPath + "\": " + e.what());
        return false;
    }
    // Written beside the target and put in its place once complete and on the disk, so a failure
    // leaves the previous file as it was; a symbolic link is followed, so the file it names is
    // replaced and the link stays.
    QSaveFile file(QString::fromStdString(strPath));
    const bool bSaved =
        file.open(QIODevice::WriteOnly) &&
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
        file.commit();
    if (!bSaved) {
        SetError(pError, "Cannot save \"" + strPath + "\": " + file.errorString().toStdString());
        file.cancelWriting();
        return false;
    }
    return true;
}

}  // namespace ztr
