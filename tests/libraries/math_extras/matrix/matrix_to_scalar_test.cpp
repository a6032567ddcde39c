// MatrixToScalar: matrices delivered on the producer's side come out one entry per pass, in row
// or column order, woken by the block's own event until its queue is empty; "Can lose data" keeps
// only the newest matrix, and without it the queue keeps what fits in its memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZTR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZTR_SANITIZED 1
#endif
#endif
#ifdef ZTR_SANITIZED
// The sanitizers' allocator count (their runtime's interface; not every compiler ships its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "flow_host.h"
#include "math_clsids.h"
#include "math_host.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

using mathtest::Int;
using mathtest::Invalid;
using mathtest::Matrix;
using mathtest::Real;

// The block makes its queued matrices through COM, from the datatypes the environment registers;
// the block itself comes from the library's class factory.

enum { kMode = 0, kCanLoseData = 1 };

// The block on the flow host: input call-backs run where a producer delivers.
class MatrixToScalar {
public:
    MatrixToScalar(int mode, bool canLoseData, const Matrix& format) : m_format(format) {
        EXPECT_EQ(mathtest::TryCreateBlock(CLSID_MathMatrixToScalar, &m_block), S_OK);
        scheduler.SetBlock(m_block.get());
        EXPECT_EQ(m_block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 0x4D4D), S_OK);
        EXPECT_EQ(m_block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 0x4D53),
                  S_OK);
        Set(kMode, mode);
        Set(kCanLoseData, canLoseData ? 1 : 0);
        scheduler.SetInput(0, CLSID_DTMatrix,
                           mathtest::MatrixInitData(format.real, format.rows, format.columns));
        EXPECT_EQ(m_block->Init(), S_OK);
        EXPECT_EQ(m_block->Start(), S_OK);
        RunWoken();
    }
    ~MatrixToScalar() {
        m_block->Stop();
        m_block->Done();
        m_block->DisconnectFromScheduler();
        m_block->DisconnectFromManager();
    }

    HRESULT Set(int ID, int value) {
        ZTR_PARAM_VALUE v{};
        v.castType = ZTRP_INTEGER_CAST;
        v.value.i = value;
        return m_block->SetParam(ID, &v);
    }

    void Deliver(const Matrix& value) {
        scheduler.Deliver(0, [&](IZontaraDatatype* input) { mathtest::Store(input, value); });
    }

    // Passes while the wake event is set, as the scheduler runs the block.
    void RunWoken() {
        while (scheduler.TakeWake())
            EXPECT_EQ(m_block->Execute(ZTREF_ACTIVE_EVENT, 0), S_OK);
    }

    // The values published so far.
    std::vector<double> Outputs() {
        std::vector<double> values;
        for (const gentest::Publication& p : scheduler.Published(0)) {
            if (m_format.real) {
                double d = 0;
                std::memcpy(&d, p.serialized.data(), sizeof d);
                values.push_back(d);
            } else {
                int i = 0;
                std::memcpy(&i, p.serialized.data(), sizeof i);
                values.push_back(i);
            }
        }
        return values;
    }

    gentest::GenericManager manager;
    gentest::FlowScheduler scheduler;

private:
    Matrix m_format;
    mathtest::Ptr<IZontaraBlockEx> m_block;
};

const Matrix kTwoByThree = Int(2, 3, {1, 2, 3, 4, 5, 6});

TEST(MatrixToScalar, OutputsTheEntriesInRowOrColumnOrder) {
    const struct {
        int mode;
        std::vector<double> expected;
    } cases[] = {{0, {1, 2, 3, 4, 5, 6}}, {1, {1, 4, 2, 5, 3, 6}}};
    for (const auto& c : cases) {
        MatrixToScalar block(c.mode, true, kTwoByThree);
        block.Deliver(kTwoByThree);
        block.RunWoken();
        EXPECT_EQ(block.Outputs(), c.expected);
    }
}

