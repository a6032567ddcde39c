// The analysis library as the system meets it: its exports answer the table's identities (typed
// here from the library's documentation, not from its code) in table order, ztr-regsvr registers
// every written block under them, and the type library's classes without a record (the silhouette
// writer among them) are made by nobody.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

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
};

// clang-format off
const Row kRows[] = {
    {"SnakeImage", "{B9B12523-ECA4-472F-9CA9-F5989D449D04}", "Kelvora.OpenCv.OpticalFlowLk", "Imaging.FeatureCalc"},
    {"SetROI", "{CC0482D3-119A-44DB-99FA-1293F0FD2816}", "Kelvora.OpenCv.SetROI", "Imaging.Operations"},
    {"CannyCornerDetect", "{07357E77-6190-4AED-8E93-27234C252499}", "Kelvora.OpenCv.CannyCornerDetect", "Imaging.FeatureCalc"},
    {"BoundingRect", "{CA2A3767-8F0D-4260-A12F-C595DEE1B7AD}", "Kelvora.OpenCv.BoundingRect", "Imaging.FeatureCalc"},
    {"Draw2PointElement", "{2AD34B77-C42C-463D-8A57-879B5B5CE22A}", "Kelvora.OpenCv.2PointElement", "Imaging.Draw"},
    {"OpticalFlowPyrLk", "{CED0A117-801A-49DD-A20C-4A423157F574}", "Kelvora.OpenCv.OpticalFlowPyrLk", "Imaging.FeatureCalc"},
    {"ManParamsShow", "{55537D93-A30F-4732-8890-F01FAC72103B}", "Kelvora.OpenCv.ManParamsShow", "Imaging.Output;Output.Imaging"},
    {"ManParams", "{C8100904-28C1-4AA9-B256-5A391285D1A8}", "Kelvora.OpenCv.ManParams", "Imaging.Draw"},
    {"ManParamsExtract", "{279FDCE5-1812-4EDD-93F1-53B47DE22EFF}", "Kelvora.OpenCv.ManParamsExtract", "Imaging.FeatureCalc"},
    {"Moments", "{9CAD38E7-4C51-4941-AF02-B9FC75EFCBDA}", "Lab_Kelvora_Qarn.IPLcalc.Moments", "Imaging.FeatureCalc"},
    {"Moment", "{61E39BB7-3B2C-467C-969F-BEC026C02C66}", "Lab_Kelvora_Qarn.IPLcalc.Moment", "Imaging.FeatureCalc"},
    {"Baricenter", "{F0223B17-BD9B-4812-B490-6801D7D128E0}", "Kelvora.IPLcalc.Baricenter", "Imaging.FeatureCalc"},
    {"Area", "{40462848-DAC7-4940-8997-BEA5EAAEC53F}", "Kelvora.IPLcalc.Area", "Imaging.FeatureCalc"},
    {"ExtractColor", "{201BFCF6-FB28-41C9-84D3-C8D0AD5F4A93}", "Kelvora.OpenCv.ExtractColor", "Unsupported.Imaging.Operations"},
    {"ExcludeAreas", "{87DD4977-AF83-49EE-9C79-34F54E09915F}", "Kelvora.OpenCv.ExcludeAreas", "Imaging.Operations"},
    {"ExtractMultColors", "{DBB8A810-C4C8-4178-A5BA-87932C9F5D21}", "Kelvora.OpenCv.ExtractMultColors", "Imaging.Operations"},
};
// clang-format on

constexpr const char* kLibId = "{C4E85060-B3B6-448E-9ED1-FEBB5BF41FB8}";

std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

int RunRegsvr(const std::string& arguments) {
    const std::string command = std::string(ZTR_REGSVR_PATH) + " -s " + arguments;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AnalysisLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ASSERT_EQ(RunRegsvr(Resolved(ZTR_ANALYSIS_LIBRARY_PATH)), 0);
        library = dlopen(Resolved(ZTR_ANALYSIS_LIBRARY_PATH).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    static void TearDownTestSuite() {
        if (library != nullptr)
            dlclose(library);
        CoUninitialize();
    }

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

TEST_F(AnalysisLibrary, ItsExportsAnswerTheTableInOrder) {
    const auto count = Export<int (*)()>(library, "GetNumOfComponents");
    const auto clsidOf = Export<const CLSID* (*)(int)>(library, "GetCLSID");
    const auto registryName = Export<const char* (*)(int)>(library, "GetRegistryName");
    const auto progId = Export<const char* (*)(int)>(library, "GetProgID");
    const auto verIndProgId = Export<const char* (*)(int)>(library, "GetVerIndProgID");
    const auto isDatatype = Export<BOOL (*)(int)>(library, "IsDatatype");
    const auto version = Export<const char* (*)(int)>(library, "GetVer");
    const auto libraries = Export<const char* (*)(int)>(library, "GetZtrLibrary");
    ASSERT_EQ(count(), 16);
    for (int i = 0; i < 16; ++i) {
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
    EXPECT_EQ(dlsym(library, "GetSDKVersion"), nullptr) << "the older generation has none";
}

TEST_F(AnalysisLibrary, RegistersEveryWrittenBlockUnderItsFixedIdentity) {
    const std::string path = Resolved(ZTR_ANALYSIS_LIBRARY_PATH);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const std::string key = std::string("CLSID\\") + row.clsid;
        const std::string progId = std::string(row.verIndProgId) + ".1";
        CLSID clsid{};
        ASSERT_TRUE(ztr::GuidFromString(row.clsid, &clsid));
        IZontaraBlock* block = nullptr;
        const HRESULT made = Create(clsid, &block);
        if (!KeyExists(key)) {
            // A line still pending: neither registered nor made.
            EXPECT_EQ(made, CLASS_E_CLASSNOTAVAILABLE);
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
    }
}

TEST_F(AnalysisLibrary, TheTypeLibrarysClassesWithoutARecordAreNotAvailable) {
    // DrawPoint, GetBaricenter and the silhouette writer ManParamsCalc.
    for (const char* text :
         {"{AB619493-3D04-48AA-8D62-2A318A3A5E1A}", "{3ACD5D96-1505-4CE8-A7AF-C829E93F7CF7}",
          "{FAB134C8-BF6B-4AD7-9ADA-7E948D4C093A}"}) {
        CLSID clsid{};
        ASSERT_TRUE(ztr::GuidFromString(text, &clsid));
        IZontaraBlock* block = nullptr;
        EXPECT_EQ(Create(clsid, &block), CLASS_E_CLASSNOTAVAILABLE) << text;
        EXPECT_EQ(block, nullptr);
        EXPECT_FALSE(KeyExists(std::string("CLSID\\") + text));
    }
}

}  // namespace
