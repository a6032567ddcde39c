// RectRegionDisplay with its window, on the offscreen platform: frames drawn (also when they come
// from another thread), points and rectangles picked with the mouse in source pixels at two zoom
// modes, the caption toggled by a quick second press and by the menu, sizing by the user with the
// aspect ratio, hiding and showing by the block's command and by closing, the private data, and
// the refusals. Mouse events go through Qt's own delivery (QTest on the window), menu commands
// through the window's own actions, found by their command ids.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dt_image.h"
#include "dt_matrix.h"
#include "image_fixture.h"
#include "image_host.h"
#include "platform/com.h"
#include "region_display.h"
#include "region_display_widget.h"

namespace {

using imagingtest::Format;
using ztr::imaging::CRectRegionDisplayWnd;
using ztr::imaging::DisplayRecord;
using ztr::imaging::RegionDisplayWidget;
using ztr::ipl::testing::SetAt;

constexpr int kInterpolation = 0;
constexpr int kType = 1;
constexpr int kShowHide = 3;
constexpr int kSourceWidth = 64;
constexpr int kSourceHeight = 48;

// The image objects the window makes for itself, served in-process.
class ImageFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        IUnknown* made = nullptr;
        if (FAILED(CDTImage::CreateInstance(&made, &CLSID_DTImage)))
            return E_OUTOFMEMORY;
        return made->QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

ImageFactory g_imageFactory;
DWORD g_imageClass = 0;

void ServeImages(bool serve) {
    if (serve && g_imageClass == 0) {
        ASSERT_EQ(CoRegisterClassObject(CLSID_DTImage, &g_imageFactory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &g_imageClass),
                  S_OK);
    } else if (!serve && g_imageClass != 0) {
        ASSERT_EQ(CoRevokeClassObject(g_imageClass), S_OK);
        g_imageClass = 0;
    }
}

// The image host with a matrix on output 0, as the block declares it.
class DisplayScheduler : public imagingtest::ImageScheduler {
public:
    ~DisplayScheduler() override {
        if (m_matrix != nullptr)
            m_matrix->Release();
    }

    STDMETHOD(SetOutputInitData)(DWORD_PTR dwCookie, int ID, void* pInitData) override {
        const HRESULT hr = Note("SetOutputInitData", dwCookie, {std::to_string(ID)});
        if (FAILED(hr) || ID != 0 || pInitData == nullptr)
            return E_FAIL;
        std::memcpy(&shape, pInitData, sizeof shape);
        if (m_matrix != nullptr)
            m_matrix->Release();
        IUnknown* made = nullptr;
        CDTMatrix::CreateInstance(&made, &CLSID_DTMatrix);
        made->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&m_matrix));
        return m_matrix->Init(&shape);
    }

    // The matrix's entries, row by row.
    std::vector<int> Pick() const {
        int* entries = nullptr;
        if (m_matrix == nullptr || FAILED(m_matrix->GetIntMatrix(&entries)) || entries == nullptr)
            return {};
        return std::vector<int>(entries, entries + shape.nRow * shape.nCol);
    }

    ZTR_MATRIX_INIT_DATA shape{};

protected:
    void* OutputObject(int ID) override {
        return ID == 0 && m_matrix != nullptr ? static_cast<IZontaraDatatype*>(m_matrix) : nullptr;
    }

private:
    IDTMatrix* m_matrix = nullptr;
};

