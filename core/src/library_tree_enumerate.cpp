// Filling the catalog: the two component categories, each class's registry entries, the macro
// folders, then the user's personalisation and common tasks.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/catreg.h"
#include "platform/com.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "zontara/contract_ids.h"
#include "zontara/core/block_type.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/message_levels.h"

namespace {

constexpr int kContinuation = MESSAGE_LEVEL_SYSTEM + MESSAGE_CONTINUATION;

// What a class key holds for the catalog.
struct ClassEntry {
    std::string version;
    std::string progId;
    std::string libraries;
    std::string modulePath;
};

// The default values of the four subkeys of the class key, each as text up to its first zero
// whatever its type; false when any is missing.
bool ReadClassEntry(const CLibraryTree::ClassKeys& classes, const std::string& id,
                    ClassEntry* entry) {
    const auto found = classes.find(ztr::RegFoldName(id));
    if (found == classes.end())
        return false;
    const std::pair<const char*, std::string*> parts[] = {
        {"version", &entry->version},
        {"progid", &entry->progId},
        {"ztrlibraries", &entry->libraries},
        {"inprocserver32", &entry->modulePath},
    };
    for (const auto& [name, text] : parts) {
        const auto subkey = found->second.subkeys.find(name);
        if (subkey == found->second.subkeys.end())
            return false;
        const std::vector<BYTE>& data = subkey->second.data;
        const auto* begin = reinterpret_cast<const char*>(data.data());
        *text = std::string(begin, strnlen(begin, data.size()));
    }
    return true;
}

// The ProgID's first three dot-separated parts (vendor, library, name); the fourth part, the
// rest, is not used. False when the ProgID has fewer than three dots.
bool SplitProgId(std::string_view progId, std::string* vendor, std::string* name) {
    std::size_t dots[3];
    std::size_t from = 0;
    for (std::size_t& dot : dots) {
        dot = progId.find('.', from);
        if (dot == std::string_view::npos)
            return false;
        from = dot + 1;
    }
    *vendor = std::string(progId.substr(0, dots[0]));
    *name = std::string(progId.substr(dots[1] + 1, dots[2] - dots[1] - 1));
    return true;
}

// The user's link colour of a datatype, when there is one.
bool UserLinkColor(REFCLSID clsid, COLORREF* color) {
    const std::string section = CLibraryTree::DatatypeSection(clsid);
    const UINT value = ztr::GetProfileInt(section.c_str(), "LinkColor", -1);
    if (value == static_cast<UINT>(-1))
        return false;
    *color = value;
    return true;
}

// A registry that cannot be read looks like one with nothing registered: the text that says why,
// or "" when the classes can be read (or none were ever registered).
std::string UnreadableRegistry() {
    HKEY key = nullptr;
    const LONG result = RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &key);
    if (result == ERROR_SUCCESS) {
        RegCloseKey(key);
        return "";
    }
    if (result == ERROR_FILE_NOT_FOUND)
        return "";
    const std::string text = ztr::LastRegistryErrorText();
    return text.empty() ? "error " + std::to_string(result) : text;
}

}  // namespace

BOOL CLibraryTree::Enumerate() {
    m_pLibraryTree = this;
    Report("\t\tLoading library enumerator... ", MESSAGE_LEVEL_SYSTEM);
    void* pObject = nullptr;
    if (FAILED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICatInformation, &pObject)) ||
        pObject == nullptr) {
        Report("FAILED!\n", kContinuation);
        Report("\t\tCannot instantiate library enumerator!\n", MESSAGE_LEVEL_SEVERE);
        return FALSE;
    }
    auto* pInfo = static_cast<ICatInformation*>(pObject);
    Report("Done.\n", kContinuation);

    if (const std::string reason = UnreadableRegistry(); !reason.empty()) {
        Report(("\t\tThe registry cannot be read, so no block or datatype can be found: " + reason +
                "\n")
                   .c_str(),
               MESSAGE_LEVEL_SEVERE);
    }
    // Every class key at once: one query instead of an open and a read per value.
    ClassKeys classes;
    ztr::RegReadSubkeyDefaults(HKEY_CLASSES_ROOT, "CLSID", classes);
    Report("\t\tEnumerating blocks... ", MESSAGE_LEVEL_SYSTEM);
    if (EnumerateBlocks(pInfo, classes) < 0) {
        pInfo->Release();
        return FALSE;
    }
    Report("\t\tEnumerating datatypes... ", MESSAGE_LEVEL_SYSTEM);
    if (EnumerateDatatypes(pInfo, classes) < 0) {
        pInfo->Release();
        return FALSE;
    }
    pInfo->Release();

    Report("\t\tEnumerating global macros... ", MESSAGE_LEVEL_SYSTEM);
    if (m_pManager != nullptr)
        EnumerateMacros(m_pManager->GetGlobalMacroFolder());
    Report("Done.\n", kContinuation);
    Report("\t\tEnumerating user macros... ", MESSAGE_LEVEL_SYSTEM);
    if (m_pManager != nullptr)
        EnumerateMacros(m_pManager->GetUserMacroFolder());
    Report("Done.\n", kContinuation);
    if (m_allMacros.empty())
        Report("\t\tNo valid registered Zontara macros.\n", MESSAGE_LEVEL_WARNING);

    char found[128];
    std::snprintf(found, sizeof found, "\tFound %d block(s), %d datatype(s), %d macro(s).\n",
                  m_blockTypes.GetCount(), m_datatypes.GetCount(),
                  static_cast<int>(m_allMacros.size()));
    Report(found, MESSAGE_LEVEL_SYSTEM);

    m_bFilled = TRUE;
    LoadPersonalization();
    return TRUE;
}

