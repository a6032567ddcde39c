// The contract every component of a block library keeps, run over the library's whole component
// table (one case per component index): its exported identity and registry keys agree, it is
// created through the class factory, it describes itself (description, icons the library carries,
// named pins and parameters) and every parameter it declares takes and gives back a value at its
// bounds.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <cmath>
#include <string>
#include <vector>

#include "block_test_host.h"
#include "datatype_test_support.h"
#include "platform/guid.h"
#include "platform/unknown.h"
#include "zontara/block.h"
#include "zontara/contract_ids.h"
#include "zontara/param.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

std::vector<std::string> RegisteredPaths() {
    std::vector<std::string> paths;
    const std::string all = ZTR_CONTRACT_REGISTER_PATHS;
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = std::min(all.find('|', start), all.size());
        if (end > start)
            paths.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(RegisteredPaths()));

void* Library() {
    static void* handle = dlopen(ZTR_CONTRACT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <class Fn>
Fn Export(const char* name) {
    return reinterpret_cast<Fn>(dlsym(Library(), name));
}

std::vector<int> ComponentIndexes() {
    std::vector<int> indexes;
    const auto count = Export<ZTR_PFN_GetNumOfComponents>("GetNumOfComponents");
    for (int i = 0; count != nullptr && i < count(); ++i)
        indexes.push_back(i);
    return indexes;
}

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);

// The older generation's blocks answer the block interface only.
#ifdef ZTR_CONTRACT_OLD_GENERATION
const IID& kBlockInterface = IID_IZontaraBlock;
#else
const IID& kBlockInterface = IID_IZontaraBlockEx;
#endif

struct Identity {
    CLSID clsid{};
    std::string name;  // the registry name without "ZontaraBlock "
    std::string progId;
};

// A component created through the factory and connected to a recording manager, as the editor
// holds a block while a patch is built.
class ComponentContract : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_NE(Library(), nullptr) << dlerror();
        const int i = GetParam();
        const CLSID* clsid = Export<ZTR_PFN_GetCLSID>("GetCLSID")(i);
        ASSERT_NE(clsid, nullptr);
        m_identity.clsid = *clsid;
        m_identity.progId = Export<ZTR_PFN_GetText>("GetProgID")(i);
        const std::string registryName = Export<ZTR_PFN_GetText>("GetRegistryName")(i);
        ASSERT_EQ(registryName.rfind("ZontaraBlock ", 0), 0u) << registryName;
        m_identity.name = registryName.substr(13);

        auto getClassObject = Export<GetClassObjectFn>("DllGetClassObject");
        ASSERT_NE(getClassObject, nullptr);
        IClassFactory* factory = nullptr;
        ASSERT_EQ(
            getClassObject(m_identity.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            S_OK);
        const HRESULT created =
            factory->CreateInstance(nullptr, kBlockInterface, reinterpret_cast<void**>(&m_block));
        factory->Release();
        // A table line kept for a block not written yet: the library neither registers nor makes
        // it, so there is no block to hold to the contract.
        if (created == CLASS_E_CLASSNOTAVAILABLE)
            GTEST_SKIP() << m_identity.name << " is not available yet";
        ASSERT_EQ(created, S_OK);
        ASSERT_NE(m_block, nullptr);
        ASSERT_EQ(m_block->ConnectToManager(static_cast<IZontaraManager*>(&m_manager), 1), S_OK);
        ASSERT_EQ(m_block->GetBlockInfo(&m_info), S_OK);
        ASSERT_NE(m_info, nullptr);
    }

    void TearDown() override {
        if (m_block != nullptr) {
            m_block->DisconnectFromManager();
            m_block->Release();
        }
    }

    Identity m_identity;
    blockhost::RecordingManager m_manager{1};
    IZontaraBlock* m_block = nullptr;
    ZTR_BLOCK_INFO* m_info = nullptr;
};

std::string Describe(ZTR_BLOCK_INFO* info, int ID) {
    return std::string("param ") + std::to_string(ID) + " \"" +
           (info->pParam[ID].pchName != nullptr ? info->pParam[ID].pchName : "") + "\"";
}

