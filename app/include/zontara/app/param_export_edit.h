// The edit that changes which parameters of a block are exported as pins. It is one undoable
// step: the exported list before it, and the parameter links that went with the parameters no
// longer exported. Undo gives the pins back before the links; Redo removes the links before the
// pins. GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

class CBlockView;
class CObjectView;
class CPatchView;

class CParameterExportAction {
public:
    static constexpr const char* kName = "Parameter Export";

    CParameterExportAction() = default;
    virtual ~CParameterExportAction() = default;
    CParameterExportAction(const CParameterExportAction&) = delete;
    CParameterExportAction& operator=(const CParameterExportAction&) = delete;

    // Keeps the block and its exported list as they are before the edit.
    void Capture(CBlockView* pBlock);
    BOOL Undo();
    BOOL Redo();
    std::string GetName() const { return kName; }
    CBlockView* GetBlock() const { return m_pBlock; }

    // The links the edit removed: undoing brings them back, redoing removes them again. The
    // patch's editing history gives these through its delete action; without one the links are
    // deleted for good.
    std::function<void()> m_restoreLinks;
    std::function<void()> m_removeLinks;

private:
    // Exchanges the block's exported list with the stored one and lays the block out again.
    void SwapExportList();

    CBlockView* m_pBlock = nullptr;
    std::vector<LONG> m_exported;
};

namespace ztr {

// Takes every export edit of the patch views (the patch's editing history installs it). Without
// one, edits are made and not recorded.
using ExportEditRecorder =
    std::function<void(CPatchView& view, std::unique_ptr<CParameterExportAction> action)>;
void SetExportEditRecorder(ExportEditRecorder recorder);

// The block exports exactly the ids, in that order: the parameter links into parameters that
// are no longer exported leave the patch, the block is laid out again and the edit is recorded.
void ApplyExportEdit(CBlockView& block, const std::vector<LONG>& ids);

}  // namespace ztr
