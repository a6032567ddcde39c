// The imaging library as the system meets it: its exports answer the table's identities in table
// order, ztr-regsvr registers every written block of it into this test's registry under them, the
// class factory makes nothing for a line still pending nor for the type library's two classes
// without a record, and every block made through COM carries the library's icons.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <QFile>
#include <QString>
#include <climits>
#include <cstdlib>
#include <string>

#include "library_exports.h"
#include "platform/com.h"
#include "registry_dump.h"
#include "zontara/block.h"
#include "zontara/contract_ids.h"

namespace {

using oldsdktest::KeyExists;
using oldsdktest::ReadValue;
using tabletest::Export;

struct Row {
    const char* name;
    const char* clsid;
    const char* verIndProgId;
    const char* libraries;
    // Written by this library's first blocks: must be registered and made.
    bool operationBlock;
};

// The whole table, in component-index order.
// clang-format off
const Row kRows[] = {
    {"MonadicArithmeticOp", "{A1948DA9-05DB-4F1F-A8B1-539D772A3C5A}", "Lab_Kelvora_Qarn.Quorrin.MonadicArithmeticOp", "Imaging.Operations", true},
    {"Nonlinear Filter", "{C36E2ECC-47B0-4023-8E12-B061DC2B572C}", "Lab_Kelvora_Qarn.Quorrin.NonlinearFilter", "Imaging.Filters", false},
    {"DyadicArithmeticOp", "{E28507A2-64ED-4D21-8F88-EDB7AFD29585}", "Lab_Kelvora_Qarn.Quorrin.DyadicArithmeticOp", "Imaging.Operations", true},
    {"DyadicLogicalOp", "{E87C1AEB-B488-4126-8D62-E53EC188C284}", "Lab_Kelvora_Qarn.Quorrin.DyadicLogicalOp", "Imaging.Operations", true},
    {"MonadicLogicalOp", "{A9A1C777-C5D9-4EDE-8A22-226B87C3CA66}", "Lab_Kelvora_Qarn.Quorrin.MonadicLogicalOp", "Imaging.Operations", true},
    {"LinearFilterFixed", "{F721D4F6-97D5-4C59-AF16-11EE85632FC6}", "Lab_Kelvora_Qarn.Quorrin.LinearFilterFixed", "Imaging.Filters", false},
    {"LinearFilterBlur", "{B094167B-AD41-458D-B4F8-6193510CCBB0}", "Lab_Kelvora_Qarn.Quorrin.LinearFilterBlur", "Imaging.Filters", false},
    {"MorphologicalOp", "{C889D7FB-7462-4EA4-ACD4-E607C87E4B3C}", "Lab_Kelvora_Qarn.Quorrin.MorphologicalOp", "Imaging.Operations", false},
    {"ColorToGray", "{6408E0A2-97FD-4A8A-A7FD-29C6D811EDCE}", "Lab_Kelvora_Qarn.Quorrin.ColorToGray", "Imaging.Conversion", false},
    {"Threshold", "{136C313F-0563-441C-AD5D-C89BD3E64054}", "Lab_Kelvora_Qarn.Quorrin.Threshold", "Imaging.Operations", false},
    {"ThresholdBitonal", "{49BED8B0-0431-46A7-AEC6-4B214C620B8E}", "Lab_Kelvora_Qarn.Quorrin.ThresholdBitonal", "Imaging.Operations;Imaging.Conversion", false},
    {"BitonalToGray", "{F1505EDC-0E5D-4D58-AAA0-7D3C10FCF6EF}", "Lab_Kelvora_Qarn.Quorrin.BitonalToGray", "Imaging.Conversion", false},
    {"ExtractChannel", "{78CA16BD-D618-4A48-A428-1D34C0F40F79}", "Lab_Kelvora_Qarn.Quorrin.ExtractChannel", "Imaging.Operations", false},
    {"ComposeChannels", "{5E97E8B8-085F-4F62-9C97-7DF87E5C1D38}", "Lab_Kelvora_Qarn.Quorrin.ComposeChannels", "Imaging.Operations", false},
    {"ColorModel", "{6CD4A9BB-869E-4263-9EC8-E1A21ECD05EB}", "Lab_Kelvora_Qarn.Quorrin.ColorModel", "Imaging.Conversion", false},
    {"DyadicComparison", "{86ED23A3-0070-4B11-BA0D-1F61E10687B2}", "Lab_Kelvora_Qarn.Quorrin.DyadicComparison", "Imaging.Operations", true},
    {"ReduceBits", "{F6FF2EF8-8F60-43F4-A84F-D1CA89AE63D7}", "Lab_Kelvora_Qarn.Quorrin.ReduceBits", "Imaging.Conversion", false},
    {"Mirror", "{6165D269-A86D-4D00-B896-4368CC1B5645}", "Lab_Kelvora_Qarn.Quorrin.Mirror", "Imaging.Operations", false},
    {"Resize", "{F4A18AEE-3D7B-4748-B8A4-8609851EB6F8}", "Lab_Kelvora_Qarn.Quorrin.Resize", "Imaging.Operations", false},
    {"Zoom", "{169EC338-149C-4E59-A9EF-D2B8D7B2F99D}", "Lab_Kelvora_Qarn.Quorrin.Zoom", "Imaging.Operations", false},
    {"Decimate", "{8D55F584-D653-4FE6-8861-787B5704430A}", "Lab_Kelvora_Qarn.Quorrin.Decimate", "Imaging.Operations", false},
    {"DepthScale", "{7AF48AC6-AD03-4884-83C2-68D04D52E6E8}", "Lab_Kelvora_Qarn.Quorrin.DepthScale", "Imaging.Conversion", false},
    {"RealFFT", "{02102D54-C801-4F35-AF83-0DB94BA8C679}", "Lab_Kelvora_Qarn.Quorrin.RealFFT", "Imaging.Frequency", false},
    {"ComplexFFT", "{E00B1B9B-8C3A-4082-A6F9-EB5013F902AA}", "Lab_Kelvora_Qarn.Quorrin.ComplexFFT", "Imaging.Frequency", false},
    {"PackedMultiply", "{67C0B32B-4937-4580-87CE-D50C0B54FAD5}", "Lab_Kelvora_Qarn.Quorrin.PackedMultiply", "Imaging.Operations", false},
    {"Real", "{9ECC5E04-68B5-4451-AF98-9F33EC18A3AE}", "Lab_Kelvora_Qarn.Quorrin.Real", "Imaging.Frequency", false},
    {"Imaginary", "{DB4498E1-9094-4C89-85D2-39670BAEB88F}", "Lab_Kelvora_Qarn.Quorrin.Imaginary", "Imaging.Frequency", false},
    {"Deinterlacer", "{581B69BA-FEDA-4275-B2EA-8A1C77A0E19E}", "Lab_Kelvora_Qarn.Quorrin.Deinterlacer", "Imaging.Operations", false},
    {"Interlacer", "{0C384517-05A4-463C-83C5-5F4E5E6056A0}", "Lab_Kelvora_Qarn.Quorrin.Interlacer", "Imaging.Operations", false},
    {"MonadicUserFunct", "{371F5A0F-4982-413D-90B0-6828C0E2E73D}", "Lab_Kelvora_Qarn.Quorrin.MonadicUserFunct", "Imaging.Operations", true},
    {"DyadicUserFunct", "{BF702865-A10C-44B3-9F1A-862651F9442D}", "Lab_Kelvora_Qarn.Quorrin.DyadicUserFunct", "Imaging.Operations", true},
    {"Merge", "{81254F69-5255-49C5-95CB-B20243E1A1A6}", "Kelvora.Quorrin.Merge", "Imaging.Operations", false},
    {"RectRegionDisplay", "{2529C6BB-38F5-4452-94DB-A9BB9FDCA1F6}", "Kelvora.Quorrin.ClickDisplay", "Unsupported.Imaging.Output", false},
    {"GrayToColor", "{B479140B-904C-4054-92D9-A90ED13E9AA5}", "Kelvora.Quorrin.GrayToColor", "Imaging.Conversion", false},
    {"MorphMirror", "{70EB0002-90F6-4530-B612-993D6ADA2B68}", "Kelvora.Quorrin.MorphMirror", "Imaging.Operations", false},
    {"EnhancedBkgSub", "{BD681541-1FFC-49BA-96B5-5B3170D2CD63}", "Qarn.Ottimization.BgndSubMultThresh", "Imaging.Operations", false},
};
// clang-format on

constexpr const char* kLibId = "{1C1BC5A2-6243-11D4-8F57-0050DAE04133}";

std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

int RunRegsvr(const std::string& arguments) {
    const std::string command = std::string(ZTR_REGSVR_PATH) + " -s " + arguments;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ImagingLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ASSERT_EQ(RunRegsvr(Resolved(ZTR_IMAGING_LIBRARY_PATH)), 0);
        library = dlopen(Resolved(ZTR_IMAGING_LIBRARY_PATH).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    static void TearDownTestSuite() {
        if (library != nullptr)
            dlclose(library);
        CoUninitialize();
    }

    // What the class factory of the class answers to a request for a block.
    static HRESULT Create(const CLSID& clsid, IZontaraBlock** block) {
        const auto getClassObject =
            Export<HRESULT (*)(REFCLSID, REFIID, void**)>(library, "DllGetClassObject");
        IClassFactory* factory = nullptr;
        const HRESULT hr =
            getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
        if (FAILED(hr))
            return hr;
        const HRESULT made =
            factory->CreateInstance(nullptr, IID_IZontaraBlock, reinterpret_cast<void**>(block));
        factory->Release();
        return made;
    }

    static inline void* library = nullptr;
};

TEST_F(ImagingLibrary, ItsExportsAnswerTheTableInOrder) {
    const auto count = Export<int (*)()>(library, "GetNumOfComponents");
    const auto clsidOf = Export<const CLSID* (*)(int)>(library, "GetCLSID");
    const auto registryName = Export<const char* (*)(int)>(library, "GetRegistryName");
    const auto progId = Export<const char* (*)(int)>(library, "GetProgID");
    const auto verIndProgId = Export<const char* (*)(int)>(library, "GetVerIndProgID");
    const auto isDatatype = Export<BOOL (*)(int)>(library, "IsDatatype");
    const auto version = Export<const char* (*)(int)>(library, "GetVer");
    const auto libraries = Export<const char* (*)(int)>(library, "GetZtrLibrary");
    ASSERT_EQ(count(), 36);
    for (int i = 0; i < 36; ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ztr::GuidToString(*clsidOf(i)), row.clsid);
        EXPECT_EQ(std::string(registryName(i)), std::string("ZontaraBlock ") + row.name);
        EXPECT_EQ(std::string(progId(i)), std::string(row.verIndProgId) + ".1");
        EXPECT_EQ(std::string(verIndProgId(i)), row.verIndProgId);
        EXPECT_EQ(isDatatype(i), FALSE);
        EXPECT_STREQ(version(i), "2.2");
        EXPECT_STREQ(libraries(i), row.libraries);
    }
    EXPECT_STREQ(progId(32), "Kelvora.Quorrin.ClickDisplay.1");
    EXPECT_STREQ(registryName(1), "ZontaraBlock Nonlinear Filter");
    EXPECT_EQ(dlsym(library, "GetSDKVersion"), nullptr) << "the older generation has none";
}

// A written block is registered under the table's texts; a pending line leaves no trace and its
// class makes nothing.
TEST_F(ImagingLibrary, RegistersEveryWrittenBlockUnderItsFixedIdentity) {
    const std::string path = Resolved(ZTR_IMAGING_LIBRARY_PATH);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const std::string key = std::string("CLSID\\") + row.clsid;
        const std::string progId = std::string(row.verIndProgId) + ".1";
        CLSID clsid{};
        ASSERT_TRUE(ztr::GuidFromString(row.clsid, &clsid));
        IZontaraBlock* block = nullptr;
        const HRESULT made = Create(clsid, &block);
        if (!KeyExists(key)) {
            EXPECT_FALSE(row.operationBlock) << "not registered";
            EXPECT_FALSE(KeyExists(progId));
            EXPECT_EQ(made, CLASS_E_CLASSNOTAVAILABLE);
            EXPECT_EQ(block, nullptr);
            continue;
        }
        ASSERT_EQ(made, S_OK);
        block->Release();
        EXPECT_EQ(ReadValue(key), std::string("ZontaraBlock ") + row.name);
        EXPECT_EQ(ReadValue(key + "\\InprocServer32"), path);
        EXPECT_EQ(ReadValue(key + "\\InprocServer32", "ThreadingModel"), "Free");
        EXPECT_EQ(ReadValue(key + "\\TypeLib"), kLibId);
        EXPECT_EQ(ReadValue(key + "\\ProgID"), progId);
        EXPECT_EQ(ReadValue(key + "\\VersionIndependentProgID"), row.verIndProgId);
        EXPECT_EQ(ReadValue(key + "\\Version"), "2.2");
        EXPECT_EQ(ReadValue(key + "\\ZtrLibraries"), row.libraries);
        EXPECT_EQ(ReadValue(std::string(row.verIndProgId) + "\\CurVer"), progId);
        EXPECT_EQ(ReadValue(progId + "\\CLSID"), row.clsid);
        EXPECT_TRUE(
            KeyExists(key + "\\Implemented Categories\\" + ztr::GuidToString(CATID_ZontaraBlocks)));
    }
}

