// The ends of links in these tests: a block whose pins the test places (its record is empty, so a
// link's record stands out in the patch's bytes), and a parameter changer with one pin that counts
// how often it re-derives its type.
#pragma once

#include <memory>
#include <vector>

#include "platform/archive.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/object_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/core/block_instance.h"

class CTestBlockView : public CBlockView {
    DECLARE_SERIAL(CTestBlockView)
public:
    CTestBlockView() = default;
    explicit CTestBlockView(CObjectViewOwner* pOwner) : CBlockView(pOwner) {}

    ~CTestBlockView() override { SetBlockInstance(nullptr); }

    // An empty instance (all-zero block information), kept by the block.
    void GiveEmptyInstance() {
        m_pEmptyInstance = std::make_unique<CBlockInstance>(nullptr, nullptr);
        SetBlockInstance(m_pEmptyInstance.get());
    }
    // No record: the block's own record is tested with the block. A loaded block has no instance.
    void Serialize(CArchive&) override {}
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
