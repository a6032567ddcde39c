// The matrix blocks on real matrix objects: entries by row and column (flat position row * nCol +
// col), index refusals, conversions, the extracted part, and the generator's constant matrix.
#include <gtest/gtest.h>

#include "matrix_blocks.h"
#include "scalar_host.h"

namespace {

using mathtest::BlockUnderTest;
using mathtest::Published;

// A 3 x 4 matrix whose element at flat position i is i.
std::vector<double> Counting() {
    std::vector<double> elements(12);
    for (int i = 0; i < 12; ++i)
        elements[static_cast<std::size_t>(i)] = i;
    return elements;
}

TEST(GetMatrixEntry, ReadsTheEntryAtItsFlatPositionAndChecksTheIndexes) {
    struct Case {
        int row;
        int col;
        bool real;
        double expected;
    };
    const Case cases[] = {{0, 0, false, 0}, {2, 3, false, 11}, {1, 2, true, 6}, {2, 0, true, 8}};
    for (const Case& c : cases) {
        BlockUnderTest host(new CGetMatrixEntry);
        host.scheduler.SetMatrix(0, c.real, 3, 4, Counting());
        ASSERT_EQ(host.SetInt(0, c.row), S_OK);
        ASSERT_EQ(host.SetInt(1, c.col), S_OK);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const Published p = host.scheduler.Last();
        EXPECT_TRUE(p.valid);
        EXPECT_EQ(p.isReal, c.real);
        EXPECT_EQ(p.isReal ? p.real : p.integer, c.expected) << c.row << "," << c.col;
    }

    BlockUnderTest host(new CGetMatrixEntry);
    host.scheduler.SetMatrix(0, false, 3, 4, Counting());
    ASSERT_EQ(host.SetInt(0, 3), S_OK);  // stored while the sizes are unknown
    EXPECT_EQ(host.Ready(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL),
              std::vector<std::string>{"Invalid Row Number\n"});
}

TEST(GetMatrixEntry, RefusesAnIndexOutsideTheSizesWhileLockedAndPassesInvalidity) {
    BlockUnderTest host(new CGetMatrixEntry);
    host.scheduler.SetMatrix(0, false, 3, 4, Counting(), false);
    ASSERT_EQ(host.Ready(), S_OK);
    EXPECT_EQ(host.SetInt(0, 5), S_OK);
    EXPECT_EQ(host.SetInt(1, 4), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL),
              (std::vector<std::string>{"Invalid Row Number\n", "Invalid Col Number\n"}));
    ZTR_PARAM_VALUE row{};
    ASSERT_EQ(host.block->GetParam(0, &row), S_OK);
    EXPECT_EQ(row.value.i, 0);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(host.scheduler.Last().valid);
}

TEST(SetMatrixEntry, WritesTheEntryInTheMatrixKind) {
    for (const bool real : {false, true}) {
        BlockUnderTest host(new CSetMatrixEntry);
        host.scheduler.MakeInPlace(0, 0);
        host.scheduler.SetMatrix(0, real, 3, 4, Counting());
        ASSERT_EQ(host.SetInt(0, 1), S_OK);
        ASSERT_EQ(host.SetInt(1, 1), S_OK);
        ASSERT_EQ(host.SetDouble(2, 3.9), S_OK);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        std::vector<double> expected = Counting();
        expected[5] = real ? 3.9 : 3;
        auto* matrix = host.scheduler.OutputMatrix(0);
        ASSERT_NE(matrix, nullptr);
        for (int i = 0; i < 12; ++i) {
            double value = 0;
            int integer = 0;
            if (real)
                matrix->GetDoubleValue(i / 4, i % 4, &value);
            else
                matrix->GetIntValue(i / 4, i % 4, &integer);
            EXPECT_EQ(real ? value : integer, expected[static_cast<std::size_t>(i)]) << i;
        }
    }
}

