// What the three datatypes share through the datatype contract: interface lookup, info texts
// across Init and Done, no casts to or from parameter values, refusing another datatype's value,
// and the common half of the dispatch twin (InfoStr, CopyTo).
#include <gtest/gtest.h>

#include <string>

#include "sound_test_support.h"
#include "zontara/contract_ids.h"
#include "zontara/datatype_disp.h"
#include "zontara/param.h"

namespace {

using namespace soundtest;

struct Datatype {
    const char* name;
    CLSID clsid;
    IID typed;
    IID twin;
    Bytes initData;
    const char* initialisedInfo;
    // A serialised value the object takes after Init.
    Bytes value;
};

Bytes SoundValue() {
    Bytes bytes;
    for (int i = 0; i < 2 * 512; ++i)
        AppendF32(bytes, static_cast<float>(i % 7) / 8.0f);
    AppendU32(bytes, 0);
    return bytes;
}

std::vector<Datatype> AllDatatypes() {
    return {
        {"MIDIBuffer",
         CLSID_DTMIDIBuffer,
         IID_IDTMIDIBuffer,
         IID_IDTMIDIBufferDisp,
         {},
         "Initialized",
         Bytes{1, 0, 0, 0, 0x90, 0x3C, 0x64, 0, 0xF4, 0x01, 0, 0}},
        {"MIDIMessage",
         CLSID_DTMIDIMessage,
         IID_IDTMIDIMessage,
         IID_IDTMIDIMessageDisp,
         {},
         "Initialized",
         Bytes{0xC0, 0x05, 0x00}},
        {"SoundBuffer", CLSID_DTSoundBuffer, IID_IDTSoundBuffer, IID_IDTSoundBufferDisp,
         SoundInitData(2, 512, 44100), "Initialized: 512 samples; 2 channels; 44100 Hz",
         SoundValue()},
    };
}

Ptr<IZontaraDatatype> MakeInitialised(const Datatype& d) {
    Ptr<IZontaraDatatype> object = Create<IZontaraDatatype>(d.clsid, IID_IZontaraDatatype);
    Bytes initData = d.initData;
    EXPECT_EQ(object->Init(initData.empty() ? nullptr : initData.data()), S_OK);
    Bytes value = d.value;
    EXPECT_EQ(object->Unserialize(static_cast<DWORD>(value.size()), value.data()), S_OK);
    return object;
}

TEST(Contract, InterfacesAndInfoTextsThroughTheLifecycle) {
    for (const Datatype& d : AllDatatypes()) {
        SCOPED_TRACE(d.name);
        Ptr<IZontaraDatatype> object = Create<IZontaraDatatype>(d.clsid, IID_IZontaraDatatype);
        EXPECT_EQ(InfoOf(object.get()), "Uninitialized");

        Ptr<IUnknown> typed = Query<IUnknown>(object.get(), d.typed);
        EXPECT_EQ(typed.get(), static_cast<IUnknown*>(object.get()));
        Ptr<IUnknown> dispatch = Query<IUnknown>(object.get(), IID_IDispatch);
        Ptr<IUnknown> twin = Query<IUnknown>(object.get(), d.twin);
        Ptr<IUnknown> common = Query<IUnknown>(object.get(), IID_IZontaraDatatypeDisp);
        EXPECT_EQ(dispatch.get(), twin.get());
        EXPECT_EQ(dispatch.get(), common.get());

        Bytes initData = d.initData;
        ASSERT_EQ(object->Init(initData.empty() ? nullptr : initData.data()), S_OK);
        EXPECT_EQ(InfoOf(object.get()), d.initialisedInfo);
        EXPECT_EQ(InitDataOf(object.get()), d.initData);
        EXPECT_EQ(object->Done(), S_OK);
        EXPECT_EQ(InfoOf(object.get()), "Uninitialized");
    }
}

TEST(Contract, NoCastToOrFromParameterValues) {
    for (const Datatype& d : AllDatatypes()) {
        SCOPED_TRACE(d.name);
        Ptr<IZontaraDatatype> object = MakeInitialised(d);
        const Bytes before = SerializedForm(object.get());
        for (ZTR_PARAM_CAST cast :
             {ZTRP_INTEGER_CAST, ZTRP_DOUBLE_CAST, ZTRP_STRING_CAST, ZTRP_NO_CAST}) {
            ZTR_PARAM_VALUE value{};
            value.castType = ZTRP_NO_CAST;
            EXPECT_EQ(object->ConvertTo(cast, &value), E_FAIL);
            EXPECT_EQ(value.castType, ZTRP_NO_CAST);
            EXPECT_EQ(object->ConvertTo(cast, nullptr), E_FAIL);
            value.castType = cast;
            value.value.i = 1;
            EXPECT_EQ(object->ConvertFrom(&value), E_FAIL);
        }
        EXPECT_EQ(SerializedForm(object.get()), before);
    }
}

TEST(Contract, CopyFromAnotherDatatypeIsRefusedAndChangesNothing) {
    const std::vector<Datatype> all = AllDatatypes();
    for (const Datatype& target : all) {
        Ptr<IZontaraDatatype> object = MakeInitialised(target);
        const Bytes before = SerializedForm(object.get());
        for (const Datatype& source : all) {
            if (&source == &target)
                continue;
            SCOPED_TRACE(std::string(source.name) + " into " + target.name);
            Ptr<IZontaraDatatype> other = MakeInitialised(source);
            EXPECT_EQ(object->CopyFrom(other.get()), E_FAIL);
            EXPECT_EQ(SerializedForm(object.get()), before);
        }
        EXPECT_EQ(object->CopyFrom(nullptr), E_POINTER);
    }
}

TEST(Contract, DispatchTwinAnswersInfoStrAndCopiesItself) {
    for (const Datatype& d : AllDatatypes()) {
        SCOPED_TRACE(d.name);
        Ptr<IZontaraDatatype> object = MakeInitialised(d);
        VARIANT info;
        ASSERT_EQ(GetProperty(object.get(), "InfoStr", {}, &info), S_OK);
        ASSERT_EQ(info.vt, VT_BSTR);
        EXPECT_EQ(ztr::Utf8FromBstr(info.bstrVal), d.initialisedInfo);
        VariantClear(&info);

        Ptr<IZontaraDatatypeDisp> twin =
            Query<IZontaraDatatypeDisp>(object.get(), IID_IZontaraDatatypeDisp);
        Ptr<IZontaraDatatypeDisp> copy;
        ASSERT_EQ(twin->CopyTo(copy.out()), S_OK);
        Ptr<IZontaraDatatype> copied = Query<IZontaraDatatype>(copy.get(), IID_IZontaraDatatype);
        EXPECT_EQ(InitDataOf(copied.get()), d.initData);
        EXPECT_EQ(SerializedForm(copied.get()), d.value);
    }
}

}  // namespace
