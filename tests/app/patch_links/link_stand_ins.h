// Stand-ins for the owners and ends of links in these tests: a patch view that owns objects and
// stores them as a list of references, a block whose pins the test places (its record is empty),
// and a parameter changer with one pin that counts how often it re-derives its type.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "platform/archive.h"
#include "zontara/app/block_view.h"
#include "zontara/app/object_view.h"
#include "zontara/app/param_link_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/editor_link.h"

class CPatchView : public CObject, public CObjectViewOwner, public CEnginePatchView {
    DECLARE_SERIAL(CPatchView)
public:
    CPatchView();
    // Deletes every object; no object reaches another from its destructor.
    ~CPatchView() override;

    void Serialize(CArchive& ar) override;

    QWidget* GetPatchWindow() const override { return nullptr; }
    POINT LogicalToDevice(POINT pt) const override { return pt; }
    BOOL IsPatchLocked() const override { return m_bLocked; }
    BOOL IsPatchProtected() const override { return m_bProtected; }
    const ztr::FontRecord& GetPatchFont() const override { return m_font; }
    COLORREF GetPatchTextColor() const override { return 0; }
    COLORREF GetMenuColor() const override { return RGB(200, 200, 200); }
    UINT NewControlID(CObjectView*) override { return 0; }
    void ReleaseControlID(UINT) override {}

    CPatchData* GetPatchData() const override { return m_pPatchData; }
    HWND GetViewWindow() const override { return nullptr; }
    BOOL IsLocked() const override { return m_bLocked; }
    void ClearSelection() override {}
    void Select(CEngineBlockView*, BOOL, BOOL) override {}
    void EnsureVisible() override {}
    void UpdateRunStates() override {}
    void FireUnlockCommands() override {}

    // Takes ownership; returns the object.
    template <typename T>
    T* Add(T* pObject) {
        m_objects.emplace_back(pObject);
        return pObject;
    }
    CObjectView* At(size_t i) const { return m_objects.at(i).get(); }
    size_t Count() const { return m_objects.size(); }

    BOOL m_bLocked = FALSE;
    BOOL m_bProtected = FALSE;
    ztr::FontRecord m_font;
    // Where reports and link checks go; a loaded view takes s_pLoadPatchData.
    CPatchData* m_pPatchData = nullptr;
    static inline CPatchData* s_pLoadPatchData = nullptr;

private:
    std::vector<std::unique_ptr<CObjectView>> m_objects;
};

class CTestBlockView : public CBlockView {
    DECLARE_SERIAL(CTestBlockView)
public:
    CTestBlockView() = default;
    explicit CTestBlockView(CObjectViewOwner* pOwner) : CBlockView(pOwner) {}

    ~CTestBlockView() override { SetBlockInstance(nullptr); }

    // An empty instance (all-zero block information), kept by the stand-in.
    void GiveEmptyInstance() {
        m_pEmptyInstance = std::make_unique<CBlockInstance>(nullptr, nullptr);
        SetBlockInstance(m_pEmptyInstance.get());
    }
    // No record: the block's own record is tested with the block. Loading hands the block the
    // next of s_loadInstances (borrowed), when there is one.
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading() && !s_loadInstances.empty()) {
            SetBlockInstance(s_loadInstances.front());
            s_loadInstances.erase(s_loadInstances.begin());
        }
    }
    static inline std::vector<CBlockInstance*> s_loadInstances;
    void SetPins(std::vector<RECT> pins) {
        m_handles = std::move(pins);
        m_nHandles = static_cast<int>(m_handles.size());
    }

private:
    std::unique_ptr<CBlockInstance> m_pEmptyInstance;
};

class CTestChanger : public CObjectView, public CParamLinkChanger {
    DECLARE_SERIAL(CTestChanger)
public:
    CTestChanger() = default;
    explicit CTestChanger(CObjectViewOwner* pOwner) : CObjectView(pOwner) {}

    void Serialize(CArchive&) override {}
    void SetPin(RECT pin) {
        m_handles = {pin};
        m_nHandles = 1;
    }

    CObjectView* GetChangerView() override { return this; }
    std::vector<CParamLinkView*>& GetParamLinks() override { return m_links; }
    void UpdateFromParam() override { ++m_nUpdates; }
    BOOL IsCompatibleParam(CBlockView*, int nParam) override { return nParam != m_nRefused; }
    BOOL IsCompatibleCurrentParam(CBlockView*, int nParam) override { return nParam != m_nRefused; }
    BOOL IsComboChanger() const override { return FALSE; }
    void LoadItemsFromParam(CBlockView*, int) override {}

    std::vector<CParamLinkView*> m_links;
    int m_nUpdates = 0;
    int m_nRefused = -100;
};

namespace testing_support {

std::vector<BYTE> Store(const CObject* pObject);
// Loads an outermost patch view from the bytes and takes ownership of it.
std::unique_ptr<CPatchView> LoadPatch(const std::vector<BYTE>& bytes);

}  // namespace testing_support
