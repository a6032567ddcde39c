#include "zontara/app/editor/patch_file.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>

#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/archive_file.h"
#include "platform/replace_file.h"
#include "platform/system_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/long_gui_work.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

namespace {

// The document record's leading word; loading does not test it.
constexpr DWORD kDocumentWord = 1;

void SetError(std::string* pError, const std::string& text) {
    if (pError != nullptr)
        *pError = text;
}

// A patch file holds a few kilobytes a block (the largest patch of the examples is under 6 KB),
// so even a patch of many thousand blocks with long texts stays far below this. A larger file is
// refused before a byte of it is read; a smaller one is read as it is checked, never whole.
constexpr long long kMostPatchFileSize = 256LL * 1024 * 1024;

// The helper opens without waiting, so that a pipe or a device named as a patch is refused at once
// instead of blocking the program until a writer comes.
bool OpenPatchFile(const std::string& strPath, CFile& file, std::string& strReason) {
    CSystemFile opened;
    if (!opened.Open(strPath, kOpenRead, "patch file")) {
        strReason = opened.GetReason();
        return false;
    }
    const long long nSize = opened.GetSize();
    if (nSize < 0) {
        strReason = opened.GetReason();
        return false;
    }
    if (nSize > kMostPatchFileSize) {
        strReason = "it holds " + std::to_string(nSize) +
                    " bytes, far more than any patch (a patch file is at most 256 MB)";
        return false;
    }
    file.Attach(std::move(opened), strPath);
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
        CFile file;
        std::string strReason;
        if (!OpenPatchFile(strPath, file, strReason)) {
            SetError(pError, "Cannot open \"" + strPath + "\": " + strReason + ".");
            return nullptr;
        }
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
    // A failure leaves the previous file as it was.
    std::string strReason;
    if (!ReplaceFileContents(strPath, bytes.data(), bytes.size(), &strReason)) {
        SetError(pError, "Cannot save \"" + strPath + "\": " + strReason + ".");
        return false;
    }
    return true;
}

std::optional<std::string> PatchFileDigest(const CPatchView& view) {
    try {
        const std::vector<BYTE> bytes = StoreDocument(view);
        const QByteArray digest = QCryptographicHash::hash(
            QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
            QCryptographicHash::Sha256);
        return digest.toStdString();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace ztr
