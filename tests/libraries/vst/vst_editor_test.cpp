// The plug-in's editor in an X11 session (a virtual X server in the test): the block's custom
// dialog is a native window of the editor's size whose id the effect received, closed again by
// the host. Without X11 the refusal is tested with the host block.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "generic_host.h"
#include "platform/qt/message_event.h"
#include "vst_support.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

TEST(VstEditorTest, OpensInANativeWindowOfTheEditorsSize) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "no X11 session: " << QGuiApplication::platformName().toStdString();
    }
    gentest::GenericHost host(vsttest::PluginClsid("StereoGain"));
    host.Connect();
    HWND handle = nullptr;
    ASSERT_EQ(host.block()->OpenCustomDlg(&handle), S_OK);
    auto* window = qobject_cast<QWidget*>(ztr::FromHwnd(handle));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(200, 100));
    EXPECT_NE(window->winId(), 0u);
    EXPECT_EQ(host.block()->OpenCustomDlg(&handle), E_FAIL);  // one editor at a time
    EXPECT_EQ(handle, nullptr);
    host.manager.ClearCalls();
    EXPECT_EQ(host.block()->CloseCustomDlg(), S_OK);
    EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{"NotifyParamChange 0"});
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
