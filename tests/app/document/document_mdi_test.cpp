// With a main frame the patch windows live in its MDI area: activating a window there makes its
// patch the active one, and the frame's toolbars lose their tool tips while a patch is locked.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMdiArea>

#include "document_fixture.h"
#include "sample_ids.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_doc.h"

namespace doctest {
namespace {

class FrameHost : public IMainFrameHost {
public:
    bool IsEmbedding() const override { return false; }
    bool IsHidden() const override { return false; }
    bool IsTrayIconVisible() const override { return false; }
    void SetClosing() override {}
    void SaveOpenDocuments() override {}
    bool OpenDocumentFile(const char*) override { return false; }
    void CloseActiveDocument() override {}
    void CompleteRemoteRequest(HRESULT) override {}
    QWidget* CreateToolWindow(EToolWindow, QWidget*) override { return nullptr; }
    bool IsToolWindowPinned(EToolWindow) const override { return false; }
    void OnToolWindowOpened(EToolWindow, QWidget*) override {}
    void OnToolWindowClosing(EToolWindow, QWidget*) override {}
    CZontaraView* GetActiveView() const override { return nullptr; }
};

class DocumentMdiTest : public DocumentTest {
protected:
    DocumentMdiTest() {
        frame.resize(800, 600);
        frame.show();
        host.mainFrame = &frame;
    }
    // The patch windows go before the frame that holds them.
    ~DocumentMdiTest() override {
        for (CZontaraDoc* pDocument : std::vector<CZontaraDoc*>(host.documents.GetDocuments()))
            Unlock(*pDocument);
        host.documents.CloseAllDocuments();
        host.mainFrame = nullptr;
    }

    FrameHost frameHost;
    CMainFrame frame{frameHost};
};

TEST_F(DocumentMdiTest, PatchWindowsGoIntoTheMdiAreaAndFollowItsActivation) {
    host.settings.m_bAutoSave = FALSE;
    CZontaraDoc* pFirst =
        host.documents.OpenDocumentFile(SavePatch("first.ztr", {CLSID_SampleCounter}));
    CZontaraDoc* pSecond = host.documents.OnFileNew();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    QMdiArea* pArea = frame.GetMdiArea();
    ASSERT_EQ(pArea->subWindowList().size(), 2);
    EXPECT_TRUE(pFirst->GetFrame()->isVisible());
    EXPECT_EQ(host.documents.GetActiveDocument(), pSecond);

    // The user brings the first window forward.
    pArea->setActiveSubWindow(pFirst->GetFrame());
    EXPECT_EQ(host.activeView, pFirst->GetView());
    EXPECT_EQ(host.activePath, pFirst->GetPathName());
    // The next-window command cycles through the area.
    ASSERT_TRUE(pFirst->GetView()->OnCommand(61188));
    EXPECT_EQ(host.documents.GetActiveDocument(), pSecond);

    // Tool tips are off while the patch is locked.
    EXPECT_TRUE(frame.AreToolbarToolTipsEnabled());
    pFirst->ToggleLock();
    ASSERT_TRUE(PumpUntil([&] { return pFirst->IsPatchLocked(); })) << TakeMessages();
    EXPECT_FALSE(frame.AreToolbarToolTipsEnabled());
    Unlock(*pFirst);
    EXPECT_TRUE(frame.AreToolbarToolTipsEnabled());

    // Closing a window in the area closes its document.
    EXPECT_TRUE(pSecond->GetFrame()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.documents.GetDocuments().size(), 1u);
    EXPECT_EQ(pArea->subWindowList().size(), 1);
    EXPECT_EQ(host.documents.GetActiveDocument(), pFirst);
}

}  // namespace
}  // namespace doctest
