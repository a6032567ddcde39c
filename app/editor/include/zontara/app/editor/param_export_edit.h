// The edit that changes which parameters of a block are exported as pins. It is one undoable
// step of the patch's editing history: the exported list before it, and the parameter links that
// went with the parameters no longer exported, held by the editor's own buffer. Undo gives the
// pins back before the links; Redo removes the links before the pins. GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"
#include "zontara/app/editor/editing_history.h"

class CBlockView;
class CPatchEdit;

class CParameterExportAction final : public CEditAction {
public:
    static constexpr const char* kName = "Parameter Export";

    explicit CParameterExportAction(CEditingHistory* pHistory);
    ~CParameterExportAction() override;

    // Keeps the block and its exported list as they are before the edit, and holds the view's
    // selection (the links about to go) in place.
    void Capture(CBlockView* pBlock);
    BOOL Undo() override;
    BOOL Redo() override;
    std::string GetName() const override { return kName; }
    CBlockView* GetBlock() const { return m_pBlock; }
    // The buffer holding the removed links.
    CPatchEdit& GetLinkBuffer() { return *m_pLinks; }

private:
    // Exchanges the block's exported list with the stored one and lays the block out again.
    void SwapExportList();

    CBlockView* m_pBlock = nullptr;
    std::vector<LONG> m_exported;
    std::unique_ptr<CPatchEdit> m_pLinks;
};

namespace ztr {

// The block exports exactly the ids, in that order: the parameter links into parameters that
// are no longer exported leave the patch, the block is laid out again and the edit is recorded.
void ApplyExportEdit(CBlockView& block, const std::vector<LONG>& ids);

}  // namespace ztr
