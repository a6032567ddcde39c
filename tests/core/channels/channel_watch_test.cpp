// The remote-control watch of an output: after every publication the sink hears the output
// object and the published object's IDispatch, on the producer's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "channel_test_block.h"
#include "zontara/core/channel_watch.h"
#include "zontara/core/datatype_object.h"
#include "zontara/datatypes/math.h"

namespace chtest {
namespace {

class RecordingSink : public IRemoteOutputEvents {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = IsEqualIID(riid, IID_IUnknown) ? this : nullptr;
        if (*ppv == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_nRefs; }
    STDMETHODIMP OnOutput(IDispatch* pOutput, IDispatch* pData) override {
        calls.push_back({pOutput, pData, std::this_thread::get_id()});
        return S_OK;
    }

    struct Call {
        IDispatch* pOutput;
        IDispatch* pData;
        std::thread::id thread;
    };
    std::vector<Call> calls;
    ULONG Refs() const { return m_nRefs; }

private:
    std::atomic<ULONG> m_nRefs{1};
};

TEST(ChannelWatch, SinkHearsEveryPublicationUntilUnwatched) {
    TestPatch patch;
    TestBlock& producer = patch.Add("producer", SchedulerA());
    TestBlock& watched = patch.Add("stands for the output object", SchedulerA());
    producer.AddOutput(CLSID_DTScalar, IID_IDTScalar);
    watched.AddOutput(CLSID_DTScalar, IID_IDTScalar);
    ASSERT_TRUE(producer.Out(0).Init(RealScalarInit()));
    ASSERT_TRUE(watched.Out(0).Init(RealScalarInit()));
    auto* pOutputObject =
        static_cast<IDispatch*>(watched.Out(0).GetDatatypeObject()->GetInterface(IID_IDispatch));
    ASSERT_NE(pOutputObject, nullptr);
    auto* pData =
        static_cast<IDispatch*>(producer.Out(0).GetDatatypeObject()->GetInterface(IID_IDispatch));

    RecordingSink sink;
    producer.Out(0).SetRemoteInterfaces(pOutputObject, &sink);
    EXPECT_EQ(sink.Refs(), 2u);
    std::thread::id producerThread;
    std::thread thread([&] {
        producerThread = std::this_thread::get_id();
        EXPECT_EQ(PublishScalar(producer.Out(0), 1.0), S_OK);
        EXPECT_EQ(PublishScalar(producer.Out(0), 2.0), S_OK);
    });
    thread.join();
    ASSERT_EQ(sink.calls.size(), 2u);
    for (const RecordingSink::Call& call : sink.calls) {
        EXPECT_EQ(call.pOutput, pOutputObject);
        EXPECT_EQ(call.pData, pData);
        EXPECT_EQ(call.thread, producerThread);
    }

    // One pointer alone watches nothing, and the pair held before is let go.
    producer.Out(0).SetRemoteInterfaces(nullptr, &sink);
    EXPECT_EQ(sink.Refs(), 1u);
    EXPECT_EQ(PublishScalar(producer.Out(0), 3.0), S_OK);
    EXPECT_EQ(sink.calls.size(), 2u);
}

}  // namespace
}  // namespace chtest
