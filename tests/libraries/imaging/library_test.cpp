// The imaging library as the system meets it: its exports answer the table's identities in table
// order, ztr-regsvr registers every written block of it into this test's registry under them, the
// class factory makes nothing for a line still pending nor for the type library's two classes
// without a record, and every block made through COM carries the library's icons.
#include <QFile>
#include <QString>
#include <string>

#include "old_sdk_library.h"

namespace {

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

class ImagingLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        library = tabletest::RegisterAndOpen(ZTR_REGSVR_PATH, ZTR_IMAGING_LIBRARY_PATH);
    }
    static void TearDownTestSuite() {
        if (library != nullptr)
            dlclose(library);
        CoUninitialize();
    }

    static inline void* library = nullptr;
};

TEST_F(ImagingLibrary, ItsExportsAnswerTheTableInOrder) {
    ASSERT_NE(library, nullptr);
    tabletest::ExpectExportsAnswerTheTable<Row>(library, kRows, "2.2");
    const auto progId = tabletest::Export<const char* (*)(int)>(library, "GetProgID");
    const auto registryName = tabletest::Export<const char* (*)(int)>(library, "GetRegistryName");
    EXPECT_STREQ(progId(32), "Kelvora.Quorrin.ClickDisplay.1");
    EXPECT_STREQ(registryName(1), "ZontaraBlock Nonlinear Filter");
}

// The library's first blocks (the operations) are written: they must be registered and made.
TEST_F(ImagingLibrary, RegistersEveryWrittenBlockUnderItsFixedIdentity) {
    ASSERT_NE(library, nullptr);
    tabletest::ExpectWrittenBlocksRegisteredUnderTheTable<Row>(
        library, ZTR_IMAGING_LIBRARY_PATH, kRows, kLibId, "2.2",
        [](const Row& row) { return !row.operationBlock; });
}

TEST_F(ImagingLibrary, TheTypeLibrarysClassesWithoutARecordAreNotAvailable) {
    ASSERT_NE(library, nullptr);
    tabletest::ExpectClassesNotAvailable(library, {"{C3905BBF-DA8D-4C3D-9732-E90BBDDDD538}",
                                                   "{1569AA2C-2587-416A-B4F2-5BFD5835C68A}"});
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
