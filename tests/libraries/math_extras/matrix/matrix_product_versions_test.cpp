// Each version of the real matrix product that this processor runs gives the portable version's
// result, on shapes that end inside a tile, cross a block of the inner dimension (sums carried
// from one block to the next) and cross a block of columns.
#include "matrix_product_versions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Shape {
    int rows;
    int inner;
    int columns;
};

std::vector<double> Random(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> value(-4.0, 4.0);
    std::vector<double> entries(static_cast<size_t>(count));
    for (double& entry : entries)
        entry = value(random);
    return entries;
}

TEST(MatrixProductVersionsTest, EveryVersionThisProcessorRunsGivesThePortableProduct) {
    const auto versions = ztr::math::MatrixProductVersions();
    ASSERT_STREQ(versions[0].name, "portable");
    const Shape shapes[] = {{1, 1, 1},    {3, 2, 4},     {17, 16, 17},  {6, 300, 8},
                            {33, 257, 9}, {20, 20, 530}, {130, 70, 45}, {64, 64, 64}};
    std::mt19937 random(7);
    for (const auto& version : versions) {
        if (!version.runs())
            continue;
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(testing::Message() << version.name << " " << shape.rows << "x"
                                            << shape.inner << "x" << shape.columns);
            const std::vector<double> a = Random(random, shape.rows * shape.inner);
            const std::vector<double> b = Random(random, shape.inner * shape.columns);
            std::vector<double> want(static_cast<size_t>(shape.rows * shape.columns));
            // What the output held before must not leak into the product.
            std::vector<double> got(want.size(), std::nan(""));
            versions[0].multiply(a.data(), b.data(), want.data(), shape.rows, shape.inner,
                                 shape.columns);
            version.multiply(a.data(), b.data(), got.data(), shape.rows, shape.inner,
                             shape.columns);
            for (size_t i = 0; i < want.size(); ++i)
                ASSERT_NEAR(got[i], want[i], 1e-12 * shape.inner * 16) << i;
        }
    }
}

TEST(MatrixProductVersionsTest, AnEmptyInnerDimensionGivesZeros) {
    for (const auto& version : ztr::math::MatrixProductVersions()) {
        if (!version.runs())
            continue;
        SCOPED_TRACE(version.name);
        std::vector<double> out(40 * 40, 5.0);
        version.multiply(nullptr, nullptr, out.data(), 40, 0, 40);
        for (double entry : out)
            ASSERT_EQ(entry, 0.0);
    }
}

}  // namespace