// The block connected to a recording manager and the display host, its GUI call-backs run on
// the calling (GUI) thread.
struct DisplayHost {
    DisplayHost() {
        block->AddRef();
        block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 1);
        block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 2);
        scheduler.runsCallbacks = true;
    }
    ~DisplayHost() {
        block->Done();
        block->DisconnectFromScheduler();
        block->DisconnectFromManager();
        block->Release();
    }

    HRESULT SetInt(int ID, int value) {
        ZTR_PARAM_VALUE v{};
        v.castType = ZTRP_INTEGER_CAST;
        v.value.i = value;
        return block->SetParam(ID, &v);
    }
    HRESULT ShowHideCommand() {
        ZTR_PARAM_VALUE v{};
        return block->SetParam(kShowHide, &v);
    }
    // Init, Check and Start on an input of the format; its image, for the test to paint.
    IplImage* Ready(const ZTR_IMAGE_INIT_DATA& format) {
        IplImage* image = scheduler.SetInput(0, format);
        EXPECT_EQ(block->Init(), S_OK);
        EXPECT_EQ(block->Check(), S_OK);
        EXPECT_EQ(block->Start(), S_OK);
        return image;
    }
    HRESULT Execute() { return block->Execute(0, 0); }
    RegionDisplayWidget* Widget() { return block->Window().Widget(); }
    QWindow* Window() { return Widget()->windowHandle(); }
    // The window's own popup action of the command.
    QAction* Action(UINT id) {
        QMenu* menu = block->Window().PopupMenu();
        if (menu == nullptr)
            return nullptr;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->data().toUInt() == id)
                return action;
        }
        return nullptr;
    }
    void Command(UINT id) {
        QAction* action = Action(id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
        QApplication::processEvents();
    }
    DisplayRecord Record() {
        BYTE bytes[ztr::imaging::kDisplayRecordSize];
        EXPECT_EQ(block->SavePrivateData(bytes), S_OK);
        return ztr::imaging::LoadDisplayRecord(bytes);
    }
    const char* CommandLabel() {
        ZTR_BLOCK_INFO* info = nullptr;
        block->GetBlockInfo(&info);
        return info->pParam[kShowHide].pchName;
    }
    int CountOf(const char* call) {
        int count = 0;
        for (const auto& entry : manager.record.Entries())
            count += entry.name == call ? 1 : 0;
        return count;
    }
    std::vector<std::string> Texts(ZTR_ERROR_LEVEL level) { return manager.Texts(level); }

    CRectRegionDisplay* block = new CRectRegionDisplay;
    blockhost::RecordingManager manager{1};
    DisplayScheduler scheduler;
};

// Left-button gestures on the window, delivered by Qt as a user's would be.
void Press(DisplayHost& host, QPoint at) {
    QTest::mousePress(host.Window(), Qt::LeftButton, Qt::NoModifier, at);
}
void Move(DisplayHost& host, QPoint at) {
    QTest::mouseMove(host.Window(), at);
}
void Release(DisplayHost& host, QPoint at) {
    QTest::mouseRelease(host.Window(), Qt::LeftButton, Qt::NoModifier, at);
}
void Click(DisplayHost& host, QPoint at) {
    Press(host, at);
    Release(host, at);
}

// A frame: blue left half, red right half, a green block at (8..15, 4..11) (blue-green-red).
void PaintFrame(IplImage& image) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool green = x >= 8 && x < 16 && y >= 4 && y < 12;
            const bool right = x >= image.width / 2;
            SetAt(image, x, y, 0, green ? 0 : right ? 0 : 255);
            SetAt(image, x, y, 1, green ? 255 : 0);
            SetAt(image, x, y, 2, green ? 0 : right ? 255 : 0);
        }
    }
}

template <class Condition>
bool PumpUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Counts the window's paints.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

class RegionDisplayWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ServeImages(true);
    }
};

