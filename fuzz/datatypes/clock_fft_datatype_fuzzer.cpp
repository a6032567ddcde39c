// Arbitrary bytes into the init data and serialised forms of the periodic clock and the FFT
// buffer.
//
// The first byte chooses what is fed:
//   0  the clock: the rest as init data (sized), then as a serialised form;
//   1  the FFT buffer: a length byte L, then L bytes of init data (sized), then a serialised
//      form, fed once as it is and once cut to the buffer's own serialised size when it is that
//      long;
//   2  two FFT buffers, each from 20 bytes of init data, the second copied into the first.
// Whatever is accepted must come back as it went in (init data, serialised form), and whatever is
// refused must leave the object as it was.
//
// Init data that asks for more than 64 KiB of bins is not fed: a large buffer is a
// legitimate request, and the fuzzer's own memory limit would take it for a fault. Shapes whose
// serialised size does not fit in 32 bits are fed, since they must be refused before anything is
// allocated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "datatype_fuzz_support.h"
#include "dt_1d_fft_buffer.h"
#include "dt_periodic_clock.h"
#include "platform/module.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sized_init.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "ClockFftDatatypeFuzzer";

namespace {

using namespace dtfuzz;

constexpr std::size_t kFftRecordSize = 20;
constexpr std::uint64_t kMaxFedBinBytes = std::uint64_t{64} << 10;

// Releases the object at the end of the scope.
template <class I>
class Owned {
public:
    explicit Owned(IUnknown* unknown) {
        Check(unknown->QueryInterface(Iid(), reinterpret_cast<void**>(&p_)) == S_OK);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { p_->Release(); }
    I* operator->() const { return p_; }
    I* get() const { return p_; }

private:
    static REFIID Iid() {
        if constexpr (std::is_same_v<I, IDTPeriodicClock>)
            return IID_IDTPeriodicClock;
        else
            return IID_IDT1DFftBuffer;
    }
    I* p_ = nullptr;
};

template <class T>
IUnknown* Make(REFCLSID clsid) {
    IUnknown* unknown = nullptr;
    Check(T::CreateInstance(&unknown, &clsid) == S_OK);
    return unknown;
}

void FuzzClock(const BYTE* data, std::size_t size) {
    Owned<IDTPeriodicClock> clock(Make<CDTPeriodicClock>(CLSID_DTPeriodicClock));
    const ULONGLONG before = clock->GetPeriod();
    const HRESULT hr = InitSized(clock.get(), data, size);
    if (size == sizeof(ZTR_PERIODICCLOCK_INIT_DATA)) {
        Check(hr == S_OK);
        Check(InitData(clock.get()) == Bytes(data, data + size));
    } else {
        Check(hr == E_FAIL && clock->GetPeriod() == before);
    }
    const ULONGLONG period = clock->GetPeriod();
    Bytes stream(data, data + size);
    const HRESULT unserialized = clock->Unserialize(static_cast<DWORD>(size), stream.data());
    Check((unserialized == S_OK) == (size == 0));
    Check(clock->GetPeriod() == period && Form(clock.get()).empty());
}

// Whether the fuzzer feeds this init data: anything but a record that would allocate many bins.
bool Feedable(const BYTE* data, std::size_t size) {
    if (size != kFftRecordSize)
        return true;
    const std::uint64_t bins = std::uint64_t{ztr::le::LoadU32(data)} * ztr::le::LoadU32(data + 12);
    const bool fits = bins <= (std::uint64_t{0xFFFFFFFF} - 4) / 8;
    return !fits || bins * 8 <= kMaxFedBinBytes;
}

// Init with the bytes: refused unless a record of a shape that fits, and then a zero buffer of
// that shape; a refusal changes nothing.
void InitBuffer(IDT1DFftBuffer* buffer, const BYTE* data, std::size_t size) {
    const Bytes formBefore = Form(buffer);
    const Bytes initBefore = InitData(buffer);
    const HRESULT hr = InitSized(buffer, data, size);
    if (SUCCEEDED(hr)) {
        Check(size == kFftRecordSize && InitData(buffer) == Bytes(data, data + size));
        const Bytes form = Form(buffer);
        Check(std::all_of(form.begin(), form.end(), [](BYTE b) { return b == 0; }));
    } else {
        Check(hr == E_FAIL && Form(buffer) == formBefore && InitData(buffer) == initBefore);
    }
}

// Unserialize the stream: taken only at the buffer's own size, and then it comes back with the
// leading word zero; a refusal changes nothing.
void Unserialize(IDT1DFftBuffer* buffer, const BYTE* data, std::size_t size) {
    const Bytes before = Form(buffer);
    Bytes stream(data, data + size);
    const HRESULT hr = buffer->Unserialize(static_cast<DWORD>(size), stream.data());
    if (size != before.size()) {
        Check(hr == E_FAIL && Form(buffer) == before);
        return;
    }
    Check(hr == S_OK);
    std::fill_n(stream.begin(), 4, BYTE{0});
    Check(Form(buffer) == stream);
}

void FuzzBuffer(const BYTE* data, std::size_t size) {
    if (size == 0)
        return;
    const std::size_t initSize = std::min<std::size_t>(data[0], size - 1);
    const BYTE* init = data + 1;
    if (!Feedable(init, initSize))
        return;
    Owned<IDT1DFftBuffer> buffer(Make<CDT1DFftBuffer>(CLSID_DT1DFftBuffer));
    InitBuffer(buffer.get(), init, initSize);
    const BYTE* stream = init + initSize;
    const std::size_t streamSize = size - 1 - initSize;
    Unserialize(buffer.get(), stream, streamSize);
    DWORD own = 0;
    Check(buffer->GetSerializedSize(&own) == S_OK);
    if (streamSize >= own)
        Unserialize(buffer.get(), stream, own);
}

void FuzzCopy(const BYTE* data, std::size_t size) {
    if (size < 2 * kFftRecordSize || !Feedable(data, kFftRecordSize) ||
        !Feedable(data + kFftRecordSize, kFftRecordSize)) {
        return;
    }
    Owned<IDT1DFftBuffer> target(Make<CDT1DFftBuffer>(CLSID_DT1DFftBuffer));
    Owned<IDT1DFftBuffer> source(Make<CDT1DFftBuffer>(CLSID_DT1DFftBuffer));
    InitBuffer(target.get(), data, kFftRecordSize);
    InitBuffer(source.get(), data + kFftRecordSize, kFftRecordSize);
    // The rest of the bytes, repeated, become the source's bins.
    const BYTE* fill = data + 2 * kFftRecordSize;
    const std::size_t fillSize = size - 2 * kFftRecordSize;
    Bytes form = Form(source.get());
    for (std::size_t i = 4; fillSize > 0 && i < form.size(); ++i)
        form[i] = fill[i % fillSize];
    Check(source->Unserialize(static_cast<DWORD>(form.size()), form.data()) == S_OK);

    const Bytes before = Form(target.get());
    DWORD targetChannels = 0, targetFft = 0, sourceChannels = 0, sourceFft = 0;
    Check(target->GetNumChannels(&targetChannels) == S_OK &&
          target->GetFftSize(&targetFft) == S_OK);
    Check(source->GetNumChannels(&sourceChannels) == S_OK &&
          source->GetFftSize(&sourceFft) == S_OK);
    const HRESULT hr = target->CopyFrom(source.get());
    if (targetChannels == sourceChannels && targetFft == sourceFft) {
        Check(hr == S_OK && Form(target.get()) == Form(source.get()));
    } else {
        Check(hr == E_FAIL && Form(target.get()) == before);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ZtrInitSDK(ZTR_THIS_MODULE());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    switch (data[0] % 3) {
        case 0:
            FuzzClock(data + 1, size - 1);
            break;
        case 1:
            FuzzBuffer(data + 1, size - 1);
            break;
        default:
            FuzzCopy(data + 1, size - 1);
            break;
    }
    return 0;
}