TEST_P(ComponentContract, ExportsAndRegistersOneIdentity) {
    const int i = GetParam();
    const std::string& progId = m_identity.progId;
    const std::string verIndProgId = Export<ZTR_PFN_GetText>("GetVerIndProgID")(i);
#ifdef ZTR_CONTRACT_OLD_GENERATION
    // Written by hand: the ProgID and the same without ".1".
    ASSERT_GT(progId.size(), 2u);
    EXPECT_EQ(progId.substr(progId.size() - 2), ".1") << progId;
    EXPECT_EQ(verIndProgId, progId.substr(0, progId.size() - 2));
#else
    EXPECT_EQ(verIndProgId, progId);
    // "<company>.<library>.<name>.1"
    EXPECT_NE(progId.find("." + m_identity.name + ".1"), std::string::npos) << progId;
#endif
    EXPECT_FALSE(Export<ZTR_PFN_IsDatatype>("IsDatatype")(i));
    EXPECT_GT(std::string(Export<ZTR_PFN_GetText>("GetVer")(i)).size(), 0u);
    EXPECT_GT(std::string(Export<ZTR_PFN_GetText>("GetZtrLibrary")(i)).size(), 0u);

    ASSERT_TRUE(Export<ZTR_PFN_RegisterComponent>("RegisterComponent")(i));
    const std::string key = dttest::ClassKey(m_identity.clsid);
    EXPECT_EQ(dttest::Text(key), "ZontaraBlock " + m_identity.name);
    EXPECT_EQ(dttest::Text(key + "\\ProgID"), progId);
    EXPECT_EQ(dttest::Text(key + "\\VersionIndependentProgID"), verIndProgId);
    EXPECT_EQ(dttest::Text(key + "\\Version"), Export<ZTR_PFN_GetText>("GetVer")(i));
    EXPECT_EQ(dttest::Text(key + "\\ZtrLibraries"), Export<ZTR_PFN_GetText>("GetZtrLibrary")(i));
    EXPECT_EQ(dttest::Text(key + "\\InprocServer32", "ThreadingModel"), "Free");
    EXPECT_EQ(dttest::Text(key + "\\Interface", "{2553D7E0-3947-11D4-A28A-97AD26084D74}"),
              "IZontaraBlock");
#ifndef ZTR_CONTRACT_OLD_GENERATION
    // (Hand-written tables of the older generation may share a ProgID: the last one owns it.)
    EXPECT_EQ(dttest::Text(progId + "\\CLSID"), ztr::GuidToString(m_identity.clsid));
#endif
}

// Parameter slots a block leaves empty by design: the synchronised progressive vector has no
// period, and its other parameters keep the numbers they have in the polling one.
bool EmptyByDesign(const std::string& block, int ID) {
    return block == "ProgressiveVectorSync" && ID == 0;
}

TEST_P(ComponentContract, DescribesItselfWithNamedPinsAndTheLibrarysIcons) {
    ASSERT_NE(m_info->pchInfo, nullptr);
    EXPECT_GE(std::string(m_info->pchInfo).size(), 10u);
    for (int i = 0; i < m_info->iNumIcons; ++i) {
        const QString icon = QString(":/%1/icons/%2")
                                 .arg(ZTR_CONTRACT_LIBRARY_NAME)
                                 .arg(m_info->lpdwIconResource[i]);
        EXPECT_TRUE(QFile::exists(icon)) << icon.toStdString();
    }
    for (int i = 0; i < m_info->iNumInputs; ++i) {
        ASSERT_NE(m_info->pInput[i].pchName, nullptr) << "input " << i;
        EXPECT_GT(std::string(m_info->pInput[i].pchName).size(), 0u) << "input " << i;
        EXPECT_NE(m_info->pInput[i].iidDataType, GUID_NULL) << "input " << i;
    }
    for (int i = 0; i < m_info->iNumOutputs; ++i) {
        ASSERT_NE(m_info->pOutput[i].pchName, nullptr) << "output " << i;
        EXPECT_GT(std::string(m_info->pOutput[i].pchName).size(), 0u) << "output " << i;
        EXPECT_NE(m_info->pOutput[i].iidDataType, GUID_NULL) << "output " << i;
        EXPECT_LT(m_info->pOutput[i].iInPlaceNdx, m_info->iNumInputs) << "output " << i;
        EXPECT_LT(m_info->pOutput[i].iAnyNdx, m_info->iNumInputs) << "output " << i;
    }
    for (int ID = 0; ID < m_info->iNumParams; ++ID) {
        if (EmptyByDesign(m_identity.name, ID))
            continue;
        const ZTR_PARAM_INFO& param = m_info->pParam[ID];
        ASSERT_NE(param.pchName, nullptr) << "param " << ID;
        if (param.type == ZTRP_COMBO_PARAM) {
            EXPECT_GT(param.iNumOptions, 0) << Describe(m_info, ID);
            for (int k = 0; k < param.iNumOptions; ++k)
                EXPECT_NE(param.pOptions[k], nullptr) << Describe(m_info, ID) << " option " << k;
        }
    }
}

