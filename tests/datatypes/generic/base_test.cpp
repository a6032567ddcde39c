// What the shared datatype base gives every generic datatype: identity and interface lookup, the
// dispatch twin's common members, the copy through serialisation, the sized initialisation and
// the live-component count.
#include <gtest/gtest.h>

#include "generic_test_support.h"
#include "platform/com.h"
#include "platform/module.h"
#include "zontara/contract_ids.h"
#include "zontara/datatype_disp.h"
#include "zontara/datatypes/sized_init.h"

namespace {

using namespace generictest;

struct ClassIds {
    const char* name;
    CLSID clsid;
    IID typed;
    IID twin;
};

const ClassIds kClasses[] = {
    {"Bang", CLSID_DTBang, IID_IZontaraDatatype, IID_IZontaraDatatypeDisp},
    {"List", CLSID_DTList, IID_IDTList, IID_IDTListDisp},
    {"String", CLSID_DTString, IID_IDTString, IID_IDTStringDisp},
};

void* QueryRaw(IUnknown* object, REFIID riid) {
    void* p = nullptr;
    if (SUCCEEDED(object->QueryInterface(riid, &p)))
        static_cast<IUnknown*>(p)->Release();
    return p;
}

TEST(DatatypeBase, InterfacesAnswerWithOneIdentityAndOneTwin) {
    // An id no datatype has.
    const IID kOther = {0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
    for (const ClassIds& c : kClasses) {
        SCOPED_TRACE(c.name);
        Ptr<IUnknown> object = Create<IUnknown>(c.clsid, IID_IUnknown);
        void* typed = QueryRaw(object.get(), c.typed);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(QueryRaw(object.get(), IID_IUnknown), typed);
        EXPECT_EQ(QueryRaw(object.get(), IID_IZontaraDatatype), typed);

        void* twin = QueryRaw(object.get(), c.twin);
        ASSERT_NE(twin, nullptr);
        EXPECT_NE(twin, typed);
        EXPECT_EQ(QueryRaw(object.get(), IID_IDispatch), twin);
        EXPECT_EQ(QueryRaw(object.get(), IID_IZontaraDatatypeDisp), twin);
        EXPECT_NE(QueryRaw(object.get(), IID_IZtrDatatypeSizedInit), nullptr);

        void* none = reinterpret_cast<void*>(1);
        EXPECT_EQ(object->QueryInterface(kOther, &none), E_NOINTERFACE);
        EXPECT_EQ(none, nullptr);
        // The typed interfaces of the other classes are not this one's.
        for (const ClassIds& other : kClasses) {
            if (!IsEqualIID(other.typed, c.typed) &&
                !IsEqualIID(other.typed, IID_IZontaraDatatype)) {
                EXPECT_EQ(QueryRaw(object.get(), other.typed), nullptr) << other.name;
            }
        }
    }
}

TEST(DatatypeBase, DispatchHasNoTypeInformationAndRefusesOtherInterfaces) {
    Ptr<IDispatch> dispatch = Create<IDispatch>(CLSID_DTBang, IID_IDispatch);
    UINT count = 7;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(dispatch->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    EXPECT_EQ(info, nullptr);

    std::u16string name = u"InfoStr";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_IDispatch, names, 1, 0, &id), DISP_E_UNKNOWNINTERFACE);
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(dispatch->Invoke(id, IID_IDispatch, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                               nullptr),
              DISP_E_UNKNOWNINTERFACE);

    std::u16string unknown = u"NoSuchMember";
    names[0] = unknown.data();
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

TEST(DatatypeBase, InfoStrFollowsTheLifecycle) {
    for (const ClassIds& c : {kClasses[0], kClasses[2]}) {
        SCOPED_TRACE(c.name);
        Ptr<IZontaraDatatype> object = Create<IZontaraDatatype>(c.clsid, IID_IZontaraDatatype);
        VARIANT info;
        ASSERT_EQ(GetProperty(object.get(), "InfoStr", {}, &info), S_OK);
        ASSERT_EQ(info.vt, VT_BSTR);
        EXPECT_EQ(ztr::Utf8FromBstr(info.bstrVal), "Uninitialized");
        VariantClear(&info);

        ASSERT_EQ(object->Init(nullptr), S_OK);
        ASSERT_EQ(GetProperty(object.get(), "infostr", {}, &info), S_OK);
        EXPECT_EQ(ztr::Utf8FromBstr(info.bstrVal), "Initialized");
        VariantClear(&info);

        ASSERT_EQ(object->Done(), S_OK);
        EXPECT_EQ(InfoOf(object.get()), "Uninitialized");
    }
}

TEST(DatatypeBase, CopyToMakesAnInitialisedCopyOfTheSameClass) {
    Ptr<IDTString> original = MakeString("copied text");
    Ptr<IZontaraDatatypeDisp> twin =
        Query<IZontaraDatatypeDisp>(original.get(), IID_IZontaraDatatypeDisp);
    Ptr<IZontaraDatatypeDisp> copy;
    ASSERT_EQ(twin->CopyTo(copy.out()), S_OK);
    ASSERT_TRUE(copy);
    Ptr<IDTString> copied = Query<IDTString>(copy.get(), IID_IDTString);
    EXPECT_NE(copied.get(), original.get());
    EXPECT_EQ(InfoOf(copied.get()), "Initialized");
    EXPECT_STREQ(reinterpret_cast<const char*>(copied->GetValue()), "copied text");

    // The same through IDispatch::Invoke: the result is the copy's dispatch interface.
    VARIANT result;
    Ptr<IDispatch> dispatch = Query<IDispatch>(original.get(), IID_IDispatch);
    std::u16string name = u"CopyTo";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VariantInit(&result);
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    Ptr<IDTString> viaInvoke = Query<IDTString>(result.pdispVal, IID_IDTString);
    EXPECT_STREQ(reinterpret_cast<const char*>(viaInvoke->GetValue()), "copied text");
    VariantClear(&result);
}

TEST(DatatypeBase, GenericCopyRefusesAValueOfAnotherDatatype) {
    Ptr<IDTString> target = MakeString("kept");
    Ptr<IDTList> list = MakeList({{CLSID_DTString, {}}});
    EXPECT_EQ(target->CopyFrom(list.get()), E_FAIL);
    EXPECT_EQ(target->CopyFrom(nullptr), E_POINTER);
    EXPECT_STREQ(reinterpret_cast<const char*>(target->GetValue()), "kept");
}

TEST(DatatypeBase, SizedInitOfDatatypesWithoutInitDataTakesNoBytes) {
    for (const ClassIds& c : {kClasses[0], kClasses[2]}) {
        SCOPED_TRACE(c.name);
        Ptr<IZtrDatatypeSizedInit> sized =
            Create<IZtrDatatypeSizedInit>(c.clsid, IID_IZtrDatatypeSizedInit);
        Ptr<IZontaraDatatype> datatype = Query<IZontaraDatatype>(sized.get(), IID_IZontaraDatatype);
        BYTE byte = 0;
        EXPECT_EQ(sized->InitSized(1, &byte), E_FAIL);
        EXPECT_EQ(InfoOf(datatype.get()), "Uninitialized");
        EXPECT_EQ(sized->InitSized(0, &byte), S_OK);
        EXPECT_EQ(InfoOf(datatype.get()), "Initialized");
    }
}

TEST(DatatypeBase, LiveObjectsKeepTheLibraryLoaded) {
    HMODULE library = GetModuleHandle(ZTR_GENERIC_DATATYPE_PATH);
    Ptr<IDTList> list = MakeList({{CLSID_DTString, {}}, {CLSID_DTBang, {}}});
    if (library == nullptr)
        library = GetModuleHandle(ZTR_GENERIC_DATATYPE_PATH);
    ASSERT_NE(library, nullptr);
    auto canUnload = reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE);
    // The items count as components of their own: the list's Done gives them back.
    EXPECT_EQ(list->Done(), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    list.reset();
    EXPECT_EQ(canUnload(), S_OK);
}

}  // namespace
