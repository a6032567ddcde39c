#include "changer_test_support.h"

#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/param_changer_view.h"
#include "zontara/app/editor/param_link_view.h"

namespace changertest {

ChangerTest::ChangerTest() {
    CParamChangerView::SetBeepHandler([this] { ++beeps; });
}

ChangerTest::~ChangerTest() {
    CParamChangerView::SetBeepHandler(nullptr);
}

CParamLinkView* ChangerTest::Link(CPatchView& view, CParamChangerView* pChanger, CBlockView* pBlock,
                                  int nParam) {
    int nPosition = pBlock->GetExportedPosition(nParam);
    if (nPosition < 0) {
        nPosition = pBlock->SetExported(nParam, TRUE);
        pBlock->UpdateLayout();
    }
    auto* pLink = new CParamLinkView(&view);
    view.AddObject(pLink, TRUE);
    pLink->StartAtChanger(pChanger);
    EXPECT_TRUE(pLink->CanConnect(pBlock, nPosition));
    pLink->ConnectTo(pBlock, nPosition);
    return pLink;
}

std::unique_ptr<CPatchView> ChangerTest::LoadSlider(const std::string& strClass, DWORD dwType,
                                                    double dLow, double dHigh, double dStep) {
    Bytes file;
    file.patchHead(1).newClass(strClass).u32(2).u16(2).rect(0, 0, 100, 40).u32(dwType);
    file.f64(dLow).f64(dHigh).f64(dLow).f64(dHigh).f64(dStep).u16(0).patchTail();
    std::string error;
    std::unique_ptr<CPatchView> pView = Load(file.v, &error);
    EXPECT_NE(pView, nullptr) << error;
    return pView;
}

}  // namespace changertest