TEST_F(ImagingLibrary, TheTypeLibrarysClassesWithoutARecordAreNotAvailable) {
    for (const char* text :
         {"{C3905BBF-DA8D-4C3D-9732-E90BBDDDD538}", "{1569AA2C-2587-416A-B4F2-5BFD5835C68A}"}) {
        CLSID clsid{};
        ASSERT_TRUE(ztr::GuidFromString(text, &clsid));
        IZontaraBlock* block = nullptr;
        EXPECT_EQ(Create(clsid, &block), CLASS_E_CLASSNOTAVAILABLE) << text;
        EXPECT_EQ(block, nullptr);
    }
}

TEST_F(ImagingLibrary, EveryBlockMadeThroughComCarriesTheLibrarysIcons) {
    for (const Row& row : kRows) {
        CLSID clsid{};
        ASSERT_TRUE(ztr::GuidFromString(row.clsid, &clsid));
        IZontaraBlock* block = nullptr;
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZontaraBlock,
                                    reinterpret_cast<void**>(&block)))) {
            EXPECT_FALSE(row.operationBlock) << row.name;
            continue;
        }
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
        EXPECT_GT(info->iNumIcons, 0) << row.name;
        for (int i = 0; i < info->iNumIcons; ++i) {
            const QString icon = QString(":/ZtrImaging/icons/%1").arg(info->lpdwIconResource[i]);
            EXPECT_TRUE(QFile::exists(icon)) << row.name << " " << icon.toStdString();
        }
        block->Release();
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/ZtrImaging/icons/28005"))) << "the about box's";
}

}  // namespace
