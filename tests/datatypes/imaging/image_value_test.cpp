// The image's value: its serialised form, Unserialize, CopyFrom between objects and the copy the
// dispatch twin makes, and the casts it does not offer.
#include <gtest/gtest.h>

#include <cstring>

#include "imaging_test_support.h"
#include "zontara/contract_ids.h"
#include "zontara/datatype_disp.h"

namespace {

using namespace imagingtest;

void Put8(IplImage* ipl, int offset, BYTE value) {
    ipl->imageData[offset] = static_cast<char>(value);
}

TEST(ImageValue, SerialisedFormIsTheDataAsItLies) {
    // 3 x 2, BGR, interleaved, rows of 9 bytes padded to 12.
    Ptr<IDTImage> bgr = MakeImage(BgrRecord(3, 2));
    IplImage* ipl = IplOf(bgr.get());
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 9; ++i)
            Put8(ipl, y * 12 + i, static_cast<BYTE>(0x10 * y + i + 1));
    EXPECT_EQ(SerializedForm(bgr.get()),
              (Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0, 0, 0,  //
                     0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0, 0, 0}));

    // 2 x 2, 2 channels of signed 16 bits, planar, rows of 4 bytes padded to 8; planes follow
    // each other. Little-endian elements.
    Ptr<IDTImage> planes = MakeImage({2, 2, IPL_DEPTH_16S, 2, ZTR_IMAGE_UNDEFINED, 0, 0, 0, 1});
    ipl = IplOf(planes.get());
    const std::int16_t values[] = {-2, 0x1234, 7, -300, 1, 2, 3, 4};
    for (int i = 0; i < 8; ++i)  // plane p, row y, column x at p*16 + y*8 + x*2
        std::memcpy(ipl->imageData + (i / 4) * 16 + ((i / 2) % 2) * 8 + (i % 2) * 2, &values[i], 2);
    EXPECT_EQ(SerializedForm(planes.get()),
              (Bytes{0xFE, 0xFF, 0x34, 0x12, 0, 0, 0, 0, 0x07, 0x00, 0xD4, 0xFE, 0, 0, 0, 0,  //
                     0x01, 0x00, 0x02, 0x00, 0, 0, 0, 0, 0x03, 0x00, 0x04, 0x00, 0, 0, 0, 0}));

    // 10 x 1 bits, most significant first, padded to 4 bytes; a float.
    Ptr<IDTImage> bits = MakeImage({10, 1, IPL_DEPTH_1U, 1, ZTR_IMAGE_GRAY, 0, 0, 1, 0});
    Put8(IplOf(bits.get()), 0, 0xA5);
    Put8(IplOf(bits.get()), 1, 0x40);
    EXPECT_EQ(SerializedForm(bits.get()), (Bytes{0xA5, 0x40, 0, 0}));
    Ptr<IDTImage> real = MakeImage({1, 1, IPL_DEPTH_32F, 1, ZTR_IMAGE_GRAY, 0, 1, 1, 0});
    const float f = 1.5f;
    std::memcpy(IplOf(real.get())->imageData, &f, 4);
    EXPECT_EQ(SerializedForm(real.get()), (Bytes{0x00, 0x00, 0xC0, 0x3F}));

    // The edge case of a common camera frame: 240 rows of 960 bytes.
    Ptr<IDTImage> frame = MakeImage(BgrRecord());
    DWORD size = 0;
    EXPECT_EQ(frame->GetSerializedSize(&size), S_OK);
    EXPECT_EQ(size, 240u * 960u);
}

