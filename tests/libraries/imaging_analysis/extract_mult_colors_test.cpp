// ExtractMultColors: blobs found in their chromaticity windows (the whole picture but its last
// column and row without a search window, dark pixels at (0, 0)), a blob that finds nothing, the
// search window following its blob; and the blob dialog's refusals.
#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cstring>
#include <vector>

#include "analysis_host.h"
#include "extract_mult_colors.h"
#include "man_params_vector.h"
#include "multi_colour_dialog.h"

namespace analysistest {
namespace {

constexpr int X = ztr::analysis::kManParamsInvalid;

void Paint(IplImage* image, int x0, int y0, int x1, int y1, int b, int g, int r) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto* p =
                reinterpret_cast<unsigned char*>(image->imageData) + y * image->widthStep + 3 * x;
            p[0] = static_cast<unsigned char>(b);
            p[1] = static_cast<unsigned char>(g);
            p[2] = static_cast<unsigned char>(r);
        }
}

struct Blobs {
    AnalysisHost host{new CExtractMultColors};
    IplImage* image = nullptr;

    explicit Blobs(const std::vector<CExtractMultColors::Blob>& blobs) {
        image = host.scheduler.SetInput(0, imagingtest::Format(40, 30, IPL_DEPTH_8U, 3));
        host.scheduler.SetMatrixInput(1, {0, 1, 2});
        for (int k = 1; k <= 3; ++k)
            host.scheduler.ExpectMatrixOutput(k);
        auto* block = static_cast<CExtractMultColors*>(host.block);
        block->Edit([&](CExtractMultColors::Record& r) {
            r.count = static_cast<int>(blobs.size());
            for (std::size_t i = 0; i < blobs.size(); ++i)
                r.blobs[i] = blobs[i];
        });
    }
};

CExtractMultColors::Blob BlobAt(double first, double second, double tolerance) {
    CExtractMultColors::Blob blob = CExtractMultColors::NewBlob();
    blob.hue = first;
    blob.sat = second;
    blob.dH = tolerance;
    blob.dS = tolerance;
    return blob;
}

TEST(ExtractMultColors, FindsBlobsInTheirWindows) {
    double redFirst = 0;
    double redSecond = 0;
    RGBToChromaticity(0, 0, 200, &redFirst, &redSecond);
    CExtractMultColors::Blob windowed = BlobAt(redFirst, redSecond, 0.05);
    windowed.srcWidth = 8;
    windowed.srcHeight = 8;
    Blobs b(
        {BlobAt(redFirst, redSecond, 0.05), BlobAt(0, 0, 0.01), BlobAt(0.9, 0.8, 0.01), windowed});
    // Red in the last column and row, and a red square; the rest dark (coordinates 0, 0).
    Paint(b.image, 0, 0, 40, 30, 10, 10, 10);
    Paint(b.image, 10, 5, 14, 9, 0, 0, 200);
    Paint(b.image, 39, 0, 40, 30, 0, 0, 200);
    Paint(b.image, 0, 29, 40, 30, 0, 0, 200);
    ASSERT_EQ(b.host.Ready(), S_OK);
    ASSERT_EQ(b.host.Execute(), S_OK);
    // Blob 0: the square only; the last column and row are outside the search.
    EXPECT_EQ(b.host.IntMatrix(1)[0], 11);
    EXPECT_EQ(b.host.IntMatrix(1)[1], 6);
    EXPECT_EQ(b.host.IntMatrix(2)[0], 16);
    const std::vector<int> rects = b.host.IntMatrix(3);
    EXPECT_EQ((std::vector<int>(rects.begin(), rects.begin() + 4)),
              (std::vector<int>{10, 5, 13, 8}));
    // Blob 1: the dark pixels, every one of the searched 39 × 29 but the square's 16.
    EXPECT_EQ(b.host.IntMatrix(2)[1], 39 * 29 - 16);
    // Blob 2 finds nothing: its rows hold the invalid marker.
    EXPECT_EQ(b.host.IntMatrix(2)[2], X);
    EXPECT_EQ(b.host.IntMatrix(1)[4], X);
    EXPECT_EQ(b.host.IntMatrix(3)[8], X);
    // Blob 3's window (8 × 8 around the centre, 20, 15) misses the square at first.
    EXPECT_EQ(b.host.IntMatrix(2)[3], X);
    // The mask shows the matches in white.
    EXPECT_EQ(static_cast<unsigned char>(
                  b.host.scheduler.OutputImage(0)
                      ->imageData[6 * b.host.scheduler.OutputImage(0)->widthStep + 11]),
              255);
}

