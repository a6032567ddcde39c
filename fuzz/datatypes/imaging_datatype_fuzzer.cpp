// Arbitrary bytes into the init data and serialised form of the image, and packed bitmaps into
// RefreshFromDIB.
//
// The first byte chooses what is fed:
//   0  the rest as init data (sized);
//   1  36 bytes of init data, then the rest as a serialised form;
//   2  36 bytes of init data, then the rest as a packed bitmap, fed only when the bitmap's own
//      header keeps it within the rest (RefreshFromDIB has no size to check against).
// Whatever is accepted must come back as it went in (init data, serialised form), and whatever is
// refused must leave the object as it was. Records whose image would be larger than a few
// megabytes are skipped, to keep each run fast; the refusals do not depend on the size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "datatype_fuzz_support.h"
#include "dt_image.h"
#include "platform/com.h"
#include "platform/ipl.h"
#include "platform/module.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sized_init.h"
#include "zontara/sdk/class_factory.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "ImagingDatatypeFuzzer";

namespace {

using namespace dtfuzz;

constexpr std::int64_t kLargestImage = 4 << 20;

IDTImage* MakeImage() {
    IUnknown* unknown = nullptr;
    Check(CDTImage::CreateInstance(&unknown, &CLSID_DTImage) == S_OK);
    IDTImage* image = nullptr;
    Check(unknown->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&image)) == S_OK);
    return image;
}

bool TooLarge(const BYTE* record) {
    const ZTR_IMAGE_INIT_DATA d = ZtrImageInitDataFromBytes(record);
    if (d.iWidth <= 0 || d.iHeight <= 0 || d.iNumberOfChannels <= 0)
        return false;  // refused before anything is allocated
    const std::int64_t pixels = std::int64_t{d.iWidth} * d.iHeight;
    return pixels > kLargestImage || pixels * d.iNumberOfChannels * 4 > kLargestImage;
}

Bytes InitData(IDTImage* image) {
    void* data = nullptr;
    DWORD size = 0;
    Check(image->GetInitData(&data) == S_OK && image->GetInitDataSize(&size) == S_OK);
    Check(size == ZTR_IMAGE_INIT_DATA_SIZE);
    const BYTE* bytes = static_cast<const BYTE*>(data);
    return Bytes(bytes, bytes + size);
}

IplImage* IplOf(IDTImage* image) {
    void* ipl = nullptr;
    Check(image->GetIplImage(&ipl) == S_OK);
    return static_cast<IplImage*>(ipl);
}

// Reads the corners of every channel through the twin, takes the display header and copies the
// value into a second image of the same record.
void Exercise(IDTImage* image, const BYTE* record) {
    const ZTR_IMAGE_INIT_DATA d = ZtrImageInitDataFromBytes(record);
    IDTImageDisp* twin = nullptr;
    Check(image->QueryInterface(IID_IDTImageDisp, reinterpret_cast<void**>(&twin)) == S_OK);
    for (LONG row : {0, d.iHeight - 1, d.iHeight})
        for (LONG col : {0, d.iWidth - 1, d.iWidth})
            for (LONG channel : {0, d.iNumberOfChannels - 1}) {
                VARIANT v;
                const HRESULT hr = twin->get_Pixel(row, col, channel, &v);
                Check(SUCCEEDED(hr) == (row < d.iHeight && col < d.iWidth));
            }
    twin->Release();
    void* header = nullptr;
    image->GetDIBHeader(&header);

    IDTImage* copy = MakeImage();
    Check(copy->Init(const_cast<BYTE*>(record)) == S_OK);
    Check(copy->CopyFrom(image) == S_OK);
    Check(Form(copy) == Form(image));
    copy->Release();
}

void FuzzInit(const BYTE* data, std::size_t size) {
    if (size == ZTR_IMAGE_INIT_DATA_SIZE && TooLarge(data))
        return;
    IDTImage* image = MakeImage();
    if (SUCCEEDED(InitSized(image, data, size))) {
        Check(size == ZTR_IMAGE_INIT_DATA_SIZE);
        Check(InitData(image) == Bytes(data, data + size));
        const IplImage* ipl = IplOf(image);
        Check(ipl != nullptr && Form(image).size() == static_cast<std::size_t>(ipl->imageSize));
        Exercise(image, data);
        Check(image->Done() == S_OK && IplOf(image) == nullptr);
    } else {
        Check(IplOf(image) == nullptr && Form(image).empty());
    }
    image->Release();
}

