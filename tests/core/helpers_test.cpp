// JisToSjis, PathParent, StrZTrim and the swaps.
#include <gtest/gtest.h>

#include "core/helpers.h"

using namespace brak;

// Checks the text helpers with tables of inputs and expected results, including the inputs that
// must come back unchanged, and the swaps with a variable swapped with itself.
TEST(Helpers, JisToSjis) {
    struct Case {
        uint16_t in, out;
    };
    // 0x2422 becomes 0x82A0: the lead byte is 0x81 + (0x24 - 0x21) / 2 = 0x82, and in an even row
    // the trail byte is 0x22 + 0x7E = 0xA0.
    for (Case c : {Case{0x2422, 0x82A0}, {0x3021, 0x889F}, {0x5F21, 0xE040}, {0x7C7E, 0xEEFC},
                   {0x2821, 0x2821}, {0x7D21, 0x7D21}, {0x0041, 0x0041}, {0x82A0, 0x82A0}, {0x2121, 0x8140}}) {
        vb::Integer code = vb::Integer::fromBits(c.in);
        JisToSjis(code);
        EXPECT_EQ(code.bits(), c.out) << std::hex << c.in;
        JisToSjis(code);
        EXPECT_EQ(code.bits(), c.out) << "twice " << std::hex << c.in;
    }
}

TEST(Helpers, PathParent) {
    struct Case {
        const char *in, *out;
    };
    for (Case c : {Case{"C:\\DATA\\A.DXF", "C:\\DATA"}, {"C:\\A.BMP", "C:"}, {"C:\\DATA\\", "C:\\DATA"},
                   {"\\A.BMP", "\\A.BMP"}, {"A.BMP", "A.BMP"}, {" C:\\X\\Y ", "C:\\X"}, {"/data/a/b.dxf", "/data/a"}})
        EXPECT_EQ(PathParent(c.in), c.out) << c.in;
}

TEST(Helpers, StrZTrimAndSwaps) {
    std::string buf = "C:\\WINDOWS";
    buf.resize(144, '\0');
    EXPECT_EQ(StrZTrim(buf), "C:\\WINDOWS");
    EXPECT_EQ(StrZTrim("  ab  "), "ab");
    EXPECT_EQ(StrZTrim(""), "");
    vb::Integer a = 1, b = 2;
    SwapInt(a, b);
    EXPECT_EQ(a, 2);
    // Both arguments are the same variable here, so a swap done by arithmetic in place would lose
    // the value.
    SwapInt(a, a);
    EXPECT_EQ(a, 2);
    std::string x = "x", y = "y";
    SwapVar(x, y);
    EXPECT_EQ(x, "y");
}
