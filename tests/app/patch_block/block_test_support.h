// What the block-view tests share: the sample block library registered, a GUI application for
// fonts and painting, a stand-in for the patch that owns the blocks (the patch view itself is not
// part of these tests), the manager with its message output captured, and byte builders for
// records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/app/block_view.h"
#include "zontara/app/font_record.h"
#include "zontara/app/object_view.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"
#include "zontara/core/patch_data.h"

namespace blocktest {

// The owner of the blocks: a serial class, so that block records can refer to it, whose record is
// the list of its blocks (which it claims and deletes).
class FakePatchOwner : public CObject, public CObjectViewOwner, public CEnginePatchView {
    DECLARE_SERIAL(FakePatchOwner)
public:
    FakePatchOwner();
    ~FakePatchOwner() override;

    void Serialize(CArchive& ar) override;

    QWidget* GetPatchWindow() const override { return nullptr; }
    POINT LogicalToDevice(POINT pt) const override { return pt; }
    BOOL IsPatchLocked() const override { return locked; }
    BOOL IsPatchProtected() const override { return isProtected; }
    const ztr::FontRecord& GetPatchFont() const override { return font; }
    COLORREF GetPatchTextColor() const override { return 0; }
    COLORREF GetMenuColor() const override { return 0xF0F0F0; }
    UINT NewControlID(CObjectView*) override { return 0; }
    void ReleaseControlID(UINT) override {}

    CPatchData* GetPatchData() const override { return data.get(); }
    HWND GetViewWindow() const override { return nullptr; }
    BOOL IsLocked() const override { return locked; }
    void ClearSelection() override {}
    void Select(CEngineBlockView*, BOOL, BOOL) override {}
    void EnsureVisible() override {}
    void UpdateRunStates() override {}
    void FireUnlockCommands() override {}

    // A new block of the catalog's type at the point; fails the test when it cannot be made.
    CBlockView* Add(REFCLSID clsid, POINT at = {0, 0});

    std::unique_ptr<CPatchData> data;
    std::vector<CBlockView*> blocks;
    ztr::FontRecord font;
    BOOL locked = FALSE;
    BOOL isProtected = FALSE;
};

class SinkLog : public IMessageSink {
public:
    void WriteLines(std::string_view lines) override { text.append(lines); }
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
    std::string text;
};

// A manager with the sample library in its catalog; owners made while it lives use it.
class BlockTest : public ::testing::Test {
public:
    // The owner and its blocks as an archive (the owner written by reference).
    static std::vector<BYTE> Store(FakePatchOwner& owner);
    // Reads an owner back; throws what the archive throws.
    static std::unique_ptr<FakePatchOwner> Load(const std::vector<BYTE>& bytes);

protected:
    BlockTest();
    ~BlockTest() override;

    // The messages since the last call.
    std::string TakeMessages();
    int InUse() const;

    SinkLog sink;
    CManager manager;
};

// Little-endian record bytes.
struct Bytes {
    std::vector<BYTE> v;
    Bytes& u8(BYTE b);
    Bytes& u16(WORD w);
    Bytes& u32(DWORD d);
    Bytes& f64(double d);
    Bytes& str(const std::string& s);
    Bytes& guid(const GUID& g);
    Bytes& raw(const std::vector<BYTE>& bytes);
    // WORD 0xFFFF, schema, name length, name: a class written for the first time.
    Bytes& newClass(const std::string& name, WORD schema = 2);
};

// The archive's head up to the first block's record: the owner's class and object, the count of
// blocks, and the block class.
Bytes OwnerHead(WORD nBlocks = 1);

}  // namespace blocktest
