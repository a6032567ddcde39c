#include "block_test_support.h"

#include <QGuiApplication>
#include <bit>

#include "datatype_test_support.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"

namespace blocktest {

IMPLEMENT_SERIAL(FakePatchOwner, CObject, 2)
namespace {

CManager* g_manager = nullptr;

// The sample library registered, and the GUI application that fonts and painting need.
class BlockEnvironment : public dttest::RegisteredLibraries {
public:
    BlockEnvironment() : RegisteredLibraries({ZTR_SAMPLE_LIBRARY_PATH}) {}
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
    ::testing::AddGlobalTestEnvironment(new BlockEnvironment);

}  // namespace

FakePatchOwner::FakePatchOwner() : data(std::make_unique<CPatchData>(g_manager)) {}

FakePatchOwner::~FakePatchOwner() {
    for (CBlockView* pBlock : blocks)
        delete pBlock;
}

void FakePatchOwner::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(blocks.size());
        for (CBlockView* pBlock : blocks)
            ar.WriteObject(pBlock);
        return;
    }
    const DWORD_PTR nCount = ar.ReadCount();
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        CBlockView* pBlock = nullptr;
        ar >> pBlock;
        ar.ClaimObject(pBlock);
        if (pBlock != nullptr)
            blocks.push_back(pBlock);
    }
}

CBlockView* FakePatchOwner::Add(REFCLSID clsid, POINT at) {
    CBlockType* pType = g_manager->GetLibraryTree()->FindBlockType(clsid);
    EXPECT_NE(pType, nullptr);
    auto* pBlock = new CBlockView(this);
    blocks.push_back(pBlock);
    if (pType == nullptr || !pBlock->CreateFromType(pType, pType->GetName())) {
        ADD_FAILURE() << "the block cannot be made";
        return pBlock;
    }
    pBlock->MoveTo(at);
    return pBlock;
}

BlockTest::BlockTest() {
    manager.Initialize(&sink);
    sink.text.clear();
    g_manager = &manager;
}

BlockTest::~BlockTest() {
    g_manager = nullptr;
    manager.Uninitialize();
}

std::vector<BYTE> BlockTest::Store(FakePatchOwner& owner) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&owner);
        ar.Close();
    }
    return file.GetData();
}

std::unique_ptr<FakePatchOwner> BlockTest::Load(const std::vector<BYTE>& bytes) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    FakePatchOwner* pOwner = nullptr;
    ar >> pOwner;
    ar.ClaimObject(pOwner);
    return std::unique_ptr<FakePatchOwner>(pOwner);
}

std::string BlockTest::TakeMessages() {
    std::string text;
    text.swap(sink.text);
    return text;
}

int BlockTest::InUse() const {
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
Bytes& Bytes::f64(double d) {
    const auto q = std::bit_cast<QWORD>(d);
    return u32(static_cast<DWORD>(q)).u32(static_cast<DWORD>(q >> 32));
}
Bytes& Bytes::str(const std::string& s) {
    u8(static_cast<BYTE>(s.size()));
    v.insert(v.end(), s.begin(), s.end());
    return *this;
}
Bytes& Bytes::guid(const GUID& g) {
    u32(g.Data1).u16(g.Data2).u16(g.Data3);
    for (BYTE b : g.Data4)
        u8(b);
    return *this;
}
Bytes& Bytes::raw(const std::vector<BYTE>& bytes) {
    v.insert(v.end(), bytes.begin(), bytes.end());
    return *this;
}
Bytes& Bytes::newClass(const std::string& name, WORD schema) {
    u16(0xFFFF).u16(schema).u16(static_cast<WORD>(name.size()));
    v.insert(v.end(), name.begin(), name.end());
    return *this;
}

Bytes OwnerHead(WORD nBlocks) {
    Bytes b;
    // Class 1, owner 2; then the block class takes 3 and the first block 4.
    b.newClass("FakePatchOwner").u16(nBlocks).newClass("CBlockView");
    return b;
}

}  // namespace blocktest