TEST(ExtractMultColors, TheSearchWindowFollowsItsBlob) {
    double first = 0;
    double second = 0;
    RGBToChromaticity(0, 200, 0, &first, &second);
    CExtractMultColors::Blob blob = BlobAt(first, second, 0.05);
    blob.srcWidth = 10;
    blob.srcHeight = 10;
    Blobs b({blob});
    b.host.scheduler.SetMatrixValues(1, {0, 0});
    Paint(b.image, 0, 0, 40, 30, 10, 10, 10);
    Paint(b.image, 18, 13, 21, 16, 0, 200, 0);
    ASSERT_EQ(b.host.Ready(), S_OK);
    ASSERT_EQ(b.host.Execute(), S_OK);
    EXPECT_EQ(b.host.IntMatrix(1), (std::vector<int>{19, 14}));
    // The square moves by 3: still inside the window around the last centre.
    Paint(b.image, 0, 0, 40, 30, 10, 10, 10);
    Paint(b.image, 21, 15, 24, 18, 0, 200, 0);
    ASSERT_EQ(b.host.Execute(), S_OK);
    EXPECT_EQ(b.host.IntMatrix(1), (std::vector<int>{22, 16}));
}

TEST(ExtractMultColors, InitRefusesNoBlobs) {
    Blobs b({});
    EXPECT_EQ(b.host.block->Init(), E_FAIL);
    EXPECT_EQ(b.host.TakeErrors(), std::vector<std::string>{"No blobs to search.\n"});
}

TEST(ExtractMultColors, LoadedRecordsAreCutToTheTable) {
    CExtractMultColors::Record stored{};
    stored.count = 99;
    stored.selected = 50;
    std::memset(stored.blobs[0].label, 'x', sizeof stored.blobs[0].label);
    AnalysisHost host(new CExtractMultColors);
    ASSERT_EQ(host.block->LoadPrivateData(sizeof stored, &stored), S_OK);
    const CExtractMultColors::Record r = static_cast<CExtractMultColors*>(host.block)->Snapshot();
    EXPECT_EQ(r.count, 32);
    EXPECT_EQ(r.selected, -1);
    EXPECT_EQ(std::strlen(r.blobs[0].label), 79u);
}

TEST(MultColorDlg, RefusesBadFieldsAndA33rdBlob) {
    AnalysisHost host(new CExtractMultColors);
    HWND window = nullptr;
    ASSERT_EQ(host.block->OpenCustomDlg(&window), S_OK);
    auto* dialog = static_cast<CMultColorDlg*>(reinterpret_cast<QObject*>(window));
    ASSERT_NE(dialog, nullptr);
    auto* block = static_cast<CExtractMultColors*>(host.block);
    dialog->Add();
    ASSERT_EQ(block->Snapshot().count, 1);
    auto* width = dialog->findChild<QLineEdit*>(QString::number(CMultColorDlg::kSrcWidth));
    width->setText(QStringLiteral("abc"));
    dialog->Modify();
    EXPECT_EQ(block->Snapshot().blobs[0].srcWidth, 0);
    width->setText(QStringLiteral("20000"));
    dialog->Modify();
    width->setText(QStringLiteral("40"));
    dialog->Modify();
    EXPECT_EQ(block->Snapshot().blobs[0].srcWidth, 40);
    EXPECT_EQ(host.TakeErrors(),
              (std::vector<std::string>{"Invalid integer in field.\n",
                                        "Integer field out of interval; must be [0,10000].\n"}));
    for (int i = 1; i < 32; ++i)
        dialog->Add();
    ASSERT_EQ(block->Snapshot().count, 32);
    dialog->Add();
    EXPECT_EQ(block->Snapshot().count, 32);
    EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{"Exceeded the maximum of 32 blobs.\n"});
    dialog->Remove();
    EXPECT_EQ(block->Snapshot().count, 31);
    ASSERT_EQ(host.block->CloseCustomDlg(), S_OK);
}

}  // namespace
}  // namespace analysistest
