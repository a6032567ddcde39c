#include "catalog_test_support.h"

#include <cstdlib>
#include <fstream>
#include <ostream>

#include "datatype_test_support.h"
#include "platform/catreg.h"
#include "platform/com.h"
#include "platform/profile.h"
#include "platform/registry.h"

namespace cattest {

namespace {

// The libraries every catalog test sees, and the profile the catalog's user settings go to.
class CatalogEnvironment : public dttest::RegisteredLibraries {
public:
    CatalogEnvironment()
        : RegisteredLibraries(
              {ZTR_MATH_DATATYPE_PATH, ZTR_SOUND_DATATYPE_PATH, ZTR_CATALOG_BLOCKS_PATH}) {}
    void SetUp() override {
        ztr::SetRegistryKey("Catalog Tests");
        ztr::SetProfileName("Zontara");
        RegisteredLibraries::SetUp();
    }
};

[[maybe_unused]] const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new CatalogEnvironment);

void SetDefault(const std::string& path, const char* text) {
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, path.c_str(), REG_SZ, text,
                          static_cast<DWORD>(std::char_traits<char>::length(text) + 1)),
              ERROR_SUCCESS)
        << path;
}

dttest::Ptr<ICatRegister> CategoryRegister() {
    return dttest::Create<ICatRegister>(CLSID_StdComponentCategoriesMgr, IID_ICatRegister);
}

}  // namespace

void PrintTo(const Line& line, std::ostream* os) {
    *os << ::testing::PrintToString(line.text) << " @" << line.level;
}

HRESULT RecordingHost::Message(DWORD_PTR, const char* pszText, int nLevel) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back({pszText, nLevel});
    return S_OK;
}

std::vector<Line> RecordingHost::Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

void RecordingHost::ClearLines() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

FakeClass::FakeClass(REFCLSID clsid, REFCATID category, const ClassEntry& entry)
    : m_clsid(clsid), m_category(category) {
    const std::string key = "CLSID\\" + ztr::GuidToString(clsid);
    SetDefault(key, "Hand-written class");
    const std::pair<const char*, const char*> parts[] = {
        {"Version", entry.version},
        {"ProgID", entry.progId},
        {"ZtrLibraries", entry.libraries},
        {entry.outOfProcess ? "LocalServer32" : "InprocServer32", entry.server},
    };
    for (const auto& [name, text] : parts) {
        if (text != nullptr)
            SetDefault(key + "\\" + name, text);
    }
    EXPECT_EQ(CategoryRegister()->RegisterClassImplCategories(clsid, 1, &category), S_OK);
}

FakeClass::~FakeClass() {
    CategoryRegister()->UnRegisterClassImplCategories(m_clsid, 1, &m_category);
    RegDeleteTree(HKEY_CLASSES_ROOT, ("CLSID\\" + ztr::GuidToString(m_clsid)).c_str());
}

TempFolder::TempFolder(const std::string& name)
    : m_path(ztr::RegistryFolder() + "/folders/" + name) {
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

void TempFolder::AddFile(const std::string& name) const {
    std::ofstream(m_path + "/" + name).put('\n');
}

void TempFolder::AddFolder(const std::string& name) const {
    std::filesystem::create_directories(m_path + "/" + name);
}

void ClearProfile() {
    RegDeleteTree(HKEY_CURRENT_USER, ztr::GetProfileKeyPath().c_str());
}

void CatalogTest::TearDown() {
    if (tree) {
        EXPECT_EQ(tree->GetInUseCount(), 0) << "a test left instances or objects alive";
    }
    tree.reset();
}

CLibraryTree& CatalogTest::Fill() {
    tree = std::make_unique<CLibraryTree>(&host);
    EXPECT_TRUE(tree->Enumerate());
    return *tree;
}

CLibraryTree& CatalogTest::Restart() {
    tree->SaveAndClear();
    tree.reset();
    return Fill();
}

}  // namespace cattest
