#include "patch_view_support.h"

#include <QGuiApplication>

#include "datatype_test_support.h"
#include "platform/archive.h"
#include "zontara/app/block_view.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"

namespace patchviewtest {

namespace {

class PatchViewEnvironment : public dttest::RegisteredLibraries {
public:
    PatchViewEnvironment() : RegisteredLibraries({ZTR_SAMPLE_LIBRARY_PATH}) {}
    void SetUp() override {
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        RegisteredLibraries::SetUp();
    }
    void TearDown() override {
        RegisteredLibraries::TearDown();
        app_.reset();
    }

private:
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PatchViewEnvironment);

}  // namespace

PatchViewTest::PatchViewTest() {
    manager.Initialize(&sink);
    sink.text.clear();
    CPatchView::SetApplicationManager(&manager);
}

PatchViewTest::~PatchViewTest() {
    CPatchView::SetApplicationManager(nullptr);
    manager.Uninitialize();
}

CBlockView* PatchViewTest::Insert(CPatchView& view, REFCLSID clsid, POINT at) {
    CBlockType* pType = manager.GetLibraryTree()->FindBlockType(clsid);
    EXPECT_NE(pType, nullptr);
    CBlockView* pBlock = view.InsertBlock(pType, "", at);
    EXPECT_NE(pBlock, nullptr);
    return pBlock;
}

std::vector<BYTE> PatchViewTest::Store(const CPatchView& view) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << DWORD{1};
    ar.WriteObject(&view);
    ar.Close();
    return file.GetData();
}

std::unique_ptr<CPatchView> PatchViewTest::Load(const std::vector<BYTE>& bytes,
                                                std::string* pError) {
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        DWORD dwWord = 0;
        ar >> dwWord;
        CPatchView* pView = nullptr;
        ar >> pView;
        ar.ClaimObject(pView);
        return std::unique_ptr<CPatchView>(pView);
    } catch (const CException& e) {
        *pError = e.what();
    }
    return nullptr;
}

std::string PatchViewTest::TakeMessages() {
    std::string text;
    text.swap(sink.text);
    return text;
}

int PatchViewTest::InUse() const {
    return manager.GetLibraryTree()->GetInUseCount();
}

Bytes& Bytes::u8(BYTE b) {
    v.push_back(b);
    return *this;
}
Bytes& Bytes::u16(WORD w) {
    return u8(static_cast<BYTE>(w)).u8(static_cast<BYTE>(w >> 8));
}
Bytes& Bytes::u32(DWORD d) {
    return u16(static_cast<WORD>(d)).u16(static_cast<WORD>(d >> 16));
}
Bytes& Bytes::str(const std::string& s) {
    u8(static_cast<BYTE>(s.size()));
    v.insert(v.end(), s.begin(), s.end());
    return *this;
}
Bytes& Bytes::newClass(const std::string& name, WORD schema) {
    u16(0xFFFF).u16(schema).u16(static_cast<WORD>(name.size()));
    v.insert(v.end(), name.begin(), name.end());
    return *this;
}
Bytes& Bytes::defaultFont() {
    u32(static_cast<DWORD>(-13)).u32(0).u32(0).u32(0).u32(0);  // height, width, ..., weight
    u8(0).u8(0).u8(0).u8(1).u8(0).u8(0).u8(0).u8(0);           // default character set
    return str("Arial");
}

}  // namespace patchviewtest