TEST_F(RegionDisplayWindowTest, FramesFromTheSchedulerThreadAreDrawnInTheWindow) {
    DisplayHost host;
    IplImage* frame = host.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
    RegionDisplayWidget* widget = host.Widget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->size(), QSize(kSourceWidth, kSourceHeight));
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Block"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    PaintCounter counter;
    widget->installEventFilter(&counter);
    QApplication::processEvents();
    counter.paints = 0;

    PaintFrame(*frame);
    std::thread scheduler([&] { EXPECT_EQ(host.Execute(), S_OK); });
    scheduler.join();
    // The frame is in the display buffer; the window draws it when its queued update comes.
    EXPECT_TRUE(PumpUntil([&] { return counter.paints > 0; }));
    const QImage shot = widget->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(60, 40), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(10, 6), QColor(0, 255, 0));

    // Twice the size: resampled into the display buffer.
    host.Command(ztr::imaging::ID_REGION_ZOOM_DOUBLE);
    EXPECT_EQ(widget->size(), QSize(2 * kSourceWidth, 2 * kSourceHeight));
    std::thread again([&] { EXPECT_EQ(host.Execute(), S_OK); });
    again.join();
    const QImage doubled = widget->grab().toImage();
    EXPECT_EQ(doubled.pixelColor(20, 10), QColor(0, 255, 0));
    EXPECT_EQ(doubled.pixelColor(120, 90), QColor(255, 0, 0));
    widget->removeEventFilter(&counter);
    EXPECT_TRUE(host.Texts(ZTRM_ERROR_LEVEL).empty());
}

TEST_F(RegionDisplayWindowTest, ColourModelsAreShownInBlueGreenRed) {
    struct Case {
        ZTR_IMAGE_COLOR_MODEL model;
        int channels;
        double c0, c1, c2;
        QColor shown;
    } cases[] = {
        {ZTR_IMAGE_BGR, 3, 255, 0, 0, QColor(0, 0, 255)},
        {ZTR_IMAGE_RGB, 3, 255, 0, 0, QColor(255, 0, 0)},  // red and blue swapped
        {ZTR_IMAGE_GRAY, 1, 100, 0, 0, QColor(100, 100, 100)},
    };
    for (const Case& c : cases) {
        for (const UINT zoom :
             {ztr::imaging::ID_REGION_ZOOM_SOURCE, ztr::imaging::ID_REGION_ZOOM_HALF}) {
            SCOPED_TRACE(::testing::Message() << "model " << c.model << " zoom " << zoom);
            DisplayHost host;
            ZTR_IMAGE_INIT_DATA format =
                Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, c.channels);
            format.eColorModel = c.model;
            IplImage* frame = host.Ready(format);
            host.Command(zoom);
            for (int y = 0; y < kSourceHeight; ++y) {
                for (int x = 0; x < kSourceWidth; ++x) {
                    SetAt(*frame, x, y, 0, c.c0);
                    if (c.channels == 3) {
                        SetAt(*frame, x, y, 1, c.c1);
                        SetAt(*frame, x, y, 2, c.c2);
                    }
                }
            }
            ASSERT_EQ(host.Execute(), S_OK);
            EXPECT_EQ(host.Widget()->grab().toImage().pixelColor(5, 5), c.shown);
        }
    }
}

TEST_F(RegionDisplayWindowTest, PicksPointsInSourcePixelsAtTwoZooms) {
    DisplayHost host;
    host.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
    EXPECT_EQ(host.scheduler.shape.nRow, 1);
    EXPECT_EQ(host.scheduler.shape.nCol, 2);
    EXPECT_EQ(host.scheduler.shape.bIsFloat, FALSE);

    Click(host, QPoint(10, 7));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Pick(), (std::vector<int>{10, 7}));
    EXPECT_EQ(host.scheduler.Publications(0), 1);
    // Nothing new: nothing sent.
    Move(host, QPoint(30, 30));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Publications(0), 1);

    host.Command(ztr::imaging::ID_REGION_ZOOM_DOUBLE);
    ASSERT_EQ(host.Widget()->size(), QSize(128, 96));
    Press(host, QPoint(41, 31));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Pick(), (std::vector<int>{20, 15}));
    // Holding the button sends the point again with every frame.
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Publications(0), 3);
    // Dragged out of the window: held to the client area.
    host.manager.record.Clear();
    Move(host, QPoint(-30, 500));
    EXPECT_EQ(host.CountOf("NotifyPrivateDataChange"), 1);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Pick(), (std::vector<int>{0, 47}));
    Release(host, QPoint(-30, 500));
    Move(host, QPoint(5, 5));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Publications(0), 4);
    EXPECT_EQ(host.Record().pick[0], 0);
    EXPECT_EQ(host.Record().pick[1], 47);
}

