// The dispatch twin through IDispatch::Invoke: Pixel at every depth and layout, the size
// properties, InfoStr and CopyTo, and the interfaces the object answers.
#include <gtest/gtest.h>

#include <cstring>

#include "imaging_test_support.h"
#include "zontara/contract_ids.h"
#include "zontara/datatype_disp.h"

namespace {

using namespace imagingtest;

TEST(ImageDispatch, InterfacesShareOneIdentityAndOneTwin) {
    Ptr<IUnknown> object = Create<IUnknown>(IID_IUnknown);
    auto raw = [&](REFIID riid) {
        void* p = nullptr;
        if (SUCCEEDED(object->QueryInterface(riid, &p)))
            static_cast<IUnknown*>(p)->Release();
        return p;
    };
    void* typed = raw(IID_IDTImage);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(raw(IID_IZontaraDatatype), typed);
    EXPECT_EQ(raw(IID_IUnknown), typed);
    void* twin = raw(IID_IDTImageDisp);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(raw(IID_IDispatch), twin);
    EXPECT_EQ(raw(IID_IZontaraDatatypeDisp), twin);
}

// The element (row, col, channel) is written through the image's own layout and read back
// through Invoke.
template <class T>
void Poke(IplImage* ipl, int row, int col, int channel, T value) {
    const bool planar = ipl->dataOrder == IPL_DATA_ORDER_PLANE && ipl->nChannels > 1;
    const int index = planar ? col : col * ipl->nChannels + channel;
    char* line = ipl->imageData + (planar ? channel * ipl->widthStep * ipl->height : 0) +
                 row * ipl->widthStep;
    std::memcpy(line + index * static_cast<int>(sizeof(T)), &value, sizeof(T));
}

TEST(ImageDispatch, PixelReadsTheElementAtEveryDepthAndLayout) {
    struct Case {
        const char* what;
        int depth;
        LONG pixelOrder;
        void (*poke)(IplImage*);
        VARTYPE vt;
        LONG integer;
        double real;
    };
    // Each case writes at row 2, column 3, channel 1 of a 5 x 3 image with 2 channels.
    const Case cases[] = {
        {"8 unsigned", IPL_DEPTH_8U, TRUE, [](IplImage* i) { Poke<std::uint8_t>(i, 2, 3, 1, 200); },
         VT_I4, 200, 0},
        {"8 signed", IPL_DEPTH_8S, TRUE, [](IplImage* i) { Poke<std::int8_t>(i, 2, 3, 1, -5); },
         VT_I4, -5, 0},
        {"16 unsigned, whole value", IPL_DEPTH_16U, TRUE,
         [](IplImage* i) { Poke<std::uint16_t>(i, 2, 3, 1, 60000); }, VT_I4, 60000, 0},
        {"16 signed in planes", IPL_DEPTH_16S, FALSE,
         [](IplImage* i) { Poke<std::int16_t>(i, 2, 3, 1, -300); }, VT_I4, -300, 0},
        {"32 signed", IPL_DEPTH_32S, TRUE,
         [](IplImage* i) { Poke<std::int32_t>(i, 2, 3, 1, -70000); }, VT_I4, -70000, 0},
        {"float in planes", IPL_DEPTH_32F, FALSE,
         [](IplImage* i) { Poke<float>(i, 2, 3, 1, 2.5f); }, VT_R8, 0, 2.5},
        {"8 unsigned in planes", IPL_DEPTH_8U, FALSE,
         [](IplImage* i) { Poke<std::uint8_t>(i, 2, 3, 1, 17); }, VT_I4, 17, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ptr<IDTImage> image =
            MakeImage({5, 3, c.depth, 2, ZTR_IMAGE_UNDEFINED, 0, 0, c.pixelOrder, 0});
        c.poke(IplOf(image.get()));
        VARIANT v;
        ASSERT_EQ(GetProperty(image.get(), "Pixel", {2, 3, 1}, &v), S_OK);
        EXPECT_EQ(v.vt, c.vt);
        if (c.vt == VT_I4)
            EXPECT_EQ(v.lVal, c.integer);
        else
            EXPECT_EQ(v.dblVal, c.real);
        // Its neighbours are untouched zeros.
        for (const std::vector<LONG>& other : {std::vector<LONG>{2, 3, 0}, {2, 2, 1}, {1, 3, 1}}) {
            ASSERT_EQ(GetProperty(image.get(), "Pixel", other, &v), S_OK);
            EXPECT_EQ(c.vt == VT_I4 ? v.lVal : v.dblVal, 0);
        }
    }
}

TEST(ImageDispatch, PixelOfABitIsABoolean) {
    Ptr<IDTImage> image = MakeImage({12, 2, IPL_DEPTH_1U, 1, ZTR_IMAGE_GRAY, 0, 0, 1, 0});
    IplImage* ipl = IplOf(image.get());
    ipl->imageData[ipl->widthStep + 1] = 0x10;  // row 1, column 11
    VARIANT v;
    ASSERT_EQ(GetProperty(image.get(), "Pixel", {1, 11, 0}, &v), S_OK);
    EXPECT_EQ(v.vt, VT_BOOL);
    EXPECT_EQ(v.boolVal, VARIANT_TRUE);
    ASSERT_EQ(GetProperty(image.get(), "Pixel", {1, 10, 0}, &v), S_OK);
    EXPECT_EQ(v.boolVal, VARIANT_FALSE);
}

TEST(ImageDispatch, PixelRefusesPlacesOutsideTheImageAndMissingData) {
    Ptr<IDTImage> image = MakeImage(BgrRecord(4, 3));
    VARIANT v;
    for (const std::vector<LONG>& place :
         {std::vector<LONG>{3, 0, 0}, {-1, 0, 0}, {0, 4, 0}, {0, -1, 0}, {0, 0, 3}, {0, 0, -1}}) {
        EXPECT_EQ(GetProperty(image.get(), "Pixel", place, &v), E_FAIL)
            << place[0] << "," << place[1] << "," << place[2];
    }
    Ptr<IDTImageDisp> twin = Query<IDTImageDisp>(image.get(), IID_IDTImageDisp);
    EXPECT_EQ(twin->get_Pixel(0, 0, 0, nullptr), E_POINTER);
    ASSERT_EQ(image->Done(), S_OK);
    EXPECT_EQ(GetProperty(image.get(), "Pixel", {0, 0, 0}, &v), E_ACCESSDENIED);
    Ptr<IDTImage> fresh = Create<IDTImage>(IID_IDTImage);
    EXPECT_EQ(GetProperty(fresh.get(), "Pixel", {0, 0, 0}, &v), E_FAIL);
}

TEST(ImageDispatch, SizePropertiesAndInfoStr) {
    Ptr<IDTImage> image = MakeImage({7, 5, IPL_DEPTH_16S, 1, ZTR_IMAGE_GRAY, 0, 0, 1, 0});
    VARIANT v;
    ASSERT_EQ(GetProperty(image.get(), "Height", {}, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 5);
    ASSERT_EQ(GetProperty(image.get(), "Width", {}, &v), S_OK);
    EXPECT_EQ(v.lVal, 7);
    ASSERT_EQ(GetProperty(image.get(), "Depth", {}, &v), S_OK);
    EXPECT_EQ(v.lVal, IPL_DEPTH_16S);
    ASSERT_EQ(GetProperty(image.get(), "InfoStr", {}, &v), S_OK);
    EXPECT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(ztr::Utf8FromBstr(v.bstrVal),
              "Dimensions (WxH): 7x5;\nChannels: 1; Ch.Depth: 16-bit signed;\n"
              "ColorModel: GRAY; Channel Sequence: GRAY;\n");
    VariantClear(&v);
    Ptr<IDTImageDisp> twin = Query<IDTImageDisp>(image.get(), IID_IDTImageDisp);
    EXPECT_EQ(twin->get_Height(nullptr), E_POINTER);
    EXPECT_EQ(twin->get_Width(nullptr), E_POINTER);
    EXPECT_EQ(twin->get_Depth(nullptr), E_POINTER);
    EXPECT_EQ(GetProperty(image.get(), "Colour", {}, &v), DISP_E_UNKNOWNNAME);
}

TEST(ImageDispatch, CopyToThroughInvoke) {
    Ptr<IDTImage> image = MakeImage(BgrRecord(2, 2));
    IplOf(image.get())->imageData[3] = 33;
    Ptr<IDispatch> dispatch = Query<IDispatch>(image.get(), IID_IDispatch);
    std::u16string name = u"CopyTo";
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    Ptr<IDTImage> copy = Query<IDTImage>(result.pdispVal, IID_IDTImage);
    VariantClear(&result);
    VARIANT v;
    ASSERT_EQ(GetProperty(copy.get(), "Pixel", {0, 1, 0}, &v), S_OK);
    EXPECT_EQ(v.lVal, 33);
}

}  // namespace
