// The controls a user places: they sit on the grid, a text label is shaded while the patch is
// edited, and the context menus of the five changers, opened by a right click, list their own
// commands and the clipboard ones, act on the control clicked and stay shut while the patch is
// locked. A picture of each menu is left in the build tree.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPalette>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"
#include "generic_clsids.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/object_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"

namespace editortest {
namespace {

using Items = std::vector<std::pair<std::string, UINT>>;

// The clipboard and selection commands every control menu ends with ("" is a separator).
Items WithClipboard(Items items) {
    const Items tail = {{"", 0},
                        {"Cu&t", kCmdEditCut},
                        {"&Copy", kCmdEditCopy},
                        {"&Delete", kCmdEditDelete},
                        {"", 0},
                        {"Select &All", kCmdEditSelectAll}};
    items.insert(items.end(), tail.begin(), tail.end());
    return items;
}

Items ItemsOf(const QMenu& menu) {
    Items items;
    for (QAction* pAction : menu.actions()) {
        if (pAction->isSeparator() && !pAction->text().isEmpty())
            continue;  // the title
        items.emplace_back(pAction->text().toStdString(),
                           pAction->isSeparator() ? 0 : pAction->data().toUInt());
    }
    return items;
}

struct ControlMenu {
    UINT tool;
    const char* title;
    const char* picture;
    Items items;
};

class EditorControlMenuTest : public EditorTest {
protected:
    // The control right-clicked near its top (a combo box's closed part): the menu shown.
    QMenu* RightClick(CObjectView* pControl) {
        const RECT r = pControl->GetRect();
        const POINT at{(r.left + r.right) / 2, r.top + 6};
        MoveTo(at);
        Press(at, Qt::NoModifier, Qt::RightButton);
        Release(at, Qt::NoModifier, Qt::RightButton);
        QMenu* pMenu = View().GetLastMenu();
        return pMenu != nullptr && pMenu->isVisible() ? pMenu : nullptr;
    }
};

TEST_F(EditorControlMenuTest, EachChangerHasItsOwnMenu) {
    const ControlMenu menus[] = {
        {kCmdToolEdit, "Edit Ctrl", "edit",
         WithClipboard({{"Set &Font...", kCmdSetFont}, {"Set &Bounds...", kCmdSetBounds}})},
        {kCmdToolHorizontalSlider, "Slider Ctrl", "slider",
         WithClipboard({{"Set &Bounds...", kCmdSetBounds}})},
        {kCmdToolVerticalSlider, "Slider Ctrl", "vertical_slider",
         WithClipboard({{"Set &Bounds...", kCmdSetBounds}})},
        {kCmdToolCommand, "Command Ctrl", "command",
         WithClipboard({{"Set &Event...", kCmdSetEvent},
                        {"", 0},
                        {"Set &Label...", kCmdSetText},
                        {"Set &Font...", kCmdSetFont},
                        {"Set C&olor...", kCmdSetColor}})},
        {kCmdToolComboBox, "ComboBox Ctrl", "combo",
         WithClipboard({{"Set &Items...", kCmdSetItems}, {"Set &Font...", kCmdSetFont}})},
        {kCmdToolCheckBox, "CheckBox Ctrl", "check_box",
         WithClipboard({{"Set &Text...", kCmdSetText}, {"Set &Font...", kCmdSetFont}})},
    };
    NewDocument();
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    for (const ControlMenu& menu : menus) {
        SCOPED_TRACE(menu.title);
        CObjectView* pControl = PlaceControl(menu.tool, POINT{200, 200}, POINT{320, 260});
        QMenu* pMenu = RightClick(pControl);
        ASSERT_NE(pMenu, nullptr);
        EXPECT_EQ(pMenu->title().toStdString(), menu.title);
        EXPECT_EQ(ItemsOf(*pMenu), menu.items);
        const QString picture = QStringLiteral(ZTR_SCREENSHOT_DIR "/context_menu_") +
                                QString::fromLatin1(menu.picture) + QStringLiteral(".png");
        EXPECT_TRUE(pMenu->grab().toImage().save(picture, "PNG"));

        // Its Delete removes the control it was opened on.
        QAction* pDelete = nullptr;
        for (QAction* pAction : pMenu->actions()) {
            if (pAction->data().toUInt() == kCmdEditDelete)
                pDelete = pAction;
        }
        ASSERT_NE(pDelete, nullptr);
        pDelete->trigger();
        pMenu->close();
        QApplication::processEvents();
        EXPECT_TRUE(Patch().GetObjects().empty());
    }
}

// As a user clicks: on the control's own widget, which lies over the patch window (the edit box
// keeps its text menu there; its changer's menu opens on its frame).
TEST_F(EditorControlMenuTest, ARightClickOnTheControlsWidgetOpensItsMenu) {
    const std::pair<UINT, const char*> tools[] = {{kCmdToolComboBox, "ComboBox Ctrl"},
                                                  {kCmdToolCommand, "Command Ctrl"},
                                                  {kCmdToolHorizontalSlider, "Slider Ctrl"},
                                                  {kCmdToolCheckBox, "CheckBox Ctrl"}};
    for (const auto& [nTool, pszTitle] : tools) {
        SCOPED_TRACE(pszTitle);
        NewDocument();
        CObjectView* pControl = PlaceControl(nTool, POINT{200, 200}, POINT{320, 260});
        ASSERT_NE(pControl, nullptr);
        QWidget* pWidget = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            for (QWidget* pChild : View().findChildren<QWidget*>()) {
                if (pChild->isVisible() && pChild->property("ztrControlID").isValid())
                    pWidget = pChild;
            }
            return pWidget != nullptr;
        }));
        const QPoint centre(pWidget->width() / 2, pWidget->height() / 2);
        QTest::mouseMove(pWidget, centre);
        QTest::mousePress(pWidget, Qt::RightButton, Qt::NoModifier, centre);
        QTest::mouseRelease(pWidget, Qt::RightButton, Qt::NoModifier, centre);
        QMenu* pMenu = View().GetLastMenu();
        ASSERT_TRUE(pMenu != nullptr && pMenu->isVisible());
        EXPECT_EQ(pMenu->title().toStdString(), pszTitle);
        pMenu->close();
    }
}

