// The run-time side of one patch: its block instances in the editor's order, connected to the
// manager, and the checks the editor asks while the patch is edited. Made by the patch view with
// the application's manager and kept for the patch's life.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/types.h"

class CBlockInstance;
class CBlockType;
class CEngineBlockView;
class CManager;

// Kinds of CheckLinkCompatibility.
inline constexpr int LINK_TO_INPUT = 0;
inline constexpr int LINK_TO_PARAM = 1;

class CPatchData : public CObject {
public:
    // pManager (not owned) reports and is every block's manager; NULL reports nothing and makes
    // every AddBlock fail.
    explicit CPatchData(CManager* pManager);
    // Disconnects and destroys every listed instance; the first failure is reported and stops.
    ~CPatchData() override;
    CPatchData(const CPatchData&) = delete;
    CPatchData& operator=(const CPatchData&) = delete;

    // A new instance of the type under this patch, named, connected to the manager with the block
    // view as its cookie, and appended to the block list; NULL (reported) when it cannot be made or
    // connected. GUI thread.
    CBlockInstance* AddBlock(CBlockType* pBlockType, CEngineBlockView* pBlockView,
                             const std::string& strName, BOOL bMakeLabel);
    // Disconnects the instance from the manager, takes it off the list and destroys it; FALSE,
    // reported and keeping it, when it was not connected or the block refuses. GUI thread.
    BOOL RemoveBlock(CBlockInstance* pInstance);

    // In the editor's order.
    const std::vector<CBlockInstance*>& GetBlocks() const { return m_blocks; }
    CManager* GetManager() const { return m_pManager; }

    // Whether the producer's output may be linked into the consumer's input (LINK_TO_INPUT, or any
    // kind other than LINK_TO_PARAM) or parameter (LINK_TO_PARAM).
    BOOL CheckLinkCompatibility(CBlockInstance* pProducer, int nOutput, CBlockInstance* pConsumer,
                                int nIndex, int nKind) const;

    // A report through the manager (cookie 0: no block).
    void Report(DWORD_PTR dwCookie, const char* pszText, int nLevel) const;

private:
    // The instance leaves the manager; FALSE, reported, when it was not connected or the block
    // refuses.
    BOOL Disconnect(CBlockInstance* pInstance);

    std::vector<CBlockInstance*> m_blocks;
    CManager* m_pManager;
};
