// Patch windows share their maximized state and record the locked patch being closed.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>

#include "zontara/app/shell/child_frame.h"

namespace {

class FakeDocument : public IChildFrameDocument {
public:
    explicit FakeDocument(bool bLocked) : m_bLocked(bLocked) {}
    bool IsPatchLocked() const override { return m_bLocked; }

private:
    bool m_bLocked;
};

class ChildFrameTest : public testing::Test {
protected:
    void SetUp() override {
        area.resize(600, 400);
        area.show();
    }

    CChildFrame* Open() {
        auto* pFrame = new CChildFrame(shared);
        pFrame->setWidget(new QLabel("patch"));
        pFrame->setAttribute(Qt::WA_DeleteOnClose);
        area.addSubWindow(pFrame);
        pFrame->show();
        QApplication::processEvents();
        return pFrame;
    }

    CChildFrameShared shared;
    QMdiArea area;
};

TEST_F(ChildFrameTest, NewPatchWindowsOpenAsTheLastOneWasMaximizedOrRestored) {
    CChildFrame* pFirst = Open();
    EXPECT_FALSE(pFirst->isMaximized());
    pFirst->showMaximized();
    EXPECT_TRUE(shared.bPatchWindowsMaximized);
    EXPECT_TRUE(pFirst->IsFrameMaximized());

    CChildFrame* pSecond = Open();
    EXPECT_TRUE(pSecond->isMaximized());
    EXPECT_TRUE(pSecond->IsFrameMaximized());

    pSecond->showNormal();
    EXPECT_FALSE(shared.bPatchWindowsMaximized);
    EXPECT_FALSE(pSecond->IsFrameMaximized());
    // A window that opened maximized restores to a size a patch can be worked in, not to its
    // title bar.
    QApplication::processEvents();
    EXPECT_GE(pSecond->width(), area.width() / 2);
    EXPECT_GE(pSecond->height(), area.height() / 2);
    CChildFrame* pThird = Open();
    EXPECT_FALSE(pThird->isMaximized());
}

TEST_F(ChildFrameTest, MinimizingAMaximizedWindowKeepsTheSharedFlag) {
    CChildFrame* pFrame = Open();
    pFrame->showMaximized();
    pFrame->showMinimized();
    EXPECT_TRUE(shared.bPatchWindowsMaximized);
    EXPECT_TRUE(Open()->isMaximized());
}

TEST_F(ChildFrameTest, ClosingRecordsTheDocumentOfALockedPatchOnly) {
    FakeDocument locked(true);
    FakeDocument unlocked(false);

    CChildFrame* pLocked = Open();
    pLocked->SetDocument(&locked);
    pLocked->close();
    EXPECT_EQ(shared.pClosingWhileLocked, &locked);

    CChildFrame* pUnlocked = Open();
    pUnlocked->SetDocument(&unlocked);
    pUnlocked->close();
    EXPECT_EQ(shared.pClosingWhileLocked, nullptr);

    // A frame without a document leaves the record alone.
    shared.pClosingWhileLocked = &locked;
    Open()->close();
    EXPECT_EQ(shared.pClosingWhileLocked, &locked);
}

}  // namespace