TEST_F(RegionDisplayWindowTest, PicksRectanglesInSourcePixelsAtTwoZooms) {
    DisplayHost host;
    ASSERT_EQ(host.SetInt(kType, 1), S_OK);
    host.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
    EXPECT_EQ(host.scheduler.shape.nRow, 2);
    EXPECT_EQ(host.scheduler.shape.nCol, 2);

    // From bottom-right to top-left: a normalised rectangle.
    Press(host, QPoint(50, 40));
    Move(host, QPoint(35, 25));
    Move(host, QPoint(20, 10));
    EXPECT_EQ(host.scheduler.Publications(0), 0);
    host.manager.record.Clear();
    Release(host, QPoint(20, 10));
    EXPECT_EQ(host.CountOf("NotifyPrivateDataChange"), 1);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Pick(), (std::vector<int>{20, 10, 50, 40}));

    // At half size, dragged partly out of the window: clipped to the client area.
    host.Command(ztr::imaging::ID_REGION_ZOOM_HALF);
    ASSERT_EQ(host.Widget()->size(), QSize(32, 24));
    Move(host, QPoint(2, 2));  // outside the stored rectangle (10..25, 5..20 here)
    EXPECT_EQ(host.Widget()->cursor().shape(), Qt::ArrowCursor);
    Press(host, QPoint(25, 2));
    Move(host, QPoint(-5, 50));
    Release(host, QPoint(-5, 50));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Pick(), (std::vector<int>{0, 4, 50, 48}));

    // Back at source size: a drag that starts well inside the stored rectangle moves it (and is
    // clipped where it leaves the window).
    host.Command(ztr::imaging::ID_REGION_ZOOM_SOURCE);
    Move(host, QPoint(20, 20));
    EXPECT_EQ(host.Widget()->cursor().shape(), Qt::SizeAllCursor);
    Press(host, QPoint(20, 20));
    Move(host, QPoint(25, 10));
    Release(host, QPoint(25, 10));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Pick(), (std::vector<int>{5, 0, 55, 38}));
    EXPECT_EQ(host.scheduler.Publications(0), 3);
}

