#include "dialog_fixture.h"

#include <QtCore/QCoreApplication>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/zontara_doc.h"

namespace dlgtest {

namespace {

// Registers the libraries besides the sample library that the patch view tests register (which
// also starts COM for the process).
class MoreLibraries : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char* pszPath : {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH,
                                    ZTR_GENERIC_LIBRARY_PATH, ZTR_DIALOG_LIBRARY_PATH}) {
            const std::string command =
                std::string("'") + ZTR_REGSVR_PATH + "' -s '" + pszPath + "' 2>&1";
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        }
    }
};

[[maybe_unused]] auto* const g_libraries = ::testing::AddGlobalTestEnvironment(new MoreLibraries);

}  // namespace

CZontaraDoc* DialogTest::OpenPatch(const std::vector<CLSID>& blocks, const std::string& strName) {
    const std::string strPath = SavePatch(strName, blocks);
    CZontaraDoc* pDocument = host.documents.OpenDocumentFile(strPath);
    EXPECT_NE(pDocument, nullptr) << TakeMessages();
    return pDocument;
}

CBlockView* DialogTest::BlockOf(CZontaraDoc& document, size_t i) {
    return dynamic_cast<CBlockView*>(document.GetView()->GetPatchView()->GetObjects().at(i));
}

bool DialogTest::RunCommand(CZontaraDoc& document, CObjectView* pObject, UINT nCommand) {
    CPatchView* pPatch = document.GetView()->GetPatchView();
    pPatch->ClearSelection();
    pPatch->SelectObject(pObject, TRUE, TRUE);
    return document.GetView()->OnCommand(nCommand);
}

void DialogTest::Pump() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace dlgtest
