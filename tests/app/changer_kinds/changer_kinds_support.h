// What the changer tests share: the bytes of the changer record every kind begins with, and a
// sample block with one parameter linked to a changer.
#pragma once

#include <string>
#include <vector>

#include "patch_view_fixture.h"
#include "record_bytes.h"
#include "zontara/app/editor/param_changer_view.h"

class CBlockView;
class CParamLinkView;

namespace changertest {

// The changer record of a changer that is the patch's first object (its owner is the view,
// index 2): version 2, owner, rectangle, value type, interval, domain, step and no links.
struct ChangerRecord {
    RECT rect{10, 20, 210, 120};
    DWORD valueType = 3;
    double low = 0.0;
    double high = 0.0;
    double domainLow = 0.0;
    double domainHigh = 0.0;
    double step = 1.0;
};
apptest::Bytes& AppendChangerRecord(apptest::Bytes& b, const ChangerRecord& r);

// The font a command changer starts with: Tahoma, character height 11, default character set.
apptest::Bytes& AppendControlFont(apptest::Bytes& b);

// A document of a patch whose only object is the first object of the class.
std::vector<BYTE> SingleObjectPatch(const std::string& className,
                                    const std::vector<BYTE>& objectRecord);

class ChangerTest : public apptest::PatchViewTest {
protected:
    ChangerTest();
    ~ChangerTest() override;

    // Exports the parameter and links the changer to it; fails the test when the link is refused.
    CParamLinkView* Link(CPatchView& view, CParamChangerView* pChanger, CBlockView* pBlock,
                         int nParam);
    // The parameter's current value on the block.
    static CParamValue ParamOf(CBlockView* pBlock, int nParam);

    int beeps = 0;
};

}  // namespace changertest
