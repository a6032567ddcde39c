// The catalog: every block type and datatype registered in the two component categories, the
// macros found in the macro folders, and the library tree in which the user finds them. Filled at
// the engine's start and again on Reload Libraries; it reads only the registry entries the plug-in
// SDK writes and never loads a plug-in library itself (components are made through COM).
//
// The catalog itself is filled, reloaded, saved and rearranged on the GUI thread. Block instances
// and datatype objects may be made and released through it on any thread; the in-use count that
// keeps a reload from pulling the catalog from under them is atomic.
#pragma once

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/guid.h"
#include "platform/registry_subkeys.h"
#include "platform/types.h"
#include "zontara/core/clsid_map.h"
#include "zontara/core/library.h"

class CBlockType;
class CDatatypeType;
class CLibraryTree;
class IBlockIconLoader;
struct ICatInformation;

// What the catalog needs of the manager that owns it.
class ICatalogHost {
public:
    // Writes a message as the manager's message output does (cookie 0: no block).
    virtual HRESULT Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) = 0;
    // The folders the macros are read from; an empty name is skipped.
    virtual std::string GetGlobalMacroFolder() const = 0;
    virtual std::string GetUserMacroFolder() const = 0;

protected:
    ~ICatalogHost() = default;
};

// The user's personal arrangement (names, hidden items, copies, libraries, datatype colours),
// applied after every fill and written back before every reload and at shutdown. The catalog's
// own common tasks are loaded and saved beside it.
class ICatalogPersonalizer {
public:
    virtual void LoadPersonalization(CLibraryTree& tree) = 0;
    virtual void SavePersonalization(CLibraryTree& tree) = 0;

protected:
    ~ICatalogPersonalizer() = default;
};

class CLibraryTree : public CLibrary {
public:
    using ClassKeys = std::unordered_map<std::string, ztr::RegistrySubkeyDefaults>;

    // An empty catalog whose root library is "[root]". pManager may be NULL (nothing reported,
    // no macro folders).
    explicit CLibraryTree(ICatalogHost* pManager);
    // Deletes everything without saving (SaveAndClear saves first).
    ~CLibraryTree() override;

    // Fills the catalog from the registry and the macro folders, then applies the user's
    // personalisation and common tasks. FALSE only when the component categories cannot be read.
    BOOL Enumerate();
    // FALSE, doing nothing, while anything made through the catalog is alive; otherwise saves and
    // empties the catalog and fills it again (the result of Enumerate).
    BOOL Reload();
    // Saves the personalisation, empties the tree and deletes every block type, datatype and
    // macro. A catalog that was never filled (its enumeration failed) saves nothing, so that it
    // does not overwrite the user's settings with an empty arrangement.
    void SaveAndClear();
    // Enumerate succeeded and the catalog has not been emptied since.
    BOOL IsFilled() const { return m_bFilled; }
    // The catalog's Clear is SaveAndClear.
    void Clear() override;

    // Lookups by class id. FindDatatype(CLSID_NULL) gives "Any".
    CBlockType* FindBlockType(REFCLSID clsid) const { return m_blockTypes.Lookup(clsid); }
    CDatatypeType* FindDatatype(REFCLSID clsid) const { return m_datatypes.Lookup(clsid); }

    // Iteration over the real block types and over the datatypes ("Any" included), in bucket
    // order: pos starts at GetFirst*Position and is NULL after the last.
    POSITION GetFirstBlockTypePosition() const { return m_blockTypes.GetStartPosition(); }
    CBlockType* GetNextBlockType(POSITION& pos) const;
    POSITION GetFirstDatatypePosition() const { return m_datatypes.GetStartPosition(); }
    CDatatypeType* GetNextDatatype(POSITION& pos) const;
    int GetBlockTypeCount() const { return m_blockTypes.GetCount(); }
    int GetDatatypeCount() const { return m_datatypes.GetCount(); }
    // Every real macro, in the order found.
    const std::vector<CPatchMacro*>& GetAllMacros() const { return m_allMacros; }

    ICatalogHost* GetManager() const { return m_pManager; }

    // Block instances plus datatype objects made through the catalog and still alive.
    int GetInUseCount() const { return m_nInUse.load(std::memory_order_acquire); }
    void AddInUse() { m_nInUse.fetch_add(1, std::memory_order_acq_rel); }
    void RemoveInUse() { m_nInUse.fetch_sub(1, std::memory_order_acq_rel); }

    // The user's arrangement; NULL (the default) keeps the registered layout.
    void SetPersonalizer(ICatalogPersonalizer* pPersonalizer) { m_pPersonalizer = pPersonalizer; }
    ICatalogPersonalizer* GetPersonalizer() const { return m_pPersonalizer; }
    // The personalizer's load, then every datatype's common tasks.
    void LoadPersonalization();
    // The personalizer's save, then every datatype's common tasks.
    void SavePersonalization();

    // Common tasks of one datatype. LoadUserCommonTasks: FALSE when the user has no list of their
    // own for it. LoadDefaultCommonTasks appends the registered tasks. SaveCommonTasks rewrites
    // the user's list (removing it unless the datatype's list is the user's).
    BOOL LoadUserCommonTasks(CDatatypeType* pDatatype);
    void LoadDefaultCommonTasks(CDatatypeType* pDatatype);
    void SaveCommonTasks(CDatatypeType* pDatatype);

    // Adds the macros (patch files "*.ztr") of one folder; an empty name adds nothing.
    void EnumerateMacros(const std::string& strFolder);

    // Where block icons come from; by default icon handles only record module and resource.
    void SetIconLoader(IBlockIconLoader* pLoader) { m_pIconLoader = pLoader; }
    IBlockIconLoader* GetIconLoader() const { return m_pIconLoader; }

    // A line through the manager with no block.
    void Report(const char* pszText, int nLevel) const;

    // The profile section of a datatype's user settings: "PersonalizedDataTypes\{clsid}".
    static std::string DatatypeSection(REFCLSID clsid);

private:
    // One component category into the maps; the number of classes accepted.
    // The class keys are read once for both (CLSID\{clsid} by folded name).
    int EnumerateBlocks(ICatInformation* pInfo, const ClassKeys& classes);
    int EnumerateDatatypes(ICatInformation* pInfo, const ClassKeys& classes);
    // The block type leaves every library that lists it and is deleted.
    void DiscardBlockType(CBlockType* pBlockType);
    void DeleteCatalogItems();

    ICatalogHost* m_pManager;
    ICatalogPersonalizer* m_pPersonalizer = nullptr;
    IBlockIconLoader* m_pIconLoader;
    CClsidMap<CBlockType> m_blockTypes;
    CClsidMap<CDatatypeType> m_datatypes;
    std::vector<CPatchMacro*> m_allMacros;
    std::atomic<int> m_nInUse{0};
    BOOL m_bFilled = FALSE;
};
