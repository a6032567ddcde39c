// The library as the system meets it: the exports answer by component index, the two names that
// serve twice keep their own identities, vendor texts with blanks stay in the ProgIDs, and the
// class factory makes the written blocks and nothing for a line still pending.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "extras_pins.h"
#include "imaging_extras_ids.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

template <class Fn>
Fn Export(const char* name) {
    auto fn = reinterpret_cast<Fn>(dlsym(gentest::LibraryHandle(), name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

struct Identity {
    int index;
    CLSID clsid;
    std::string registryName;
    std::string progId;
    std::string libraries;
};

TEST(ImagingExtrasTable, AnswersByComponentIndex) {
    EXPECT_EQ(Export<ZTR_PFN_GetNumOfComponents>("GetNumOfComponents")(), 37);
    const auto clsid = Export<ZTR_PFN_GetCLSID>("GetCLSID");
    const auto registryName = Export<ZTR_PFN_GetText>("GetRegistryName");
    const auto progId = Export<ZTR_PFN_GetText>("GetProgID");
    const auto verIndProgId = Export<ZTR_PFN_GetText>("GetVerIndProgID");
    const auto libraries = Export<ZTR_PFN_GetText>("GetZtrLibrary");
    const Identity rows[] = {
        {0, CLSID_ImagingExtrasBinaryOp, "ZontaraBlock BinaryOp", "Orvan_Tessle.Imaging.BinaryOp.1",
         "Generic"},
        {7, CLSID_ImagingExtrasConvert, "ZontaraBlock Convert", "KELVORA_QARN.Imaging.Convert.1",
         "Imaging.Conversion"},
        {11, CLSID_ImagingExtrasDisplayOld, "ZontaraBlock Display",
         "QARN_KELVORA.Imaging.Display.1", "Unsupported.Imaging.Output"},
        {15, CLSID_ImagingExtrasHSVToRGB, "ZontaraBlock HSVToRGB",
         "Kelvora - Qarn - University of Velmora.Imaging.HSVToRGB.1", "Imaging.Conversion"},
        {19, CLSID_ImagingExtrasDisplay, "ZontaraBlock Display", "Kelvora.Imaging.Display.1",
         "Imaging.Output;Output.Imaging"},
        {36, CLSID_ImagingExtrasWeightedSumOfDifferences, "ZontaraBlock WeightedSumOfDifferences",
         "Kelvora - Qarn - University of Velmora.Imaging.WeightedSumOfDifferences.1",
         "Unsupported.Imaging.Operations"},
    };
    for (const Identity& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(ztr::GuidToString(*clsid(row.index)), ztr::GuidToString(row.clsid));
        EXPECT_EQ(registryName(row.index), row.registryName);
        EXPECT_EQ(progId(row.index), row.progId);
        EXPECT_EQ(verIndProgId(row.index), row.progId);
        EXPECT_EQ(libraries(row.index), row.libraries);
    }
}

TEST(ImagingExtrasTable, ClassFactoryMakesTheWrittenBlocks) {
    for (const CLSID& clsid :
         {CLSID_ImagingExtrasBinaryOp, CLSID_ImagingExtrasUnaryOp, CLSID_ImagingExtrasConvert,
          CLSID_ImagingExtrasConvertFromMatrix, CLSID_ImagingExtrasConvertFromMatrixEx,
          CLSID_ImagingExtrasConvertToMatrix, CLSID_ImagingExtrasExtract,
          CLSID_ImagingExtrasGetDescription, CLSID_ImagingExtrasSplit,
          CLSID_ImagingExtrasMergeOffset}) {
        SCOPED_TRACE(ztr::GuidToString(clsid));
        const gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(clsid);
        ASSERT_TRUE(block);
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
        EXPECT_NE(info->pchInfo, nullptr);
    }
}

}  // namespace