TEST_F(EditorControlMenuTest, NoMenuWhileThePatchIsLocked) {
    NewDocument();
    DropBlock(CLSID_GenericPeriodicBang, POINT{400, 400});
    CObjectView* pEdit = PlaceControl(kCmdToolEdit, POINT{200, 200}, POINT{320, 240});
    ASSERT_TRUE(Command(kCmdUnlock));  // "Locked Mode" locks the patch
    ASSERT_TRUE(PumpUntil([&] { return document->IsPatchLocked(); })) << TakeMessages();
    EXPECT_EQ(RightClick(pEdit), nullptr);
    ASSERT_TRUE(Command(kCmdUnlock));
    ASSERT_TRUE(PumpUntil([&] { return !document->IsPatchLocked(); })) << TakeMessages();
    QMenu* pMenu = RightClick(pEdit);
    ASSERT_NE(pMenu, nullptr);
    pMenu->close();
}

TEST_F(EditorControlMenuTest, PlacedControlsSitOnTheGrid) {
    NewDocument();
    const POINT from{203, 207};
    const POINT to{321, 263};
    for (const UINT nTool : {kCmdToolTextLabel, kCmdToolEdit, kCmdToolCommand}) {
        SCOPED_TRACE(nTool);
        CObjectView* pControl = PlaceControl(nTool, from, to);
        const POINT corner = ztr::SnapToGrid(from);
        ASSERT_FALSE(corner.x == from.x && corner.y == from.y);
        EXPECT_EQ(pControl->GetRect().left, corner.x);
        EXPECT_EQ(pControl->GetRect().top, corner.y);
    }
}

TEST_F(EditorControlMenuTest, ALabelIsShadedWhileThePatchIsEdited) {
    NewDocument();
    DropBlock(CLSID_GenericPeriodicBang, POINT{400, 400});
    auto* pLabel = dynamic_cast<CLabelView*>(
        PlaceControl(kCmdToolTextLabel, POINT{200, 200}, POINT{320, 240}));
    ASSERT_TRUE(pLabel != nullptr && pLabel->GetControl() != nullptr);
    const auto background = [pLabel] {
        return pLabel->GetControl()->palette().color(QPalette::Window);
    };
    EXPECT_TRUE(pLabel->GetControl()->autoFillBackground());
    EXPECT_EQ(background(), QColor(245, 245, 245));
    ASSERT_TRUE(Command(kCmdUnlock));
    ASSERT_TRUE(PumpUntil([&] { return document->IsPatchLocked(); })) << TakeMessages();
    EXPECT_EQ(background(), QColor(Qt::white));
    ASSERT_TRUE(Command(kCmdUnlock));
    ASSERT_TRUE(PumpUntil([&] { return !document->IsPatchLocked(); })) << TakeMessages();
    EXPECT_EQ(background(), QColor(245, 245, 245));
}

}  // namespace
}  // namespace editortest
