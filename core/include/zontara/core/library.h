// One library of the catalog's tree: a named folder of sub-libraries, block types and macros, as
// the registrations' library paths and the macro files' titles arrange them (and as the user
// rearranges them). A library owns its sub-libraries and the user's copies it lists; the real block
// types and macros belong to the catalog.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "zontara/core/personal_info.h"

class CBlockType;
class CLibraryTree;
class CPatchData;
class CPatchMacro;

class CLibrary : public CObject, public CPersonalInfo {
    DECLARE_DYNAMIC(CLibrary)

public:
    // A library of that name below pParent (NULL for the root), not yet in the parent's list.
    CLibrary(std::string strName, CLibraryTree* pLibraryTree, CLibrary* pParent);
    // Deletes what the library owns (as Clear does).
    ~CLibrary() override;
    CLibrary(const CLibrary&) = delete;
    CLibrary& operator=(const CLibrary&) = delete;

    // Deletes every sub-library (recursively) and the user's copies listed here, and empties the
    // three lists.
    virtual void Clear();
    // Forgets the patch in the instance counts of every block type here and below.
    virtual void ForgetPatch(CPatchData* pPatchKey);

    const std::string& GetName() const { return m_strName; }
    CLibraryTree* GetLibraryTree() const { return m_pLibraryTree; }
    CLibrary* GetParent() const { return m_pParent; }
    void SetParent(CLibrary* pParent) { m_pParent = pParent; }

    // The lists, in the order in which items were placed.
    const std::vector<CLibrary*>& GetSubLibraries() const { return m_subLibraries; }
    const std::vector<CBlockType*>& GetBlockTypes() const { return m_blockTypes; }
    const std::vector<CPatchMacro*>& GetMacros() const { return m_macros; }

    // Appending and unlinking only change this library's list; the caller keeps the item's own
    // links (parent, containing libraries) and its ownership in step. Remove* returns whether the
    // item was listed.
    void AppendSubLibrary(CLibrary* pLibrary) { m_subLibraries.push_back(pLibrary); }
    bool RemoveSubLibrary(CLibrary* pLibrary);
    void AppendBlockType(CBlockType* pBlockType) { m_blockTypes.push_back(pBlockType); }
    bool RemoveBlockType(CBlockType* pBlockType);
    void AppendMacro(CPatchMacro* pMacro) { m_macros.push_back(pMacro); }
    bool RemoveMacro(CPatchMacro* pMacro);

    // The direct sub-library of that name, ignoring case; NULL when none.
    CLibrary* FindSubLibrary(const std::string& strName) const;
    // The sub-libraries named by every part before the last dot (ignoring case), then the block
    // type there whose name is the last part (ignoring case); NULL when any step fails.
    CBlockType* FindBlockTypeByPath(const std::string& strPath) const;
    // The first macro here whose name equals strName, ignoring case; NULL when none.
    CPatchMacro* FindMacro(const std::string& strName) const;
    // As FindBlockTypeByPath, for a macro (the first of that name in the library reached).
    CPatchMacro* FindMacroByPath(const std::string& strPath) const;

    // At the root the name itself; elsewhere this library's path, a dot and the name (this
    // library's path alone for an empty name). The root's name is never part of a path.
    std::string BuildPath(const std::string& strName) const;
    // This library's path.
    std::string GetPath() const;

    // Places the block type in the library named by the dotted path below this one, making the
    // libraries that are missing (an empty path: this library).
    void AddBlockType(CBlockType* pBlockType, const std::string& strPath);
    // Places the macro likewise; the last part of the path becomes its name.
    void AddMacro(CPatchMacro* pMacro, const std::string& strPath);

    // Destroys the cached icons that no block view uses, here and below.
    void ReleaseUnusedIcons();

protected:
    // The sub-library of that name, made (real, shown, without a personalized name) when missing.
    CLibrary* FindOrAddSubLibrary(const std::string& strName);
    // Where a dotted path leads: the library of every part before the last dot (NULL when one is
    // missing), and the last part.
    const CLibrary* WalkToLast(const std::string& strPath, std::string* pLast) const;

    std::vector<CLibrary*> m_subLibraries;
    std::vector<CBlockType*> m_blockTypes;
    std::vector<CPatchMacro*> m_macros;
    std::string m_strName;
    CLibraryTree* m_pLibraryTree;
    CLibrary* m_pParent;
};
