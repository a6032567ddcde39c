// What the changer tests share: the sample block library registered, a GUI application for fonts
// and painting, a manager whose messages are captured, beeps counted, and the document record in
// memory.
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
class CParamChangerView;
class CParamLinkView;

namespace changertest {

class SinkLog : public IMessageSink {
public:
    void WriteLines(std::string_view lines) override { text.append(lines); }
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
    std::string text;
};

class ChangerTest : public ::testing::Test {
public:
    ChangerTest();
    ~ChangerTest() override;

    // A block of the sample library, inserted centred on the point.
    CBlockView* Insert(CPatchView& view, REFCLSID clsid, POINT at);
    // The changer placed in the view (at the tail of its object list) with the rectangle.
    template <class T>
    T* Place(CPatchView& view, RECT rect) {
        auto* pChanger = new T(&view);
        view.AddObject(pChanger, FALSE);
        pChanger->SetRect(rect, FALSE);
        return pChanger;
    }
    // A parameter link drawn from the changer to the block's parameter, which is exported first
    // when it is not.
    CParamLinkView* Link(CPatchView& view, CParamChangerView* pChanger, CBlockView* pBlock,
                         int nParam);

    // The document record (DWORD 1, then the view) in memory.
    static std::vector<BYTE> Store(const CPatchView& view);
    // The view of a document record; nullptr with the archive's message in *pError.
    static std::unique_ptr<CPatchView> Load(const std::vector<BYTE>& bytes, std::string* pError);
    std::string TakeMessages();
    // A patch holding one slider of the class, with the value type and interval as a file gives
    // them (a slider's record is the changer record alone); the slider is the view's only object.
    static std::unique_ptr<CPatchView> LoadSlider(const std::string& strClass, DWORD dwType,
                                                  double dLow, double dHigh, double dStep);

    SinkLog sink;
    CManager manager;
    int beeps = 0;
};

// Little-endian record bytes.
struct Bytes {
    std::vector<BYTE> v;
    Bytes& u8(BYTE b);
    Bytes& u16(WORD w);
    Bytes& u32(DWORD d);
    Bytes& i32(LONG l) { return u32(static_cast<DWORD>(l)); }
    Bytes& f64(double d);
    Bytes& rect(LONG l, LONG t, LONG r, LONG b) { return i32(l).i32(t).i32(r).i32(b); }
    Bytes& str(const std::string& s);
    // WORD 0xFFFF, schema, name length, name: a class written for the first time.
    Bytes& newClass(const std::string& name, WORD schema = 2);
    // The default patch font: Arial at 10 points.
    Bytes& defaultFont();
    // DWORD 1, the CPatchView class and the start of an unprotected view record up to its object
    // count, in the default font with text colour 0.
    Bytes& viewHead(WORD nObjects);
    // The end of the view record: scroll (0, 0), unprotected, no password.
    Bytes& viewTail();
};

}  // namespace changertest
