#include "changer_test_support.h"

#include <QApplication>
#include <bit>

#include "datatype_test_support.h"
#include "platform/archive.h"
#include "zontara/app/block_view.h"
#include "zontara/app/param_changer_view.h"
#include "zontara/app/param_link_view.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"

namespace changertest {

namespace {

class ChangerEnvironment : public dttest::RegisteredLibraries {
public:
    ChangerEnvironment() : RegisteredLibraries({ZTR_SAMPLE_LIBRARY_PATH}) {}
    void SetUp() override {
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
    ::testing::AddGlobalTestEnvironment(new ChangerEnvironment);

}  // namespace

ChangerTest::ChangerTest() {
    manager.Initialize(&sink);
    sink.text.clear();
    CPatchView::SetApplicationManager(&manager);
    CParamChangerView::SetBeepHandler([this] { ++beeps; });
}

ChangerTest::~ChangerTest() {
    CParamChangerView::SetBeepHandler(nullptr);
    CPatchView::SetApplicationManager(nullptr);
    manager.Uninitialize();
}

CBlockView* ChangerTest::Insert(CPatchView& view, REFCLSID clsid, POINT at) {
    CBlockType* pType = manager.GetLibraryTree()->FindBlockType(clsid);
    EXPECT_NE(pType, nullptr);
    CBlockView* pBlock = view.InsertBlock(pType, "", at);
    EXPECT_NE(pBlock, nullptr);
    return pBlock;
}

CParamLinkView* ChangerTest::Link(CPatchView& view, CParamChangerView* pChanger, CBlockView* pBlock,
                                  int nParam) {
    int nPosition = pBlock->GetExportedPosition(nParam);
    if (nPosition < 0) {
        nPosition = pBlock->SetExported(nParam, TRUE);
        pBlock->UpdateLayout();
    }
    auto* pLink = new CParamLinkView(&view);
    view.AddObject(pLink, TRUE);
    pLink->StartAtChanger(pChanger);
    EXPECT_TRUE(pLink->CanConnect(pBlock, nPosition));
    pLink->ConnectTo(pBlock, nPosition);
    return pLink;
}

std::vector<BYTE> ChangerTest::Store(const CPatchView& view) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << DWORD{1};
    ar.WriteObject(&view);
    ar.Close();
    return file.GetData();
}

std::unique_ptr<CPatchView> ChangerTest::Load(const std::vector<BYTE>& bytes, std::string* pError) {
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

std::unique_ptr<CPatchView> ChangerTest::LoadSlider(const std::string& strClass, DWORD dwType,
                                                    double dLow, double dHigh, double dStep) {
    Bytes file;
    file.viewHead(1).newClass(strClass).u32(2).u16(2).rect(0, 0, 100, 40).u32(dwType);
    file.f64(dLow).f64(dHigh).f64(dLow).f64(dHigh).f64(dStep).u16(0).viewTail();
    std::string error;
    std::unique_ptr<CPatchView> pView = Load(file.v, &error);
    EXPECT_NE(pView, nullptr) << error;
    return pView;
}

std::string ChangerTest::TakeMessages() {
    std::string text;
    text.swap(sink.text);
    return text;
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
Bytes& Bytes::f64(double d) {
    const auto q = std::bit_cast<unsigned long long>(d);
    return u32(static_cast<DWORD>(q)).u32(static_cast<DWORD>(q >> 32));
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
Bytes& Bytes::viewHead(WORD nObjects) {
    u32(1).newClass("CPatchView").u32(2).defaultFont().u32(0);
    return u16(nObjects);
}
Bytes& Bytes::viewTail() {
    return i32(0).i32(0).u32(0).str("");
}

}  // namespace changertest
