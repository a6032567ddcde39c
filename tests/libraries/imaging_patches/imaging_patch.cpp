#include "imaging_patch.h"

#include <QtGui/QImage>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "datatype_test_support.h"
#include "imaging_extras_ids.h"
#include "temp_folder.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/channel.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"
#include "zontara/datatypes/imaging.h"

namespace imagingpatch {

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_IMAGING_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH,
         ZTR_IMAGING_LIBRARY_PATH, ZTR_IMAGING_EXTRAS_LIBRARY_PATH,
         ZTR_ANALYSIS_EXTRAS_LIBRARY_PATH, ZTR_FX_LIBRARY_PATH, ZTR_VIDEO_LIBRARY_PATH}));

// Waits (on real threads) until the condition holds; false if it never does in 60 s.
template <class Condition>
bool WaitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string CaseName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return name;
}

}  // namespace

void SavePicture(const std::string& path, const IplImage& image) {
    using ztr::ipl::testing::At;
    const bool grey = image.nChannels == 1;
    QImage picture(image.width, image.height,
                   grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    for (int y = 0; y < image.height; ++y) {
        // Memory row of the picture's row y.
        const int row = image.origin == IPL_ORIGIN_BL ? image.height - 1 - y : y;
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < image.width; ++x) {
            if (grey) {
                line[x] = static_cast<uchar>(At(image, x, row, 0));
                continue;
            }
            for (int c = 0; c < 3; ++c)
                line[3 * x + c] = static_cast<uchar>(At(image, x, row, 2 - c));
        }
    }
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG")) << path;
}

ImagingPatchTest::ImagingPatchTest() {
    manager.SetHost(&host);
    manager.Initialize(&sink);
    CPatchView::SetApplicationManager(&manager);
    view = std::make_unique<CPatchView>();
    m_builder = std::make_unique<ztr::examples::ExampleBuilder>(manager, *view);
    const auto folder = tempfolder::OwnTempFolder("ztr-imaging-patch") / CaseName();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    m_folder = folder.string();
}

ImagingPatchTest::~ImagingPatchTest() {
    Unlock();
    m_builder.reset();
    view.reset();
    CPatchView::SetApplicationManager(nullptr);
    manager.Uninitialize();
    manager.SetHost(nullptr);
}

CBlockView* ImagingPatchTest::Block(REFCLSID clsid, const std::string& label,
                                    std::initializer_list<ztr::examples::Setting> settings) {
    const POINT centre{100 + 160 * (m_nBlocks % 6), 100 + 140 * (m_nBlocks / 6)};
    ++m_nBlocks;
    return m_builder->Block(clsid, label, centre, settings);
}

void ImagingPatchTest::Link(CBlockView* pSource, int nOutput, CBlockView* pDestination,
                            int nInput) {
    m_builder->Link(pSource, nOutput, pDestination, nInput);
}

CBlockView* ImagingPatchTest::Clock() {
    // FilledFrame: Width, Height, Fps.
    return Block(CLSID_ImagingExtrasFilledFrame, "clock",
                 {{0, CParamValue(8)}, {1, CParamValue(8)}, {6, CParamValue(50.0)}});
}

CBlockView* ImagingPatchTest::PictureReader(CBlockView* clock, const std::string& file,
                                            bool bottomUp) {
    // PictureReadSync: FileName. Convert: destination origin, bottom-left is item 2.
    CBlockView* reader =
        Block(CLSID_ImagingExtrasPictureReadSync, file, {{0, CParamValue(Path(file))}});
    Link(clock, 0, reader, 0);
    if (!bottomUp)
        return reader;
    CBlockView* turn =
        Block(CLSID_ImagingExtrasConvert, file + " bottom-up", {{2, CParamValue(2)}});
    Link(reader, 0, turn, 0);
    return turn;
}

::testing::AssertionResult ImagingPatchTest::Built() const {
    if (m_builder->Failed())
        return ::testing::AssertionFailure() << m_builder->GetError() << "\n" << Log();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ImagingPatchTest::RunUntilWritten(CBlockView* pBlock, int nTimes) {
    CPatchData* pData = view->GetPatchData();
    if (!pData->Initialize(FALSE))
        return ::testing::AssertionFailure() << "the patch did not lock:\n" << Log();
    view->OnLock();
    m_bLocked = true;
    if (!pData->Start())
        return ::testing::AssertionFailure() << "the patch did not start:\n" << Log();
    CChannel* pChannel = pBlock->GetBlockInstance()->GetOutputChannel(0);
    const bool written = pChannel != nullptr && WaitUntil([pChannel, nTimes] {
                             return pChannel->GetCounter() >= static_cast<DWORD>(nTimes);
                         });
    pData->Stop();
    if (!written)
        return ::testing::AssertionFailure()
               << "the output was not written " << nTimes << " times:\n"
               << Log();
    return ::testing::AssertionSuccess();
}

Image ImagingPatchTest::OutputImage(CBlockView* pBlock, int nOutput) {
    CBlockInstance* pInstance = pBlock->GetBlockInstance();
    auto* pObject = static_cast<IDTImage*>(pInstance->LockOutput(nOutput));
    void* pIpl = nullptr;
    Image copy;
    if (pObject != nullptr && SUCCEEDED(pObject->GetIplImage(&pIpl)) && pIpl != nullptr) {
        const IplImage& image = *static_cast<IplImage*>(pIpl);
        copy = ztr::ipl::testing::MakeImage(
            {image.depth, image.nChannels, image.dataOrder, image.origin, image.align}, image.width,
            image.height);
        iplCopy(const_cast<IplImage*>(&image), copy.get());
        std::copy_n(image.channelSeq, 4, copy->channelSeq);
    }
    pInstance->UnlockOutput(nOutput, 0);
    return copy;
}

void ImagingPatchTest::Unlock() {
    if (!m_bLocked)
        return;
    m_bLocked = false;
    EXPECT_TRUE(view->GetPatchData()->Release()) << Log();
    view->OnUnlock();
}

void ImagingPatchTest::SaveForOracle(const std::string& name, const IplImage& image,
                                     Facts* pFacts) const {
    ztr::ipl::testing::WriteImage(Path(name + ".npy"), image);
    pFacts->emplace_back(name + "_bottom_up", image.origin == IPL_ORIGIN_BL ? 1 : 0);
    pFacts->emplace_back(name + "_planar", image.dataOrder == IPL_DATA_ORDER_PLANE ? 1 : 0);
}

::testing::AssertionResult ImagingPatchTest::OracleAgrees(const std::string& function,
                                                          const Facts& facts) const {
    ztr::ipl::testing::WriteFacts(Path("facts.json"), facts);
    std::string report;
    const int code =
        ztr::ipl::testing::RunScript(ZTR_IMAGING_PATCH_ORACLE, function, m_folder, &report);
    if (code != 0)
        return ::testing::AssertionFailure()
               << function << " on " << m_folder << " (exit " << code << "):\n"
               << report;
    std::cerr << report;
    return ::testing::AssertionSuccess();
}

}  // namespace imagingpatch
