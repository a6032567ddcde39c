// The OSC parser and writer on packets built byte by byte: typed and untyped messages, the
// guessing rules, bundles (nested, empty, with lying element sizes) and the writer's padding and
// refusals.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "osc_packet.h"
#include "osc_writer.h"

namespace {

using Bytes = std::vector<BYTE>;

void Append(Bytes* b, const Bytes& more) {
    b->insert(b->end(), more.begin(), more.end());
}
Bytes Padded(const std::string& s) {
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    while (b.size() % 4 != 0) {
        b.push_back(0);
    }
    return b;
}
Bytes Be32(uint32_t v) {
    return {BYTE(v >> 24), BYTE(v >> 16), BYTE(v >> 8), BYTE(v)};
}
Bytes Message(const std::string& address, const std::string& tags, const Bytes& args) {
    Bytes b = Padded(address);
    if (!tags.empty()) {
        Append(&b, Padded(tags));
    }
    Append(&b, args);
    return b;
}
Bytes Bundle(const std::vector<Bytes>& elements) {
    Bytes b = Padded("#bundle");
    Append(&b, Be32(0));
    Append(&b, Be32(1));
    for (const Bytes& e : elements) {
        Append(&b, Be32(static_cast<uint32_t>(e.size())));
        Append(&b, e);
    }
    return b;
}

// What a parse delivered, as text: one line per message, "address: i3 f2.5 s'abc'".
std::vector<std::string> Parse(Bytes packet, const std::vector<std::string>& wanted = {"/a"}) {
    std::vector<std::string> out;
    const std::size_t length = packet.size();
    packet.push_back(0);
    ParseOscPacket(packet.data(), length,
                   {[&](std::string_view a) {
                        for (const auto& w : wanted) {
                            if (w == a) {
                                return true;
                            }
                        }
                        return false;
                    },
                    [&](std::string_view a, const OSCValueArray& values) {
                        std::string line(a);
                        line += ":";
                        for (const OSCValue& v : values) {
                            switch (v.type) {
                                case OSCValueType::Integer:
                                    line += " i" + std::to_string(v.i);
                                    break;
                                case OSCValueType::Float: {
                                    char text[32];
                                    std::snprintf(text, sizeof text, " f%g", v.f);
                                    line += text;
                                    break;
                                }
                                case OSCValueType::String:
                                    line += " s'" + std::string(v.s) + "'";
                                    break;
                            }
                        }
                        out.push_back(line);
                    }});
    return out;
}

using Lines = std::vector<std::string>;

TEST(OscParse, Messages) {
    const struct {
        const char* what;
        Bytes packet;
        Lines delivered;
    } cases[] = {
        {"typed i f s",
         Message("/a", ",ifs",
                 [] {
                     Bytes a = Be32(3);
                     Append(&a, Be32(std::bit_cast<uint32_t>(2.5f)));
                     Append(&a, Padded("abc"));
                     return a;
                 }()),
         {"/a: i3 f2.5 s'abc'"}},
        {"unknown tag b skipped",
         Message("/a", ",ib",
                 [] {
                     Bytes a = Be32(7);
                     Append(&a, Be32(9));
                     return a;
                 }()),
         {"/a: i7"}},
        {"address only", Message("/a", "", {}), {"/a:"}},
        {"only a comma counts as untyped", Message("/a", ",", {}), {"/a: s','"}},
        {"arguments run out before the tags", Message("/a", ",iii", Be32(1)), {"/a: i1"}},
        {"tags running past the end",
         [] {
             Bytes b = Padded("/a");
             Append(&b, {',', 'i', 'i', 'i', 'i', 'i', 'i', 'i'});
             return b;
         }(),
         {}},
        {"unregistered address", Message("/b", ",i", Be32(1)), {}},
        {"unterminated address", Bytes{'/', 'a', 'a', 'a'}, {}},
        {"length not a multiple of 4",
         [] {
             Bytes b = Message("/a", ",i", Be32(1));
             b.pop_back();
             return b;
         }(),
         {}},
        {"string without zero at the end of the packet",
         Message("/a", ",s", {'x', 'y', 'z', 'w'}),
         {"/a: s'xyzw'"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.packet), c.delivered) << c.what;
    }
}

TEST(OscParse, UntypedGuesses) {
    const struct {
        Bytes word;
        OSCValueType guess;
    } cases[] = {
        {Be32(1000000), OSCValueType::Integer},
        {Be32(static_cast<uint32_t>(-1000)), OSCValueType::Integer},
        {Be32(0), OSCValueType::Integer},
        {Be32(std::bit_cast<uint32_t>(2.5f)), OSCValueType::Float},
        {Be32(std::bit_cast<uint32_t>(-5000.0f)), OSCValueType::String},
        {Be32(std::bit_cast<uint32_t>(-2.5f)), OSCValueType::Float},
        {Be32(1000001), OSCValueType::String},  // a tiny positive float
        {Bytes{'a', 'b', 'c', 0}, OSCValueType::String},
        {Be32(0x7FC00000), OSCValueType::String},  // NaN
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuessOscWord(c.word.data()), c.guess)
            << int(c.word[0]) << " " << int(c.word[1]) << " " << int(c.word[2]) << " "
            << int(c.word[3]);
    }
    Bytes args = Be32(42);
    Append(&args, Padded("hello"));
    Append(&args, Be32(std::bit_cast<uint32_t>(0.5f)));
    EXPECT_EQ(Parse(Message("/a", "", args)), (Lines{"/a: i42 s'hello' f0.5"}));
}

