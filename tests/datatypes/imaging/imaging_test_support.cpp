#include "imaging_test_support.h"

#include "platform/com.h"
#include "zontara/datatype_disp.h"

namespace imagingtest {

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new RegisteredLibraries({ZTR_IMAGING_DATATYPE_PATH}));

}  // namespace

template <class I>
Ptr<I> Create(REFIID riid) {
    Ptr<I> p;
    EXPECT_EQ(CoCreateInstance(CLSID_DTImage, nullptr, CLSCTX_INPROC_SERVER, riid, p.out()), S_OK);
    return p;
}
template Ptr<IUnknown> Create<IUnknown>(REFIID);
template Ptr<IDTImage> Create<IDTImage>(REFIID);
template Ptr<IDTImageDisp> Create<IDTImageDisp>(REFIID);
template Ptr<IZontaraDatatypeDisp> Create<IZontaraDatatypeDisp>(REFIID);

ZTR_IMAGE_INIT_DATA BgrRecord(int width, int height) {
    return ZTR_IMAGE_INIT_DATA{width, height, IPL_DEPTH_8U, 3,    ZTR_IMAGE_BGR,
                               FALSE, FALSE,  TRUE,         FALSE};
}

Bytes InitBytes(const ZTR_IMAGE_INIT_DATA& record) {
    Bytes bytes(ZTR_IMAGE_INIT_DATA_SIZE);
    ZtrImageInitDataToBytes(record, bytes.data());
    return bytes;
}

Ptr<IDTImage> MakeImage(const ZTR_IMAGE_INIT_DATA& record) {
    Ptr<IDTImage> image = Create<IDTImage>(IID_IDTImage);
    Bytes bytes = InitBytes(record);
    EXPECT_EQ(image->Init(bytes.data()), S_OK);
    return image;
}

IplImage* IplOf(IDTImage* image) {
    void* ipl = nullptr;
    EXPECT_EQ(image->GetIplImage(&ipl), S_OK);
    return static_cast<IplImage*>(ipl);
}

}  // namespace imagingtest
