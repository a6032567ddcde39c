#include "zontara/sdk/gui/about_dlg.h"

#include <gtest/gtest.h>

#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "platform/window_message.h"
#include "zontara/sdk/about_dialog_hooks.h"
#include "zontara/sdk/assertion.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/gui/dialog_template.h"
#include "zontara/sdk/gui/install.h"

namespace {

constexpr UINT kAboutResource = 22000;

void BuildAboutBox(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About Test Library"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("Test blocks"), dialog));
}

class AboutDlgTest : public testing::Test {
protected:
    void SetUp() override { ZtrSetDialogTemplate(kAboutResource, BuildAboutBox); }
    void TearDown() override { ZtrSetDialogTemplate(kAboutResource, nullptr); }
};

QDialog* DialogOf(HWND hWnd) {
    return qobject_cast<QDialog*>(static_cast<QObject*>(hWnd));
}

TEST_F(AboutDlgTest, OpensTheLibrarysDialogModelessOnceUntilDestroyed) {
    CZontaraAboutDlg dlg;
    EXPECT_FALSE(dlg.Create(kAboutResource + 1));
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);

    ASSERT_TRUE(dlg.Create(kAboutResource));
    const HWND hWnd = dlg.GetSafeHwnd();
    ASSERT_NE(DialogOf(hWnd), nullptr);
    EXPECT_TRUE(IsWindow(hWnd));
    EXPECT_TRUE(DialogOf(hWnd)->isVisible());
    EXPECT_FALSE(DialogOf(hWnd)->isModal());
    EXPECT_EQ(DialogOf(hWnd)->windowTitle(), QStringLiteral("About Test Library"));
    EXPECT_FALSE(dlg.Create(kAboutResource));

    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_FALSE(dlg.DestroyWindow());
}

class AboutBlock : public CZtrBlock {
public:
    AboutBlock() : CZtrBlock(nullptr) {}
    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }
};

TEST_F(AboutDlgTest, BlockOpensAndClosesItThroughTheInstalledHooks) {
    ZtrInstallSdkGui();
    AboutBlock block;
    HWND hWnd = reinterpret_cast<HWND>(1);
    EXPECT_EQ(block.OpenAboutDlg(&hWnd), E_FAIL) << "no about dialog resource yet";
    EXPECT_EQ(hWnd, nullptr);

    block.SetAboutDialogResourceID(kAboutResource);
    ASSERT_EQ(block.OpenAboutDlg(&hWnd), S_OK);
    ASSERT_NE(DialogOf(hWnd), nullptr);
    EXPECT_TRUE(DialogOf(hWnd)->isVisible());
    HWND second = reinterpret_cast<HWND>(1);
    EXPECT_EQ(block.OpenAboutDlg(&second), E_FAIL);
    EXPECT_EQ(second, nullptr);

    EXPECT_EQ(block.CloseAboutDlg(), S_OK);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(block.CloseAboutDlg(), E_FAIL);
    ASSERT_EQ(block.OpenAboutDlg(&hWnd), S_OK) << "opens again after closing";
    EXPECT_EQ(block.CloseAboutDlg(), S_OK);
    ZtrSetAboutDlgHooks(nullptr, nullptr);
    ZtrSetAssertionHandler(nullptr);
}

}  // namespace
