// zontara-castd's windows on an off-screen application, driven through their menus and buttons,
// over a cast server in this process whose groups are made by real clients on loopback sockets.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cast_protocol.h"
#include "cast_server.h"
#include "main_frame.h"
#include "open_request.h"
#include "status_panel.h"

namespace {

using ztr::cast::Kind;
using ztr::cast::Op;

// A client of the daemon's protocol on a socket of its own; its calls wait for their replies.
class Client {
public:
    explicit Client(int port) : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        EXPECT_EQ(::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~Client() { ::close(m_fd); }

    void ConnectWriter(const std::string& group) { Call(Request(Op::ConnectWriter).Text(group)); }
    void ConnectReader(const std::string& group) {
        Call(Request(Op::ConnectReader).Text("panel test").Text(group));
    }
    void SetGroupInitData(const std::string& group) {
        const BYTE init[4] = {1, 2, 3, 4};
        Call(Request(Op::SetGroupInitData).Text(group).Block(init, sizeof init));
    }
    void SendData(const std::string& group) {
        const BYTE value[2] = {9, 9};
        Call(Request(Op::SendData).Text(group).Block(value, sizeof value));
    }

private:
    ztr::cast::Writer Request(Op op) {
        ztr::cast::Writer w;
        w.U8(static_cast<BYTE>(Kind::Request)).U32(++m_call).U8(static_cast<BYTE>(op));
        return w;
    }
    // Pushes to this client's readers may come before the reply; they are passed over.
    void Call(const ztr::cast::Writer& request) {
        ASSERT_TRUE(ztr::cast::WriteFrame(m_fd, request.Frame()));
        for (;;) {
            const auto frame = ztr::cast::ReadFrame(m_fd);
            ASSERT_TRUE(frame.has_value());
            ztr::cast::Reader in(frame->data(), frame->size());
            if (in.U8() == static_cast<BYTE>(Kind::Reply)) {
                EXPECT_EQ(in.U32(), m_call);
                EXPECT_EQ(in.I32(), S_OK);
                return;
            }
        }
    }
    int m_fd;
    DWORD m_call = 0;
};

class CastWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ztr::cast::ServerSettings settings;
        settings.port = 0;
        m_server = std::make_unique<ztr::cast::CCastServer>(settings);
        std::string error;
        ASSERT_TRUE(m_server->Start(&error)) << error;
        m_frame = std::make_unique<ztr::cast::CMainFrame>(&m_server->Component());
        m_frame->resize(420, 460);
    }
    void TearDown() override {
        m_frame.reset();
        m_server->Stop();
    }