TEST(ImageValue, UnserializeTakesExactlyTheDataSize) {
    Ptr<IDTImage> image = MakeImage(BgrRecord(3, 2));
    Bytes form(24);
    for (std::size_t i = 0; i < form.size(); ++i)
        form[i] = static_cast<BYTE>(i * 3 + 1);
    ASSERT_EQ(image->Unserialize(24, form.data()), S_OK);
    EXPECT_EQ(SerializedForm(image.get()), form);

    // Any other size is refused and the picture stays.
    Bytes longer(25, 0x77);
    for (DWORD size : {0u, 1u, 23u, 25u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(image->Unserialize(size, longer.data()), E_FAIL);
        EXPECT_EQ(SerializedForm(image.get()), form);
    }
    EXPECT_EQ(image->Unserialize(24, nullptr), E_POINTER);

    // Without an image there is nothing to serialise and nothing but the empty form to take.
    ASSERT_EQ(image->Done(), S_OK);
    DWORD size = 99;
    EXPECT_EQ(image->GetSerializedSize(&size), S_OK);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(image->Serialize(nullptr), S_OK);
    EXPECT_EQ(image->Unserialize(0, nullptr), S_OK);
    EXPECT_EQ(image->Unserialize(24, form.data()), E_FAIL);
    Ptr<IDTImage> fresh = Create<IDTImage>(IID_IDTImage);
    EXPECT_EQ(fresh->Unserialize(24, form.data()), E_FAIL);
    EXPECT_EQ(fresh->GetSerializedSize(&size), S_OK);
    EXPECT_EQ(size, 0u);
}

TEST(ImageValue, CopyFromCopiesPixelsAcrossLayouts) {
    const ZTR_IMAGE_INIT_DATA source = {5, 3, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0};
    Ptr<IDTImage> from = MakeImage(source);
    IplImage* ipl = IplOf(from.get());
    for (int i = 0; i < ipl->imageSize; ++i)
        Put8(ipl, i, static_cast<BYTE>(i + 1));

    // The same record: the same bytes.
    Ptr<IDTImage> same = MakeImage(source);
    ASSERT_EQ(same->CopyFrom(from.get()), S_OK);
    EXPECT_EQ(SerializedForm(same.get()), SerializedForm(from.get()));

    // Other alignment and data order: the same pixels.
    ZTR_IMAGE_INIT_DATA planar = source;
    planar.bPixelOrder = FALSE;
    planar.bAlignQuadWord = TRUE;
    Ptr<IDTImage> other = MakeImage(planar);
    ASSERT_EQ(other->CopyFrom(from.get()), S_OK);
    for (LONG row : {0, 2})
        for (LONG col : {0, 4})
            for (LONG channel : {0, 1, 2}) {
                VARIANT a, b;
                ASSERT_EQ(GetProperty(from.get(), "Pixel", {row, col, channel}, &a), S_OK);
                ASSERT_EQ(GetProperty(other.get(), "Pixel", {row, col, channel}, &b), S_OK);
                EXPECT_EQ(a.lVal, b.lVal) << row << "," << col << "," << channel;
            }
}

// A datatype that is not an image but whose serialised form has an image's size.
class LookAlike : public IZontaraDatatype {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IZontaraDatatype)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Init(void*) override { return S_OK; }
    STDMETHODIMP Done() override { return S_OK; }
    STDMETHODIMP CopyFrom(IZontaraDatatype*) override { return E_FAIL; }
    STDMETHODIMP ConvertTo(ZTR_PARAM_CAST, ZTR_PARAM_VALUE*) override { return E_FAIL; }
    STDMETHODIMP ConvertFrom(ZTR_PARAM_VALUE*) override { return E_FAIL; }
    STDMETHODIMP Serialize(void* p) override {
        std::memset(p, 0x55, 24);
        return S_OK;
    }
    STDMETHODIMP Unserialize(DWORD, void*) override { return E_FAIL; }
    STDMETHODIMP GetInfoStr(unsigned char**) override { return E_FAIL; }
    STDMETHODIMP GetInitData(void**) override { return E_FAIL; }
    STDMETHODIMP GetInitDataSize(DWORD*) override { return E_FAIL; }
    STDMETHODIMP GetSerializedSize(DWORD* size) override {
        *size = 24;
        return S_OK;
    }
};

