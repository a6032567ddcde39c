// A patch whose load dropped blocks and links (their library is not registered here) must never
// be written over its file without the user's word: not by AutoSave when it is locked, not by a
// hidden run, and not by Save before the user has answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "document_fixture.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"

namespace doctest {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DocumentRepairTest : public DocumentTest {
protected:
    // hello.ztr, whose blocks come from a library the test's catalog does not hold.
    std::string CopyHello() {
        // The example's labels: making one links their class into the test, as the program has it.
        CPatchView view;
        view.AddObject(new CLabelView(&view), TRUE);
        const std::string strPath = TempPath("hello.ztr");
        fs::copy_file(ZTR_EXAMPLES_DIR "/hello.ztr", strPath, fs::copy_options::overwrite_existing);
        return strPath;
    }

    // Locks the patch as the menu does and waits for the outcome, whichever it is; unlocks again.
    void LockAndRelease(CZontaraDoc& document) {
        const size_t nFrom = host.outcomes.size();
        ASSERT_TRUE(document.OnCommand(kCmdUnlock));
        ASSERT_TRUE(PumpUntil([&] {
            for (size_t i = nFrom; i < host.outcomes.size(); ++i) {
                if (host.outcomes[i].first == WM_PATCH_INITIALIZED ||
                    host.outcomes[i].first == WM_PATCH_INITFAILED)
                    return true;
            }
            return false;
        }));
        if (document.IsPatchLocked())
            Unlock(document);
    }
};

TEST_F(DocumentRepairTest, AutoSaveAndSaveLeaveTheFileOfARepairingLoadAlone) {
    const std::string strPath = CopyHello();
    const std::string strBefore = ReadBytes(strPath);
    host.settings.m_bAutoSave = TRUE;
    for (const bool bHidden : {true, false}) {
        SCOPED_TRACE(bHidden ? "hidden" : "in the window");
        host.hidden = bHidden;
        host.questions.clear();
        CZontaraDoc* pDocument = host.documents.OpenDocumentFile(strPath);
        ASSERT_NE(pDocument, nullptr) << TakeMessages();
        EXPECT_TRUE(pDocument->IsModified());
        const std::string strLoad = TakeMessages();
        EXPECT_NE(strLoad.find("7 blocks dropped (7 not installed)"), std::string::npos) << strLoad;
        EXPECT_NE(strLoad.find("6 links dropped (6 lost a block)"), std::string::npos) << strLoad;
        EXPECT_NE(strLoad.find("ZtrGeneric.so"), std::string::npos) << strLoad;

        LockAndRelease(*pDocument);
        EXPECT_NE(TakeMessages().find("AutoSave skipped"), std::string::npos);
        EXPECT_EQ(ReadBytes(strPath), strBefore);

        // Save asks first; No offers another name, which is refused here.
        host.savePath.clear();
        EXPECT_TRUE(pDocument->OnCommand(kCmdFileSave));
        ASSERT_EQ(host.questions.size(), 1u);
        EXPECT_NE(host.questions[0].find("loaded with repairs"), std::string::npos);
        EXPECT_EQ(ReadBytes(strPath), strBefore);
        EXPECT_TRUE(pDocument->IsModified());
        pDocument->ClearModified();
        host.documents.CloseAllDocuments();
    }

    // Saving under another name keeps the original; only a Yes writes over it.
    CZontaraDoc* pDocument = host.documents.OpenDocumentFile(strPath);
    ASSERT_NE(pDocument, nullptr);
    host.answers = {EDocumentAnswer::No};
    host.savePath = TempPath("repaired.ztr");
    EXPECT_TRUE(pDocument->OnCommand(kCmdFileSave));
    EXPECT_EQ(ReadBytes(strPath), strBefore);
    EXPECT_TRUE(fs::exists(host.savePath));
    EXPECT_EQ(pDocument->GetPathName(), host.savePath);
    EXPECT_TRUE(pDocument->GetLoadRepairs().empty());
    host.documents.CloseAllDocuments();

    pDocument = host.documents.OpenDocumentFile(strPath);
    ASSERT_NE(pDocument, nullptr);
    host.answers = {EDocumentAnswer::Yes};
    EXPECT_TRUE(pDocument->OnCommand(kCmdFileSave));
    EXPECT_NE(ReadBytes(strPath), strBefore);
}

}  // namespace
}  // namespace doctest
