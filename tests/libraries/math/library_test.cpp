// The math library as the system meets it: registered by ztr-regsvr into this test's registry
// under the library's fixed identities, and every block created through COM describing itself as
// a passive block with the library's icons.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <QFile>
#include <QString>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <string>

#include "library_exports.h"
#include "platform/com.h"
#include "registry_dump.h"
#include "zontara/block.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

using oldsdktest::KeyExists;
using oldsdktest::ReadValue;

struct Component {
    const char* name;
    const char* clsid;
    const char* progId;
    const char* libraries;
    // A table line whose block is not written yet: it keeps its index but is neither registered
    // nor made by the class factory.
    bool pending = false;
};

// The whole table, in component-index order.
const Component kComponents[] = {
    {"BinaryOp", "{7EB8A06B-C0BF-4EF2-9E4A-044718109E16}", "Kelvora.ScalarMath.BinaryOp",
     "Math.Scalar"},
    {"ConstOp", "{2BB8286D-3C05-43CE-BCE8-19826DD137A6}", "Kelvora.ScalarMath.ConstOp",
     "Math.Scalar"},
    {"ScalarDisplay", "{ED5EB1E3-6149-11D4-8F57-0050DAE04133}", "Kelvora.ScalarMath.Display",
     "Output.Math.Scalar;Math.Scalar.Output"},
    {"MatrixDisplay", "{5B707E8E-BCFF-42C1-887C-BA2C989E187F}", "Kelvora.Math.Display",
     "Output.Math.Matrix;Math.Matrix.Output"},
    {"MatrixGenerator", "{4222DA0E-5602-4EC9-84FC-A38C737CA42B}", "Kelvora.Math.Constant",
     "Unsupported.Math.Matrix.Input"},
    {"GraphDisplay", "{4D5F1F6E-9988-4097-9F97-C919BE3B200D}", "Kelvora.ScalarMath.Graph",
     "Unsupported.Math.Scalar.Output"},
    {"SetMatrixEntry", "{CCEF42F3-7D86-4805-BD90-FABF42783EE2}", "Kelvora.ScalarMath.SetEntry",
     "Math.Matrix"},
    {"GetMatrixEntry", "{38129ADD-240D-460C-B737-36B31BEADBDD}", "Kelvora.ScalarMath.GetEntry",
     "Math.Matrix"},
    {"ScalarConv", "{C6ECB4B9-7134-4254-818E-29F1BB1DCBCF}", "Kelvora.ScalarMath.DomainConv",
     "Math.Scalar"},
    {"MatrixConv", "{7EA5D944-2501-4C9B-9828-557FB1216732}", "Kelvora.ScalarMath.DomainConv",
     "Math.Matrix"},
    {"MatrixExtract", "{51612B46-F87E-4FD8-940B-1D82962E39C3}", "Kelvora.ScalarMath.Extract",
     "Math.Matrix"},
    {"LinearRescale", "{CC2C799D-0004-4347-B9DF-A0E17821FAFF}", "Kelvora.ScalarMath.LinearRescale",
     "Math.Scalar"},
    {"UnaryGenericFunction", "{9392B249-298D-43E2-94C6-EDFA64780AF4}",
     "Kelvora.ScalarMath.UnaryGenericFunction", "Math.Scalar"},
    {"BinaryGenericFunction", "{F441CF0A-2A71-432A-AE7D-036B1237590B}",
     "Kelvora.ScalarMath.BinaryGenericFunction", "Math.Scalar"},
    {"ThreshCrossing", "{00ACF22A-9CAC-4FBB-A0A7-1A8DE7F972D5}",
     "Kelvora.ScalarMath.ThreshCrossing", "Math.Scalar"},
    {"InvalidHandler", "{C045D935-6814-4675-A527-FC44DD4C14CC}",
     "Kelvora.ScalarMath.InvalidHandler", "Math.Scalar"},
};

const char* ClassOf(const std::string& name) {
    for (const Component& c : kComponents) {
        if (name == c.name)
            return c.clsid;
    }
    return "";
}

std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

int RunRegsvr(const std::string& arguments) {
    const std::string command = std::string(ZTR_REGSVR_PATH) + " -s " + arguments;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MathLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ASSERT_EQ(RunRegsvr(Resolved(ZTR_MATH_LIBRARY_PATH)), 0);
    }
    static void TearDownTestSuite() { CoUninitialize(); }
};

using tabletest::Export;

