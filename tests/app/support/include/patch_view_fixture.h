// A test of patch objects on the real patch view: the sample block library registered, a
// QApplication for fonts, widgets and painting, a manager whose messages are captured (new views
// report through it), and helpers that place blocks and store and load the document record in
// memory.
#pragma once

#include <gtest/gtest.h>
#include "engine_fakes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"

class CBlockView;

namespace apptest {

using SinkLog = enginefakes::MessageLog;

class PatchViewTest : public ::testing::Test {
public:
    // The document record (DWORD 1, then the view) in memory.
    static std::vector<BYTE> Store(const CPatchView& view);
    // The view of a document record; throws what the archive throws.
    static std::unique_ptr<CPatchView> LoadPatch(const std::vector<BYTE>& bytes);
    // As LoadPatch; nullptr with the exception's message in *pError.
    static std::unique_ptr<CPatchView> Load(const std::vector<BYTE>& bytes, std::string* pError);

protected:
    PatchViewTest();
    ~PatchViewTest() override;

    // A block of the sample library inserted as the user does: centred on the point, selected.
    CBlockView* Insert(CPatchView& view, REFCLSID clsid, POINT at);
    // A block of the sample library with its top-left corner at the point, at the tail of the
    // list and not selected; fails the test when it cannot be made.
    CBlockView* AddBlock(CPatchView& view, REFCLSID clsid, POINT at = {0, 0});
    // The messages since the last call.
    std::string TakeMessages();
    // Block instances alive in the catalog.
    int InUse() const;

    SinkLog sink;
    CManager manager;
};

// Hands the object to the view (links at the head, as the view keeps them, when bAtHead).
template <typename T>
T* AddTo(CPatchView& view, T* pObject, BOOL bAtHead = FALSE) {
    view.AddObject(pObject, bAtHead);
    return pObject;
}

// Object i of the view as a block; nullptr when it is something else.
CBlockView* BlockAt(const CPatchView& view, size_t i);

LOGFONT MakeLogFont(LONG height, const char* faceName);

}  // namespace apptest
