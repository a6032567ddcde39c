// The stream reader over streams cut into every piece size: headers and values come out whole
// and in order, and announced sizes beyond the bounds refuse the stream before any allocation.
#include <gtest/gtest.h>

#include <vector>

#include "stream_format.h"
#include "zontara/datatypes/le_codec.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr CLSID kClass = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};

Bytes Stream(const Bytes& init, const std::vector<Bytes>& values) {
    Bytes s(kNetStreamHeaderSize);
    EncodeNetStreamHeader(kClass, static_cast<DWORD>(init.size()), s.data());
    s.insert(s.end(), init.begin(), init.end());
    for (const Bytes& v : values) {
        BYTE size[4];
        EncodeNetValueSize(static_cast<DWORD>(v.size()), size);
        s.insert(s.end(), size, size + 4);
        s.insert(s.end(), v.begin(), v.end());
    }
    return s;
}

struct Read {
    Bytes init;
    std::vector<Bytes> values;
    std::string refusal;
};

Read Feed(const Bytes& stream, std::size_t piece) {
    CNetStreamReader reader;
    Read out;
    std::size_t at = 0;
    while (at < stream.size() || reader.Missing() == 0) {
        const std::size_t n = std::min({piece, reader.Missing(), stream.size() - at});
        if (n != 0) {
            std::copy_n(stream.begin() + static_cast<long>(at), n, reader.Space());
        }
        at += n;
        switch (reader.Commit(n)) {
            case CNetStreamReader::Event::HeaderDone:
                out.init.assign(reader.InitData().begin(),
                                reader.InitData().begin() + reader.InitDataSize());
                EXPECT_TRUE(IsEqualGUID(reader.Class(), kClass));
                reader.TakeValue();
                break;
            case CNetStreamReader::Event::ValueDone:
                out.values.emplace_back(reader.Value(), reader.Value() + reader.ValueSize());
                reader.TakeValue();
                break;
            case CNetStreamReader::Event::Refused:
                out.refusal = reader.Refusal();
                return out;
            default:
                if (n == 0) {
                    return out;
                }
        }
    }
    return out;
}

TEST(NetStream, HeaderBytes) {
    BYTE header[kNetStreamHeaderSize];
    EncodeNetStreamHeader(kClass, 0x01020304, header);
    const Bytes expected = {4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16, 4, 3, 2, 1};
    EXPECT_EQ(Bytes(header, header + sizeof header), expected);
}

TEST(NetStream, WholeInEveryPieceSize) {
    const Bytes init = {1, 0, 0, 0, 2, 0, 0, 0};
    const std::vector<Bytes> values = {{}, {1, 2, 3}, Bytes(1000, 7), {}, {9}};
    const Bytes stream = Stream(init, values);
    for (std::size_t piece : {1u, 3u, 4u, 7u, 64u, 100000u}) {
        const Read r = Feed(stream, piece);
        EXPECT_EQ(r.init, init) << piece;
        EXPECT_EQ(r.values, values) << piece;
        EXPECT_EQ(r.refusal, "") << piece;
    }
}

TEST(NetStream, ValuesLargerThanTheFirstBufferGrowIntoIt) {
    Bytes big(3 * 1024 * 1024 + 5);
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<BYTE>(i * 31);
    }
    const std::vector<Bytes> values = {Bytes(10, 1), big, Bytes(7, 2), big};
    for (std::size_t piece : {4096u, 1000003u}) {
        const Read r = Feed(Stream({}, values), piece);
        EXPECT_EQ(r.values, values) << piece;
    }
}

TEST(NetStream, BoundsRefuse) {
    Bytes hugeInit(kNetStreamHeaderSize);
    EncodeNetStreamHeader(kClass, kNetMostInitDataSize + 1, hugeInit.data());
    EXPECT_NE(Feed(hugeInit, 64).refusal, "");

    Bytes nullClass(kNetStreamHeaderSize);
    EncodeNetStreamHeader(CLSID_NULL, 0, nullClass.data());
    EXPECT_NE(Feed(nullClass, 64).refusal, "");

    Bytes hugeValue = Stream({}, {{1}});
    const BYTE lie[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    hugeValue.insert(hugeValue.end(), lie, lie + 4);
    const Read r = Feed(hugeValue, 64);
    EXPECT_EQ(r.values, std::vector<Bytes>{{1}});
    EXPECT_NE(r.refusal, "");
}

TEST(NetStream, InitDataCarrySlack) {
    CNetStreamReader reader;
    const Bytes stream = Stream({5}, {});
    std::copy_n(stream.begin(), kNetStreamHeaderSize, reader.Space());
    ASSERT_EQ(reader.Commit(kNetStreamHeaderSize), CNetStreamReader::Event::None);
    std::copy_n(stream.begin() + kNetStreamHeaderSize, 1, reader.Space());
    ASSERT_EQ(reader.Commit(1), CNetStreamReader::Event::HeaderDone);
    ASSERT_EQ(reader.InitData().size(), 1 + kNetInitDataSlack);
    EXPECT_EQ(reader.InitData()[0], 5);
    EXPECT_EQ(reader.InitData()[1 + kNetInitDataSlack - 1], 0);
}

}  // namespace
