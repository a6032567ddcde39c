// The vector blocks between producers on other threads: two producers deliver into the two
// inputs of a woken block at once while its own thread runs the passes the wake event asks for,
// and a _Sync block runs in one producer's pass while the other producer rewrites its second
// input. Every vector published holds whole input values (an input is never read half written)
// and the latest ones once the producers are done.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "flow_host.h"
#include "math_clsids.h"
#include "math_host.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

using mathtest::Int;
using mathtest::Matrix;

constexpr int kDeliveries = 300;

// A block of the library on the flow host, its inputs fed and the patch started.
class FlowBlock {
public:
    FlowBlock(REFCLSID clsid, const std::vector<Matrix>& inputs, bool scalarInputs) {
        EXPECT_EQ(mathtest::TryCreateBlock(clsid, &m_block), S_OK);
        scheduler.SetBlock(m_block.get());
        EXPECT_EQ(m_block->GetBlockInfo(&m_info), S_OK);
        EXPECT_EQ(m_block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 0x564D), S_OK);
        EXPECT_EQ(m_block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 0x5653),
                  S_OK);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const Matrix& m = inputs[i];
            IZontaraDatatype* input =
                scalarInputs
                    ? scheduler.SetInput(static_cast<int>(i), CLSID_DTScalar,
                                         gentest::ScalarInitData(m.real))
                    : scheduler.SetInput(static_cast<int>(i), CLSID_DTMatrix,
                                         mathtest::MatrixInitData(m.real, m.rows, m.columns));
            if (scalarInputs)
                mathtest::StoreScalar(input, m.entries[0]);
            else
                mathtest::Store(input, m);
        }
        EXPECT_EQ(m_block->Init(), S_OK);
        EXPECT_EQ(m_block->Check(), S_OK);
        EXPECT_EQ(m_block->Start(), S_OK);
    }
    ~FlowBlock() {
        m_block->Stop();
        m_block->Done();
        m_block->DisconnectFromScheduler();
        m_block->DisconnectFromManager();
    }

    HRESULT Execute() { return m_block->Execute(m_info->dwExecutionFlags, 0); }
    // Passes while the wake event is set, as the block's scheduler runs it.
    void RunWoken() {
        while (scheduler.TakeWake())
            EXPECT_EQ(Execute(), S_OK);
    }

    // The integer items of every vector published on output 0.
    std::vector<std::vector<int>> Published() {
        std::vector<std::vector<int>> vectors;
        for (const gentest::Publication& p : scheduler.Published(0)) {
            std::vector<int> items(p.serialized.size() / sizeof(int));
            std::memcpy(items.data(), p.serialized.data(), items.size() * sizeof(int));
            vectors.push_back(items);
        }
        return vectors;
    }

    gentest::GenericManager manager;
    gentest::FlowScheduler scheduler;

private:
    mathtest::Ptr<IZontaraBlockEx> m_block;
    ZTR_BLOCK_INFO* m_info = nullptr;
};

// `length` items of value.
Matrix Filled(int length, int value) {
    return Int(1, length, std::vector<double>(length, value));
}

// Checks that each published vector holds one delivered value of In1 in its first `firstLength`
// items and one of In2 in the rest (In1 gave k, In2 -k), that neither goes back, and that the
// last one holds the last deliveries.
void ExpectWholeAndLatest(const std::vector<std::vector<int>>& published, int firstLength,
                          int lastSecond) {
    ASSERT_FALSE(published.empty());
    int first = 0;
    int second = 0;
    for (const std::vector<int>& items : published) {
        ASSERT_GT(items.size(), static_cast<std::size_t>(firstLength));
        for (int k = 1; k < firstLength; ++k)
            ASSERT_EQ(items[k], items[0]) << "In1 read half written";
        for (std::size_t k = firstLength + 1; k < items.size(); ++k)
            ASSERT_EQ(items[k], items[firstLength]) << "In2 read half written";
        EXPECT_GE(items[0], first);
        EXPECT_LE(items[firstLength], second);
        first = items[0];
        second = items[firstLength];
    }
    EXPECT_EQ(first, kDeliveries);
    EXPECT_EQ(second, lastSecond);
}

TEST(VectorThreads, WokenBlocksTakeBothInputsFromTwoProducersAtOnce) {
    const struct {
        const char* name;
        CLSID clsid;
        int firstLength;
        int secondLength;
        bool scalars;
    } cases[] = {
        {"VectorComposer2", CLSID_MathVectorComposer2, 1, 1, true},
        {"ConcatenateVectors", CLSID_MathConcatenateVectors, 3, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlowBlock block(c.clsid, {Filled(c.firstLength, 0), Filled(c.secondLength, 0)}, c.scalars);
        ASSERT_TRUE(block.scheduler.HasCallback(0));
        ASSERT_TRUE(block.scheduler.HasCallback(1));
        const auto producer = [&](int ID, int length, int sign) {
            for (int k = 1; k <= kDeliveries; ++k) {
                block.scheduler.Deliver(ID, [&](IZontaraDatatype* input) {
                    if (c.scalars)
                        mathtest::StoreScalar(input, sign * k);
                    else
                        mathtest::Store(input, Filled(length, sign * k));
                });
            }
        };
        std::atomic<int> done = 0;
        std::thread first([&] {
            producer(0, c.firstLength, 1);
            ++done;
        });
        std::thread second([&] {
            producer(1, c.secondLength, -1);
            ++done;
        });
        while (done.load() < 2)
            block.RunWoken();
        first.join();
        second.join();
        block.RunWoken();
        const auto published = block.Published();
        // Values that arrive before a wake share one pass.
        EXPECT_LE(published.size(), 2u * kDeliveries);
        ExpectWholeAndLatest(published, c.firstLength, -kDeliveries);
    }
}

// The _Sync twin runs in the pass of In1's producer, which here is the first thread; the second
// rewrites In2 meanwhile, and neither wakes the block.
TEST(VectorThreads, ASyncBlockRunsInTheFirstProducersPassWhileTheSecondWrites) {
    FlowBlock block(CLSID_MathConcatenateVectorsSync, {Filled(2, 0), Filled(5, 0)}, false);
    EXPECT_FALSE(block.scheduler.HasCallback(0));
    EXPECT_FALSE(block.scheduler.HasCallback(1));
    std::atomic<bool> stop = false;
    std::thread second([&] {
        for (int k = 1; !stop.load(); k = k % kDeliveries + 1)
            block.scheduler.Deliver(
                1, [&](IZontaraDatatype* input) { mathtest::Store(input, Filled(5, -k)); });
    });
    std::thread first([&] {
        for (int k = 1; k <= kDeliveries; ++k) {
            block.scheduler.Deliver(
                0, [&](IZontaraDatatype* input) { mathtest::Store(input, Filled(2, k)); });
            EXPECT_EQ(block.Execute(), S_OK);
        }
    });
    first.join();
    stop = true;
    second.join();
    EXPECT_FALSE(block.scheduler.TakeWake());
    const auto published = block.Published();
    ASSERT_EQ(published.size(), static_cast<std::size_t>(kDeliveries));
    for (std::size_t k = 0; k < published.size(); ++k) {
        const std::vector<int>& items = published[k];
        ASSERT_EQ(items.size(), 7u);
        EXPECT_EQ(items[0], static_cast<int>(k) + 1);
        EXPECT_EQ(items[1], items[0]);
        for (int i = 3; i < 7; ++i)
            ASSERT_EQ(items[i], items[2]) << "In2 read half written";
    }
}

}  // namespace
