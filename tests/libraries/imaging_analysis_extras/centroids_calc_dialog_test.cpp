// The parameter selection dialog of CentroidsCalc as the host's block dialog shows it, offscreen:
// the stick figure's boxes from the block's flags, their dependencies, the flags taken only on the
// host's OK command, the controls locked while the patch runs and the position kept in the
// private data. Leaves a picture of the dialog in the screenshots folder of the test's directory.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analysis_extras_ids.h"
#include "extras_pins.h"
#include "platform/window_message.h"

namespace {

using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "gui-test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};
const ::testing::Environment* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// The boxes' control ids in flag order.
enum Box {
    kArea = 22020,
    kBRect = 22036,
    kCog = 22031,
    kHead = 22027,
    kShoulderLeft = 22028,
    kShoulderRight = 22025,
    kElbowLeft = 22029,
    kElbowRight = 22023,
    kHandLeft = 22030,
    kHandRight = 22022,
    kKneeLeft = 22032,
    kKneeRight = 22033,
    kFootLeft = 22034,
    kFootRight = 22035,
};
const std::vector<int> kBoxes = {kArea,          kBRect,     kCog,        kHead,     kShoulderLeft,
                                 kShoulderRight, kElbowLeft, kElbowRight, kHandLeft, kHandRight,
                                 kKneeLeft,      kKneeRight, kFootLeft,   kFootRight};
constexpr int kSetAll = 22021;
constexpr int kSetNone = 22037;

struct Opened {
    Opened() {
        host.manager.label = "dancer";
        host.ConnectManager();
        HWND window = nullptr;
        EXPECT_EQ(host.block()->OpenCustomDlg(&window), S_OK);
        dialog = qobject_cast<QDialog*>(static_cast<QObject*>(window));
    }
    ~Opened() {
        if (dialog != nullptr)
            host.block()->CloseCustomDlg();
    }
    QCheckBox* Check(int id) { return dialog->findChild<QCheckBox*>(QString::number(id)); }
    QPushButton* Button(int id) { return dialog->findChild<QPushButton*>(QString::number(id)); }
    void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                          QPoint(button->width() / 2, button->height() / 2));
    }
    std::set<int> Ticked() {
        std::set<int> ticked;
        for (int id : kBoxes)
            if (Check(id)->isChecked())
                ticked.insert(id);
        return ticked;
    }
    std::vector<BYTE> Saved() {
        std::vector<BYTE> bytes(64);
        EXPECT_EQ(host.block()->SavePrivateData(bytes.data()), S_OK);
        return bytes;
    }
    std::vector<std::int32_t> SavedFlags() {
        const std::vector<BYTE> bytes = Saved();
        std::vector<std::int32_t> flags;
        for (int k = 0; k < 16; ++k) {
            std::uint32_t v = 0;
            for (int i = 0; i < 4; ++i)
                v |= static_cast<std::uint32_t>(bytes[static_cast<std::size_t>(4 * k + i)])
                     << (8 * i);
            flags.push_back(static_cast<std::int32_t>(v));
        }
        return flags;
    }

    GenericHost host{CLSID_AnalysisExtrasCentroidsCalc};
    QDialog* dialog = nullptr;
};

QString Screenshots() {
    const QString dir = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

TEST(CentroidsCalcDialog, ShowsTheFlagsOnTheStickFigure) {
    Opened d;
    ASSERT_NE(d.dialog, nullptr);
    EXPECT_EQ(d.dialog->windowTitle().toStdString(), "dancer");
    EXPECT_EQ(d.Ticked(), std::set<int>(kBoxes.begin(), kBoxes.end()));
    EXPECT_EQ(d.Check(kArea)->text().toStdString(), "&Area");
    EXPECT_EQ(d.Button(kSetAll)->text().toStdString(), "Set &All");
    EXPECT_EQ(d.Button(kSetNone)->text().toStdString(), "Set &None");
    for (int id : kBoxes)
        EXPECT_TRUE(d.Check(id)->isEnabled()) << id;
    HWND second = nullptr;
    EXPECT_EQ(d.host.block()->OpenCustomDlg(&second), E_FAIL);
    EXPECT_EQ(second, nullptr);

    d.dialog->show();
    d.Click(d.Check(kKneeRight));  // leaves the right foot unticked with it
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.dialog));
    const QString file = Screenshots() + QStringLiteral("/centroids_calc_dialog.png");
    EXPECT_TRUE(d.dialog->grab().save(file));
    std::printf("screenshot: %s\n", file.toUtf8().constData());
}