TEST(MatrixToScalar, QueuesEveryMatrixUnlessItMayLoseData) {
    MatrixToScalar keeping(0, false, Real(1, 2, {0, 0}));
    MatrixToScalar losing(0, true, Real(1, 2, {0, 0}));
    for (MatrixToScalar* block : {&keeping, &losing}) {
        block->Deliver(Real(1, 2, {1, 2}));
        block->Deliver(Invalid(Real(1, 2, {7, 7})));
        block->Deliver(Real(1, 2, {3, 4}));
        block->Deliver(Real(1, 1 * 2, {5, 6}));
        block->RunWoken();
    }
    EXPECT_EQ(keeping.Outputs(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(losing.Outputs(), (std::vector<double>{5, 6}));
}

TEST(MatrixToScalar, SwitchingToLoseDataDropsTheQueue) {
    MatrixToScalar block(0, false, Int(1, 1, {0}));
    block.Deliver(Int(1, 1, {8}));
    block.Deliver(Int(1, 1, {9}));
    EXPECT_EQ(block.Set(kCanLoseData, 1), S_OK);
    block.RunWoken();
    EXPECT_TRUE(block.Outputs().empty());
}

// The heap bytes the program holds, as the allocator in use counts them.
std::size_t AllocatedBytes() {
#ifdef ZTR_SANITIZED
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Matrices of one entry arriving faster than the block outputs them, with no data to be lost: each
// costs far more than its 4 bytes, and the queue keeps what fits in 64 MiB of real memory. The
// first matrices are kept and come out in order; those that found the queue full are dropped with
// one warning; once the queue has room it takes matrices again.
TEST(MatrixToScalar, AFullQueueKeepsItsFirstMatricesInOrderWithinItsMemory) {
    constexpr int kDelivered = 300000;
    constexpr std::size_t kMostQueuedBytes = std::size_t{64} << 20;
    MatrixToScalar block(0, false, Int(1, 1, {0}));
    const std::size_t before = AllocatedBytes();
    for (int k = 0; k < kDelivered; ++k)
        block.Deliver(Int(1, 1, {1.0 * k}));
    const std::size_t queuedBytes = AllocatedBytes() - before;
    EXPECT_LE(queuedBytes, kMostQueuedBytes);
    const std::vector<std::string> warnings = block.manager.Texts(ZTRM_WARNING_LEVEL);
    ASSERT_EQ(warnings.size(), 1U);

    block.RunWoken();
    const std::vector<double> kept = block.Outputs();
    ASSERT_LT(kept.size(), static_cast<std::size_t>(kDelivered));
    // Not a queue made small to be safe: a matrix per KiB at least.
    ASSERT_GE(kept.size(), kMostQueuedBytes / 1024);
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], static_cast<double>(i)) << i;
    EXPECT_NE(warnings[0].find("queue of " + std::to_string(kept.size()) + " matrices is full"),
              std::string::npos)
        << warnings[0];

    block.Deliver(Int(1, 1, {-1}));
    block.RunWoken();
    const std::vector<double> after = block.Outputs();
    ASSERT_EQ(after.size(), kept.size() + 1);
    EXPECT_EQ(after.back(), -1.0);
    EXPECT_EQ(block.manager.Texts(ZTRM_WARNING_LEVEL).size(), 1U);
}

// Switching "Can lose data" on drops a full queue: matrices are taken again, with no warning.
TEST(MatrixToScalar, AFullQueueEmptiesWhenDataMayBeLost) {
    const Matrix big = Real(1024, 1024, std::vector<double>(1024 * 1024, 1.5));
    MatrixToScalar block(0, false, big);
    for (int i = 0; i < 12; ++i)
        block.Deliver(big);
    ASSERT_EQ(block.manager.Texts(ZTRM_WARNING_LEVEL).size(), 1U);
    EXPECT_EQ(block.Set(kCanLoseData, 1), S_OK);
    block.Deliver(Real(1024, 1024, std::vector<double>(1024 * 1024, 2.5)));
    EXPECT_EQ(block.manager.Texts(ZTRM_WARNING_LEVEL).size(), 1U);
    EXPECT_EQ(block.Set(kCanLoseData, 0), S_OK);
}

// A producer on another thread delivers while the block runs its passes.
TEST(MatrixToScalar, TakesMatricesFromAnotherThreadWhileRunning) {
    MatrixToScalar block(0, false, Int(1, 3, {0, 0, 0}));
    std::thread producer([&] {
        for (int k = 0; k < 50; ++k)
            block.Deliver(Int(1, 3, {1.0 * k, 1.0 * k, 1.0 * k}));
    });
    for (int pass = 0; pass < 1000; ++pass)
        block.RunWoken();
    producer.join();
    block.RunWoken();
    const std::vector<double> values = block.Outputs();
    ASSERT_EQ(values.size(), 150u);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], static_cast<double>(i / 3));
}

}  // namespace
