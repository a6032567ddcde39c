// A patch file whose blocks' link lists name links that are not theirs (doubled, swapped, of
// other blocks, one of them a link the load drops as hanging) is opened, run, edited and saved as
// a user does: every list holds exactly its block's links from the load on, the load counts what
// it mended, and the link those lists named can be deleted and brought back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "foreign_link_lists.h"
#include "generic_clsids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"

namespace editortest {
namespace {

// Each block's lists, output list first, the links named by their positions in the object list.
std::string LinkLists(const CPatchView& view) {
    const std::vector<CObjectView*>& objects = view.GetObjects();
    const auto name = [&](const CObjectView* pLink) {
        const auto found = std::find(objects.begin(), objects.end(), pLink);
        return found == objects.end() ? std::string("?") : std::to_string(found - objects.begin());
    };
    std::string text;
    for (const CObjectView* pObject : objects) {
        const auto* pBlock = dynamic_cast<const CBlockView*>(pObject);
        if (pBlock == nullptr)
            continue;
        text += pBlock->GetBlockInstance()->GetLabel() + ":";
        for (const CObjectView* pLink : pBlock->GetOutputLinks())
            text += name(pLink);
        text += "/";
        for (const CObjectView* pLink : pBlock->GetInputLinks())
            text += name(pLink);
        text += " ";
    }
    return text;
}

class EditorLinkListsTest : public EditorTest {
protected:
    CZontaraDoc* Open(const std::string& strPath) {
        CZontaraDoc* pDocument = host.documents.OpenDocumentFile(strPath);
        EXPECT_NE(pDocument, nullptr) << TakeMessages();
        return pDocument;
    }
    // Selects the link at the position and deletes it with the Delete command.
    void DeleteLink(CZontaraDoc* pDocument, size_t nAt) {
        CPatchView& patch = Patch(pDocument);
        ASSERT_LT(nAt, patch.GetObjects().size());
        patch.ClearSelection();
        patch.SelectObject(patch.GetObjects()[nAt], TRUE, FALSE);
        ASSERT_TRUE(Command(kCmdEditDelete, pDocument));
    }
};

// K (a periodic bang) feeds copier A through L0 (object 3), A feeds copier B through L1 (4).
constexpr const char* kMended = "K:3/ A:4/3 B:/4 ";

TEST_F(EditorLinkListsTest, ListsNamingOtherLinksAreMendedOnLoadAndThePatchRunsAndSaves) {
    host.settings.m_bAutoSave = FALSE;
    const std::string strPath = TempPath("lists.ztr");
    {
        const std::vector<BYTE> bytes =
            apptest::ForeignLinkListsPatch(CLSID_GenericPeriodicBang, CLSID_GenericCopier);
        std::ofstream out(strPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    CZontaraDoc* pDocument = Open(strPath);
    ASSERT_NE(pDocument, nullptr);
    const std::string strLoad = TakeMessages();
    EXPECT_NE(strLoad.find("Deleting hanging link.\n"), std::string::npos) << strLoad;
    EXPECT_NE(strLoad.find("1 link dropped (1 no longer fit their pins); " +
                           std::to_string(apptest::kForeignLinkListRepairs) +
                           " entries of blocks' link lists dropped or added"),
              std::string::npos)
        << strLoad;
    // The hanging link went with the window's attach.
    ASSERT_EQ(Patch(pDocument).GetObjects().size(), 5u);
    EXPECT_EQ(LinkLists(Patch(pDocument)), kMended);

    // The start and the stop mark what each active block feeds, along its output list.
    ASSERT_TRUE(Command(kCmdLockAndStart, pDocument));
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STARTED)) << TakeMessages();
    ASSERT_TRUE(Command(kCmdStop, pDocument));
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STOPPED)) << TakeMessages();
    Unlock(*pDocument);
    EXPECT_EQ(TakeMessages().find("(Error)"), std::string::npos);

    // The link between the copiers, which other blocks' lists named, deleted and brought back.
    DeleteLink(pDocument, 4);
    EXPECT_EQ(LinkLists(Patch(pDocument)), "K:3/ A:/3 B:/ ");
    ASSERT_TRUE(Command(kCmdEditUndo, pDocument));
    EXPECT_EQ(LinkLists(Patch(pDocument)), kMended);

    // Saving over the file asks first: it was loaded with repairs.
    host.answers = {EDocumentAnswer::Yes};
    ASSERT_TRUE(Command(kCmdFileSave, pDocument));
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_NE(host.questions[0].find("loaded with repairs"), std::string::npos);
    host.documents.CloseAllDocuments();
    TakeMessages();

    pDocument = Open(strPath);
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(TakeMessages().find("repairs"), std::string::npos);
    EXPECT_EQ(LinkLists(Patch(pDocument)), kMended);
    DeleteLink(pDocument, 3);
    ASSERT_TRUE(Command(kCmdFileSave, pDocument));
    host.documents.CloseAllDocuments();
    pDocument = Open(strPath);
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(LinkLists(Patch(pDocument)), "K:/ A:3/ B:/3 ");
}

}  // namespace
}  // namespace editortest
