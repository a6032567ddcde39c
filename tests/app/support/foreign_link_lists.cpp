#include "foreign_link_lists.h"

#include <functional>
#include <initializer_list>
#include <string>

#include "record_bytes.h"

namespace apptest {

namespace {

// Archive indices: 1 the patch view's class, 2 the view, the rest as they are first written: each
// object is written in full at its first reference, wherever that is.
constexpr WORD kView = 2;
constexpr WORD kBlockClass = 3;
constexpr WORD kK = 4;
constexpr WORD kLinkClass = 5;
constexpr WORD kL0 = 6;
constexpr WORD kA = 7;
constexpr WORD kL1 = 8;
constexpr WORD kB = 9;
constexpr WORD kL2 = 10;
// The tag of a new object of a class already written.
constexpr WORD kOfClass = 0x8000;

void References(Bytes& b, std::initializer_list<WORD> references) {
    b.u16(static_cast<WORD>(references.size()));
    for (WORD reference : references)
        b.u16(reference);
}

// A block record: no exported parameter, no stored value, the dialog state's defaults, no private
// data; its two lists written by the callback, then an empty comment.
void Block(Bytes& b, const GUID& clsid, const std::string& label, LONG x,
           const std::function<void()>& lists) {
    b.u16(0).u32(7).u16(kView).point(x, 100).guid(clsid).str(label);
    b.u32(0).u32(1);  // icon 0, active
    b.u32(0).u32(0);  // no declared, no system parameter
    b.u32(1).u32(0).rect(0, 0, 0, 0).u32(0).u32(1).u32(1).u32(0).u32(static_cast<DWORD>(-1));
    b.u32(0);  // no private data
    lists();
    b.str("");
}

// A data link record into input 0 of its destination; each end is written by its callback.
void Link(Bytes& b, const std::function<void()>& destination, const std::function<void()>& source,
          DWORD dwSourceOutput) {
    b.u32(1).u16(kView);
    destination();
    b.u32(0);
    b.u16(2).point(200, 120).point(300, 120);
    b.u32(1);
    source();
    b.u32(dwSourceOutput).u32(0);
}

}  // namespace

std::vector<BYTE> ForeignLinkListsPatch(const GUID& active, const GUID& passive) {
    Bytes b;
    const auto ref = [&b](WORD reference) { return [&b, reference] { b.u16(reference); }; };
    const auto writeB = [&] {
        b.u16(kOfClass | kBlockClass);
        Block(b, passive, "B", 300, [&] {
            b.u16(2).u16(kL1);
            b.u16(kOfClass | kLinkClass);
            Link(b, ref(kB), ref(kA), 5);  // L2: hanging
            References(b, {});
        });
    };
    const auto writeA = [&] {
        b.u16(kOfClass | kBlockClass);
        Block(b, passive, "A", 150, [&] {
            b.u16(3);
            b.u16(kOfClass | kLinkClass);
            Link(b, writeB, ref(kA), 0);  // L1
            b.u16(kL1).u16(kL2);
            References(b, {kL2});
        });
    };
    b.patchHead(6);
    b.newClass("CBlockView");
    Block(b, active, "K", 0, [&] {
        b.u16(3);
        b.newClass("CBlockLinkView");
        Link(b, writeA, ref(kK), 0);  // L0
        b.u16(kL1).u16(kL2);
        References(b, {kL1});
    });
    for (WORD reference : {kA, kB, kL0, kL1, kL2})
        b.u16(reference);
    b.patchTail();
    return b.v;
}

}  // namespace apptest
