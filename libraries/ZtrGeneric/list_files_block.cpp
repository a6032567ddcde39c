// "ListFiles": at every activation outputs the next path of the files that match its search text,
// optionally through the sub-folders, backwards and in a loop.
#include <string>
#include <vector>

#include "file_search.h"
#include "folder_browse.h"
#include "generic_block.h"
#include "generic_clsids.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/sdk/pin_locks.h"

namespace {

enum { kFileName = 0, kBrowse = 1, kSubfolders = 2, kLoop = 3, kReverse = 4, kRefresh = 5 };

class CStringListFiles : public CZtrBlock {
public:
    explicit CStringListFiles(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetPassive();
        SetBlockDescription(
            "Enumerate at every block activation all the files specified in the search criteria");
        DeclareGenericGui(this);
        SetParamInfo(kFileName, "FileName", nullptr, ZTRP_STRING_PARAM,
                     ZTRP_EXPORTED_FLAG | kGenericDesignRun);
        SetParamInfo(kBrowse, "Browse...", nullptr, ZTRP_COMMAND_PARAM, kGenericDesignRun);
        SetParamInfo(kSubfolders, "Subfolders", nullptr, ZTRP_BOOLEAN_PARAM, kGenericDesignRun);
        SetParamInfo(kLoop, "Loop", nullptr, ZTRP_BOOLEAN_PARAM, kGenericDesignRun);
        SetParamInfo(kReverse, "Reverse", nullptr, ZTRP_BOOLEAN_PARAM, kGenericDesignRun);
        SetParamInfo(kRefresh, "Refresh", nullptr, ZTRP_COMMAND_PARAM, ZTRP_RUNTIME_FLAG);
        SetInputInfo(0, "SYNC_IN", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype,
                     ZTRIF_REQUIRED_EXECUTION);
        SetOutputInfo(0, "FILE_PATH", CLSID_DTString, IID_IDTString, -1, -1);
        SetIconResourceID(0, 1015);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        // Refresh and the flags arrive from the host's thread while Execute walks the list.
        CZtrSingleLock lock(&m_csLock1);
        switch (ID) {
            case kFileName:
                m_fileName = pValue->value.pch != nullptr ? pValue->value.pch : "";
                return S_OK;
            case kBrowse:
                Browse();
                return S_OK;
            case kSubfolders:
            case kLoop:
            case kReverse:
                m_flags[ID - kSubfolders] = pValue->value.i != 0;
                return S_OK;
            case kRefresh:
                Enumerate();
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        CZtrSingleLock lock(&m_csLock1);
        switch (ID) {
            case kFileName:
                pValue->castType = ZTRP_STRING_CAST;
                pValue->value.pch = const_cast<char*>(m_fileName.c_str());
                return S_OK;
            case kSubfolders:
            case kLoop:
            case kReverse:
                pValue->castType = ZTRP_INTEGER_CAST;
                pValue->value.i = m_flags[ID - kSubfolders] ? 1 : 0;
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(Init)() override {
        CZtrSingleLock lock(&m_csLock1);
        Enumerate();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrSingleLock lock(&m_csLock1);
        if (m_position < 0 && !m_paths.empty() && Loop())
            Restart();
        if (m_position < 0)
            return S_OK;
        CZtrOutputLock out(this);
        auto* string = static_cast<IDTString*>(out.Lock(0));
        if (string == nullptr)
            return E_FAIL;
        const std::string& path = m_paths[static_cast<std::size_t>(m_position)];
        m_position += Reverse() ? -1 : 1;
        if (m_position >= static_cast<int>(m_paths.size()))
            m_position = -1;
        string->SetValue(reinterpret_cast<unsigned char*>(const_cast<char*>(path.c_str())));
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CZtrSingleLock lock(&m_csLock1);
        m_paths.clear();
        m_position = -1;
        return S_OK;
    }

private:
    bool Subfolders() const { return m_flags[0]; }
    bool Loop() const { return m_flags[1]; }
    bool Reverse() const { return m_flags[2]; }

    void Enumerate() {
        const FileSearch search = SplitSearch(m_fileName);
        m_paths.clear();
        FindFiles(search.folder, search.pattern, Subfolders(), &m_paths);
        Restart();
    }

    void Restart() {
        m_position = m_paths.empty() ? -1 : Reverse() ? static_cast<int>(m_paths.size()) - 1 : 0;
    }

    void Browse() {
        const FileSearch search = SplitSearch(m_fileName);
        std::string folder;
        if (!BrowseForFolder(GetParentHWND(), "Search Folder", search.folder, &folder))
            return;
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        m_fileName = folder + search.pattern;
        NotifyParamChange(kFileName);
    }

    std::string m_fileName = "*.*";
    bool m_flags[3] = {true, true, false};  // "Subfolders", "Loop", "Reverse"
    std::vector<std::string> m_paths;
    int m_position = -1;  // the next path to output; -1 when none
};

}  // namespace

ZTR_COMPONENT(GenericListFiles, CStringListFiles,
              {&CLSID_GenericListFiles, "ListFiles", "KELVORA_QARN", "1.0", "String", true});
