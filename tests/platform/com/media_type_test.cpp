// Releasing a media type frees what it holds and leaves the record itself to its owner.
#include <gtest/gtest.h>

#include "platform/com.h"
#include "platform/media_type.h"

namespace {

struct CountedObject : IUnknown {
    int references = 1;
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++references); }
    ULONG Release() override { return static_cast<ULONG>(--references); }
};

TEST(MediaType, ReleaseFreesTheFormatAndTheObjectAndClearsThem) {
    CountedObject object;
    AM_MEDIA_TYPE type{};
    type.lSampleSize = 921600;
    type.cbFormat = 40;
    type.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(40));
    type.pUnk = &object;
    ReleaseMediaType(type);
    EXPECT_EQ(type.cbFormat, 0u);
    EXPECT_EQ(type.pbFormat, nullptr);
    EXPECT_EQ(type.pUnk, nullptr);
    EXPECT_EQ(object.references, 0);
    EXPECT_EQ(type.lSampleSize, 921600u) << "the rest of the record is left as it was";
    ReleaseMediaType(type);  // a released record is released again without harm
    EXPECT_EQ(object.references, 0);
}

TEST(MediaType, AFormatOfSizeZeroIsNotFreed) {
    BYTE block[4] = {};
    AM_MEDIA_TYPE type{};
    type.pbFormat = block;  // not task memory: freeing it would be a fault
    ReleaseMediaType(type);
    EXPECT_EQ(type.pbFormat, block);
}

}  // namespace