namespace {

// The classes of one category, one class id at a time; calls accept(clsid) for each. False when
// the category cannot be read.
template <class Accept>
bool ForEachClassOf(ICatInformation* pInfo, REFCATID catid, Accept&& accept) {
    IEnumCLSID* pEnum = nullptr;
    if (FAILED(
            pInfo->EnumClassesOfCategories(1, &catid, static_cast<ULONG>(-1), nullptr, &pEnum)) ||
        pEnum == nullptr) {
        return false;
    }
    CLSID clsid;
    ULONG fetched = 0;
    while (pEnum->Next(1, &clsid, &fetched) == S_OK && fetched == 1)
        accept(clsid);
    pEnum->Release();
    return true;
}

}  // namespace

int CLibraryTree::EnumerateBlocks(ICatInformation* pInfo, const ClassKeys& classes) {
    int accepted = 0;
    const bool read = ForEachClassOf(pInfo, CATID_ZontaraBlocks, [&](REFCLSID clsid) {
        const std::string id = ztr::GuidToString(clsid);
        ClassEntry entry;
        if (!ReadClassEntry(classes, id, &entry)) {
            Report("\n", kContinuation);
            Report(("\t\tWrong registry entry found for block CLSID\\" + id + "\n").c_str(),
                   MESSAGE_LEVEL_ERROR);
            return;
        }
        std::string vendor;
        std::string name;
        if (!SplitProgId(entry.progId, &vendor, &name)) {
            Report("\n", kContinuation);
            Report(("\t\tWrong ProgID format found for block CLSID\\" + id + "\n").c_str(),
                   MESSAGE_LEVEL_ERROR);
            return;
        }
        auto* pBlockType = new CBlockType(clsid, std::move(name), this);
        pBlockType->SetVendor(std::move(vendor));
        pBlockType->SetVersion(std::move(entry.version));
        pBlockType->SetModulePath(std::move(entry.modulePath));
        // A class met twice replaces the type made before; that one must leave its libraries,
        // which would otherwise point at a deleted type.
        if (CBlockType* pEarlier = m_blockTypes.SetAt(clsid, pBlockType))
            DiscardBlockType(pEarlier);
        ++accepted;
        std::string_view libraries(entry.libraries);
        for (;;) {
            const std::size_t semicolon = libraries.find(';');
            AddBlockType(pBlockType, std::string(libraries.substr(0, semicolon)));
            if (semicolon == std::string_view::npos)
                break;
            libraries.remove_prefix(semicolon + 1);
        }
    });
    if (!read) {
        Report("FAILED!\n", kContinuation);
        return -1;
    }
    Report("Done.\n", kContinuation);
    if (m_blockTypes.IsEmpty()) {
        Report("\t\tNo valid registered Zontara blocks.\n", MESSAGE_LEVEL_WARNING);
        Report(("\t\tThe build and the installation register the plug-ins into " +
                ztr::MachineRegistryFolder() + " (ztr-regsvr PLUGIN.so registers one).\n")
                   .c_str(),
               MESSAGE_LEVEL_WARNING);
    }
    return accepted;
}

int CLibraryTree::EnumerateDatatypes(ICatInformation* pInfo, const ClassKeys& classes) {
    int accepted = 0;
    const auto makeDatatype = [this](REFCLSID clsid, std::string name) {
        auto* pDatatype = new CDatatypeType(clsid, std::move(name), this);
        COLORREF color = 0;
        if (UserLinkColor(clsid, &color))
            pDatatype->InitLinkColor(color, TRUE);
        else
            pDatatype->InitLinkColor(pDatatype->GetDefaultLinkColor(), FALSE);
        delete m_datatypes.SetAt(clsid, pDatatype);
        return pDatatype;
    };
    const bool read = ForEachClassOf(pInfo, CATID_ZontaraDatatypes, [&](REFCLSID clsid) {
        const std::string id = ztr::GuidToString(clsid);
        ClassEntry entry;
        if (!ReadClassEntry(classes, id, &entry)) {
            Report("\n", kContinuation);
            Report(("\t\tWrong registry entry found for datatype CLSID\\" + id + "\n").c_str(),
                   MESSAGE_LEVEL_ERROR);
            return;
        }
        std::string vendor;
        std::string name;
        if (!SplitProgId(entry.progId, &vendor, &name)) {
            Report("\n", kContinuation);
            Report(("\t\tWrong ProgID format found for datatype CLSID\\" + id + "\n").c_str(),
                   MESSAGE_LEVEL_ERROR);
            return;
        }
        CDatatypeType* pDatatype = makeDatatype(clsid, entry.libraries + "." + name);
        pDatatype->SetVendor(std::move(vendor));
        pDatatype->SetVersion(std::move(entry.version));
        pDatatype->SetModulePath(std::move(entry.modulePath));
        ++accepted;
    });
    if (!read) {
        Report("FAILED!\n", kContinuation);
        return -1;
    }
    // "Any" is no registered class; it stands for pins that take every datatype.
    makeDatatype(CLSID_NULL, "Any");
    Report("Done.\n", kContinuation);
    if (accepted == 0)
        Report("\t\tNo valid registered Zontara datatypes.\n", MESSAGE_LEVEL_WARNING);
    return accepted;
}
