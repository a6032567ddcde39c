// What the changer tests share beyond a test on the real patch view: beeps counted, changers placed
// and linked, and a patch holding one slider as a file gives it.
#pragma once

#include <memory>
#include <string>

#include "patch_view_fixture.h"
#include "platform/types.h"
#include "record_bytes.h"
#include "zontara/app/editor/patch_view.h"

class CBlockView;
class CParamChangerView;
class CParamLinkView;

namespace changertest {

using apptest::Bytes;

class ChangerTest : public apptest::PatchViewTest {
public:
    ChangerTest();
    ~ChangerTest() override;

    // The changer placed in the view (at the tail of its object list) with the rectangle.
    template <class T>
    T* Place(CPatchView& view, RECT rect) {
        auto* pChanger = new T(&view);
        view.AddObject(pChanger, FALSE);
        pChanger->SetRect(rect, FALSE);
        return pChanger;
    }
    // A parameter link drawn from the changer to the block's parameter, which is exported first
    // when it is not.
    CParamLinkView* Link(CPatchView& view, CParamChangerView* pChanger, CBlockView* pBlock,
                         int nParam);

    // A patch holding one slider of the class, with the value type and interval as a file gives
    // them (a slider's record is the changer record alone); the slider is the view's only object.
    static std::unique_ptr<CPatchView> LoadSlider(const std::string& strClass, DWORD dwType,
                                                  double dLow, double dHigh, double dStep);

    int beeps = 0;
};

}  // namespace changertest