TEST(ImageValue, CopyFromRefusesWhatDoesNotMatch) {
    Ptr<IDTImage> target = MakeImage(BgrRecord(3, 2));
    Put8(IplOf(target.get()), 4, 0x99);
    const Bytes before = SerializedForm(target.get());

    struct Case {
        const char* what;
        ZTR_IMAGE_INIT_DATA record;
    };
    const Case cases[] = {
        {"wider", {4, 2, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
        {"taller", {3, 3, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
        {"fewer channels", {3, 2, IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY, 0, 0, 1, 0}},
        {"deeper", {3, 2, IPL_DEPTH_16U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
        {"signed", {3, 2, IPL_DEPTH_8S, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ptr<IDTImage> source = MakeImage(c.record);
        std::memset(IplOf(source.get())->imageData, 0x11,
                    static_cast<std::size_t>(IplOf(source.get())->imageSize));
        EXPECT_EQ(target->CopyFrom(source.get()), E_FAIL);
        EXPECT_EQ(SerializedForm(target.get()), before);
        // The other way round as well: neither image is read or written past its end.
        EXPECT_EQ(source->CopyFrom(target.get()), E_FAIL);
    }

    Ptr<IDTImage> uninitialised = Create<IDTImage>(IID_IDTImage);
    EXPECT_EQ(target->CopyFrom(uninitialised.get()), E_FAIL);
    EXPECT_EQ(uninitialised->CopyFrom(target.get()), E_FAIL);
    LookAlike lookAlike;
    EXPECT_EQ(target->CopyFrom(&lookAlike), E_FAIL);
    EXPECT_EQ(target->CopyFrom(nullptr), E_POINTER);
    EXPECT_EQ(SerializedForm(target.get()), before);
    EXPECT_EQ(target->CopyFrom(target.get()), S_OK);
}

TEST(ImageValue, CopyToMakesAnEqualObject) {
    const ZTR_IMAGE_INIT_DATA record = {3, 2, IPL_DEPTH_16U, 2, ZTR_IMAGE_UNDEFINED, 0, 1, 0, 1};
    Ptr<IDTImage> image = MakeImage(record);
    for (int i = 0; i < IplOf(image.get())->imageSize; ++i)
        Put8(IplOf(image.get()), i, static_cast<BYTE>(200 - i));
    Ptr<IZontaraDatatypeDisp> twin = Query<IZontaraDatatypeDisp>(image.get(), IID_IDTImageDisp);
    Ptr<IZontaraDatatypeDisp> copy;
    ASSERT_EQ(twin->CopyTo(copy.out()), S_OK);
    Ptr<IDTImage> typed = Query<IDTImage>(copy.get(), IID_IDTImage);
    EXPECT_NE(IplOf(typed.get()), IplOf(image.get()));
    EXPECT_EQ(InitDataOf(typed.get()), InitBytes(record));
    EXPECT_EQ(SerializedForm(typed.get()), SerializedForm(image.get()));

    // An uninitialised image has nothing to copy from: the copy fails and nothing is handed out.
    Ptr<IZontaraDatatypeDisp> empty = Create<IZontaraDatatypeDisp>(IID_IZontaraDatatypeDisp);
    IZontaraDatatypeDisp* none = reinterpret_cast<IZontaraDatatypeDisp*>(1);
    EXPECT_EQ(empty->CopyTo(&none), E_FAIL);
    EXPECT_EQ(none, nullptr);
}

TEST(ImageValue, NoCastToOrFromParameterValues) {
    Ptr<IDTImage> image = MakeImage(BgrRecord(2, 2));
    for (ZTR_PARAM_CAST cast :
         {ZTRP_INTEGER_CAST, ZTRP_DOUBLE_CAST, ZTRP_STRING_CAST, ZTRP_NO_CAST}) {
        SCOPED_TRACE(cast);
        ZTR_PARAM_VALUE value{};
        value.castType = cast;
        EXPECT_EQ(image->ConvertTo(cast, nullptr), E_FAIL);
        EXPECT_EQ(image->ConvertTo(cast, &value), E_FAIL);
        EXPECT_EQ(image->ConvertFrom(&value), E_FAIL);
    }
}

}  // namespace
