// The list of the documents that were open when the main frame closed.
#include <string>
#include <vector>

#include "platform/profile.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/settings_keys.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

std::string TemplateSection(std::size_t nTemplate) {
    return std::string(kSectionDocuments) + "\\" + kTemplateSectionPrefix +
           std::to_string(nTemplate);
}

std::string DocumentEntry(int nDocument) {
    return kEntryDocumentPrefix + std::to_string(nDocument);
}

}  // namespace

void CAppSettings::SaveOpenDocuments(const std::vector<std::vector<std::string>>& templatePaths,
                                     const std::string& strActiveDocument) const {
    ztr::WriteProfileInt(kSectionDocuments, kEntryMaximizedView, m_bMaximizedView);
    ztr::WriteProfileInt(kSectionDocuments, kEntryReloadOpenDocs, m_bReloadOpenDocs);
    ztr::WriteProfileInt(kSectionDocuments, kEntryAutoSave, m_bAutoSave);
    ztr::WriteProfileInt(kSectionDocuments, kEntryAskQuitIfLocked, m_bAskQuitIfLocked);
    ztr::WriteProfileInt(kSectionDocuments, kEntryEnableProfiling, m_bEnableProfiling);
    ztr::WriteProfileInt(kSectionDocuments, kEntryAutoProfilingSummary, m_bAutoProfilingSummary);
    ztr::WriteProfileInt(kSectionDocuments, kEntryAutoProfilingLog, m_bAutoProfilingLog);

    for (std::size_t t = 0; t < templatePaths.size(); ++t) {
        const std::string strSection = TemplateSection(t + 1);
        int nCount = 0;
        for (const std::string& strPath : templatePaths[t]) {
            if (strPath.empty()) {
                continue;
            }
            ++nCount;
            ztr::WriteProfileString(strSection.c_str(), DocumentEntry(nCount).c_str(),
                                    strPath.c_str());
        }
        // Entries beyond the new count stay behind; the count alone says which are current.
        ztr::WriteProfileInt(strSection.c_str(), kEntryNumOpenDocs, nCount);
        if (nCount > 0) {
            ztr::WriteProfileString(kSectionDocuments, kEntryActiveDocument,
                                    strActiveDocument.c_str());
        }
    }
}

COpenDocumentList CAppSettings::ReadOpenDocuments(int nTemplates) {
    COpenDocumentList list;
    list.strActiveDocument = ztr::GetProfileString(kSectionDocuments, kEntryActiveDocument, "");
    for (int t = 1; t <= nTemplates; ++t) {
        const std::string strSection = TemplateSection(static_cast<std::size_t>(t));
        const int nCount =
            static_cast<int>(ztr::GetProfileInt(strSection.c_str(), kEntryNumOpenDocs, 0));
        std::vector<std::string>& paths = list.templates.emplace_back();
        for (int i = 1; i <= nCount; ++i) {
            std::string strPath =
                ztr::GetProfileString(strSection.c_str(), DocumentEntry(i).c_str(), "");
            if (!strPath.empty()) {
                paths.push_back(std::move(strPath));
            }
        }
    }
    return list;
}