// The values a parameter must take and give back: its bounds, or two ordinary values of its type.
std::vector<ZTR_PARAM_VALUE> ValuesToTry(const ZTR_PARAM_INFO& param) {
    std::vector<ZTR_PARAM_VALUE> values;
    auto integer = [&](int i) {
        ZTR_PARAM_VALUE v{};
        v.castType = ZTRP_INTEGER_CAST;
        v.value.i = i;
        values.push_back(v);
    };
    auto real = [&](double d) {
        ZTR_PARAM_VALUE v{};
        v.castType = ZTRP_DOUBLE_CAST;
        v.value.d = d;
        values.push_back(v);
    };
    const bool hasMin = (param.dwFlags & ZTRP_HASMIN_FLAG) != 0;
    const bool hasMax = (param.dwFlags & ZTRP_HASMAX_FLAG) != 0;
    switch (param.type) {
        case ZTRP_INTEGER_PARAM:
            integer(hasMin ? static_cast<int>(param.dMin) : 0);
            integer(hasMax   ? static_cast<int>(param.dMax)
                    : hasMin ? static_cast<int>(param.dMin) + 1
                             : 1);
            break;
        case ZTRP_BOOLEAN_PARAM:
            integer(1);
            integer(0);
            break;
        case ZTRP_COMBO_PARAM:
            integer(param.iNumOptions - 1);
            integer(0);
            break;
        case ZTRP_DOUBLE_PARAM:
            real(hasMin ? param.dMin : 0.0);
            real(hasMax ? param.dMax : 1.5);
            break;
        case ZTRP_STRING_PARAM:
        case ZTRP_FILE_PARAM: {
            static char text[] = "contract text";
            ZTR_PARAM_VALUE v{};
            v.castType = ZTRP_STRING_CAST;
            v.value.pch = text;
            values.push_back(v);
            break;
        }
        default:  // a command has no value, and giving it may act (quit, open a dialog)
            break;
    }
    return values;
}

// Parameters whose values a block refuses by design, keeping the value it had: the graph display
// takes no "Dynamic" type (it is not implemented) and no "Min" or "Max" that would meet or cross
// the other bound.
bool RefusesByDesign(const std::string& block, const char* param) {
    const std::string name = param != nullptr ? param : "";
    // The edge detector refuses (E_FAIL) a low threshold above its high one, a high one below its
    // low one, and apertures other than 3, 5 and 7.
    if (block == "CannyCornerDetect")
        return name == "Low Threshold" || name == "High Threshold" || name == "Aperture Size";
    // The AVI writer refuses a file name without ".avi" once it has added it; the synchronised
    // movie reader keeps Realtime off.
    if (block == "AviWriter")
        return name == "FileName";
    if (block == "MultimediaFileReadSync")
        return name == "Realtime";
    return block == "GraphDisplay" && (name == "Type" || name == "Min" || name == "Max");
}

