// Arbitrary bytes into the init data and serialised forms of the sound buffer, the MIDI buffer and
// the MIDI message.
//
// The first byte chooses what is fed:
//   0  the sound buffer: 12 bytes of init data, then the rest as a serialised form;
//   1  the sound buffer: two init-data records, then a copy between the two buffers, an interval
//      copy and fill (three DWORDs), and a PCM conversion (channel count and sample width bytes);
//   2  the MIDI buffer: the rest as init data (sized) and as a serialised form;
//   3  the MIDI message: the rest as init data (sized) and as a serialised form.
// Whatever is accepted must come back as it went in, and whatever is refused must leave the object
// as it was. Sound buffers whose init data would be accepted but asks for more than kMaxSamples
// samples are skipped: their allocation is real and the fuzzer's memory is not endless.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "datatype_fuzz_support.h"
#include "dt_midi_buffer.h"
#include "dt_midi_message.h"
#include "dt_sound_buffer.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sized_init.h"

const char* g_szLibName = "SoundDatatypeFuzzer";

namespace {

using namespace dtfuzz;

constexpr QWORD kMaxSamples = QWORD{1} << 20;
constexpr std::size_t kInitDataSize = 12;

// A datatype object made by its creator, released at the end of the scope.
template <class T, class I>
class Object {
public:
    Object() {
        IUnknown* unknown = nullptr;
        Check(T::CreateInstance(&unknown, nullptr) == S_OK);
        Check(unknown->QueryInterface(IID_IZontaraDatatype, reinterpret_cast<void**>(&p_)) == S_OK);
    }
    ~Object() { p_->Release(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    I* operator->() const { return static_cast<I*>(p_); }
    I* get() const { return static_cast<I*>(p_); }

private:
    IZontaraDatatype* p_ = nullptr;
};

// Feeds a serialised form; accepted, the object must give back `expected` (the form with its
// carrier bytes as the datatype writes them), refused it must be unchanged.
void FeedForm(IZontaraDatatype* datatype, const BYTE* data, std::size_t size, bool accept,
              const Bytes& expected) {
    const Bytes before = Form(datatype);
    Bytes stream(data, data + size);
    const HRESULT hr = datatype->Unserialize(static_cast<DWORD>(size), stream.data());
    Check(SUCCEEDED(hr) == accept);
    Check(Form(datatype) == (accept ? expected : before));
}

// Whether the library accepts the sound buffer shape, and whether the fuzzer can afford it.
struct Shape {
    DWORD channels;
    DWORD samples;
    bool valid;
    bool affordable;
};

Shape ShapeOf(const BYTE* record) {
    Shape s{ztr::le::LoadU32(record), ztr::le::LoadU32(record + 4), false, false};
    const QWORD count = static_cast<QWORD>(s.channels) * s.samples;
    s.valid = s.samples < 0x7FFFFFFF && count * 4 + 4 <= 0xFFFFFFFFu;
    s.affordable = count <= kMaxSamples;
    return s;
}

// Inits the buffer from the record; false when the shape was refused or skipped.
bool InitSound(IDTSoundBuffer* buffer, const BYTE* record) {
    const Shape shape = ShapeOf(record);
    if (shape.valid && !shape.affordable)
        return false;
    const Bytes before = Form(buffer);
    const HRESULT hr = InitSized(buffer, record, kInitDataSize);
    Check(SUCCEEDED(hr) == shape.valid);
    if (FAILED(hr)) {
        Check(Form(buffer) == before);
        return false;
    }
    void* initData = nullptr;
    Check(buffer->GetInitData(&initData) == S_OK);
    Check(std::memcmp(initData, record, kInitDataSize) == 0);
    return true;
}

void FuzzSoundForm(const BYTE* data, std::size_t size) {
    if (size < kInitDataSize)
        return;
    Object<CDTSoundBuffer, IDTSoundBuffer> buffer;
    // Init data of any other length than its record's is refused.
    if (size != kInitDataSize)
        Check(InitSized(buffer.get(), data, size) == E_FAIL);
    if (!InitSound(buffer.get(), data))
        return;
    const Shape shape = ShapeOf(data);
    const BYTE* form = data + kInitDataSize;
    const std::size_t formSize = size - kInitDataSize;
    const bool accept = formSize == static_cast<QWORD>(shape.channels) * shape.samples * 4 + 4;
    Bytes expected(form, form + formSize);
    if (accept)
        std::memset(expected.data() + formSize - 4, 0, 4);
    FeedForm(buffer.get(), form, formSize, accept, expected);
}

void FuzzSoundOperations(const BYTE* data, std::size_t size) {
    if (size < 2 * kInitDataSize + 3 * 4 + 2)
        return;
    Object<CDTSoundBuffer, IDTSoundBuffer> target;
    Object<CDTSoundBuffer, IDTSoundBuffer> source;
    if (!InitSound(target.get(), data) || !InitSound(source.get(), data + kInitDataSize))
        return;
    const Shape t = ShapeOf(data);
    const Shape s = ShapeOf(data + kInitDataSize);
    const BYTE* rest = data + 2 * kInitDataSize;

    const Bytes before = Form(target.get());
    const HRESULT copied = target->CopyFrom(source.get());
    const bool same = t.channels == s.channels && t.samples == s.samples;
    Check(SUCCEEDED(copied) == same);
    Check(Form(target.get()) == (same ? Form(source.get()) : before));

    const DWORD dest = ztr::le::LoadU32(rest);
    const DWORD first = ztr::le::LoadU32(rest + 4);
    const DWORD end = ztr::le::LoadU32(rest + 8);
    target->CopyIntervalFrom(dest, first, end, source.get());
    target->CopyIntervalFrom(dest, first, end, target.get());
    target->SetInterval(first, end, 0.5f);

    // A WAVEFORMATEX with the fuzzed channel count and width, over a buffer of the frames the
    // conversion is entitled to.
    const WORD pcmChannels = rest[12] % 9;
    const WORD bits = static_cast<WORD>((rest[13] % 3) * 8);
    BYTE format[18] = {};
    std::memcpy(format + 2, &pcmChannels, 2);
    std::memcpy(format + 14, &bits, 2);
    const std::size_t frames = static_cast<std::size_t>(t.samples) * pcmChannels;
    if (frames > kMaxSamples)
        return;
    Bytes pcm(frames * (bits == 16 ? 2 : 1), 0x55);
    const DWORD channel = rest[12] >> 4;
    target->ConvertToPCM(channel, rest[13] >> 4, format, pcm.data());
    target->ConvertFromPCM(rest[13] >> 4, channel, format, pcm.data());
}

void FuzzMidiBuffer(const BYTE* data, std::size_t size) {
    Object<CDTMIDIBuffer, IDTMIDIBuffer> buffer;
    Check(InitSized(buffer.get(), data, size) == (size == 0 ? S_OK : E_FAIL));
    Check(buffer->Init(nullptr) == S_OK);
    buffer->AddCommand(1, 2, 3, 4);
    const bool accept = size >= 4 && size == 4 + QWORD{8} * ztr::le::LoadU32(data);
    Bytes expected(data, data + size);
    for (std::size_t pad = 4 + 3; accept && pad < size; pad += 8)
        expected[pad] = 0;
    FeedForm(buffer.get(), data, size, accept, expected);

    Object<CDTMIDIBuffer, IDTMIDIBuffer> copy;
    Check(copy->CopyFrom(buffer.get()) == S_OK);
    Check(Form(copy.get()) == Form(buffer.get()));
}

void FuzzMidiMessage(const BYTE* data, std::size_t size) {
    Object<CDTMIDIMessage, IDTMIDIMessage> message;
    Check(InitSized(message.get(), data, size) == (size == 0 ? S_OK : E_FAIL));
    FeedForm(message.get(), data, size, size == 3, Bytes(data, data + size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const BYTE* rest = data + 1;
    const std::size_t restSize = size - 1;
    switch (data[0] % 4) {
        case 0:
            FuzzSoundForm(rest, restSize);
            break;
        case 1:
            FuzzSoundOperations(rest, restSize);
            break;
        case 2:
            FuzzMidiBuffer(rest, restSize);
            break;
        default:
            FuzzMidiMessage(rest, restSize);
            break;
    }
    return 0;
}
