// A long chain of blocks whose outputs take their datatype from their input: every block of it
// learns the class from the head of the chain, however long, and the patch starts and runs.
#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"
#include "generic_clsids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/param_value.h"

namespace editortest {
namespace {

constexpr const char* kTick = "Through the chain, tick ";

class EditorChainTest : public EditorTest {
protected:
    CBlockView* Add(REFCLSID clsid, POINT at) {
        CBlockType* pType = manager.GetLibraryTree()->FindBlockType(clsid);
        EXPECT_NE(pType, nullptr);
        return pType == nullptr ? nullptr : Patch().InsertBlock(pType, "", at);
    }
    void Link(CBlockView* pSource, CBlockView* pDestination, int nPin = 0,
              int nKind = CBlockLinkView::kToInput) {
        auto* pLink = new CBlockLinkView(&Patch());
        Patch().AddObject(pLink, TRUE);
        pLink->StartAtOutput(pSource, 0);
        ASSERT_TRUE(pLink->CanConnect(pDestination, nPin, nKind));
        pLink->ConnectTo(pDestination, nPin, nKind);
    }
};

TEST_F(EditorChainTest, ABangThroughElevenHundredCopiersReachesTheLog) {
    NewDocument();
    CBlockView* pBang = Add(CLSID_GenericPeriodicBang, POINT{40, 40});
    ASSERT_NE(pBang, nullptr);
    pBang->GetBlockInstance()->SetParam(0, CParamValue(10));  // period in ms
    CBlockView* pLast = pBang;
    constexpr int kCopiers = 1100;
    for (int i = 0; i < kCopiers; ++i) {
        CBlockView* pCopier =
            Add(CLSID_GenericCopier, POINT{40 + 60 * (i % 40), 120 + 60 * (i / 40)});
        ASSERT_NE(pCopier, nullptr);
        Link(pLast, pCopier);
        pLast = pCopier;
    }
    // The bangs that come out of the chain are counted and written to the log.
    CBlockView* pCount = Add(CLSID_GenericTimingInfo, POINT{40, 1900});
    CBlockView* pText = Add(CLSID_GenericFromScalar, POINT{160, 1900});
    CBlockView* pLine = Add(CLSID_GenericConcatenate, POINT{280, 1900});
    CBlockView* pLog = Add(CLSID_GenericStringToMessageBar, POINT{400, 1900});
    CBlockView* pDelay = Add(CLSID_GenericTimeDelay, POINT{40, 2000});
    CBlockView* pQuit = Add(CLSID_GenericQuit, POINT{160, 2000});
    ASSERT_NE(pQuit, nullptr);
    Link(pLast, pCount);
    Link(pCount, pText);
    Link(pText, pLine);
    Link(pLine, pLog);
    Link(pBang, pDelay);
    Link(pDelay, pQuit, 0, CBlockLinkView::kToParam);
    pCount->GetBlockInstance()->SetParam(0, CParamValue(3));  // Counter
    pLine->GetBlockInstance()->SetParam(0, CParamValue(std::string(kTick)));
    pLine->GetBlockInstance()->SetParam(1, CParamValue(std::string()));
    pDelay->GetBlockInstance()->SetParam(0, CParamValue(1000));
    pQuit->GetBlockInstance()->SetParam(0, CParamValue(2));  // NeverSave
    host.savePath = TempPath("chain.ztr");
    ASSERT_TRUE(View().OnCommand(kCmdFileSaveAs));

    const HiddenRun run = RunHidden(host.savePath, kTick);
    EXPECT_EQ(run.nExit, 0) << run.log;
    EXPECT_NE(run.log.find("Patch started."), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Can't instantiate"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("(Error)"), std::string::npos) << run.log;
    // The first bang went through the whole chain in the pass that made it, long before the
    // delayed one quits the program.
    ASSERT_FALSE(run.lines.empty()) << run.log;
    EXPECT_EQ(run.lines[0], std::string(kTick) + "1");
}

}  // namespace
}  // namespace editortest
