// What registering the library writes: one class key per datatype with its link colour and typed
// interface, no common tasks (its component order: tests/contract).
#include <gtest/gtest.h>

#include <string>

#include "math_test_support.h"
#include "platform/registry.h"
#include "zontara/contract_ids.h"

namespace {

using namespace mathtest;

struct Component {
    CLSID clsid;
    const char* name;
    DWORD linkColour;
    IID typedInterface;
    const char* interfaceName;
};

// In the library's order.
const Component kComponents[] = {
    {CLSID_DTMatrix, "Matrix", 0xE10AE1, IID_IDTMatrix, "IDTMatrix"},
    {CLSID_DTMatrixEntry, "MatrixEntry", 0, IID_IDTMatrixEntry, "IDTMatrixEntry"},
    {CLSID_DTScalar, "Scalar", 0xB90AB9, IID_IDTScalar, "IDTScalar"},
};

TEST(Registration, EachDatatypeHasItsClassKeyColourAndTypedInterface) {
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        const std::string key = "CLSID\\" + ztr::GuidToString(c.clsid);
        const std::string progId = std::string("QARN_KELVORA.MathDatatype.") + c.name + ".1";
        EXPECT_EQ(Text(key), std::string("ZontaraDatatype ") + c.name);
        EXPECT_EQ(Text(key + "\\ProgID"), progId);
        EXPECT_EQ(Text(key + "\\VersionIndependentProgID"), progId);
        EXPECT_EQ(Text(progId + "\\CLSID"), ztr::GuidToString(c.clsid));
        EXPECT_EQ(Text(key + "\\Version"), "2.2");
        EXPECT_EQ(Text(key + "\\ZtrLibraries"), "MathDatatype");
        EXPECT_EQ(Text(key + "\\InprocServer32", "ThreadingModel"), "Free");
        EXPECT_EQ(Dword(key + "\\linkColorRef"), c.linkColour);
        EXPECT_TRUE(KeyExists(key + "\\Implemented Categories\\" +
                              ztr::GuidToString(CATID_ZontaraDatatypes)));
        EXPECT_EQ(Text(key + "\\Interface", ztr::GuidToString(c.typedInterface).c_str()),
                  c.interfaceName);
        // The default value, IZontaraDatatype and the typed interface.
        EXPECT_EQ(ValueCount(key + "\\Interface"), 3u);
        EXPECT_FALSE(KeyExists(key + "\\CommonTasks"));
    }
    EXPECT_FALSE(KeyExists("CLSID\\{9445EC02-A4F8-41FD-AEAB-BF541C6C5CD2}"));
}

// The full base answers IDispatch with its typed dispatch twin; the matrix entry, on the light
// base, has no dispatch part at all.
TEST(Registration, OnlyScalarAndMatrixHaveADispatchTwin) {
    struct Case {
        CLSID clsid;
        IID twin;
    };
    for (const Case& c :
         {Case{CLSID_DTScalar, IID_IDTScalarDisp}, Case{CLSID_DTMatrix, IID_IDTMatrixDisp}}) {
        Ptr<IZontaraDatatype> object = Create<IZontaraDatatype>(c.clsid, IID_IZontaraDatatype);
        Ptr<IDispatch> dispatch = Query<IDispatch>(object.get(), IID_IDispatch);
        Ptr<IDispatch> twin = Query<IDispatch>(object.get(), c.twin);
        EXPECT_EQ(dispatch.get(), twin.get());
    }
    Ptr<IZontaraDatatype> entry =
        Create<IZontaraDatatype>(CLSID_DTMatrixEntry, IID_IZontaraDatatype);
    void* dispatch = reinterpret_cast<void*>(1);
    EXPECT_EQ(entry->QueryInterface(IID_IDispatch, &dispatch), E_NOINTERFACE);
    EXPECT_EQ(dispatch, nullptr);
    EXPECT_EQ(entry->QueryInterface(IID_IZontaraDatatypeDisp, &dispatch), E_NOINTERFACE);
}

}  // namespace
