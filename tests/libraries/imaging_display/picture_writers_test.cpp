// PictureWrite and PictureRead blocks on threads of their own, saving and loading at the same
// time as the scheduler threads of a patch run them: the picture-file library is called from
// one thread at a time, so every file written is whole and right. Run under the address and the
// thread sanitizer too.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "display_pins.h"
#include "image_fixture.h"
#include "imaging_extras_ids.h"

namespace {

namespace fs = std::filesystem;
using displaytest::Format;
using ztr::ipl::testing::At;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kFileName = 0 };
constexpr int kSaves = 40;

TEST(PictureWriters, SeveralWritersAndReadersAtOnceEachGetTheirOwnPicture) {
    const fs::path folder =
        fs::temp_directory_path() / ("ztr_picture_writers_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Each format's writer looks its format up from the name at every save.
    const std::vector<std::string> names = {"a.png", "b.bmp", "c.tif", "d.png", "e.bmp", "f.tif"};
    std::vector<std::unique_ptr<gentest::GenericHost>> writers;
    for (std::size_t n = 0; n < names.size(); ++n) {
        auto host = std::make_unique<gentest::GenericHost>(CLSID_ImagingExtrasPictureWrite);
        host->Connect();
        ASSERT_EQ(host->SetText(kFileName, (folder / names[n]).string()), S_OK);
        const double grey = 10.0 + 30.0 * static_cast<double>(n);
        displaytest::FeedImage(host->scheduler, 0, Format(16, 8, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR),
                               {grey, grey + 1, grey + 2});
        ASSERT_EQ(host->Init(), S_OK);
        writers.push_back(std::move(host));
    }
    // Readers of the first two files, loading them while they are written again: each load sees
    // a whole picture, never one half written.
    ASSERT_EQ(writers[0]->Execute(), S_OK);
    ASSERT_EQ(writers[1]->Execute(), S_OK);
    std::vector<std::unique_ptr<gentest::GenericHost>> readers;
    for (const char* name : {"a.png", "b.bmp"}) {
        auto host = std::make_unique<gentest::GenericHost>(CLSID_ImagingExtrasPictureRead);
        host->Connect();
        ASSERT_EQ(host->SetText(kFileName, (folder / name).string()), S_OK);
        ASSERT_EQ(host->Init(), S_OK);
        readers.push_back(std::move(host));
    }

    std::vector<HRESULT> results(writers.size() + readers.size(), S_OK);
    std::vector<std::thread> threads;
    for (std::size_t n = 0; n < writers.size(); ++n) {
        threads.emplace_back([&, n] {
            // Init looks the format up from the name too.
            for (int i = 0; i < kSaves && results[n] == S_OK; ++i) {
                results[n] = writers[n]->Init();
                if (results[n] == S_OK)
                    results[n] = writers[n]->Execute();
            }
        });
    }
    for (std::size_t n = 0; n < readers.size(); ++n) {
        threads.emplace_back([&, n] {
            for (int i = 0; i < kSaves && results[writers.size() + n] == S_OK; ++i)
                results[writers.size() + n] = readers[n]->Execute();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(results, std::vector<HRESULT>(results.size(), S_OK));

    for (std::size_t n = 0; n < writers.size(); ++n) {
        SCOPED_TRACE(names[n]);
        EXPECT_TRUE(writers[n]->manager.Texts(ZTRM_ERROR_LEVEL).empty());
        gentest::GenericHost check(CLSID_ImagingExtrasPictureRead);
        check.Connect();
        ASSERT_EQ(check.SetText(kFileName, (folder / names[n]).string()), S_OK);
        ASSERT_EQ(check.Init(), S_OK);
        ASSERT_EQ(check.Execute(), S_OK);
        IplImage* image = displaytest::Ipl(check.scheduler.Output(0));
        ASSERT_NE(image, nullptr);
        const double grey = 10.0 + 30.0 * static_cast<double>(n);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(At(*image, 15, 7, ch), grey + ch) << "channel " << ch;
    }
    for (const auto& reader : readers) {
        EXPECT_EQ(reader->scheduler.Published(0).size(), static_cast<std::size_t>(kSaves));
        EXPECT_TRUE(reader->manager.Texts(ZTRM_ERROR_LEVEL).empty());
    }
    fs::remove_all(folder);
}

}  // namespace