TEST(MatrixConv, ConvertsEveryElementAndRefusesTheOtherKind) {
    {
        BlockUnderTest host(new CMatrixConv);
        host.scheduler.MatrixAt(0);
        ASSERT_EQ(host.SetInt(0, 1), S_OK);
        host.scheduler.SetMatrix(0, true, 1, 3, {-2.7, 2.7, 0.5});
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.scheduler.MatrixElements(0), (std::vector<double>{-2, 2, 0}));
    }
    {
        BlockUnderTest host(new CMatrixConv);
        host.scheduler.MatrixAt(0);
        host.scheduler.SetMatrix(0, false, 2, 1, {-7, 9});
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.scheduler.MatrixElements(0), (std::vector<double>{-7, 9}));
        LONG isReal = FALSE;
        host.scheduler.OutputMatrix(0)->GetFloatFlag(&isReal);
        EXPECT_TRUE(isReal);
    }
    {
        BlockUnderTest host(new CMatrixConv);
        host.scheduler.SetMatrix(0, true, 1, 1, {1});
        EXPECT_EQ(host.block->Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL),
                  std::vector<std::string>{"The Input must be an Integer matrix\n"});
    }
}

TEST(MatrixExtract, CutsThePartBetweenTheCorners) {
    BlockUnderTest host(new CMatrixExtract);
    host.scheduler.MatrixAt(0);
    ASSERT_EQ(host.SetInt(2, 2), S_OK);  // Second_Col
    ASSERT_EQ(host.SetInt(3, 1), S_OK);  // Second_Row
    ASSERT_EQ(host.SetInt(0, 1), S_OK);  // First_Col
    host.scheduler.SetMatrix(0, false, 3, 4, Counting());
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    // (0,1), (0,2), (1,1), (1,2)
    EXPECT_EQ(host.scheduler.MatrixElements(0), (std::vector<double>{1, 2, 5, 6}));

    // While locked the corners may not cross.
    EXPECT_EQ(host.SetInt(0, 3), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"Invalid First Col Value\n"});

    // An invalid input passes the previous part on again.
    host.scheduler.SetMatrix(0, false, 3, 4, std::vector<double>(12, 99), false);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.CountOf("UnlockOutput"), 2);
    EXPECT_EQ(host.scheduler.MatrixElements(0), (std::vector<double>{1, 2, 5, 6}));
}

TEST(MatrixExtract, RefusesACornerOutsideTheInputOrAnEmptyPart) {
    struct Case {
        int firstCol, firstRow, secondCol, secondRow;
    };
    const Case cases[] = {{0, 0, 4, 0}, {0, 0, 0, 3}, {2, 0, 1, 0}};
    for (const Case& c : cases) {
        BlockUnderTest host(new CMatrixExtract);
        host.scheduler.MatrixAt(0);
        // Set while the patch is unlocked, where corners may cross.
        host.block->DisconnectFromScheduler();
        host.SetInt(0, c.firstCol);
        host.SetInt(1, c.firstRow);
        host.SetInt(2, c.secondCol);
        host.SetInt(3, c.secondRow);
        host.block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&host.scheduler), 2);
        host.scheduler.SetMatrix(0, false, 3, 4, Counting());
        EXPECT_EQ(host.block->Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL),
                  std::vector<std::string>{"Invalid Parameter\n"});
    }
}

TEST(MatrixGenerator, PollsAndFillsItsConstantMatrix) {
    BlockUnderTest host(new CMatrixGenerator);
    host.scheduler.MatrixAt(0);
    ASSERT_EQ(host.SetInt(0, 2), S_OK);
    ASSERT_EQ(host.SetInt(1, 3), S_OK);
    ASSERT_EQ(host.SetInt(2, 1), S_OK);
    ASSERT_EQ(host.SetInt(3, 7), S_OK);
    ASSERT_EQ(host.SetInt(0, 1 << 20), E_FAIL);  // a size no patch may ask for
    ASSERT_EQ(host.Ready(), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes(), std::vector<DWORD>{100});
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.MatrixElements(0), std::vector<double>(6, 7));
    ASSERT_EQ(host.SetInt(5, 40), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes(), (std::vector<DWORD>{100, 40}));

    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(host.block->GetBlockInfo(&info), S_OK);
    EXPECT_EQ(info->dwExecutionFlags, 3u);
    EXPECT_EQ(info->dwSchedulerFlags, 1u);
}

}  // namespace
