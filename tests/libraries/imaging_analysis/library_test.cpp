// The analysis library as the system meets it: its exports answer the table's identities (typed
// here from the library's documentation, not from its code) in table order, ztr-regsvr registers
// every written block under them, and the type library's classes without a record (the silhouette
// writer among them) are made by nobody.
#include "old_sdk_library.h"

namespace {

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

class AnalysisLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        library = tabletest::RegisterAndOpen(ZTR_REGSVR_PATH, ZTR_ANALYSIS_LIBRARY_PATH);
    }
    static void TearDownTestSuite() {
        if (library != nullptr)
            dlclose(library);
        CoUninitialize();
    }

    static inline void* library = nullptr;
};

TEST_F(AnalysisLibrary, ItsExportsAnswerTheTableInOrder) {
    ASSERT_NE(library, nullptr);
    tabletest::ExpectExportsAnswerTheTable<Row>(library, kRows, "2.2");
}

TEST_F(AnalysisLibrary, RegistersEveryWrittenBlockUnderItsFixedIdentity) {
    ASSERT_NE(library, nullptr);
    tabletest::ExpectWrittenBlocksRegisteredUnderTheTable<Row>(
        library, ZTR_ANALYSIS_LIBRARY_PATH, kRows, kLibId, "2.2", [](const Row&) { return true; });
}

TEST_F(AnalysisLibrary, TheTypeLibrarysClassesWithoutARecordAreNotAvailable) {
    ASSERT_NE(library, nullptr);
    // DrawPoint, GetBaricenter and the silhouette writer ManParamsCalc.
    tabletest::ExpectClassesNotAvailable(library, {"{AB619493-3D04-48AA-8D62-2A318A3A5E1A}",
                                                   "{3ACD5D96-1505-4CE8-A7AF-C829E93F7CF7}",
                                                   "{FAB134C8-BF6B-4AD7-9ADA-7E948D4C093A}"});
}

}  // namespace
