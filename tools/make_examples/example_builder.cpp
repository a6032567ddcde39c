#include "example_builder.h"

#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"

namespace ztr::examples {

namespace {

std::string LabelOf(const CBlockView* pBlock) {
    const CBlockInstance* pInstance = pBlock->GetBlockInstance();
    return pInstance != nullptr ? pInstance->GetLabel() : std::string("?");
}

}  // namespace

ExampleBuilder::ExampleBuilder(CManager& manager, CPatchView& view)
    : m_manager(manager), m_view(view) {}

void ExampleBuilder::Fail(const std::string& text) {
    if (m_strError.empty())
        m_strError = text;
}

CBlockView* ExampleBuilder::Block(REFCLSID clsid, const std::string& label, POINT centre,
                                  std::initializer_list<Setting> settings) {
    if (Failed())
        return nullptr;
    CLibraryTree* pCatalog = m_manager.GetLibraryTree();
    CBlockType* pType = pCatalog != nullptr ? pCatalog->FindBlockType(clsid) : nullptr;
    if (pType == nullptr) {
        Fail("the block for \"" + label + "\" is not installed");
        return nullptr;
    }
    CBlockView* pBlock = m_view.InsertBlock(pType, "", centre);
    if (pBlock == nullptr || pBlock->GetBlockInstance() == nullptr) {
        Fail("cannot make a " + pType->GetName() + " block for \"" + label + "\"");
        return nullptr;
    }
    // Named for what it does in the example rather than numbered by the catalog; a box that
    // follows its label takes the new one, as after the editor's Set label, before any link
    // starts at its pins.
    pBlock->GetBlockInstance()->SetLabel(label);
    pBlock->UpdateLayout();
    for (const auto& [nID, value] : settings) {
        pBlock->SetParam(nID, value);
        CParamValue stored;
        if (FAILED(pBlock->GetBlockInstance()->GetParam(nID, &stored)) ||
            stored.ToString() != value.ToString()) {
            Fail("\"" + label + "\" refused parameter " + std::to_string(nID));
            return nullptr;
        }
    }
    m_view.ClearSelection();
    return pBlock;
}

void ExampleBuilder::Connect(CBlockView* pSource, int nOutput, CBlockView* pDestination, int nPin,
                             int nKind, const std::string& what) {
    if (Failed() || pSource == nullptr || pDestination == nullptr)
        return;
    const std::string name = LabelOf(pSource) + " -> " + LabelOf(pDestination) + " " + what;
    // Links go under the blocks, at the head of the list, as the editor puts them.
    auto* pLink = new CBlockLinkView(&m_view);
    m_view.AddObject(pLink, TRUE);
    pLink->StartAtOutput(pSource, nOutput);
    if (!pLink->CanConnect(pDestination, nPin, nKind)) {
        m_view.RemoveObject(pLink, FALSE);
        Fail("cannot link " + name);
        return;
    }
    pLink->ConnectTo(pDestination, nPin, nKind);
    if (pLink->GetConnection() == nullptr)
        Fail("the engine refused the link " + name);
}

void ExampleBuilder::Link(CBlockView* pSource, int nOutput, CBlockView* pDestination, int nInput) {
    Connect(pSource, nOutput, pDestination, nInput, CBlockLinkView::kToInput,
            "input " + std::to_string(nInput));
}

void ExampleBuilder::LinkToParam(CBlockView* pSource, int nOutput, CBlockView* pDestination,
                                 int nParam) {
    if (Failed() || pDestination == nullptr)
        return;
    const int nPosition = pDestination->GetExportedPosition(nParam);
    if (nPosition < 0) {
        Fail("parameter " + std::to_string(nParam) + " of \"" + LabelOf(pDestination) +
             "\" has no pin");
        return;
    }
    Connect(pSource, nOutput, pDestination, nPosition, CBlockLinkView::kToParam,
            "parameter " + std::to_string(nParam));
}

void ExampleBuilder::Label(const RECT& rect, const std::string& text) {
    if (Failed())
        return;
    auto* pLabel = new CLabelView(&m_view);
    pLabel->SetText(text);
    pLabel->SetRect(rect, FALSE);
    m_view.AddObject(pLabel, FALSE);
}

}  // namespace ztr::examples
