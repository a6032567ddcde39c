// A TCP datatype stream from any peer, taken in pieces as a socket hands them over: the first
// byte of the input picks the piece size, the rest is the stream.
#include <algorithm>
#include <cstring>

#include "stream_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t piece = data[0] % 32 + 1;
    ++data;
    --size;
    CNetStreamReader reader;
    std::size_t at = 0;
    std::size_t sum = 0;
    while (at < size) {
        const std::size_t n = std::min({piece, reader.Missing(), size - at});
        std::memcpy(reader.Space(), data + at, n);
        at += n;
        switch (reader.Commit(n)) {
            case CNetStreamReader::Event::HeaderDone:
                sum += reader.InitData()[reader.InitDataSize()];
                reader.TakeValue();
                break;
            case CNetStreamReader::Event::ValueDone:
                if (reader.ValueSize() != 0) {
                    sum += reader.Value()[reader.ValueSize() - 1];
                }
                reader.TakeValue();
                break;
            case CNetStreamReader::Event::Refused:
                return 0;
            default:
                break;
        }
    }
    return sum == static_cast<std::size_t>(-1) ? 1 : 0;
}
