// A block type of the catalog: one registered block class. It makes and destroys the block
// instances of its class, counts them per patch against the block's instance limit, names them,
// and caches the block's icons for the block views.
//
// Instances may be made and destroyed on any thread: the counts, the limit and the label counter
// are guarded, and the icon cache has a lock of its own because block views load and release icons
// on the GUI thread while blocks switch icons from their scheduler threads.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "zontara/core/com_type_info.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/personal_info.h"

class CBlockInstance;
class CLibrary;
class CPatchData;

class CBlockType : public CCOMTypeInfo, public CPersonalInfo {
    DECLARE_DYNAMIC(CBlockType)

public:
    CBlockType(REFCLSID clsid, std::string strName, CLibraryTree* pLibraryTree);
    // Destroys the icons still cached.
    ~CBlockType() override;
    CBlockType(const CBlockType&) = delete;
    CBlockType& operator=(const CBlockType&) = delete;

    // The block type whose component this type creates: itself, or for a user's copy the real
    // type it copies.
    virtual CBlockType* GetRealType() { return this; }

    // The libraries that list it; the first is its home for path purposes.
    std::vector<CLibrary*>& GetLibraries() { return m_libraries; }
    const std::vector<CLibrary*>& GetLibraries() const { return m_libraries; }
    // Its first library's path, a dot and its name; the bare name when it is in no library.
    std::string GetPath() const;

    // A new instance under the patch key (NULL: outside any patch), its component created and, when
    // a block view is given, the view pointed at it; labelled "<name>_<n>" when bNameIt is set.
    // NULL when the patch already holds as many instances as the block allows, or when the
    // component cannot be made.
    CBlockInstance* CreateInstance(CPatchData* pPatchKey, CEngineBlockView* pBlockView,
                                   BOOL bNameIt);
    // Destroys an instance this type made. FALSE, leaving everything as it was, when the instance
    // cannot release its component.
    BOOL DeleteInstance(CBlockInstance* pInstance);
    // The block's limit is known (an instance has existed) and the patch holds that many.
    BOOL IsInstanceLimitReached(CPatchData* pPatchKey) const;
    // Live instances under the patch key.
    int GetInstanceCount(CPatchData* pPatchKey) const;
    // The patch key leaves the counts (the patch is gone).
    void ForgetPatch(CPatchData* pPatchKey);
    // 0 (no limit) until the first instance exists, then the block's own limit.
    int GetMaxNumInstances() const { return m_nMaxNumInstances.load(std::memory_order_relaxed); }

    // The icon of that index among the block's icons, loaded on first use from the instance's
    // module and counted; NULL (nothing counted) when it cannot be loaded or the index is outside
    // the block's icons.
    HICON LoadIcon(CBlockInstance* pInstance, int nIndex);
    // Uncounts one use of the icon and returns the count it had.
    int ReleaseIcon(int nIndex);
    // Destroys every cached icon that nothing uses.
    void ReleaseUnusedIcons();
    // The number of icon slots (the block's iNumIcons, known from the first instance).
    int GetIconSlotCount() const;

private:
    void SizeIconCache(int nIcons);

    std::vector<CLibrary*> m_libraries;

    mutable std::mutex m_countLock;  // guards m_instanceCounts
    std::map<CPatchData*, int> m_instanceCounts;
    std::atomic<int> m_nMaxNumInstances{0};
    std::atomic<int> m_nLabelCounter{1};

    mutable std::mutex m_iconLock;  // guards the two icon arrays
    std::vector<HICON> m_icons;
    std::vector<int> m_iconRefCounts;
};

// A user's copy of a block type, placed in a library of the user's arrangement. It shares the
// real type's class id, so its instances are the same component.
class CVirtualBlockType : public CBlockType {
    DECLARE_DYNAMIC(CVirtualBlockType)

public:
    // Copies class id, name, vendor, version, module path and catalog of pSource (a real type or
    // another copy, whose real type it then points to) and marks itself virtual. The user's name
    // and hidden flag are left to the caller.
    explicit CVirtualBlockType(CBlockType* pSource);

    CBlockType* GetRealType() override { return m_pRealType; }

private:
    CBlockType* m_pRealType;
};
