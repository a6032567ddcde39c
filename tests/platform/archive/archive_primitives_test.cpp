// Byte layout of the archive primitives: numbers, records, strings with every length prefix,
// counts, raw blocks, and the rejections of streams that end too early or announce too much.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "archive_bytes.h"
#include "platform/archive.h"

namespace archive_test {
namespace {

using ::testing::HasSubstr;

int CauseOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return 0;
}

TEST(ArchivePrimitives, NumbersAndRecordsAreLittleEndianAtTheirWidths) {
    const GUID guid = {
        0x01020304, 0x0506, 0x0708, {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}};
    std::vector<BYTE> stored = StoreWith([&](CArchive& ar) {
        ar << BYTE{0xAB} << 'z' << WORD{0x1234} << short{-2} << DWORD{0x89ABCDEF} << LONG{-5}
           << 1.5f << -0.25 << POINT{7, -1} << RECT{-1, 2, 300, -40000} << guid;
    });
    Bytes expected;
    expected.u8(0xAB).u8('z').u16(0x1234).u16(0xFFFE).u32(0x89ABCDEF).u32(0xFFFFFFFB);
    expected.u32(0x3FC00000).f64(-0.25).u32(7).u32(0xFFFFFFFF);
    expected.u32(0xFFFFFFFF).u32(2).u32(300).u32(static_cast<DWORD>(-40000));
    expected.u32(0x01020304).u16(0x0506).u16(0x0708);
    expected.u32(0x0C0B0A09).u32(0x100F0E0D);
    EXPECT_EQ(stored, expected.v);

    LoadWith(stored, [&](CArchive& ar) {
        BYTE by;
        char ch;
        WORD w;
        short sh;
        DWORD dw;
        LONG l;
        float f;
        double d;
        POINT pt;
        RECT rc;
        GUID g;
        ar >> by >> ch >> w >> sh >> dw >> l >> f >> d >> pt >> rc >> g;
        EXPECT_EQ(by, 0xAB);
        EXPECT_EQ(ch, 'z');
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(sh, -2);
        EXPECT_EQ(dw, 0x89ABCDEFu);
        EXPECT_EQ(l, -5);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -0.25);
        EXPECT_EQ(pt.x, 7);
        EXPECT_EQ(pt.y, -1);
        EXPECT_EQ(rc.left, -1);
        EXPECT_EQ(rc.bottom, -40000);
        EXPECT_TRUE(g == guid);
    });
}

TEST(ArchivePrimitives, StringLengthPrefixAtEachThreshold) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, Bytes().u8(0)},
        {254, Bytes().u8(254)},
        {255, Bytes().u8(0xFF).u16(255)},
        {300, Bytes().u8(0xFF).u16(300)},
        {65533, Bytes().u8(0xFF).u16(65533)},
        {65534, Bytes().u8(0xFF).u16(0xFFFF).u32(65534)},
        {65535, Bytes().u8(0xFF).u16(0xFFFF).u32(65535)},
        {70000, Bytes().u8(0xFF).u16(0xFFFF).u32(70000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        if (c.length > 0) {
            text.back() = 'y';
        }
        std::vector<BYTE> stored = StoreWith([&](CArchive& ar) { ar << text << BYTE{0x5A}; });
        std::vector<BYTE> expected = Bytes(c.prefix).text(text).u8(0x5A).v;
        EXPECT_EQ(stored, expected);
        LoadWith(stored, [&](CArchive& ar) {
            std::string loaded;
            BYTE after;
            ar >> loaded >> after;
            EXPECT_EQ(loaded, text);
            EXPECT_EQ(after, 0x5A);
        });
    }
}

