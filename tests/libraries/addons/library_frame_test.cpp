// The library as the system meets it: eighteen components answered by index with their vendor
// tokens exactly as the ProgIDs carry them, the settings every block of the library makes, the two
// components of one class told apart by the class id they are made with, and the about boxes the
// blocks open (the image blocks' box with its version and support dialogs; a picture of it goes
// to the build tree's screenshots folder).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "addons_ids.h"
#include "addons_test_pins.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

template <class Fn>
Fn Export(const char* name) {
    auto fn = reinterpret_cast<Fn>(dlsym(gentest::LibraryHandle(), name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

TEST(AddOnsTable, AnswersByComponentIndex) {
    EXPECT_EQ(Export<ZTR_PFN_GetNumOfComponents>("GetNumOfComponents")(), 18);
    const auto clsid = Export<ZTR_PFN_GetCLSID>("GetCLSID");
    const auto registryName = Export<ZTR_PFN_GetText>("GetRegistryName");
    const auto progId = Export<ZTR_PFN_GetText>("GetProgID");
    const auto verIndProgId = Export<ZTR_PFN_GetText>("GetVerIndProgID");
    const auto libraries = Export<ZTR_PFN_GetText>("GetZtrLibrary");
    struct Identity {
        int index;
        CLSID clsid;
        std::string progId;
        std::string libraries;
    };
    const Identity rows[] = {
        {0, CLSID_AddOnsBlurWithAnchor,
         "Kelvora - Qarn - University of Velmora.Ztr322AddOns.BlurWithAnchor.1", "Imaging.Filters"},
        {1, CLSID_AddOnsCalcBlurParams, "Kelvora.Ztr322AddOns.CalcBlurParams.1", "Imaging.Filters"},
        {6, CLSID_AddOnsClickDisplay, "Kelvora.Ztr322AddOns.ClickDisplay.1",
         "Imaging.Output;Output.Imaging"},
        {8, CLSID_AddOnsMultiClickDisplay,
         "Kelvora_-_Qarn_-_University_of_Velmora.Ztr322AddOns.MultiClickDisplay.1",
         "Imaging.Output;Output.Imaging"},
        {9, CLSID_AddOnsCrossCorrelation,
         "Kelvora_-_Qarn_-__University_of_Velmora.Ztr322AddOns.CrossCorrelation.1", "Math.Matrix"},
        {14, CLSID_AddOnsPointInRect,
         "Kelvora_-_Qarn_-_University_of_Velmora.Ztr322AddOns.PointInRect.1",
         "Imaging.FeatureCalc"},
        {16, CLSID_AddOnsProgressiveVectorSync,
         "Kelvora_-_Qarn_-_University_of_Velmora.Ztr322AddOns.ProgressiveVectorSync.1",
         "Math.Matrix.Input;Input.Math.Matrix"},
        {17, CLSID_AddOnsCounter, "Kelvora - Qarn - University of Velmora.Ztr322AddOns.Counter.1",
         "Generic"},
    };
    for (const Identity& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(ztr::GuidToString(*clsid(row.index)), ztr::GuidToString(row.clsid));
        // The ProgID ends in ".<name>.1".
        const std::string tail = row.progId.substr(0, row.progId.size() - 2);
        EXPECT_EQ(registryName(row.index), "ZontaraBlock " + tail.substr(tail.rfind('.') + 1));
        EXPECT_EQ(progId(row.index), row.progId);
        EXPECT_EQ(verIndProgId(row.index), row.progId);
        EXPECT_EQ(libraries(row.index), row.libraries);
    }
}

TEST(AddOnsTable, BlocksMakeTheLibrarySettings) {
    struct Block {
        CLSID clsid;
        DWORD execution;  // passive 4, polling 2
        DWORD icon;
    };
    const Block blocks[] = {
        {CLSID_AddOnsBlurWithAnchor, 4, 22004},    {CLSID_AddOnsCalcBlurParams, 4, 22005},
        {CLSID_AddOnsComputeHistogram, 4, 22014},  {CLSID_AddOnsDrawEllipse, 4, 22009},
        {CLSID_AddOnsDrawPolylines, 4, 22010},     {CLSID_AddOnsDrawRectangles, 4, 22011},
        {CLSID_AddOnsMoveBoundingRect, 4, 22018},  {CLSID_AddOnsPointInRect, 4, 22020},
        {CLSID_AddOnsProgressiveVector, 2, 22002}, {CLSID_AddOnsProgressiveVectorSync, 4, 22002},
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(ztr::GuidToString(b.clsid));
        const gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(b.clsid);
        ASSERT_TRUE(block);
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
        EXPECT_EQ(info->dwExecutionFlags, b.execution);
        EXPECT_EQ(info->dwGuiFlags, static_cast<DWORD>(ZTRGF_ABOUT_DIALOG));
        EXPECT_EQ(info->iMaxNumInstances, 0);
        ASSERT_EQ(info->iNumIcons, 1);
        EXPECT_NE(info->pchInfo, nullptr);
    }
}

// The dialog an about button opens modally, found while it is shown and closed again.
QDialog* OpenedBy(QPushButton* button, QString* title) {
    QDialog* found = nullptr;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog != nullptr && dialog->isModal() && dialog->isVisible()) {
                found = dialog;
                *title = dialog->windowTitle();
                dialog->accept();
            }
        }
    });
    button->click();
    return found;
}