TEST(CentroidsCalcDialog, BoxesFollowTheirDependencies) {
    struct Case {
        const char* name;
        int start;  // the button pressed first
        int clicked;
        std::set<int> ticked;
    };
    auto allBut = [](std::set<int> unticked) {
        std::set<int> ticked;
        for (int id : kBoxes)
            if (unticked.count(id) == 0)
                ticked.insert(id);
        return ticked;
    };
    const Case cases[] = {
        {"left hand needs its arm",
         kSetNone,
         kHandLeft,
         {kHandLeft, kElbowLeft, kShoulderLeft, kCog, kBRect}},
        {"right hand needs its arm",
         kSetNone,
         kHandRight,
         {kHandRight, kElbowRight, kShoulderRight, kCog, kBRect}},
        {"head needs both shoulders",
         kSetNone,
         kHead,
         {kHead, kShoulderLeft, kShoulderRight, kCog, kBRect}},
        {"right foot needs its knee", kSetNone, kFootRight, {kFootRight, kKneeRight, kCog, kBRect}},
        {"left knee needs the frame", kSetNone, kKneeLeft, {kKneeLeft, kCog, kBRect}},
        {"area needs nothing", kSetNone, kArea, {kArea}},
        {"no rectangle, no body point", kSetAll, kBRect, {kArea, kCog}},
        {"no centre of gravity, no body point", kSetAll, kCog, {kArea, kBRect}},
        {"no left shoulder: its arm goes, the head stays", kSetAll, kShoulderLeft,
         allBut({kShoulderLeft, kElbowLeft, kHandLeft})},
        {"no right elbow: its hand goes", kSetAll, kElbowRight, allBut({kElbowRight, kHandRight})},
        {"no left knee: its foot goes", kSetAll, kKneeLeft, allBut({kKneeLeft, kFootLeft})},
        {"no head: nothing else goes", kSetAll, kHead, allBut({kHead})},
        {"no area: nothing else goes", kSetAll, kArea, allBut({kArea})},
    };
    Opened d;
    d.dialog->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.Click(d.Button(c.start));
        d.Click(d.Check(c.clicked));
        EXPECT_EQ(d.Ticked(), c.ticked);
    }
    d.Click(d.Button(kSetAll));
    EXPECT_EQ(d.Ticked(), std::set<int>(kBoxes.begin(), kBoxes.end()));
}