TEST_F(RegionDisplayWindowTest, AQuickSecondPressOrTheMenuTogglesTheCaption) {
    DisplayHost host;
    host.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
    RegionDisplayWidget* widget = host.Widget();
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowTitleHint));

    // A double click: its first press picks, the second (at once) toggles the caption.
    QTest::mouseDClick(host.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 9));
    EXPECT_FALSE(widget->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->size(), QSize(kSourceWidth, kSourceHeight));
    EXPECT_EQ(host.Record().caption, 0u);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Pick(), (std::vector<int>{12, 9}));
    // A third press 50 ms after the second toggles it back. (QTest stamps its events with a clock
    // of its own, which it moves on by half a second after each release.)
    QTest::lastMouseTimestamp -= 450;
    Press(host, QPoint(12, 9));
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowTitleHint));
    Release(host, QPoint(12, 9));
    // Half a second later, a second double click: the caption goes again.
    QTest::mouseDClick(host.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 9));
    EXPECT_FALSE(widget->windowFlags().testFlag(Qt::WindowTitleHint));

    host.Command(ztr::imaging::ID_REGION_CAPTION);
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(host.Record().caption, 1u);
    host.Command(ztr::imaging::ID_REGION_CAPTION);
    EXPECT_FALSE(widget->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(host.Record().caption, 0u);

    // The right button shows the menu with the current state checked.
    QTest::mouseClick(host.Window(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QMenu* menu = host.block->Window().PopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(host.Action(ztr::imaging::ID_REGION_CAPTION)->isChecked());
    EXPECT_TRUE(host.Action(ztr::imaging::ID_REGION_ASPECT)->isChecked());
    EXPECT_TRUE(host.Action(ztr::imaging::ID_REGION_ZOOM_SOURCE)->isChecked());
    EXPECT_FALSE(host.Action(ztr::imaging::ID_REGION_ZOOM_DOUBLE)->isChecked());
    std::vector<QString> items;
    for (QAction* action : menu->actions())
        items.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (std::vector<QString>{"Caption", "Orig. Aspect Ratio", "-", "x1/4", "x1/2",
                                           "Original Size", "x2", "x4"}));
    menu->hide();
}

TEST_F(RegionDisplayWindowTest, SizingByTheUserKeepsTheAspectRatioWhenAsked) {
    DisplayHost host;
    host.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
    RegionDisplayWidget* widget = host.Widget();
    host.manager.record.Clear();
    widget->resize(200, kSourceHeight);  // the right edge dragged
    QApplication::processEvents();
    EXPECT_EQ(widget->size(), QSize(200, 150));
    DisplayRecord record = host.Record();
    EXPECT_EQ(record.zoomMode, 0u);
    EXPECT_DOUBLE_EQ(record.scaleX, 200.0 / kSourceWidth);
    EXPECT_DOUBLE_EQ(record.scaleY, 150.0 / kSourceHeight);
    EXPECT_GE(host.CountOf("NotifyPrivateDataChange"), 1);

    host.Command(ztr::imaging::ID_REGION_ASPECT);
    EXPECT_EQ(host.Record().aspect, 0u);
    widget->resize(100, 40);
    QApplication::processEvents();
    EXPECT_EQ(widget->size(), QSize(100, 40));
    // Switched on again: the window takes the ratio back as if its corner were dragged.
    host.Command(ztr::imaging::ID_REGION_ASPECT);
    EXPECT_EQ(widget->size(), QSize(100, 75));

    // A pick in the free size is in source pixels too.
    Click(host, QPoint(50, 30));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Pick(), (std::vector<int>{32, 19}));
}

TEST_F(RegionDisplayWindowTest, TheCommandAndTheCloseButtonHideAndShowTheWindow) {
    DisplayHost host;
    host.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
    RegionDisplayWidget* widget = host.Widget();
    EXPECT_STREQ(host.CommandLabel(), "Hide window");
    Click(host, QPoint(3, 4));
    host.manager.record.Clear();

    ASSERT_EQ(host.ShowHideCommand(), S_OK);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_STREQ(host.CommandLabel(), "Show window");
    EXPECT_EQ(host.Record().show, 0u);
    const auto calls = host.manager.record.Take();
    std::vector<std::string> names;
    for (const auto& call : calls)
        names.push_back(call.name + (call.args.empty() ? "" : ":" + call.args[0]));
    EXPECT_EQ(names, (std::vector<std::string>{"SetIcon:1", "NotifyParamChange:3",
                                               "NotifyPrivateDataChange"}));

    // Hidden, the pending pick waits: nothing is drawn or sent until the window is back.
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Publications(0), 0);
    ASSERT_EQ(host.ShowHideCommand(), S_OK);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_STREQ(host.CommandLabel(), "Hide window");
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Pick(), (std::vector<int>{3, 4}));

    // Closing only hides it, as the command does.
    host.manager.record.Clear();
    widget->close();
    QApplication::processEvents();
    EXPECT_EQ(host.Widget(), widget);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_STREQ(host.CommandLabel(), "Show window");
    EXPECT_EQ(host.CountOf("SetIcon"), 1);
}

