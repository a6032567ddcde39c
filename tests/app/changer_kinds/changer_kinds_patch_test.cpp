// The three kinds in a patch with the sample blocks: saved to a file and loaded back with their
// links to the blocks' parameters, and painted as they look.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "changer_kinds_support.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/system_params.h"

namespace changertest {
namespace {

class ChangerPatchTest : public ChangerTest {};

template <typename T>
T* FindFirst(const CPatchView& view) {
    for (CObjectView* pObject : view.GetObjects()) {
        if (auto* p = dynamic_cast<T*>(pObject)) {
            return p;
        }
    }
    return nullptr;
}

TEST_F(ChangerPatchTest, LinkedChangersComeBackFromTheFileWithTheirLinks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("changers.ztr").toStdString();
    std::vector<BYTE> saved;
    {
        CPatchView view;
        CBlockView* pCounter = AddBlock(view, CLSID_SampleCounter, POINT{300, 40});
        CBlockView* pGain = AddBlock(view, CLSID_SampleGain, POINT{300, 200});
        const int nActivation = pCounter->GetInfo().iNumParams + kSystemParamActivation;

        auto* pCommand = apptest::AddTo(view, new CCommandParamChangerView(&view));
        pCommand->SetRect(RECT{10, 10, 110, 50}, FALSE);
        pCommand->SetLabel("Toggle");
        pCommand->SetFireFlags(TRUE, TRUE);
        Link(view, pCommand, pCounter, nActivation);

        auto* pCombo = apptest::AddTo(view, new CComboParamChangerView(&view));
        pCombo->SetRect(RECT{10, 60, 110, 160}, FALSE);
        pCombo->GetItems().Add("Slow", 1.0);
        pCombo->GetItems().Add("Fast", 10.0);
        Link(view, pCombo, pCounter, kCounterStep);

        auto* pCheck = apptest::AddTo(view, new CCheckBoxParamChangerView(&view));
        pCheck->SetRect(RECT{10, 170, 110, 200}, FALSE);
        pCheck->SetLabel("Run");
        Link(view, pCheck, pGain, pGain->GetInfo().iNumParams + kSystemParamActivation);

        std::string error;
        ASSERT_TRUE(ztr::SavePatchFile(path, view, &error)) << error;
        saved = Store(view);
    }
    std::string error;
    std::unique_ptr<CPatchView> pLoaded = ztr::LoadPatchFile(path, &error);
    ASSERT_NE(pLoaded, nullptr) << error;
    EXPECT_EQ(TakeMessages().find("Deleting"), std::string::npos);
    EXPECT_FALSE(pLoaded->RemoveBrokenObjects());
    EXPECT_EQ(Store(*pLoaded), saved);

    auto* pCommand = FindFirst<CCommandParamChangerView>(*pLoaded);
    auto* pCombo = FindFirst<CComboParamChangerView>(*pLoaded);
    auto* pCheck = FindFirst<CCheckBoxParamChangerView>(*pLoaded);
    ASSERT_TRUE(pCommand != nullptr && pCombo != nullptr && pCheck != nullptr);
    EXPECT_EQ(pCommand->GetLabel(), "Toggle");
    EXPECT_TRUE(pCommand->GetFireOnRelease());
    EXPECT_EQ(pCombo->GetItems().GetSize(), 2);
    EXPECT_EQ(pCheck->GetLabel(), "Run");
    for (CParamChangerView* pChanger : std::vector<CParamChangerView*>{pCommand, pCombo, pCheck}) {
        ASSERT_EQ(pChanger->GetLinks().size(), 1u);
        const CParamLinkView* pLink = pChanger->GetLinks()[0];
        EXPECT_EQ(pLink->GetChanger(), pChanger);
        ASSERT_NE(pLink->GetDestination(), nullptr);
    }
    EXPECT_EQ(pCombo->GetLinks()[0]->GetDestinationIndex(), kCounterStep);
    EXPECT_EQ(pCombo->GetValueType(), ZTRP_INTEGER_CAST);

    // The loaded command changer drives the loaded block.
    CBlockView* pCounter = pCommand->GetLinks()[0]->GetDestination();
    const BOOL before = pCounter->GetBlockInstance()->IsActivated();
    pCommand->ApplyControlValue();
    EXPECT_NE(pCounter->GetBlockInstance()->IsActivated(), before);
}

TEST_F(ChangerPatchTest, EachKindPaintsItsControl) {
    CPatchView view;
    auto* pCommand = apptest::AddTo(view, new CCommandParamChangerView(&view));
    pCommand->SetRect(RECT{10, 10, 110, 50}, FALSE);
    pCommand->CreateControl(nullptr);
    pCommand->SetEventMode(kEventPatchLock, 0, 0);
    pCommand->SetBkColor(RGB(0, 200, 0));
    auto* pButton = apptest::AddTo(view, new CCommandParamChangerView(&view));
    pButton->SetRect(RECT{150, 10, 250, 50}, FALSE);
    pButton->CreateControl(nullptr);
    pButton->SetBkColor(RGB(0, 0, 200));
    auto* pCheck = apptest::AddTo(view, new CCheckBoxParamChangerView(&view));
    pCheck->SetRect(RECT{10, 70, 110, 100}, FALSE);
    pCheck->CreateControl(nullptr);
    auto* pCombo = apptest::AddTo(view, new CComboParamChangerView(&view));
    pCombo->SetRect(RECT{150, 70, 250, 170}, FALSE);
    pCombo->CreateControl(nullptr);

    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view.Draw(painter);
    }
    // The event box and the button face in their background colours, near their corners (the
    // text is centred).
    EXPECT_EQ(image.pixelColor(14, 14), QColor(0, 200, 0));
    EXPECT_EQ(image.pixelColor(154, 14), QColor(0, 0, 200));
    // The pins are drawn in the pen's colour (black by default).
    const RECT& pin = pCheck->GetHandles().at(0);
    EXPECT_EQ(image.pixelColor(pin.left + 1, pin.top + 1), QColor(0, 0, 0));
    // The check box is checked at design time: a tick crosses its box.
    bool tick = false;
    const RECT& box = pCheck->GetControlRect();
    for (int x = box.left + 3; x < box.left + 16; ++x) {
        for (int y = box.top; y < box.bottom; ++y) {
            tick = tick || image.pixelColor(x, y).lightness() < 100;
        }
    }
    EXPECT_TRUE(tick);
    // The unlocked combo outlines the opened list's extent, below its closed box.
    const RECT& rc = pCombo->GetBoundingRect();
    bool outlined = false;
    for (int y = pCombo->GetClosedRect().bottom + 2; y < rc.bottom - 6; ++y) {
        outlined = outlined || image.pixelColor(rc.left, y) != QColor(Qt::white);
    }
    EXPECT_TRUE(outlined);
}

}  // namespace
}  // namespace changertest