    template <typename T>
    T* Find(const char* name) {
        T* child = m_frame->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Field(const char* name) { return Find<QLineEdit>(name)->text(); }
    void Trigger(const char* actionName) {
        QAction* action = m_frame->findChild<QAction*>(QString::fromLatin1(actionName));
        ASSERT_NE(action, nullptr) << actionName;
        action->trigger();
        QApplication::processEvents();
    }
    void LoadData() { QTest::mouseClick(Find<QPushButton>("loadDataButton"), Qt::LeftButton); }
    QStringList Listed() {
        QStringList names;
        QListWidget* list = Find<QListWidget>("groupList");
        for (int i = 0; i < list->count(); ++i) {
            names << list->item(i)->text();
        }
        return names;
    }
    void Select(const QString& group) {
        QListWidget* list = Find<QListWidget>("groupList");
        const auto items = list->findItems(group, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << group.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
    }
    void SaveScreenshot(QWidget* widget, const char* name) {
        std::filesystem::create_directories(ZTR_SCREENSHOT_DIR);
        const QString path = QStringLiteral(ZTR_SCREENSHOT_DIR "/") + QString::fromLatin1(name);
        EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
    }

    std::unique_ptr<ztr::cast::CCastServer> m_server;
    std::unique_ptr<ztr::cast::CMainFrame> m_frame;
};

TEST_F(CastWindow, GroupsOfRealClientsAreListedWithTheirCounts) {
    Client writer(m_server->Port());
    Client secondWriter(m_server->Port());
    Client reader(m_server->Port());
    Client otherReader(m_server->Port());
    writer.ConnectWriter("frames");
    reader.ConnectReader("frames");
    otherReader.ConnectReader("frames");
    writer.SetGroupInitData("frames");
    writer.SendData("frames");
    reader.ConnectReader("waiting");  // no writer yet
    secondWriter.ConnectWriter("announced");
    secondWriter.SetGroupInitData("announced");

    m_frame->show();
    ASSERT_EQ(Field("machineNameEdit"), QStringLiteral("None"));
    LoadData();
    EXPECT_EQ(Listed(), (QStringList{"frames", "waiting", "announced"}));

    struct Case {
        const char* group;
        const char* writers;
        const char* readers;
        const char* initDataReady;
        const char* dataReady;
    };
    const Case cases[] = {
        {"waiting", "0", "1", "No", "No"},
        {"announced", "1", "0", "Yes", "No"},
        {"frames", "1", "2", "Yes", "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        Select(QString::fromLatin1(c.group));
        EXPECT_EQ(Field("writersField"), QString::fromLatin1(c.writers));
        EXPECT_EQ(Field("readersField"), QString::fromLatin1(c.readers));
        EXPECT_EQ(Field("initDataReadyField"), QString::fromLatin1(c.initDataReady));
        EXPECT_EQ(Field("dataReadyField"), QString::fromLatin1(c.dataReady));
    }
    SaveScreenshot(m_frame.get(), "castd_status_window.png");
}

TEST_F(CastWindow, LoadDataFollowsTheGroupsAsClientsComeAndGo) {
    m_frame->show();
    LoadData();
    EXPECT_EQ(Listed(), QStringList{ztr::cast::CStatusPanel::NoGroupsText()});
    EXPECT_EQ(Field("writersField"), QStringLiteral("0"));
    EXPECT_EQ(Field("readersField"), QStringLiteral("0"));
    EXPECT_EQ(Field("dataReadyField"), QStringLiteral("No"));
    EXPECT_EQ(Field("initDataReadyField"), QStringLiteral("no"));
    Select(ztr::cast::CStatusPanel::NoGroupsText());
    EXPECT_EQ(Field("writersField"), QStringLiteral("0"));

    {
        Client writer(m_server->Port());
        writer.ConnectWriter("brief");
        LoadData();
        EXPECT_EQ(Listed(), QStringList{"brief"});
    }
    // The writer's connection is gone, and its group with it, though the list still shows it
    // until the next load: selecting it shows nothing rather than stale counts.
    for (int i = 0; i < 200 && m_server->Component().GetNumGroups() != 0; ++i) {
        QTest::qWait(10);
    }
    ASSERT_EQ(m_server->Component().GetNumGroups(), 0);
    Select(QStringLiteral("brief"));
    EXPECT_EQ(Field("writersField"), QString());
    LoadData();
    EXPECT_EQ(Listed(), QStringList{ztr::cast::CStatusPanel::NoGroupsText()});
}

// Another machine's daemon (here a second one, reached by address and port) is asked over the
// daemon's protocol; one that cannot be reached is not found.
TEST_F(CastWindow, AnotherMachinesGroupsAreAskedOfItsDaemon) {
    ztr::cast::ServerSettings settings;
    settings.port = 0;
    ztr::cast::CCastServer other(settings);
    std::string error;
    ASSERT_TRUE(other.Start(&error)) << error;
    Client localWriter(m_server->Port());
    localWriter.ConnectWriter("frames");
    Client writer(other.Port());
    Client reader(other.Port());
    writer.ConnectWriter("remote frames");
    writer.SetGroupInitData("remote frames");
    reader.ConnectReader("remote frames");
    m_frame->show();

    const QString otherMachine = QStringLiteral("127.0.0.1:%1").arg(other.Port());
    Find<QLineEdit>("machineNameEdit")->setText(otherMachine);
    LoadData();
    EXPECT_EQ(Listed(), QStringList{"remote frames"});
    Select(QStringLiteral("remote frames"));
    EXPECT_EQ(Field("writersField"), QStringLiteral("1"));
    EXPECT_EQ(Field("readersField"), QStringLiteral("1"));
    EXPECT_EQ(Field("initDataReadyField"), QStringLiteral("Yes"));
    EXPECT_EQ(Field("dataReadyField"), QStringLiteral("No"));

    // Nobody listens on port 1.
    Find<QLineEdit>("machineNameEdit")->setText(QStringLiteral("127.0.0.1:1"));
    LoadData();
    EXPECT_TRUE(Listed().isEmpty());
    auto* box = m_frame->findChild<QMessageBox*>(QStringLiteral("componentNotFoundBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("ZtrCastPanel Component Not Found\n"));
    box->accept();
    Find<QLineEdit>("machineNameEdit")->setText(QStringLiteral("localhost"));
    LoadData();
    EXPECT_EQ(Listed(), QStringList{"frames"});
    other.Stop();
}

TEST_F(CastWindow, MenusOpenAboutToggleTheStatusBarAndExit) {
    // Started by a user the window is hidden behind the tray; the tray's Open brings it.
    ASSERT_FALSE(m_frame->isVisible());
    Trigger("trayActionOpen");
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_frame->TrayMenu()->defaultAction()->text(), QStringLiteral("Open"));

    for (const char* about : {"actionAbout", "trayActionAbout"}) {
        SCOPED_TRACE(about);
        Trigger(about);
        auto* box = m_frame->findChild<QDialog*>(QStringLiteral("aboutBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("aboutVersion"))->text(),
                  QStringLiteral("Version 1.0 Beta3 RC1"));
        if (std::string(about) == "actionAbout") {
            SaveScreenshot(box, "castd_about_box.png");
        }
        box->accept();
    }

    Trigger("actionStatusBar");
    EXPECT_FALSE(m_frame->statusBar()->isVisible());
    Trigger("actionStatusBar");
    EXPECT_TRUE(m_frame->statusBar()->isVisible());

    for (const char* exit : {"actionExit", "trayActionExit"}) {
        SCOPED_TRACE(exit);
        ztr::cast::CMainFrame frame(&m_server->Component());
        frame.show();
        QSignalSpy exitRequested(&frame, &ztr::cast::CMainFrame::ExitRequested);
        QAction* action = frame.findChild<QAction*>(QString::fromLatin1(exit));
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(exitRequested.count(), 1);
        EXPECT_FALSE(frame.isVisible());
    }
    // Closing the window ends the program too.
    QSignalSpy closed(m_frame.get(), &ztr::cast::CMainFrame::ExitRequested);
    m_frame->close();
    EXPECT_EQ(closed.count(), 1);
}

// A second daemon started on this one's port asks for its window, which comes out of hiding.
TEST_F(CastWindow, SecondStartBringsTheWindowForward) {
    ztr::cast::COpenRequestListener listener(m_server->Port());
    ASSERT_TRUE(listener.Listening());
    QObject::connect(&listener, &ztr::cast::COpenRequestListener::OpenRequested, m_frame.get(),
                     &ztr::cast::CMainFrame::Open);
    ASSERT_FALSE(m_frame->isVisible());
    EXPECT_TRUE(ztr::cast::AskRunningDaemonToOpen(m_server->Port()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_frame->isVisible(); }, 5000));
    // No daemon with a window on another port: nobody takes the request.
    EXPECT_FALSE(ztr::cast::AskRunningDaemonToOpen(m_server->Port() == 1 ? 2 : 1));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
