// What the patch-view tests share: the sample block library registered, a GUI application for
// fonts and painting, a manager whose messages are captured, and helpers that store and load the
// document record in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "zontara/app/patch_view.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"

class CBlockView;

namespace patchviewtest {

class SinkLog : public IMessageSink {
public:
    void WriteLines(std::string_view lines) override { text.append(lines); }
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
    std::string text;
};

class PatchViewTest : public ::testing::Test {
protected:
    PatchViewTest();
    ~PatchViewTest() override;

    // A block of the sample library, inserted centred on the point.
    CBlockView* Insert(CPatchView& view, REFCLSID clsid, POINT at);
    // The document record (DWORD 1, then the view) in memory.
    static std::vector<BYTE> Store(const CPatchView& view);
    // The view of a document record; nullptr with the archive's message in *pError.
    static std::unique_ptr<CPatchView> Load(const std::vector<BYTE>& bytes, std::string* pError);
    std::string TakeMessages();
    // Block instances alive in the catalog.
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
    Bytes& str(const std::string& s);
    // WORD 0xFFFF, schema, name length, name: a class written for the first time.
    Bytes& newClass(const std::string& name, WORD schema = 2);
    // The default patch font: Arial at 10 points.
    Bytes& defaultFont();
};

}  // namespace patchviewtest
