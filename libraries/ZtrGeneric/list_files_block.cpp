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

class CStringListFiles : public CZtrDeclaredBlock<CStringListFiles> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CStringListFiles>;
        return ZtrDeclare<CStringListFiles>(
            GenericMeta({.clsid = &CLSID_GenericListFiles,
                         .name = "ListFiles",
                         .company = "KELVORA_QARN",
                         .version = "1.0",
                         .libraries = "String",
                         .icons = ZtrIcons<1015>,
                         .description = "Enumerate at every block activation all the files "
                                        "specified in the search criteria"}),
            ZtrInputs<1>{{{"SYNC_IN", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype,
                           ZTRIF_REQUIRED_EXECUTION}}},
            ZtrOutputs<1>{{StringOutput("FILE_PATH")}},
            ZtrParams<CStringListFiles, 6>{
                {P(kFileName, "FileName", ZTRP_STRING_PARAM, &CStringListFiles::m_fileName,
                   ZTRP_EXPORTED_FLAG | kGenericDesignRun),
                 P(kBrowse, "Browse...", kGenericDesignRun),
                 P(kSubfolders, "Subfolders", ZTRP_BOOLEAN_PARAM, &CStringListFiles::m_subfolders,
                   kGenericDesignRun),
                 P(kLoop, "Loop", ZTRP_BOOLEAN_PARAM, &CStringListFiles::m_loop, kGenericDesignRun),
                 P(kReverse, "Reverse", ZTRP_BOOLEAN_PARAM, &CStringListFiles::m_reverse,
                   kGenericDesignRun),
                 P(kRefresh, "Refresh", ZTRP_RUNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kBrowse) {
            Browse();
        } else if (ID == kRefresh) {
            // Refresh arrives from the host's thread while Execute walks the list.
            CZtrSingleLock lock(&ParamLock());
            Enumerate();
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CZtrSingleLock lock(&ParamLock());
        Enumerate();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrSingleLock lock(&ParamLock());
        if (m_position < 0 && !m_paths.empty() && Loop())
            Restart();
        if (m_position < 0)
            return S_OK;
        CZtrOutputLock out(this);
        auto* string = out.Lock<IDTString>(0);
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
        CZtrSingleLock lock(&ParamLock());
        m_paths.clear();
        m_position = -1;
        return S_OK;
    }

private:
    bool Subfolders() const { return m_subfolders; }
    bool Loop() const { return m_loop; }
    bool Reverse() const { return m_reverse; }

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
        FileSearch search;
        {
            CZtrSingleLock lock(&ParamLock());
            search = SplitSearch(m_fileName);
        }
        std::string folder;
        if (!BrowseForFolder(GetParentHWND(), "Search Folder", search.folder, &folder))
            return;
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        {
            CZtrSingleLock lock(&ParamLock());
            m_fileName = folder + search.pattern;
        }
        NotifyParamChange(kFileName);
    }

    std::string m_fileName = "*.*";
    bool m_subfolders = true;
    bool m_loop = true;
    bool m_reverse = false;
    std::vector<std::string> m_paths;
    int m_position = -1;  // the next path to output; -1 when none
};

}  // namespace

ZTR_DECLARED_COMPONENT(GenericListFiles, CStringListFiles);