TEST(AddOnsAbout, BoxesByTheKindOfBlock) {
    struct Case {
        CLSID clsid;
        const char* title;
        bool imageBox;
    };
    const Case cases[] = {
        {CLSID_AddOnsBlurWithAnchor, "Zontara Imaging Library", true},
        {CLSID_AddOnsDrawRectangles, "Zontara Imaging Library", true},
        {CLSID_AddOnsClickDisplay, "Zontara Imaging Library", true},
        {CLSID_AddOnsPointInRect, "Zontara Math Library", false},
        {CLSID_AddOnsCounter, "Zontara Generic Library", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(c.clsid);
        ASSERT_TRUE(block);
        HWND window = nullptr;
        ASSERT_EQ(block->OpenAboutDlg(&window), S_OK);
        auto* dialog = qobject_cast<QDialog*>(reinterpret_cast<QObject*>(window));
        ASSERT_NE(dialog, nullptr);
        QStringList lines;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            lines << label->text();
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.title))) << lines.join("|").toStdString();
        EXPECT_TRUE(
            lines.contains(QStringLiteral("Add-on library that comes with Zontara version 3.3.0")));
        auto* icon = dialog->findChild<QLabel*>(QStringLiteral("22023"));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull()) << "the library's icon is one of its resources";
        auto* version = dialog->findChild<QPushButton*>(QStringLiteral("22000"));
        auto* support = dialog->findChild<QPushButton*>(QStringLiteral("22001"));
        EXPECT_EQ(version != nullptr, c.imageBox);
        EXPECT_EQ(support != nullptr, c.imageBox);
        if (c.imageBox && version != nullptr && support != nullptr) {
            EXPECT_TRUE(lines.contains(QStringLiteral(
                "Based on the Intel Image Processing Library (IPL).\nBased on the Open Computer "
                "Vision (OpenCV) Library")));
            EXPECT_EQ(version->text(), QStringLiteral("Ipl version"));
            EXPECT_EQ(support->text(), QStringLiteral("Support"));
            QString title;
            EXPECT_NE(OpenedBy(version, &title), nullptr);
            EXPECT_EQ(title, QStringLiteral("Intel IPL Version"));
            EXPECT_NE(OpenedBy(support, &title), nullptr);
            EXPECT_EQ(title, QStringLiteral("Support"));
            if (IsEqualGUID(c.clsid, CLSID_AddOnsBlurWithAnchor)) {
                dialog->resize(460, 220);
                QApplication::processEvents();
                std::filesystem::create_directories(ZTR_SCREENSHOT_DIR);
                EXPECT_TRUE(
                    dialog->grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/addons_about.png")));
            }
        }
        EXPECT_EQ(block->CloseAboutDlg(), S_OK);
    }
}

// "Set color" opens the colour chooser on the user colour; what the user picks there is the colour
// the block draws with from then on, and cancelling changes nothing.
TEST(AddOnsColourDialog, SetColourTakesThePickedColour) {
    enum { kFill = 1, kSetColour = 3 };
    struct Case {
        const char* name;
        bool accept;
        int blue, green, red;  // the pixel drawn, in memory order
    };
    const Case cases[] = {
        {"picked blue", true, 255, 0, 0},
        {"cancelled", false, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gentest::GenericHost host(CLSID_AddOnsDrawRectangles);
        host.Connect();
        ASSERT_EQ(host.SetInt(kFill, 1), S_OK);
        IplImage* image = addonstest::FeedImage(host.scheduler, 0, {40, 30, IPL_DEPTH_8U, 3});
        addonstest::FeedIntMatrix(host.scheduler, 1, 2, 2, {5, 5, 20, 20});
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        QColor shownWith;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QColorDialog*>(widget);
                if (dialog == nullptr || !dialog->isVisible())
                    continue;
                shown = true;
                shownWith = dialog->currentColor();
                dialog->setCurrentColor(QColor(0, 0, 255));
                if (c.accept) {
                    QApplication::processEvents();
                    std::filesystem::create_directories(ZTR_SCREENSHOT_DIR);
                    EXPECT_TRUE(dialog->grab().save(
                        QStringLiteral(ZTR_SCREENSHOT_DIR "/addons_set_color.png")));
                    dialog->accept();
                } else {
                    dialog->reject();
                }
            }
        });
        ASSERT_EQ(host.Command(kSetColour), S_OK);
        EXPECT_TRUE(shown);
        EXPECT_EQ(shownWith, QColor(255, 0, 0)) << "opened on the user colour";
        ASSERT_EQ(host.Execute(), S_OK);
        const std::uint8_t* pixel =
            reinterpret_cast<std::uint8_t*>(image->imageData + 10 * image->widthStep) + 3 * 10;
        EXPECT_EQ(pixel[0], c.blue);
        EXPECT_EQ(pixel[1], c.green);
        EXPECT_EQ(pixel[2], c.red);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