TEST(ArchivePrimitives, Utf16StringsLoadAsCodePageBytes) {
    auto utf16 = [](std::u16string_view units) {
        Bytes b;
        for (char16_t u : units) {
            b.u16(static_cast<WORD>(u));
        }
        return b;
    };
    const std::u16string long16(300, u'\u00E9');
    const std::string longAnsi(300, '\xE9');
    struct Case {
        const char* name;
        Bytes bytes;
        std::string expected;
    };
    // Characters the code page cannot hold become '?', a surrogate pair one '?' only.
    const Case cases[] = {
        {"empty", Bytes().u8(0xFF).u16(0xFFFE).u8(0), ""},
        {"byte length",
         Bytes().u8(0xFF).u16(0xFFFE).u8(6).append(utf16(u"A\u00E9\u20AC\u0152\U0001F600")),
         "A\xE9\x80\x8C?"},
        {"word length", Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(300).append(utf16(long16)),
         longAnsi},
        {"dword length",
         Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(1).append(utf16(u"Z")), "Z"},
        {"lone surrogates and a character outside",
         Bytes().u8(0xFF).u16(0xFFFE).u8(4).u16(0xDC00).u16(0x0041).u16(0x4E2D).u16(0xD800),
         "?A??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWith(Bytes(c.bytes).u8(0x5A).v, [&](CArchive& ar) {
            std::string loaded;
            BYTE after;
            ar >> loaded >> after;
            EXPECT_EQ(loaded, c.expected);
            EXPECT_EQ(after, 0x5A);
        });
    }
}

