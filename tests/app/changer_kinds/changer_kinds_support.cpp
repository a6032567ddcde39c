#include "changer_kinds_support.h"

#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"

namespace changertest {

apptest::Bytes& AppendChangerRecord(apptest::Bytes& b, const ChangerRecord& r) {
    b.u32(2).u16(2);
    b.rect(r.rect.left, r.rect.top, r.rect.right, r.rect.bottom);
    b.u32(r.valueType).f64(r.low).f64(r.high).f64(r.domainLow).f64(r.domainHigh).f64(r.step);
    return b.u16(0);
}

apptest::Bytes& AppendControlFont(apptest::Bytes& b) {
    b.u32(static_cast<DWORD>(-11)).u32(0).u32(0).u32(0).u32(0);
    b.u8(0).u8(0).u8(0).u8(1).u8(0).u8(0).u8(0).u8(0);
    return b.str("Tahoma");
}

std::vector<BYTE> SingleObjectPatch(const std::string& className,
                                    const std::vector<BYTE>& objectRecord) {
    apptest::Bytes b;
    b.patchHead(1).newClass(className).raw(objectRecord).patchTail();
    return b.v;
}

ChangerTest::ChangerTest() {
    CParamChangerView::SetBeepHandler([this] { ++beeps; });
}

ChangerTest::~ChangerTest() {
    CParamChangerView::SetBeepHandler({});
}

CParamLinkView* ChangerTest::Link(CPatchView& view, CParamChangerView* pChanger, CBlockView* pBlock,
                                  int nParam) {
    const int nPosition = pBlock->SetExported(nParam, TRUE);
    pBlock->UpdateLayout();  // the new parameter pin
    auto* pLink = apptest::AddTo(view, new CParamLinkView(&view), TRUE);
    pLink->StartAtChanger(pChanger);
    EXPECT_TRUE(pLink->CanConnect(pBlock, nPosition));
    pLink->ConnectTo(pBlock, nPosition);
    return pLink;
}

CParamValue ChangerTest::ParamOf(CBlockView* pBlock, int nParam) {
    CParamValue value;
    pBlock->GetBlockInstance()->GetParam(nParam, &value);
    return value;
}

}  // namespace changertest