// A pending line leaves no trace in the registry and the class factory makes nothing for it.
TEST_F(MathLibrary, NeitherRegistersNorCreatesAPendingComponent) {
    for (const Component& c : kComponents) {
        if (!c.pending)
            continue;
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(KeyExists(std::string("CLSID\\") + c.clsid));
        EXPECT_FALSE(KeyExists(std::string(c.progId) + ".1"));
        EXPECT_FALSE(KeyExists(c.progId));
        void* library = dlopen(Resolved(ZTR_MATH_LIBRARY_PATH).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        const auto getClassObject =
            Export<HRESULT (*)(REFCLSID, REFIID, void**)>(library, "DllGetClassObject");
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromString(c.clsid, &clsid), S_OK);
        IClassFactory* factory = nullptr;
        ASSERT_EQ(getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
                  S_OK);
        IZontaraBlock* block = nullptr;
        EXPECT_EQ(
            factory->CreateInstance(nullptr, IID_IZontaraBlock, reinterpret_cast<void**>(&block)),
            CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(block, nullptr);
        factory->Release();
        dlclose(library);
    }
}

TEST_F(MathLibrary, RegistersEveryBlockUnderItsFixedIdentity) {
    const std::string path = Resolved(ZTR_MATH_LIBRARY_PATH);
    for (const Component& c : kComponents) {
        if (c.pending)
            continue;
        const std::string key = std::string("CLSID\\") + c.clsid;
        const std::string progId = std::string(c.progId) + ".1";
        EXPECT_EQ(ReadValue(key), std::string("ZontaraBlock ") + c.name);
        EXPECT_EQ(ReadValue(key + "\\InprocServer32"), path) << c.name;
        EXPECT_EQ(ReadValue(key + "\\InprocServer32", "ThreadingModel"), "Free") << c.name;
        EXPECT_EQ(ReadValue(key + "\\TypeLib"), "{CC8E7606-7679-4A66-A5C6-0F6AB7517C57}");
        EXPECT_EQ(ReadValue(key + "\\ProgID"), progId) << c.name;
        EXPECT_EQ(ReadValue(key + "\\VersionIndependentProgID"), c.progId) << c.name;
        EXPECT_EQ(ReadValue(key + "\\Version"), "2.2") << c.name;
        EXPECT_EQ(ReadValue(key + "\\ZtrLibraries"), c.libraries) << c.name;
        EXPECT_EQ(ReadValue(std::string(c.progId) + "\\CurVer"), progId) << c.name;
        EXPECT_EQ(ReadValue(progId + "\\CLSID"),
                  std::string(c.name) == "ScalarConv" ? ClassOf("MatrixConv") : c.clsid)
            << c.name;
        EXPECT_TRUE(
            KeyExists(key + "\\Implemented Categories\\" + ztr::GuidToString(CATID_ZontaraBlocks)))
            << c.name;
    }
    // The scalar and matrix conversions share one ProgID: the later registration, the matrix
    // conversion's, owns its keys, while both class keys name it.
    EXPECT_EQ(ReadValue("Kelvora.ScalarMath.DomainConv.1\\CLSID"), ClassOf("MatrixConv"));
    EXPECT_EQ(ReadValue(std::string("CLSID\\") + ClassOf("ScalarConv") + "\\ProgID"),
              "Kelvora.ScalarMath.DomainConv.1");
    EXPECT_FALSE(KeyExists("Kelvora.ScalarMath.Remap.1"));
    EXPECT_FALSE(KeyExists("Kelvora.ScalarMath.Remap"));
}

TEST_F(MathLibrary, EveryBlockDescribesItsWakingAndCarriesTheLibrarysIcons) {
    for (const Component& c : kComponents) {
        if (c.pending)
            continue;
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromString(c.clsid, &clsid), S_OK);
        IZontaraBlock* block = nullptr;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZontaraBlock,
                                   reinterpret_cast<void**>(&block)),
                  S_OK)
            << c.name;
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
        EXPECT_EQ(info->dwVersion, 1u) << c.name;
        // Only the matrix generator wakes by itself.
        const bool active = std::string(c.name) == "MatrixGenerator";
        EXPECT_EQ(info->dwExecutionFlags, active ? 3u : 4u) << c.name;
        EXPECT_EQ(info->dwSchedulerFlags, active ? 1u : 2u) << c.name;
        // The scalar display draws its own face.
        const bool ownerDrawn = std::string(c.name) == "ScalarDisplay";
        EXPECT_EQ(info->dwGuiFlags, ownerDrawn ? 6u : 2u) << c.name;
        for (int i = 0; i < info->iNumIcons; ++i) {
            const QString icon = QString(":/ZtrMath/icons/%1").arg(info->lpdwIconResource[i]);
            EXPECT_TRUE(QFile::exists(icon)) << c.name << " " << icon.toStdString();
        }
        // Every combo of a block with icons picks its icon from the same index (the two icons
        // of the matrix and graph displays follow their command).
        for (int ID = 0; info->iNumIcons > 0 && ID < info->iNumParams; ++ID) {
            if (info->pParam[ID].type == ZTRP_COMBO_PARAM) {
                EXPECT_EQ(info->pParam[ID].iNumOptions, info->iNumIcons) << c.name;
            }
        }
        block->Release();
    }
}

}  // namespace