TEST(ArchivePrimitives, CountPrefixAtEachThreshold) {
    struct Case {
        DWORD_PTR count;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, Bytes().u16(0)},
        {0xFFFE, Bytes().u16(0xFFFE)},
        {0xFFFF, Bytes().u16(0xFFFF).u32(0xFFFF)},
        {0x10000, Bytes().u16(0xFFFF).u32(0x10000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<BYTE> stored = StoreWith([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(stored, c.prefix.v);
        // A count is accepted only when that many elements can follow.
        stored.resize(stored.size() + c.count);
        LoadWith(stored, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(ArchivePrimitives, ArraysOfPointsRectsAndIntegers) {
    std::vector<POINT> points = {{1, 2}, {-3, 4}};
    std::vector<RECT> rects = {{1, 2, 3, 4}};
    std::vector<LONG> ints = {5, -6, 7};
    std::vector<BYTE> stored = StoreWith([&](CArchive& ar) {
        ztr::SerializePointArray(ar, points);
        ztr::SerializeRectArray(ar, rects);
        ztr::SerializeIntList(ar, ints);
    });
    Bytes expected;
    expected.u16(2).u32(1).u32(2).u32(static_cast<DWORD>(-3)).u32(4);
    expected.u16(1).u32(1).u32(2).u32(3).u32(4);
    expected.u16(3).u32(5).u32(static_cast<DWORD>(-6)).u32(7);
    EXPECT_EQ(stored, expected.v);

    LoadWith(stored, [&](CArchive& ar) {
        std::vector<POINT> p = {{9, 9}, {9, 9}, {9, 9}};
        std::vector<RECT> r;
        std::vector<LONG> i = {1};
        ztr::SerializePointArray(ar, p);
        ztr::SerializeRectArray(ar, r);
        ztr::SerializeIntList(ar, i);
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[1].x, -3);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].bottom, 4);
        EXPECT_EQ(i, ints);
    });
}

TEST(ArchivePrimitives, RawBlocksAcrossBufferBoundaries) {
    // Sizes around the archive's 4096-byte buffer, with numbers straddling its edges.
    for (size_t size :
         {size_t{0}, size_t{1}, size_t{4093}, size_t{4095}, size_t{4096}, size_t{10000}}) {
        SCOPED_TRACE(size);
        std::vector<BYTE> block(size);
        for (size_t i = 0; i < size; ++i) {
            block[i] = static_cast<BYTE>(i * 7);
        }
        std::vector<BYTE> stored = StoreWith([&](CArchive& ar) {
            ar << DWORD{0xDEADBEEF};
            ar.Write(block.data(), block.size());
            ar << 3.25 << WORD{0xBEEF};
            ar.Write(block.data(), block.size());
        });
        ASSERT_EQ(stored.size(), 4 + size + 8 + 2 + size);
        LoadWith(stored, [&](CArchive& ar) {
            DWORD head;
            double d;
            WORD w;
            std::vector<BYTE> first(size);
            std::vector<BYTE> second(size);
            ar >> head;
            ar.Read(first.data(), first.size());
            ar >> d >> w;
            ar.Read(second.data(), second.size());
            EXPECT_EQ(head, 0xDEADBEEFu);
            EXPECT_EQ(first, block);
            EXPECT_EQ(d, 3.25);
            EXPECT_EQ(w, 0xBEEF);
            EXPECT_EQ(second, block);
        });
    }
}

TEST(ArchivePrimitives, StreamsThatEndTooEarlyOrAnnounceTooMuchAreRejected) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(CArchive&)> read;
        int cause;
    };
    std::string s;
    const Case cases[] = {
        {"byte", Bytes(),
         [](CArchive& ar) {
             BYTE b;
             ar >> b;
         },
         CArchiveException::endOfFile},
        {"word", Bytes().u8(1),
         [](CArchive& ar) {
             WORD w;
             ar >> w;
         },
         CArchiveException::endOfFile},
        {"dword", Bytes().u8(1).u16(2),
         [](CArchive& ar) {
             DWORD d;
             ar >> d;
         },
         CArchiveException::endOfFile},
        {"double", Bytes().u32(1),
         [](CArchive& ar) {
             double d;
             ar >> d;
         },
         CArchiveException::endOfFile},
        {"raw block", Bytes().u32(1),
         [](CArchive& ar) {
             BYTE b[5];
             ar.Read(b, 5);
         },
         CArchiveException::endOfFile},
        {"string body", Bytes().u8(5).text("abcd"), [&](CArchive& ar) { ar >> s; },
         CArchiveException::endOfFile},
        {"string prefix", Bytes().u8(0xFF).u8(1), [&](CArchive& ar) { ar >> s; },
         CArchiveException::endOfFile},
        {"huge string", Bytes().u8(0xFF).u16(0xFFFF).u32(0xFFFFFFF0).text("abc"),
         [&](CArchive& ar) { ar >> s; }, CArchiveException::endOfFile},
        {"huge UTF-16 string", Bytes().u8(0xFF).u16(0xFFFE).u8(3).text("abcde"),
         [&](CArchive& ar) { ar >> s; }, CArchiveException::endOfFile},
        {"two UTF-16 markers", Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFE).u8(0),
         [&](CArchive& ar) { ar >> s; }, CArchiveException::badLength},
        {"huge count", Bytes().u16(0xFFFF).u32(0x7FFFFFFF).text("abc"),
         [](CArchive& ar) { ar.ReadCount(); }, CArchiveException::endOfFile},
        {"count beyond the bytes left", Bytes().u16(4).text("abc"),
         [](CArchive& ar) { ar.ReadCount(); }, CArchiveException::endOfFile},
        {"point array beyond the bytes left", Bytes().u16(3).u32(0).u32(0).u32(0).u32(0).u32(0),
         [](CArchive& ar) {
             std::vector<POINT> p;
             ztr::SerializePointArray(ar, p);
         },
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWith(c.bytes.v,
                 [&](CArchive& ar) { EXPECT_EQ(CauseOf([&] { c.read(ar); }), c.cause); });
    }
}

TEST(ArchivePrimitives, TruncationMessageSaysWhereAndHowMuch) {
    LoadWith(Bytes().u32(1).u8(9).v, [](CArchive& ar) {
        DWORD first;
        DWORD second;
        ar >> first;
        try {
            ar >> second;
            FAIL() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_THAT(e.what(), HasSubstr("4 bytes needed, 1 left"));
            EXPECT_THAT(e.what(), HasSubstr("at byte 4"));
        }
    });
}

TEST(ArchivePrimitives, AnArchiveWorksInItsOwnDirectionOnly) {
    CMemFile storeFile;
    CArchive storing(&storeFile, CArchive::store);
    EXPECT_EQ(CauseOf([&] {
                  DWORD d;
                  storing >> d;
              }),
              CArchiveException::writeOnly);
    EXPECT_EQ(CauseOf([&] {
                  CObject* p;
                  storing >> p;
              }),
              CArchiveException::writeOnly);
    storing.Close();
    EXPECT_EQ(CauseOf([&] { storing << DWORD{1}; }), CArchiveException::genericException);

    CMemFile loadFile(Bytes().u32(1).v);
    CArchive loading(&loadFile, CArchive::load);
    EXPECT_EQ(CauseOf([&] { loading << DWORD{1}; }), CArchiveException::readOnly);
    EXPECT_EQ(CauseOf([&] { loading << static_cast<CObject*>(nullptr); }),
              CArchiveException::readOnly);
}

}  // namespace
}  // namespace archive_test