// An image for the record at the start of data; NULL when it is refused or too large.
IDTImage* ImageFor(const BYTE* data, std::size_t size) {
    if (size < ZTR_IMAGE_INIT_DATA_SIZE || TooLarge(data))
        return nullptr;
    IDTImage* image = MakeImage();
    if (FAILED(InitSized(image, data, ZTR_IMAGE_INIT_DATA_SIZE))) {
        image->Release();
        return nullptr;
    }
    return image;
}

void FuzzForm(const BYTE* data, std::size_t size) {
    IDTImage* image = ImageFor(data, size);
    if (!image)
        return;
    const Bytes stream(data + ZTR_IMAGE_INIT_DATA_SIZE, data + size);
    const Bytes before = Form(image);
    Bytes copy = stream;
    const HRESULT hr = image->Unserialize(static_cast<DWORD>(copy.size()), copy.data());
    const Bytes after = Form(image);
    Check(SUCCEEDED(hr) == (stream.size() == before.size()));
    Check(after == (SUCCEEDED(hr) ? stream : before));
    image->Release();
}

// The bytes a packed bitmap's header says it spans; 0 when the header is too short to say.
std::int64_t DescribedSize(const BYTE* dib, std::size_t size) {
    if (size < sizeof(BITMAPINFOHEADER))
        return 0;
    const DWORD headerSize = ztr::le::LoadU32(dib);
    const std::int64_t width = ztr::le::LoadI32(dib + 4);
    const std::int64_t height = ztr::le::LoadI32(dib + 8);
    const WORD bitCount = ztr::le::LoadU16(dib + 14);
    const DWORD used = ztr::le::LoadU32(dib + 32);
    const std::int64_t colours = bitCount <= 8 ? (used ? used : (std::int64_t{1} << bitCount)) : 0;
    const std::int64_t stride = (width * bitCount + 31) / 32 * 4;
    const std::int64_t rows = height < 0 ? -height : height;
    // Far beyond any input: such a bitmap never fits.
    constexpr std::int64_t kBeyond = std::int64_t{1} << 24;
    if (width < 0 || stride > kBeyond || rows > kBeyond)
        return 0;
    return std::int64_t{headerSize} + colours * 4 + stride * rows;
}

void FuzzBitmap(const BYTE* data, std::size_t size) {
    if (size < ZTR_IMAGE_INIT_DATA_SIZE + sizeof(BITMAPINFOHEADER))
        return;
    IDTImage* image = ImageFor(data, size);
    if (!image)
        return;
    // Aligned like any header a caller hands over.
    std::vector<std::uint32_t> words((size - ZTR_IMAGE_INIT_DATA_SIZE + 3) / 4);
    BYTE* dib = reinterpret_cast<BYTE*>(words.data());
    const std::size_t dibSize = size - ZTR_IMAGE_INIT_DATA_SIZE;
    std::memcpy(dib, data + ZTR_IMAGE_INIT_DATA_SIZE, dibSize);
    const std::int64_t described = DescribedSize(dib, dibSize);
    if (described > 0 && described <= static_cast<std::int64_t>(dibSize)) {
        const Bytes before = Form(image);
        if (FAILED(image->RefreshFromDIB(dib)))
            Check(Form(image) == before);
    }
    image->Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ZtrInitSDK(ZTR_THIS_MODULE());
    iplSetErrMode(IPL_ErrModeSilent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > (1 << 20))
        return 0;
    const BYTE* rest = data + 1;
    const std::size_t restSize = size - 1;
    switch (data[0] % 3) {
        case 0:
            FuzzInit(rest, restSize);
            break;
        case 1:
            FuzzForm(rest, restSize);
            break;
        default:
            FuzzBitmap(rest, restSize);
            break;
    }
    return 0;
}
