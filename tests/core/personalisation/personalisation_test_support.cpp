#include "personalisation_test_support.h"

#include <filesystem>
#include <fstream>

#include "platform/catreg.h"
#include "platform/com.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "zontara/contract_ids.h"
#include "zontara/core/block_type.h"
#include "zontara/core/patch_macro.h"

namespace perstest {

const CLSID kBlur = {0x1C0D5A10, 0x0001, 0x4F00, {0x80, 0, 0, 0, 0, 0, 0xA0, 0x01}};
const CLSID kSharpen = {0x1C0D5A10, 0x0001, 0x4F00, {0x80, 0, 0, 0, 0, 0, 0xA0, 0x02}};
const CLSID kAdd = {0x1C0D5A10, 0x0001, 0x4F00, {0x80, 0, 0, 0, 0, 0, 0xA0, 0x03}};
const CLSID kScalar = {0x1C0D5A10, 0x0001, 0x4F00, {0x80, 0, 0, 0, 0, 0, 0xD0, 0x01}};

namespace {

std::string MacroFolder() {
    return ztr::RegistryFolder() + "/macros";
}

void SetDefault(const std::string& key, const char* text) {
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, text,
                          static_cast<DWORD>(std::char_traits<char>::length(text) + 1)),
              ERROR_SUCCESS);
}

void RegisterClass(REFCLSID clsid, REFCATID category, const char* progId, const char* libraries) {
    const std::string key = "CLSID\\" + ztr::GuidToString(clsid);
    SetDefault(key + "\\Version", "1.0");
    SetDefault(key + "\\ProgID", progId);
    SetDefault(key + "\\ZtrLibraries", libraries);
    SetDefault(key + "\\InprocServer32", "/nowhere/NotLoaded.so");
    ICatRegister* categories = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ICatRegister, reinterpret_cast<void**>(&categories)),
              S_OK);
    EXPECT_EQ(categories->RegisterClassImplCategories(clsid, 1, &category), S_OK);
    categories->Release();
}

// The installation every test starts from, written once per test program.
class InstalledCatalog : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ztr::SetRegistryKey("Personalisation Tests");
        RegisterClass(kBlur, CATID_ZontaraBlocks, "Ztr.Imaging.Blur.1", "Imaging.Filters");
        RegisterClass(kSharpen, CATID_ZontaraBlocks, "Ztr.Imaging.Sharpen.1", "Imaging.Filters");
        RegisterClass(kAdd, CATID_ZontaraBlocks, "Ztr.Math.Add.1", "Math");
        RegisterClass(kScalar, CATID_ZontaraDatatypes, "Ztr.Math.Scalar.1", "Math");
        std::filesystem::create_directories(MacroFolder());
        for (const char* file : {"Effects.Video.Glow.ztr", "Loose.ztr"}) {
            std::ofstream(MacroFolder() + "/" + file).put('\n');
        }
    }
    void TearDown() override { CoUninitialize(); }
};

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new InstalledCatalog);

}  // namespace

std::string QuietHost::GetGlobalMacroFolder() const {
    return MacroFolder();
}

void Personalisation::SetUp() {
    // Every test starts from the installed layout.
    HKEY app = ztr::GetAppRegistryKey();
    ASSERT_NE(app, nullptr);
    for (const char* key : {"PersonalizedCLSID", "PersonalizedMacros", "PersonalizedLibraries",
                            "PersonalizedDataTypes"}) {
        RegDeleteTree(app, key);
    }
    RegCloseKey(app);
    m_tree = std::make_unique<CLibraryTree>(&m_host);
    m_tree->SetPersonalizer(&m_personalization);
    ASSERT_TRUE(m_tree->Enumerate());
}

void Personalisation::TearDown() {
    m_tree.reset();
}

void Personalisation::Restart() {
    m_tree->SaveAndClear();
    Reopen();
}

void Personalisation::Reopen() {
    m_tree.reset();
    m_tree = std::make_unique<CLibraryTree>(&m_host);
    m_tree->SetPersonalizer(&m_personalization);
    ASSERT_TRUE(m_tree->Enumerate());
}

CLibrary* Personalisation::Lib(const std::string& path) {
    CLibrary* library = m_tree.get();
    std::size_t start = 0;
    while (library != nullptr) {
        const std::size_t dot = path.find('.', start);
        library = library->FindSubLibrary(path.substr(start, dot - start));
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    EXPECT_NE(library, nullptr) << "no library " << path;
    return library;
}

bool Personalisation::HasLib(const std::string& name) {
    return m_tree->FindSubLibrary(name) != nullptr;
}

CBlockType* Personalisation::Type(REFCLSID clsid) {
    CBlockType* type = m_tree->FindBlockType(clsid);
    EXPECT_NE(type, nullptr);
    return type;
}

CPatchMacro* Personalisation::Macro(CLibrary* library, const std::string& name) {
    CPatchMacro* macro = library != nullptr ? library->FindMacro(name) : nullptr;
    EXPECT_NE(macro, nullptr) << "no macro " << name;
    return macro;
}

namespace {

std::string Label(const char* kind, const std::string& name, const CPersonalInfo& info) {
    std::string text = kind;
    text += info.HasPersonalizedName() ? info.GetPersonalizedName() : name;
    if (info.IsVirtual()) {
        text += '*';
    }
    if (info.IsHidden()) {
        text += " (hidden)";
    }
    return text;
}

}  // namespace

std::vector<std::string> Personalisation::Describe(const CLibrary* library) {
    std::vector<std::string> items;
    if (library == nullptr) {
        return items;
    }
    for (const CLibrary* sub : library->GetSubLibraries()) {
        items.push_back(Label("lib ", sub->GetName(), *sub));
    }
    for (const CBlockType* type : library->GetBlockTypes()) {
        items.push_back(Label("block ", type->GetName(), *type));
    }
    for (const CPatchMacro* macro : library->GetMacros()) {
        items.push_back(Label("macro ", macro->GetName(), *macro));
    }
    return items;
}

}  // namespace perstest
