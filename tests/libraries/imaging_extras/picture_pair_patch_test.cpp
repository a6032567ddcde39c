// Two one-shot PictureRead sources added by DyadicArithmeticOp blocks, in a patch on the real
// engine built as the editor builds one. Each source has a scheduler of its own; the adders run on
// the scheduler of image A (their main input). Image B is required for the execution and comes
// from another thread: an adder never computes while B was never written, and computes once both
// have arrived, whichever comes first. Which one comes first is forced by starting its source later
// (deactivated at the start, activated once the other's pass has run), so every case is the same on
// any machine.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "datatype_test_support.h"
#include "example_builder.h"
#include "imaging_extras_ids.h"
#include "imaging_ids.h"
#include "editor_manager.h"
#include "platform/ipl.h"
#include "temp_folder.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/channel.h"
#include "zontara/core/manager.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/scheduler.h"
#include "zontara/datatypes/imaging.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_IMAGING_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH,
         ZTR_IMAGING_LIBRARY_PATH, ZTR_IMAGING_EXTRAS_LIBRARY_PATH}));

constexpr int kWidth = 8, kHeight = 4, kGreyA = 50, kGreyB = 70;
// As many adders as the fault showed in: most of them computed without B.
constexpr int kAdders = 12;
constexpr int kAddOperation = 1;
// Far beyond what a loaded machine needs; only a broken engine waits this long.
constexpr auto kPatience = std::chrono::seconds(30);

std::string WriteGreyPicture(const std::string& name, int grey) {
    const std::filesystem::path path = tempfolder::OwnTempFolder("picture-pair") / name;
    std::ofstream file(path, std::ios::binary);
    file << "P5\n" << kWidth << ' ' << kHeight << "\n255\n";
    file << std::string(static_cast<std::size_t>(kWidth * kHeight), static_cast<char>(grey));
    return path.string();
}

template <typename Condition>
bool WaitFor(Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

DWORD Publications(CBlockInstance* block) {
    return block->GetOutputChannel(0)->GetCounter();
}

// The pixels of the adder's result, read once the patch has stopped.
std::vector<int> Pixels(CBlockInstance* adder) {
    auto* image = static_cast<IDTImage*>(adder->GetOutputChannel(0)->GetOutputInterface());
    void* ipl = nullptr;
    std::vector<int> pixels;
    if (image == nullptr || FAILED(image->GetIplImage(&ipl)) || ipl == nullptr)
        return pixels;
    const auto* picture = static_cast<const IplImage*>(ipl);
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x)
            pixels.push_back(
                static_cast<unsigned char>(picture->imageData[y * picture->widthStep + x]));
    }
    return pixels;
}

class PicturePairPatchTest : public ::testing::Test, public enginefakes::EditorManager {};

enum class Late { None, PictureB, PictureA };

struct Case {
    const char* name;
    Late late;
};

TEST_F(PicturePairPatchTest, EveryAdderComputesOnceWithBothPictures) {
    const std::string fileA = WriteGreyPicture("a.pgm", kGreyA);
    const std::string fileB = WriteGreyPicture("b.pgm", kGreyB);
    const Case cases[] = {{"B arrives after A's pass", Late::PictureB},
                          {"A arrives after B's pass", Late::PictureA},
                          {"both start together", Late::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPatchView view;
        ztr::examples::ExampleBuilder b(manager, view);
        CBlockView* readA =
            b.Block(CLSID_ImagingExtrasPictureRead, "A", POINT{80, 100}, {{0, CParamValue(fileA)}});
        CBlockView* readB =
            b.Block(CLSID_ImagingExtrasPictureRead, "B", POINT{80, 300}, {{0, CParamValue(fileB)}});
        std::vector<CBlockView*> adders;
        for (int i = 0; i < kAdders; ++i) {
            adders.push_back(b.Block(CLSID_DyadicArithmeticOp, "A + B", POINT{300, 40 + 30 * i},
                                     {{0, CParamValue(kAddOperation)}}));
            b.Link(readA, 0, adders.back(), 0);
            b.Link(readB, 0, adders.back(), 1);
        }
        ASSERT_FALSE(b.Failed()) << b.GetError();

        CBlockInstance* a = readA->GetBlockInstance();
        CBlockInstance* bInstance = readB->GetBlockInstance();
        CBlockInstance* first = c.late == Late::PictureA ? bInstance : a;
        CBlockInstance* late = c.late == Late::PictureB   ? bInstance
                               : c.late == Late::PictureA ? a
                                                          : nullptr;
        // The activation command: a deactivated source's scheduler stays idle at the start.
        const int toggle = a->GetNumParams() + 1;
        if (late != nullptr) {
            ASSERT_EQ(late->SetParam(toggle, CParamValue()), S_OK);
        }

        CPatchData* data = view.GetPatchData();
        ASSERT_TRUE(data->Initialize(FALSE)) << sink.Text();
        view.OnLock();
        ASSERT_TRUE(data->Start()) << sink.Text();
        if (late != nullptr) {
            // The first source has run its pass (and published to every adder) before the
            // other one starts.
            ASSERT_TRUE(
                WaitFor([&] { return first->GetScheduler()->PassNumberWord().load() >= 1; }));
            late->GetScheduler()->QueueParamChange(late, toggle, CParamValue());
        }
        ASSERT_TRUE(WaitFor([&] {
            if (Publications(a) == 0 || Publications(bInstance) == 0)
                return false;
            for (CBlockView* adder : adders) {
                if (Publications(adder->GetBlockInstance()) == 0)
                    return false;
            }
            return true;
        })) << sink.Text();
        data->Stop();

        const std::vector<int> sum(static_cast<std::size_t>(kWidth * kHeight), kGreyA + kGreyB);
        int wrong = 0;
        for (CBlockView* adder : adders) {
            CBlockInstance* instance = adder->GetBlockInstance();
            EXPECT_EQ(Publications(instance), 1u);
            if (Pixels(instance) != sum)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "of " << kAdders << " adders";
        EXPECT_TRUE(data->Release()) << sink.Text();
        view.OnUnlock();
    }
}

}  // namespace
