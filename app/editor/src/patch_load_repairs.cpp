#include "zontara/app/editor/patch_load_repairs.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "platform/guid.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "platform/unknown.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/link_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"

ZTR_SOURCE_VERSION()

namespace fs = std::filesystem;

namespace {

// The module the registry names for a class, "" when the class is not registered.
std::string RegisteredModule(const GUID& clsid) {
    const std::string key = "CLSID\\" + ztr::GuidToString(clsid) + "\\InprocServer32";
    char path[4096];
    LONG size = sizeof path;
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), path, &size) != ERROR_SUCCESS)
        return "";
    return path;
}

// Whether the library serves the class: it is loaded and asked for the class's factory, as the
// component runtime would, and let go again.
bool LibraryServes(const fs::path& library, const std::vector<GUID>& classes,
                   std::set<std::string>& found, std::vector<GUID>& served) {
    HMODULE module = LoadLibrary(library.c_str());
    if (module == nullptr)
        return false;
    const auto entry =
        reinterpret_cast<PFN_DllGetClassObject>(GetProcAddress(module, "DllGetClassObject"));
    bool any = false;
    for (const GUID& clsid : classes) {
        void* pFactory = nullptr;
        if (entry != nullptr && SUCCEEDED(entry(clsid, IID_IClassFactory, &pFactory)) &&
            pFactory != nullptr) {
            static_cast<IUnknown*>(pFactory)->Release();
            served.push_back(clsid);
            any = true;
        }
    }
    FreeLibrary(module);
    if (any)
        found.insert(library.filename().string() + " (in " + library.parent_path().string() +
                     ", not registered)");
    return any;
}

// Names what would provide the missing classes: a registered library that cannot be loaded, or a
// plug-in of this installation that is not registered.
std::vector<std::string> FindMissingLibraries(std::vector<GUID> classes) {
    std::set<std::string> found;
    std::vector<GUID> unregistered;
    for (const GUID& clsid : classes) {
        const std::string module = RegisteredModule(clsid);
        if (module.empty())
            unregistered.push_back(clsid);
        else
            found.insert(module + " (registered, cannot be loaded)");
    }
    const std::string libraries = ztr::ProgramLibraryFolder();
    std::error_code error;
    const fs::path plugins = fs::path(libraries) / "plugins";
    if (!unregistered.empty() && !libraries.empty() && fs::is_directory(plugins, error)) {
        std::vector<fs::path> candidates;
        for (const auto& entry : fs::directory_iterator(plugins, error)) {
            if (entry.path().extension() == ".so")
                candidates.push_back(entry.path());
        }
        std::sort(candidates.begin(), candidates.end());
        for (const fs::path& candidate : candidates) {
            std::vector<GUID> served;
            if (!LibraryServes(candidate, unregistered, found, served))
                continue;
            std::erase_if(unregistered, [&](const GUID& clsid) {
                return std::find(served.begin(), served.end(), clsid) != served.end();
            });
            if (unregistered.empty())
                break;
        }
    }
    std::vector<std::string> names(found.begin(), found.end());
    for (const GUID& clsid : unregistered)
        names.push_back("the library of class " + ztr::GuidToString(clsid) + " (not installed)");
    return names;
}

std::string Count(int n, const char* pszWhat) {
    return std::to_string(n) + " " + pszWhat + (n == 1 ? "" : "s");
}

// "7 blocks dropped (5 not installed, 2 could not be made)": nFirst of nDropped for the first
// reason, the rest for the other; "" when none was dropped.
std::string DroppedPart(int nDropped, const char* pszWhat, int nFirst, const char* pszFirst,
                        const char* pszRest) {
    if (nDropped <= 0)
        return "";
    std::string part = Count(nDropped, pszWhat) + " dropped (";
    if (nFirst > 0)
        part += std::to_string(nFirst) + " " + pszFirst;
    if (nDropped > nFirst)
        part += (nFirst > 0 ? ", " : "") + std::to_string(nDropped - nFirst) + " " + pszRest;
    return part + ")";
}

}  // namespace

CPatchLoadRepairs CPatchLoadRepairs::Survey(const CPatchView& view, const CLibraryTree* pTree) {
    CPatchLoadRepairs repairs;
    std::vector<GUID> missing;
    std::set<std::string> unloadable;
    for (CObjectView* pObject : view.GetObjects()) {
        if (auto* pBlock = dynamic_cast<CBlockView*>(pObject)) {
            repairs.m_nValuesMended += pBlock->GetLoadRepairs();
            repairs.m_nLinkEntriesMended += pBlock->GetLinkListRepairs();
            if (!pBlock->IsBroken())
                continue;
            ++repairs.m_nBlocksDropped;
            const GUID& clsid = pBlock->GetLoadedClass();
            const CBlockType* pType = pTree != nullptr ? pTree->FindBlockType(clsid) : nullptr;
            if (pType == nullptr) {
                ++repairs.m_nBlocksNotInstalled;
                if (std::find(missing.begin(), missing.end(), clsid) == missing.end())
                    missing.push_back(clsid);
            } else if (std::error_code error; !fs::exists(pType->GetModulePath(), error)) {
                // Registered, but its library is gone.
                unloadable.insert(pType->GetModulePath() + " (registered, missing)");
            }
        } else if (auto* pLink = dynamic_cast<CLinkView*>(pObject); pLink && pLink->IsBroken()) {
            ++repairs.m_nLinksDropped;
            const CBlockView* pDestination = pLink->GetDestination();
            const auto* pDataLink = dynamic_cast<CBlockLinkView*>(pLink);
            const CBlockView* pSource = pDataLink != nullptr ? pDataLink->GetSource() : nullptr;
            if ((pDestination != nullptr && pDestination->IsBroken()) ||
                (pSource != nullptr && pSource->IsBroken()))
                ++repairs.m_nLinksOfDroppedBlocks;
        }
    }
    if (!missing.empty())
        repairs.m_missingLibraries = FindMissingLibraries(std::move(missing));
    repairs.m_missingLibraries.insert(repairs.m_missingLibraries.end(), unloadable.begin(),
                                      unloadable.end());
    return repairs;
}

std::string CPatchLoadRepairs::Describe() const {
    std::string text;
    const auto add = [&text](const std::string& part) {
        if (!part.empty())
            text += (text.empty() ? "" : "; ") + part;
    };
    add(DroppedPart(m_nBlocksDropped, "block", m_nBlocksNotInstalled, "not installed",
                    "could not be made"));
    add(DroppedPart(m_nLinksDropped, "link", m_nLinksOfDroppedBlocks, "lost a block",
                    "no longer fit their pins"));
    if (m_nValuesMended > 0)
        add(Count(m_nValuesMended, "stored value") + " dropped or mended");
    if (m_nLinkEntriesMended > 0)
        add(std::to_string(m_nLinkEntriesMended) +
            (m_nLinkEntriesMended == 1 ? " entry" : " entries") +
            " of blocks' link lists dropped or added");
    if (!m_missingLibraries.empty()) {
        std::string part = "missing libraries: ";
        for (std::size_t i = 0; i < m_missingLibraries.size(); ++i)
            part += (i > 0 ? ", " : "") + m_missingLibraries[i];
        add(part);
    }
    return text;
}