TEST_P(ComponentContract, EveryParameterRoundTripsAtItsBounds) {
    for (int ID = 0; ID < m_info->iNumParams; ++ID) {
        // The block may redeclare its tables when a parameter changes: read the record afresh.
        ASSERT_EQ(m_block->GetBlockInfo(&m_info), S_OK);
        ASSERT_LT(ID, m_info->iNumParams);
        if (EmptyByDesign(m_identity.name, ID))
            continue;
        const ZTR_PARAM_INFO param = m_info->pParam[ID];
        // A parameter settable neither at design time nor at run time is only shown (a count
        // the block keeps): the host never sets it, and the block may refuse.
        const bool shownOnly = (param.dwFlags & (ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)) == 0;
        const bool mayRefuse = shownOnly || RefusesByDesign(m_identity.name, param.pchName);
        for (ZTR_PARAM_VALUE sent : ValuesToTry(param)) {
            SCOPED_TRACE(Describe(m_info, ID));
            ZTR_PARAM_VALUE before{};
            if (mayRefuse) {
                ASSERT_EQ(m_block->GetParam(ID, &before), S_OK);
            }
            const HRESULT set = m_block->SetParam(ID, &sent);
            if (mayRefuse && set == E_FAIL) {
                // A refusal keeps the value the block had.
                ZTR_PARAM_VALUE kept{};
                ASSERT_EQ(m_block->GetParam(ID, &kept), S_OK);
                if (sent.castType == ZTRP_INTEGER_CAST) {
                    EXPECT_EQ(kept.value.i, before.value.i);
                } else if (sent.castType == ZTRP_DOUBLE_CAST) {
                    EXPECT_DOUBLE_EQ(kept.value.d, before.value.d);
                }
                continue;
            }
            ASSERT_EQ(set, S_OK);
            ZTR_PARAM_VALUE back{};
            back.castType = ParamTypeToCast(param.type);
            ASSERT_EQ(m_block->GetParam(ID, &back), S_OK);
            EXPECT_EQ(back.castType, ParamTypeToCast(param.type));
            switch (sent.castType) {
                case ZTRP_INTEGER_CAST:
                    if (!mayRefuse || back.value.i != before.value.i) {
                        EXPECT_EQ(back.value.i, sent.value.i);
                    }
                    break;
                case ZTRP_DOUBLE_CAST:
                    if (!mayRefuse || back.value.d != before.value.d) {
                        EXPECT_DOUBLE_EQ(back.value.d, sent.value.d);
                    }
                    break;
                default: {
                    ASSERT_NE(back.value.pch, nullptr);
                    // A block may complete a text it keeps (a file name given its extension): the
                    // answer keeps the text sent, and sent again it comes back unchanged.
                    std::string answered = back.value.pch;
                    if (answered != sent.value.pch) {
                        EXPECT_EQ(answered.find(sent.value.pch), 0u) << answered;
                        ZTR_PARAM_VALUE again = sent;
                        again.value.pch = answered.data();
                        ASSERT_EQ(m_block->SetParam(ID, &again), S_OK);
                        ZTR_PARAM_VALUE settled{};
                        settled.castType = ParamTypeToCast(param.type);
                        ASSERT_EQ(m_block->GetParam(ID, &settled), S_OK);
                        ASSERT_NE(settled.value.pch, nullptr);
                        EXPECT_EQ(std::string(settled.value.pch), answered);
                    }
                    break;
                }
            }
        }
    }
}

TEST_P(ComponentContract, RefusesParameterIdsItDoesNotDeclare) {
    ZTR_PARAM_VALUE value{};
    value.castType = ZTRP_INTEGER_CAST;
    value.value.i = 7;
    EXPECT_EQ(m_block->SetParam(m_info->iNumParams, &value), E_FAIL);
    EXPECT_EQ(m_block->GetParam(m_info->iNumParams, &value), E_FAIL);
    EXPECT_EQ(value.value.i, 7);
    EXPECT_EQ(m_block->SetParam(-1, &value), E_FAIL);
}

INSTANTIATE_TEST_SUITE_P(Table, ComponentContract, ::testing::ValuesIn(ComponentIndexes()));

}  // namespace
