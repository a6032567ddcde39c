#include "patch_view_fixture.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "datatype_test_support.h"
#include "platform/archive.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"

namespace apptest {

namespace {

// Labels own widgets, so the application is a widget application.
class PatchViewEnvironment : public dttest::RegisteredLibraries {
public:
    PatchViewEnvironment() : RegisteredLibraries({ZTR_SAMPLE_LIBRARY_PATH}) {}
    void SetUp() override {
        // Headless also when the test runs outside ctest.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app_ = std::make_unique<QApplication>(argc_, argv_);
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
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PatchViewEnvironment);

}  // namespace

PatchViewTest::PatchViewTest() {
    manager.Initialize(&sink);
    sink.Clear();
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

CBlockView* PatchViewTest::AddBlock(CPatchView& view, REFCLSID clsid, POINT at) {
    CBlockType* pType = manager.GetLibraryTree()->FindBlockType(clsid);
    EXPECT_NE(pType, nullptr);
    auto* pBlock = AddTo(view, new CBlockView(&view));
    if (pType == nullptr || !pBlock->CreateFromType(pType, pType->GetName())) {
        ADD_FAILURE() << "the block cannot be made";
        return pBlock;
    }
    pBlock->MoveTo(at);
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

std::unique_ptr<CPatchView> PatchViewTest::LoadPatch(const std::vector<BYTE>& bytes) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    DWORD dwWord = 0;
    ar >> dwWord;
    CPatchView* pView = nullptr;
    ar >> pView;
    ar.ClaimObject(pView);
    return std::unique_ptr<CPatchView>(pView);
}

std::unique_ptr<CPatchView> PatchViewTest::Load(const std::vector<BYTE>& bytes,
                                                std::string* pError) {
    try {
        return LoadPatch(bytes);
    } catch (const CException& e) {
        *pError = e.what();
    }
    return nullptr;
}

std::string PatchViewTest::TakeMessages() {
    return sink.Take();
}

int PatchViewTest::InUse() const {
    return manager.GetLibraryTree()->GetInUseCount();
}

CBlockView* BlockAt(const CPatchView& view, size_t i) {
    return dynamic_cast<CBlockView*>(view.GetObjects().at(i));
}

LOGFONT MakeLogFont(LONG height, const char* faceName) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = 400;
    std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return lf;
}

}  // namespace apptest
