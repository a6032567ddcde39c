#include "image_objects.h"

#include <gtest/gtest.h>

#include "dt_image.h"
#include "image_fixture.h"
#include "platform/com.h"

namespace imageviewtest {

namespace {

class ImageFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        IUnknown* made = nullptr;
        if (FAILED(CDTImage::CreateInstance(&made, &CLSID_DTImage)))
            return E_OUTOFMEMORY;
        // The creator hands the object out unreferenced: the interface taken holds it.
        return made->QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

ImageFactory g_factory;
DWORD g_cookie = 0;

}  // namespace

void ServeImageObjects() {
    if (g_cookie == 0) {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ASSERT_EQ(CoRegisterClassObject(CLSID_DTImage, &g_factory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &g_cookie),
                  S_OK);
    }
}

ZTR_IMAGE_INIT_DATA Format(int width, int height, int depth, int channels,
                           ZTR_IMAGE_COLOR_MODEL model) {
    ZTR_IMAGE_INIT_DATA format{};
    format.iWidth = width;
    format.iHeight = height;
    format.iDepth = depth;
    format.iNumberOfChannels = channels;
    format.eColorModel = model;
    format.bPixelOrder = TRUE;
    return format;
}

Frame::Frame(const ZTR_IMAGE_INIT_DATA& format) {
    IUnknown* made = nullptr;
    EXPECT_EQ(CDTImage::CreateInstance(&made, &CLSID_DTImage), S_OK);
    made->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&m_object));
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(format, bytes);
    EXPECT_EQ(m_object->Init(bytes), S_OK);
}

Frame::~Frame() {
    m_object->Done();
    m_object->Release();
}

IplImage* Frame::Ipl() const {
    void* image = nullptr;
    m_object->GetIplImage(&image);
    return static_cast<IplImage*>(image);
}

void Frame::FillWith(std::initializer_list<double> channels) {
    IplImage& image = *Ipl();
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            int c = 0;
            for (double value : channels)
                ztr::ipl::testing::SetAt(image, x, y, c++, value);
        }
    }
}

}  // namespace imageviewtest