TEST(OscParse, Bundles) {
    const Bytes one = Message("/a", ",i", Be32(1));
    const Bytes two = Message("/b", ",i", Be32(2));
    const Bytes three = Message("/a", ",i", Be32(3));
    EXPECT_EQ(Parse(Bundle({})), Lines{});
    EXPECT_EQ(Parse(Bundle({one, Bundle({two, three}), one}), {"/a", "/b"}),
              (Lines{"/a: i1", "/b: i2", "/a: i3", "/a: i1"}));
    // An element claiming more bytes than are left ends the bundle; what came before stays.
    Bytes lying = Bundle({one});
    Append(&lying, Be32(1000));
    Append(&lying, two);
    EXPECT_EQ(Parse(lying, {"/a", "/b"}), (Lines{"/a: i1"}));
    // Deeply nested bundles end without exhausting the stack.
    Bytes deep = one;
    for (int k = 0; k < 200; ++k) {
        deep = Bundle({deep});
    }
    EXPECT_EQ(Parse(deep), Lines{});
}

TEST(OscWrite, PaddingAndRefusals) {
    BYTE memory[16];
    OscBuf b;
    OscBufInit(&b, sizeof memory, memory);
    EXPECT_TRUE(OscBufIsEmpty(&b));
    EXPECT_FALSE(OscBufIsComplete(&b));
    ASSERT_EQ(OscBufWriteAddress(&b, "abc"), 0);  // exactly one zero
    EXPECT_EQ(OscBufGetPacketSize(&b), 4u);
    EXPECT_EQ(OscBufWriteAddress(&b, "/x"), kOscBufNotBundle);
    EXPECT_STREQ(b.lastError, "This packet is not a bundle, so you can't write another address");
    ASSERT_EQ(OscBufWriteString(&b, ""), 0);
    ASSERT_EQ(OscBufWriteInt(&b, -2), 0);
    EXPECT_EQ(OscBufWriteString(&b, "long"), kOscBufOverflow);  // needs 8, 4 are free
    EXPECT_STREQ(b.lastError, "buffer overflow");
    ASSERT_EQ(OscBufWriteFloat(&b, 1.0f), 0);
    EXPECT_EQ(OscBufWriteInt(&b, 1), kOscBufOverflow);
    const Bytes expected = {'a', 'b', 'c', 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE, 0x3F, 0x80, 0, 0};
    EXPECT_EQ(Bytes(OscBufGetPacket(&b), OscBufGetPacket(&b) + OscBufGetPacketSize(&b)), expected);
    // An empty address still makes a 4-byte string.
    OscBufInit(&b, sizeof memory, memory);
    ASSERT_EQ(OscBufWriteAddress(&b, ""), 0);
    EXPECT_EQ(OscBufGetPacketSize(&b), 4u);
}

}  // namespace
