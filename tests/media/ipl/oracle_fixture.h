// A test of the layer against the numpy/OpenCV oracle: each test writes its inputs and the layer's
// outputs into a folder of its own, then runs one oracle case on it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "image_fixture.h"

namespace ztr::ipl::testing {

// One case of a table: a source and a destination of one layout, `width` × `height`.
struct TableCase {
    Layout layout;
    std::optional<IplROI> roi = {};     // on the source, and the destination unless below
    std::optional<IplROI> dstRoi = {};  // the destination's own
    int border = IPL_BORDER_CONSTANT;   // the source's border mode
    bool inPlace = false;               // the source is the destination
    int width = 9;
    int height = 5;
};

class OracleTest : public ::testing::Test {
protected:
    void SetUp() override {
        iplSetErrMode(IPL_ErrModeSilent);
        iplSetErrStatus(IPL_StsOk);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        name_ = std::string(info->test_suite_name()) + "." + info->name();
        folder_ = CaseFolder(name_);
    }
    std::string Path(const std::string& file) const { return folder_ + "/" + file + ".npy"; }
    void Save(const std::string& file, const IplImage& image) const {
        WriteImage(Path(file), image);
    }
    void SaveValues(const std::string& file, const std::vector<double>& values) const {
        WriteNpy(Path(file), values, {static_cast<int>(values.size())});
    }
    void SaveFacts(const std::string& file, const Facts& facts) const {
        WriteFacts(folder_ + "/" + file + ".json", facts);
    }
    // Case k of a table: its files are prefixed "c<k>_", its facts are "c<k>". The oracle reads
    // how many there are from "count". The name is appended to, not put after a literal: GCC 12
    // at -O3 takes "c" + a temporary string for an overlapping copy (a false -Wrestrict).
    static std::string CaseName(int k) {
        std::string name = "c";
        name += std::to_string(k);
        return name;
    }
    std::string Prefix(int k) const { return CaseName(k) + "_"; }
    void SaveCount(int count) const { SaveValues("count", {static_cast<double>(count)}); }
    // The oracle's verdict on the folder; the layer's status must be clean too.
    void Check(const std::string& oracleCase) const {
        EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
        std::string report;
        EXPECT_EQ(RunOracle(oracleCase, folder_, &report), 0) << report;
    }

    // One source image of a pattern through `op` into a destination, both saved as src and out.
    void RunUnary(const Layout& from, const Layout& to, void (*op)(IplImage*, IplImage*),
                  const std::string& oracleCase) {
        Image src = MakeImage(from, 8, 6);
        Image dst = MakeImage(to, 8, 6);
        FillPattern(*src, 6);
        op(src.get(), dst.get());
        Save("src", *src);
        Save("out", *dst);
        Check(oracleCase);
    }

    // Runs op(k, src, dst) over each case's images of a pattern, saving them as c<k>_src,
    // c<k>_before and c<k>_out, with the facts more(k), the layouts of "src" and "dst" and the
    // border; then the count.
    template <class Op, class More>
    void RunTable(const std::vector<TableCase>& cases, Op&& op, More&& more) {
        int k = 0;
        for (const TableCase& c : cases) {
            SCOPED_TRACE(k);
            Image src = MakeImage(c.layout, c.width, c.height);
            Image other = c.inPlace ? Image() : MakeImage(c.layout, c.width, c.height);
            IplImage* dst = c.inPlace ? src.get() : other.get();
            FillPattern(*src, 2 * k);
            if (!c.inPlace)
                FillPattern(*dst, 2 * k + 1);
            Save(Prefix(k) + "src", *src);
            Save(Prefix(k) + "before", *dst);
            IplROI roi = c.roi.value_or(IplROI{});
            IplROI dstRoi = c.dstRoi.value_or(roi);
            src->BorderMode[0] = c.border;
            if (c.roi)
                src->roi = &roi;
            if ((c.roi || c.dstRoi) && !c.inPlace)
                dst->roi = &dstRoi;
            op(k, src.get(), dst);
            Facts facts = more(k);
            facts.emplace_back("border", c.border);
            AddLayout(facts, "src", *src);
            AddLayout(facts, "dst", *dst);
            SaveFacts(CaseName(k), facts);
            src->roi = dst->roi = nullptr;
            Save(Prefix(k) + "out", *dst);
            ++k;
        }
        SaveCount(k);
    }

    std::string name_;
    std::string folder_;
};

}  // namespace ztr::ipl::testing