TEST_F(RegionDisplayWindowTest, PrivateDataKeepsTheLookThePlaceAndThePick) {
    BYTE saved[ztr::imaging::kDisplayRecordSize];
    QPoint place;
    {
        DisplayHost host;
        DWORD size = 0;
        ASSERT_EQ(host.block->GetPrivateDataSize(&size), S_OK);
        EXPECT_EQ(size, ztr::imaging::kDisplayRecordSize);
        host.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
        host.Command(ztr::imaging::ID_REGION_ZOOM_DOUBLE);
        host.Command(ztr::imaging::ID_REGION_CAPTION);
        Click(host, QPoint(100, 60));
        host.Widget()->move(123, 77);
        QApplication::processEvents();
        place = host.Widget()->pos();
        ASSERT_EQ(host.block->Done(), S_OK);
        EXPECT_EQ(host.Widget(), nullptr);
        ASSERT_EQ(host.block->SavePrivateData(saved), S_OK);
    }
    const DisplayRecord record = ztr::imaging::LoadDisplayRecord(saved);
    EXPECT_EQ(record.show, 1u);
    EXPECT_EQ(record.caption, 0u);
    EXPECT_EQ(record.aspect, 1u);
    EXPECT_EQ(record.zoomMode, 4u);
    EXPECT_EQ(record.placement.length, 44u);
    EXPECT_EQ(record.placement.rcNormalPosition.left, place.x());
    EXPECT_EQ(record.placement.rcNormalPosition.top, place.y());
    EXPECT_EQ(record.pick[0], 50);
    EXPECT_EQ(record.pick[1], 30);

    DisplayHost reloaded;
    ASSERT_EQ(reloaded.block->LoadPrivateData(ztr::imaging::kDisplayRecordSize, saved), S_OK);
    reloaded.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
    RegionDisplayWidget* widget = reloaded.Widget();
    EXPECT_EQ(widget->size(), QSize(128, 96));
    EXPECT_FALSE(widget->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(widget->pos(), place);
    BYTE again[ztr::imaging::kDisplayRecordSize];
    ASSERT_EQ(reloaded.block->SavePrivateData(again), S_OK);
    EXPECT_EQ(ztr::imaging::LoadDisplayRecord(again).pick, record.pick);

    // A record saved hidden: the command offers to show, and the window starts hidden.
    DisplayRecord hidden = record;
    hidden.show = 0;
    ztr::imaging::StoreDisplayRecord(hidden, saved);
    DisplayHost hiddenHost;
    ASSERT_EQ(hiddenHost.block->LoadPrivateData(ztr::imaging::kDisplayRecordSize, saved), S_OK);
    EXPECT_STREQ(hiddenHost.CommandLabel(), "Show window");
    hiddenHost.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
    EXPECT_FALSE(hiddenHost.Widget()->isVisible());

    // A place too far off the work area is not taken: the window stays at the origin.
    DisplayRecord offScreen = record;
    offScreen.placement.rcNormalPosition.left = -20;
    ztr::imaging::StoreDisplayRecord(offScreen, saved);
    DisplayHost offScreenHost;
    ASSERT_EQ(offScreenHost.block->LoadPrivateData(ztr::imaging::kDisplayRecordSize, saved), S_OK);
    offScreenHost.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
    EXPECT_EQ(offScreenHost.Widget()->pos(), QPoint(0, 0));

    // A record of another size leaves the defaults.
    DisplayHost other;
    ASSERT_EQ(other.block->LoadPrivateData(ztr::imaging::kDisplayRecordSize - 1, saved), S_OK);
    EXPECT_EQ(other.Record().zoomMode, 3u);
    EXPECT_EQ(other.Record().caption, 1u);
    EXPECT_EQ(other.Record().placement.length, 0u);
}

TEST_F(RegionDisplayWindowTest, RefusesWhatItCannotShow) {
    // Buffers that cannot be made fail Init with their messages.
    ServeImages(false);
    {
        DisplayHost host;
        host.scheduler.SetInput(0, Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
        EXPECT_EQ(host.block->Init(), E_FAIL);
        EXPECT_EQ(host.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{"Failed to create the display buffer\n"});
        EXPECT_EQ(host.Widget(), nullptr);
    }
    {
        DisplayHost host;
        ZTR_IMAGE_INIT_DATA rgb = Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3);
        rgb.eColorModel = ZTR_IMAGE_RGB;
        host.scheduler.SetInput(0, rgb);
        EXPECT_EQ(host.block->Init(), E_FAIL);
        EXPECT_EQ(host.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{"Failed to create the conversion buffer\n"});
    }
    ServeImages(true);

    // An image with no bitmap form: one warning a run, however many frames.
    {
        DisplayHost host;
        host.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_16U, 1));
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_EQ(host.Execute(), S_OK);
            host.Widget()->grab();
        }
        EXPECT_EQ(host.Texts(ZTRM_WARNING_LEVEL),
                  std::vector<std::string>{"Input image not convertible to DIB.\n"});
    }

    // A frame of another format while running: refused with one message, never shown.
    {
        DisplayHost host;
        host.Ready(Format(kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
        host.scheduler.ReplaceInputImage(0,
                                         Format(2 * kSourceWidth, kSourceHeight, IPL_DEPTH_8U, 3));
        Click(host, QPoint(3, 3));
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Texts(ZTRM_ERROR_LEVEL).size(), 1u);
        EXPECT_EQ(host.scheduler.Publications(0), 0);
    }

    // Parameters: combos hold to their options.
    DisplayHost host;
    EXPECT_EQ(host.SetInt(kInterpolation, 3), E_FAIL);
    EXPECT_EQ(host.SetInt(kInterpolation, 2), S_OK);
    EXPECT_EQ(host.SetInt(kType, 2), E_FAIL);
    EXPECT_EQ(host.SetInt(kType, -1), E_FAIL);
    ZTR_PARAM_VALUE value{};
    ASSERT_EQ(host.block->GetParam(kInterpolation, &value), S_OK);
    EXPECT_EQ(value.value.i, 2);
    EXPECT_EQ(value.castType, ZTRP_INTEGER_CAST);
    ASSERT_EQ(host.block->GetParam(2, &value), S_OK);
    EXPECT_EQ(value.value.i, 1);
    EXPECT_EQ(value.castType, ZTRP_INTEGER_CAST);
    EXPECT_EQ(host.block->GetParam(kShowHide, &value), E_FAIL);
    EXPECT_EQ(host.block->GetParam(4, &value), E_FAIL);
    EXPECT_EQ(host.SetInt(4, 0), E_FAIL);
}

