// A patch assembled in code, saved to a file, loaded, then run through its run-time patch.
#include <filesystem>

#include "patch_view_support.h"
#include "sample_ids.h"
#include "temp_folder.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"

namespace patchviewtest {
namespace {

using PatchViewRunTest = PatchViewTest;

TEST_F(PatchViewRunTest, ALoadedPatchLocksStartsStopsAndReleases) {
    const std::string path =
        (tempfolder::OwnTempFolder("ztr-patch-view-test") / "run.ztr").string();
    {
        CPatchView view;
        CBlockView* pFirst = Insert(view, CLSID_SampleCounter, POINT{100, 100});
        Insert(view, CLSID_SampleCounter, POINT{100, 200});
        pFirst->SetParam(kCounterStep, CParamValue(5));
        auto* pLabel = new CLabelView(&view);
        pLabel->SetRect(RECT{10, 300, 110, 320}, FALSE);
        view.AddObject(pLabel, FALSE);
        std::string error;
        ASSERT_TRUE(ztr::SavePatchFile(path, view, &error)) << error;
    }
    ASSERT_EQ(InUse(), 0);

    std::string error;
    std::unique_ptr<CPatchView> pView = ztr::LoadPatchFile(path, &error);
    ASSERT_NE(pView, nullptr) << error;
    ASSERT_EQ(pView->GetObjects().size(), 3u);
    auto* pFirst = dynamic_cast<CBlockView*>(pView->GetObjects()[0]);
    ASSERT_NE(pFirst, nullptr);
    CParamValue step;
    ASSERT_EQ(pFirst->GetBlockInstance()->GetParam(kCounterStep, &step), S_OK);
    EXPECT_EQ(step.GetInt(), 5);
    EXPECT_GE(pView->GetExtent().cy, 320);

    CPatchData* pData = pView->GetPatchData();
    ASSERT_EQ(pData->GetBlocks().size(), 2u);
    ASSERT_TRUE(pData->Initialize(FALSE)) << TakeMessages();
    pView->OnLock();
    EXPECT_TRUE(pView->IsLocked());
    EXPECT_EQ(pView->GetToolMode(), CPatchView::kToolRun);
    EXPECT_FALSE(pFirst->IsDesignMode());
    EXPECT_TRUE(pData->Start());
    pData->Stop();
    pView->UpdateRunStates();
    EXPECT_FALSE(pFirst->IsDesignMode());  // stopped: drawn inactive
    EXPECT_TRUE(pData->Release());
    pView->OnUnlock();
    EXPECT_FALSE(pView->IsLocked());
    EXPECT_EQ(pView->GetToolMode(), CPatchView::kToolSelector);
    EXPECT_TRUE(pFirst->IsDesignMode());
    pView.reset();
    EXPECT_EQ(InUse(), 0);
}

}  // namespace
}  // namespace patchviewtest