TEST(CentroidsCalcDialog, FlagsChangeOnlyOnTheHostsOkCommand) {
    Opened d;
    d.dialog->show();
    d.host.manager.ClearCalls();
    d.Click(d.Button(kSetNone));
    d.Click(d.Check(kHandLeft));
    EXPECT_EQ(d.host.manager.Calls(),
              (std::vector<std::string>{"NotifyCustomDlgChange", "NotifyCustomDlgChange"}));
    EXPECT_EQ(d.SavedFlags()[8], 1);
    EXPECT_EQ(d.SavedFlags()[0], 1);

    // Enter and Escape leave the page and the flags alone.
    QTest::keyClick(d.dialog, Qt::Key_Escape);
    QTest::keyClick(d.dialog, Qt::Key_Return);
    EXPECT_TRUE(d.dialog->isVisible());
    EXPECT_EQ(d.SavedFlags()[0], 1);

    d.host.manager.ClearCalls();
    SendMessage(static_cast<HWND>(static_cast<QObject*>(d.dialog)), 0x0111, 1, 0);
    EXPECT_EQ(d.host.manager.Calls(), std::vector<std::string>{"NotifyPrivateDataChange"});
    const std::vector<std::int32_t> flags = d.SavedFlags();
    EXPECT_EQ(std::vector<std::int32_t>(flags.begin(), flags.begin() + 14),
              (std::vector<std::int32_t>{0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(d.dialog->isVisible());
}

TEST(CentroidsCalcDialog, ShowsLoadedFlagsWhenOpened) {
    GenericHost host{CLSID_AnalysisExtrasCentroidsCalc};
    host.ConnectManager();
    std::vector<BYTE> bytes(64, 0);
    bytes[4 * 3] = 1;  // head only
    ASSERT_EQ(host.block()->LoadPrivateData(64, bytes.data()), S_OK);
    HWND window = nullptr;
    ASSERT_EQ(host.block()->OpenCustomDlg(&window), S_OK);
    auto* dialog = static_cast<QDialog*>(static_cast<QObject*>(window));
    for (int id : kBoxes)
        EXPECT_EQ(dialog->findChild<QCheckBox*>(QString::number(id))->isChecked(), id == kHead)
            << id;
    EXPECT_EQ(host.block()->CloseCustomDlg(), S_OK);
    EXPECT_EQ(host.block()->CloseCustomDlg(), E_FAIL);
}

TEST(CentroidsCalcDialog, ControlsAreLockedFromInitToDone) {
    Opened d;
    d.host.ConnectScheduler();
    extrastest::FeedImage(d.host.scheduler, 0, {20, 16});
    auto enabled = [&d] {
        std::set<bool> states;
        for (int id : kBoxes)
            states.insert(d.Check(id)->isEnabled());
        states.insert(d.Button(kSetAll)->isEnabled());
        states.insert(d.Button(kSetNone)->isEnabled());
        return states;
    };
    // From the scheduler's own thread: the dialog changes on its thread.
    std::thread([&d] { EXPECT_EQ(d.host.Init(), S_OK); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(enabled(), std::set<bool>{false});
    ASSERT_EQ(d.host.Check(), S_OK);
    std::thread([&d] { EXPECT_EQ(d.host.Done(), S_OK); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(enabled(), std::set<bool>{true});

    // Opened while connected to a scheduler: locked from the start.
    ASSERT_EQ(d.host.block()->CloseCustomDlg(), S_OK);
    HWND window = nullptr;
    ASSERT_EQ(d.host.block()->OpenCustomDlg(&window), S_OK);
    d.dialog = static_cast<QDialog*>(static_cast<QObject*>(window));
    EXPECT_EQ(enabled(), std::set<bool>{false});
}

TEST(CentroidsCalcDialog, PositionIsSavedWhileOpen) {
    Opened d;
    d.dialog->move(140, 90);
    d.dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.dialog));
    const QPoint corner = d.dialog->mapToGlobal(QPoint(0, 0));
    const std::vector<std::int32_t> saved = d.SavedFlags();
    EXPECT_EQ(saved[14], corner.x());
    EXPECT_EQ(saved[15], corner.y());
    EXPECT_EQ(std::vector<std::int32_t>(saved.begin(), saved.begin() + 14),
              std::vector<std::int32_t>(14, 1));
}

TEST(CentroidsCalcDialog, HostMayDestroyThePage) {
    Opened d;
    auto* tabs = new QWidget;
    d.dialog->setParent(tabs, Qt::Widget);
    delete tabs;
    d.dialog = nullptr;
    HWND window = nullptr;
    EXPECT_EQ(d.host.block()->OpenCustomDlg(&window), S_OK);
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(d.host.block()->CloseCustomDlg(), S_OK);
}

}  // namespace