// A picture for a reviewer: a frame at twice its size with a stored rectangle and a rubber band
// being dragged.
TEST_F(RegionDisplayWindowTest, LeavesAScreenshot) {
    DisplayHost host;
    ASSERT_EQ(host.SetInt(kType, 1), S_OK);
    constexpr int kWidth = 160;
    constexpr int kHeight = 120;
    IplImage* frame = host.Ready(Format(kWidth, kHeight, IPL_DEPTH_8U, 3));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            SetAt(*frame, x, y, 0, 255 - 255 * x / kWidth);
            SetAt(*frame, x, y, 1, 255 * y / kHeight);
            SetAt(*frame, x, y, 2, (x / 20 + y / 20) % 2 == 0 ? 220 : 60);
        }
    }
    host.Command(ztr::imaging::ID_REGION_ZOOM_DOUBLE);
    Press(host, QPoint(16, 12));
    Move(host, QPoint(170, 150));
    Release(host, QPoint(170, 150));
    Press(host, QPoint(140, 110));
    Move(host, QPoint(290, 220));
    ASSERT_EQ(host.Execute(), S_OK);
    QApplication::processEvents();
    const QImage shot = host.Widget()->grab().toImage();
    Release(host, QPoint(290, 220));
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/region_display.png"), "PNG"));
    // The stored rectangle's dotted outline runs along (16..169, 12).
    int outline = 0;
    for (int x = 16; x < 170; ++x)
        outline += shot.pixelColor(x, 12) == QColor(120, 120, 120) ? 1 : 0;
    EXPECT_GT(outline, 10);
}

}  // namespace
