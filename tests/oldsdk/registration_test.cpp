// ZtrOldRegisterServer and ZtrOldUnregisterServer, called in-process for components of this test
// program.
#include <gtest/gtest.h>

#include <string>

#include "platform/com.h"
#include "platform/module.h"
#include "registry_dump.h"
#include "zontara/contract_ids.h"
#include "zontara/oldsdk/library.h"
#include "zontara/oldsdk/registration.h"

namespace {

using oldsdktest::DumpTree;
using oldsdktest::KeyExists;
using oldsdktest::ReadValue;

// {0B7D2E10-88A4-4C5B-A1E3-6F0C2D9A4B70}
constexpr GUID kLibID = {
    0x0B7D2E10, 0x88A4, 0x4C5B, {0xA1, 0xE3, 0x6F, 0x0C, 0x2D, 0x9A, 0x4B, 0x70}};
constexpr CLSID kFirst = {
    0x0B7D2E11, 0x88A4, 0x4C5B, {0xA1, 0xE3, 0x6F, 0x0C, 0x2D, 0x9A, 0x4B, 0x70}};
constexpr CLSID kSecond = {
    0x0B7D2E12, 0x88A4, 0x4C5B, {0xA1, 0xE3, 0x6F, 0x0C, 0x2D, 0x9A, 0x4B, 0x70}};
constexpr IID kScalarIid = {
    0x0B7D2E20, 0x88A4, 0x4C5B, {0xA1, 0xE3, 0x6F, 0x0C, 0x2D, 0x9A, 0x4B, 0x70}};
constexpr IID kMatrixIid = {
    0x0B7D2E21, 0x88A4, 0x4C5B, {0xA1, 0xE3, 0x6F, 0x0C, 0x2D, 0x9A, 0x4B, 0x70}};
const ZtrTypedInterface kTyped[] = {{&kScalarIid, "IDTScalar"}, {&kMatrixIid, "IDTMatrix"}};

std::string ClassKey(const CLSID& clsid) {
    return "CLSID\\" + ztr::GuidToString(clsid);
}

class OldRegistration : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    static void TearDownTestSuite() { CoUninitialize(); }

    void SetUp() override { ZtrOldInitInstance(ZTR_THIS_MODULE(), kLibID, kTyped, 2); }
    void TearDown() override {
        for (const CLSID* clsid : {&kFirst, &kSecond})
            ZtrOldUnregisterServer(clsid, "Vendor.OldTest.Conv", "Vendor.OldTest.Conv.1");
    }

    static HRESULT Register(const CLSID& clsid, BOOL isDatatype) {
        return ZtrOldRegisterServer(ZTR_THIS_MODULE(), &clsid, "ZontaraBlock Conv",
                                    "Vendor.OldTest.Conv", "Vendor.OldTest.Conv.1", "Free",
                                    isDatatype, "2.2", "Math.Scalar;Scalar.Math");
    }
};

TEST_F(OldRegistration, ABlockNamesItsTypeLibraryAndGetsNoDatatypeEntries) {
    // Only the flag's low byte counts: 0x100 is a block.
    ASSERT_EQ(Register(kFirst, 0x100), S_OK);
    const std::string key = ClassKey(kFirst);
    EXPECT_EQ(ReadValue(key + "\\TypeLib"), ztr::GuidToString(kLibID));
    EXPECT_EQ(ReadValue(key + "\\Interface"), "IUnknown");
    EXPECT_EQ(ReadValue(key + "\\Interface", ztr::GuidToString(IID_IZontaraBlock)),
              "IZontaraBlock");
    EXPECT_FALSE(ReadValue(key + "\\Interface", ztr::GuidToString(IID_IZontaraDatatype)));
    EXPECT_FALSE(ReadValue(key + "\\Interface", ztr::GuidToString(kScalarIid)));
    EXPECT_TRUE(
        KeyExists(key + "\\Implemented Categories\\" + ztr::GuidToString(CATID_ZontaraBlocks)));
}

TEST_F(OldRegistration, ADatatypeListsTheLibrarysTypedInterfacesWithoutLinkColourOrTasks) {
    ASSERT_EQ(Register(kFirst, TRUE), S_OK);
    const std::string key = ClassKey(kFirst);
    const std::string iface = key + "\\Interface";
    EXPECT_EQ(DumpTree(iface),
              (std::vector<std::string>{
                  ".",
                  ".|@=IUnknown",
                  ".|" + ztr::GuidToString(kScalarIid) + "=IDTScalar",
                  ".|" + ztr::GuidToString(kMatrixIid) + "=IDTMatrix",
                  ".|" + ztr::GuidToString(IID_IZontaraDatatype) + "=IZontaraDatatype",
              }));
    EXPECT_FALSE(KeyExists(key + "\\linkColorRef"));
    EXPECT_FALSE(KeyExists(key + "\\CommonTasks"));
    EXPECT_TRUE(
        KeyExists(key + "\\Implemented Categories\\" + ztr::GuidToString(CATID_ZontaraDatatypes)));
    EXPECT_FALSE(
        KeyExists(key + "\\Implemented Categories\\" + ztr::GuidToString(CATID_ZontaraBlocks)));
}

TEST_F(OldRegistration, TwoEntriesSharingAProgIDLeaveItToTheLaterAndLoseItTogether) {
    ASSERT_EQ(Register(kFirst, FALSE), S_OK);
    ASSERT_EQ(Register(kSecond, FALSE), S_OK);
    const std::string second = ztr::GuidToString(kSecond);
    EXPECT_EQ(ReadValue("Vendor.OldTest.Conv.1\\CLSID"), second);
    EXPECT_EQ(ReadValue("Vendor.OldTest.Conv\\CLSID"), second);
    EXPECT_EQ(ReadValue("Vendor.OldTest.Conv\\CurVer"), "Vendor.OldTest.Conv.1");

    EXPECT_EQ(ZtrOldUnregisterServer(&kFirst, "Vendor.OldTest.Conv", "Vendor.OldTest.Conv.1"),
              S_OK);
    EXPECT_FALSE(KeyExists(ClassKey(kFirst)));
    EXPECT_FALSE(KeyExists("Vendor.OldTest.Conv"));
    EXPECT_FALSE(KeyExists("Vendor.OldTest.Conv.1"));
    EXPECT_TRUE(KeyExists(ClassKey(kSecond)));

    // The shared keys are gone already: unregistering the other entry still succeeds.
    EXPECT_EQ(ZtrOldUnregisterServer(&kSecond, "Vendor.OldTest.Conv", "Vendor.OldTest.Conv.1"),
              S_OK);
    EXPECT_FALSE(KeyExists(ClassKey(kSecond)));
    // What every component shares stays.
    EXPECT_EQ(ReadValue("Interface\\" + ztr::GuidToString(IID_IZontaraBlock)), "IZontaraBlock");
    EXPECT_EQ(ReadValue("Component Categories\\" + ztr::GuidToString(CATID_ZontaraBlocks), "409"),
              "Zontara Blocks");
}

}  // namespace
