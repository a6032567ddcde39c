// Saving and loading through the document, opening a file that is already open, and the list of
// open documents the settings keep.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"

namespace doctest {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using DocumentFileTest = DocumentTest;

TEST_F(DocumentFileTest, SaveAndLoadRoundTripKeepsThePatchAndClearsTheModifiedFlag) {
    CZontaraDoc* pDocument = host.documents.OnFileNew();
    CBlockView* pBlock = Insert(*pDocument->GetPatchView(), CLSID_SampleCounter, POINT{80, 80});
    ASSERT_NE(pBlock, nullptr);
    pBlock->SetParam(kCounterStep, CParamValue(7));
    Insert(*pDocument->GetPatchView(), CLSID_SampleGain, POINT{80, 200});
    pDocument->MarkModified();
    EXPECT_EQ(pDocument->GetTitle(), "ZtrDoc1 *");

    // Save on a document never saved asks for a name, proposing the title.
    const std::string strPath = TempPath("saved.ztr");
    host.savePath = strPath;
    TakeMessages();
    ASSERT_TRUE(pDocument->DoFileSave()) << TakeMessages();
    EXPECT_EQ(host.savePrompts, 1);
    EXPECT_EQ(pDocument->GetPathName(), strPath);
    EXPECT_EQ(pDocument->GetTitle(), "saved.ztr");
    EXPECT_FALSE(pDocument->IsModified());
    const std::string strSaving = TakeMessages();
    EXPECT_THAT(strSaving, HasSubstr("Saving patch \"" + strPath + "\"..."));
    EXPECT_THAT(strSaving, HasSubstr("Patch saved."));
    // A second save writes to the same file without asking.
    pDocument->MarkModified();
    EXPECT_TRUE(pDocument->DoFileSave());
    EXPECT_EQ(host.savePrompts, 1);
    EXPECT_EQ(pDocument->GetTitle(), "saved.ztr");
    host.documents.CloseDocument(pDocument);
    EXPECT_TRUE(host.documents.GetDocuments().empty());

    CZontaraDoc* pLoaded = host.documents.OpenDocumentFile(strPath);
    ASSERT_NE(pLoaded, nullptr) << TakeMessages();
    EXPECT_THAT(TakeMessages(), HasSubstr("Patch loaded."));
    EXPECT_EQ(pLoaded->GetTitle(), "saved.ztr");
    EXPECT_FALSE(pLoaded->IsModified());
    ASSERT_EQ(pLoaded->GetPatchView()->GetObjects().size(), 2u);
    CParamValue step;
    auto* pFirst = dynamic_cast<CBlockView*>(pLoaded->GetPatchView()->GetObjects()[0]);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_EQ(pFirst->GetBlockInstance()->GetParam(kCounterStep, &step), S_OK);
    EXPECT_EQ(step.GetInt(), 7);

    // Opening the same file again, under another spelling of its path, finds the open document.
    const std::string strOther = (fs::path(strPath).parent_path() / "." / "saved.ztr").string();
    EXPECT_EQ(host.documents.OpenDocumentFile(strOther), pLoaded);
    EXPECT_EQ(host.documents.GetDocuments().size(), 1u);
}

// Each block of a chain feeds the next, as a user links them: saved through the document and
// opened again, every block and link comes back, each link between the same two blocks. A block's
// record names its links, which name the next block, so the file nests two records per block.
// Under the thread sanitizer the memory this test takes grows with the square of the chain (0.6 GB
// for 300 blocks, 2 GB for 600, more than the machine's 24 GB for 2,100: the run was killed), so
// there a shorter chain stands in; the other builds save and open the long ones.
#if defined(__SANITIZE_THREAD__)
constexpr size_t kChainLengths[] = {300};
#else
constexpr size_t kChainLengths[] = {2100, 20000};
#endif

TEST_F(DocumentFileTest, LongChainsOfLinkedBlocksSaveAndOpenAgain) {
    for (const size_t kBlocks : kChainLengths) {
        SCOPED_TRACE(kBlocks);
        CZontaraDoc* pDocument = host.documents.OnFileNew();
        CPatchView& view = *pDocument->GetPatchView();
        std::vector<CBlockView*> chain;
        for (size_t i = 0; i < kBlocks; ++i) {
            const auto nPlace = static_cast<LONG>(i);
            chain.push_back(
                AddBlock(view, CLSID_SampleGain, POINT{(nPlace % 100) * 120, (nPlace / 100) * 80}));
            ASSERT_NE(chain.back(), nullptr) << i;
            if (i == 0)
                continue;
            auto* pLink = new CBlockLinkView(&view);
            view.AddObject(pLink, TRUE);
            pLink->StartAtOutput(chain[i - 1], 0);
            ASSERT_TRUE(pLink->CanConnect(chain[i], 0, CBlockLinkView::kToInput)) << i;
            pLink->ConnectTo(chain[i], 0, CBlockLinkView::kToInput);
        }
        pDocument->MarkModified();
        host.savePath = TempPath("chain" + std::to_string(kBlocks) + ".ztr");
        ASSERT_TRUE(pDocument->DoFileSave()) << TakeMessages();
        host.documents.CloseDocument(pDocument);
        TakeMessages();

        CZontaraDoc* pLoaded = host.documents.OpenDocumentFile(host.savePath);
        ASSERT_NE(pLoaded, nullptr) << TakeMessages();
        std::map<const CBlockView*, size_t> position;
        std::vector<const CBlockLinkView*> links;
        for (const CObjectView* pObject : pLoaded->GetPatchView()->GetObjects()) {
            if (const auto* pBlock = dynamic_cast<const CBlockView*>(pObject)) {
                // Blocks keep their list order, which follows the chain.
                position.emplace(pBlock, position.size());
            } else if (const auto* pLink = dynamic_cast<const CBlockLinkView*>(pObject)) {
                links.push_back(pLink);
            }
        }
        ASSERT_EQ(position.size(), kBlocks);
        ASSERT_EQ(links.size(), kBlocks - 1);
        std::vector<int> linkedFrom(kBlocks, 0);
        for (const CBlockLinkView* pLink : links) {
            ASSERT_NE(pLink->GetConnection(), nullptr);
            const size_t nSource = position.at(pLink->GetSource());
            ASSERT_EQ(position.at(pLink->GetDestination()), nSource + 1);
            ++linkedFrom[nSource];
            // Each block knows the links at its pins, as the editor needs to move and delete them.
            ASSERT_EQ(pLink->GetSource()->GetOutputLinks().size(), 1u);
            ASSERT_EQ(pLink->GetDestination()->GetInputLinks().size(), 1u);
        }
        EXPECT_EQ(std::count(linkedFrom.begin(), linkedFrom.end() - 1, 1),
                  static_cast<long>(kBlocks - 1));
        EXPECT_THAT(TakeMessages(), HasSubstr("Patch loaded."));
        host.documents.CloseDocument(pLoaded);
    }
}

TEST_F(DocumentFileTest, AFileThatCannotBeLoadedGivesNoDocument) {
    const std::string strGarbage = TempPath("garbage.ztr");
    std::ofstream(strGarbage, std::ios::binary) << "not a patch";
    // Refused by its size before a byte of it is read (sparse: it takes no room on the disk).
    const std::string strHuge = TempPath("huge.ztr");
    { std::ofstream create(strHuge, std::ios::binary); }
    fs::resize_file(strHuge, (std::uintmax_t{1} << 30) + 1);
    for (const std::string& strPath : {strGarbage, TempPath("missing.ztr"), strHuge}) {
        SCOPED_TRACE(strPath);
        TakeMessages();
        EXPECT_EQ(host.documents.OpenDocumentFile(strPath), nullptr);
        const std::string strMessages = TakeMessages();
        EXPECT_THAT(strMessages, HasSubstr("Loading patch \"" + strPath + "\"..."));
        // The reason is a line of its own, ended before the next message.
        const size_t nReason = strMessages.find("(Error)   Cannot ");
        ASSERT_NE(nReason, std::string::npos) << strMessages;
        EXPECT_EQ(strMessages.find("\n(Error)   Patch load FAILED!\n", nReason),
                  strMessages.find('\n', nReason))
            << strMessages;
        EXPECT_THAT(strMessages, ::testing::Not(HasSubstr("Patch loaded.")));
        EXPECT_FALSE(host.documents.GetLastOpenError().empty());
    }
    EXPECT_TRUE(host.documents.GetDocuments().empty());
    EXPECT_EQ(host.documents.GetActiveDocument(), nullptr);
}

TEST_F(DocumentFileTest, TheOpenDocumentListKeepsTheOrderAndMarksUnsavedDocuments) {
    const std::string strFirst = SavePatch("first.ztr", {CLSID_SampleCounter});
    const std::string strSecond = SavePatch("second.ztr", {});
    CZontaraDoc* pFirst = host.documents.OpenDocumentFile(strFirst);
    host.documents.OnFileNew();
    CZontaraDoc* pSecond = host.documents.OpenDocumentFile(strSecond);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_THAT(host.documents.GetOpenDocumentPaths(),
                ElementsAre(ElementsAre(strFirst, "", strSecond)));

    // Activation keeps the application's active document path.
    EXPECT_EQ(host.activePath, strSecond);
    host.documents.ActivateDocument(pFirst);
    EXPECT_EQ(host.documents.GetActiveDocument(), pFirst);
    EXPECT_EQ(host.activePath, strFirst);
    // The view that lost the activation is handed over and then forgotten.
    EXPECT_EQ(host.lastDeactivated, nullptr);

    // Reopening: the stored active document ends up active; a missing file is skipped.
    host.documents.CloseAllDocuments();
    COpenDocumentList list;
    list.strActiveDocument = strFirst;
    list.templates = {{strFirst, TempPath("gone.ztr"), strSecond}};
    EXPECT_EQ(host.documents.ReopenDocuments(list), 2);
    ASSERT_EQ(host.documents.GetDocuments().size(), 2u);
    EXPECT_EQ(host.documents.GetActiveDocument()->GetPathName(), strFirst);
}

}  // namespace
}  // namespace doctest
