// Tables, numbers and error numbers of the shared runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/beside.h"
#include "common/steps.h"
#include "common/vb_array.h"
#include "common/vb_format.h"
#include "common/vb_types.h"
#include "number_text_reference.h"
#include "support/error_of.h"

using namespace vb;

namespace {

using testing_support::errorOf;

}  // namespace

TEST(VbArray, BoundsAreCheckedOnEveryIndexAndRank) {
    VbArray<Integer> a({{1, 9}, {1, 5}, {0, 3010}});
    a(9, 5, 3010) = 7;
    a(1, 1, 0) = 3;
    EXPECT_EQ(a(9, 5, 3010), 7);
    EXPECT_EQ(a.LBound(3), 0);
    EXPECT_EQ(a.UBound(3), 3010);
    EXPECT_EQ(errorOf([&] { a(10, 1, 1); }), 9);
    EXPECT_EQ(errorOf([&] { a(0, 1, 1); }), 9);
    EXPECT_EQ(errorOf([&] { a(1, 6, 1); }), 9);
    EXPECT_EQ(errorOf([&] { a(1, 1, 3011); }), 9);
    EXPECT_EQ(errorOf([&] { a(1, 1); }), 9);  // wrong rank
    EXPECT_EQ(errorOf([&] { a.UBound(4); }), 9);
}

TEST(VbArray, ReDimChangesRankAndEmpties) {
    VbArray<Integer> a({{1, 8}, {1, 5}, {1, 10}});
    a(2, 3, 4) = 12;
    a.ReDim({{1, 8}, {1, 3010}});
    EXPECT_EQ(a.rank(), 2);
    EXPECT_EQ(a(2, 3), 0);
    EXPECT_EQ(errorOf([&] { a(2, 3, 4); }), 9);
    a(8, 3010) = 1;
    a.ReDim({{0, 1}, {0, 1}, {0, 1}, {0, 1}});
    EXPECT_EQ(a.rank(), 4);
    EXPECT_EQ(a(1, 1, 1, 1), 0);
    EXPECT_EQ(errorOf([&] { a.ReDim({{2, 1}}); }), 9);

    VbArray<std::string> s({{1, 3}});
    s(2) = "x";
    s.ReDim({{1, 3}});
    EXPECT_EQ(s(2), "");
}

// A ReDim to the same bounds empties only what was used since the last one: whatever the road
// an element was written by, it reads empty afterwards.
TEST(VbArray, ReDimToTheSameBoundsEmptiesEveryWrittenElement) {
    using Write = std::function<void(VbArray<Integer>&)>;
    const std::vector<std::pair<const char*, Write>> writes = {
        {"first", [](VbArray<Integer>& a) { a(1, 1, 0) = 1; }},
        {"last", [](VbArray<Integer>& a) { a(9, 5, 3010) = 2; }},
        {"scattered",
         [](VbArray<Integer>& a) {
             a(3, 2, 7) = 3;
             a(1, 1, 1) = 4;
             a(9, 4, 2000) = 5;
         }},
        {"raw", [](VbArray<Integer>& a) { a.raw().back() = 6; }},
        {"entry", [](VbArray<Integer>& a) { a.entry(5, 3010)[8] = 6; }},
        {"through a copy",
         [](VbArray<Integer>& a) {
             VbArray<Integer> b = a;
             b(5, 5, 3000) = 7;
             a = b;
         }},
        {"after a re-size",
         [](VbArray<Integer>& a) {
             a.ReDim({{1, 2}});
             a(2) = 8;
             a.ReDim({{1, 9}, {1, 5}, {0, 3010}});
             a(9, 5, 3010) = 9;
         }},
    };
    for (const auto& [name, write] : writes) {
        VbArray<Integer> a({{1, 9}, {1, 5}, {0, 3010}});
        for (int round = 0; round < 2; ++round) {
            write(a);
            a.ReDim({{1, 9}, {1, 5}, {0, 3010}});
            const std::vector<Integer>& all = std::as_const(a).raw();
            EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](Integer v) { return v == 0; }))
                << name << " round " << round;
        }
    }
    VbArray<std::string> texts({{1, 5}, {0, 3000}});
    texts(5, 3000) = "壁08-1.bmp";
    texts(1, 0) = "x";
    texts.ReDim({{1, 5}, {0, 3000}});
    EXPECT_EQ(std::as_const(texts)(5, 3000), "");
    EXPECT_EQ(std::as_const(texts)(1, 0), "");
}

TEST(VbArray, FirstIndexIsFastest) {
    VbArray<Integer> a({{1, 3}, {1, 2}});
    a(2, 1) = 5;
    a(1, 2) = 9;
    EXPECT_EQ(a.raw()[1], 5);
    EXPECT_EQ(a.raw()[3], 9);
    // An entry is the first index over its range, the others checked as an access is.
    EXPECT_EQ(std::as_const(a).entry(2)[0], 9);
    EXPECT_EQ(a.entry(1).size(), 3u);
    a.entry(1)[2] = 4;
    EXPECT_EQ(a(3, 1), 4);
    EXPECT_EQ(errorOf([&] { a.entry(3); }), 9);
    EXPECT_EQ(errorOf([&] { a.entry(1, 1); }), 9);  // wrong rank
    // The first fields of an entry, as many as it holds at most.
    const auto two = a.fields<2>(1);
    EXPECT_EQ(int(two[0]), 0);
    EXPECT_EQ(int(two[1]), 5);
    EXPECT_EQ(int(a.fields<3>(1)[2]), 4);
    EXPECT_EQ(errorOf([&] { a.fields<4>(1); }), 9);
    EXPECT_EQ(errorOf([&] { a.fields<1>(3); }), 9);
}

// A run of entries of one middle index is what entry() gives for each of them, cut at the
// array's end, and nothing where the middle or first index lies outside the bounds.
TEST(VbArray, EntriesOfOneFloorAreItsEntriesInTurn) {
    VbArray<Integer> a({{1, 3}, {1, 2}, {0, 4}});
    for (int i = 0; i <= 4; ++i)
        for (int f = 1; f <= 3; ++f) {
            a(f, 1, i) = 10 * i + f;
            a(f, 2, i) = -(10 * i + f);
        }
    const auto run = std::as_const(a).entries(2, 1, 9);
    ASSERT_EQ(run.size(), 4u);
    for (size_t k = 0; k < run.size(); ++k) {
        ASSERT_EQ(run[k].size(), 3u);
        for (size_t f = 0; f < 3; ++f)
            EXPECT_EQ(run[k][f], std::as_const(a).entry(2, int(k) + 1)[f]) << k << " " << f;
    }
    EXPECT_EQ(a.entries(1, 0, 0).size(), 1u);
    EXPECT_EQ(a.entries(1, 0, 0)[0][2], 3);
    EXPECT_EQ(a.entries(1, 3, 2).size(), 0u);
    EXPECT_EQ(a.entries(3, 1, 4).size(), 0u);   // no such floor
    EXPECT_EQ(a.entries(1, 5, 9).size(), 0u);   // past the end
    EXPECT_EQ(a.entries(1, -1, 2).size(), 0u);  // before the start
    VbArray<Integer> flat({{1, 3}, {1, 2}});
    EXPECT_EQ(flat.entries(1, 1, 2).size(), 0u);  // not of rank 3
}

// The rounding of every store is nearbyint's, at the halves, near and past 2^52, at the signed
// zeros and beyond the finite values.
TEST(Integer, TheRoundingIsNearbyintsToTheBitAndTheSign) {
    const double big = 0x1p52;
    for (double v : {0.0,
                     -0.0,
                     0.5,
                     -0.5,
                     1.5,
                     -1.5,
                     2.5,
                     0.49999999999999994,
                     -0.49999999999999994,
                     0.5000000000000001,
                     1e-300,
                     -1e-300,
                     32767.5,
                     -32768.5,
                     2147483647.5,
                     big - 0.5,
                     big - 1.5,
                     -(big - 0.5),
                     big,
                     big + 1,
                     0x1p53 + 2,
                     -0x1p60,
                     1e308,
                     std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        const double want = std::nearbyint(v), got = roundHalfEven(v);
        EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << v;
    }
    EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Rounding, ATenthInWholeNumbersRoundsAsTheDivisionDoes) {
    auto check = [](int v) { ASSERT_EQ(roundedTenth(v), roundHalfEven(v / 10.0)) << v; };
    for (int v = -1000000; v <= 1000000; ++v) check(v);
    for (int v : {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 5,
                  std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 5})
        check(v);
}

TEST(Integer, StoresAreCheckedAndRoundHalfToEven) {
    struct Case {
        double in;
        int out;
    };
    for (Case c : {Case{2.5, 2},
                   {3.5, 4},
                   {-2.5, -2},
                   {-3.5, -4},
                   {0.5, 0},
                   {1.5, 2},
                   {2.4999, 2},
                   {32767.4, 32767},
                   {-32768.0, -32768}}) {
        Integer i = c.in;
        EXPECT_EQ(i, c.out) << c.in;
        EXPECT_EQ(CInt(c.in), c.out) << c.in;
    }
    EXPECT_EQ(errorOf([] {
                  Integer i = 32767.5;
                  (void)i;
              }),
              6);  // rounds to 32768
    EXPECT_EQ(errorOf([] {
                  Integer i = 40000;
                  (void)i;
              }),
              6);
    EXPECT_EQ(errorOf([] {
                  Integer i = -32769;
                  (void)i;
              }),
              6);
    EXPECT_EQ(errorOf([] {
                  Integer i = std::nan("");
                  (void)i;
              }),
              6);
    Integer k = 32766;
    ++k;
    EXPECT_EQ(errorOf([&] { ++k; }), 6);
    EXPECT_EQ(k, 32767);  // a refused store leaves the old value
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(errorOf([] { CLng(3e9); }), 6);
}

TEST(Integer, ConversionsRefuseWhatRoundsOutOfRange) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each value with what CInt and CLng give for it, or kError for error 6.
    constexpr long long kError = std::numeric_limits<long long>::min();
    struct Case {
        double in;
        long long cint, clng;
    };
    for (Case c : {Case{-32768.5, -32768, -32768},  // half to even stays in range
                   {32766.5, 32766, 32766},
                   {-32768.500001, kError, -32769},
                   {32767.5, kError, 32768},
                   {-2147483648.5, kError, -2147483648LL},
                   {2147483647.5, kError, kError},
                   {-0.0, 0, 0},
                   {1e300, kError, kError},
                   {kInf, kError, kError},
                   {-kInf, kError, kError},
                   {nan, kError, kError}}) {
        if (c.cint == kError) {
            EXPECT_EQ(errorOf([&] { (void)CInt(c.in); }), 6) << c.in;
        } else {
            EXPECT_EQ(CInt(c.in), c.cint) << c.in;
        }
        if (c.clng == kError) {
            EXPECT_EQ(errorOf([&] { (void)CLng(c.in); }), 6) << c.in;
        } else {
            EXPECT_EQ(CLng(c.in), c.clng) << c.in;
        }
    }
    try {
        (void)CInt(nan);
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_STREQ(e.what(), "run-time error 6");
    }
}

TEST(Integer, BitPatternStores) {
    Integer sjis = Integer::fromBits(0x82A0);
    EXPECT_EQ(sjis, static_cast<int16_t>(0x82A0));
    EXPECT_LT(sjis, 0);
    EXPECT_EQ(sjis.bits(), 0x82A0);
}

TEST(Numbers, IntFixDivMod) {
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(Int(2.7), 2);
    EXPECT_EQ(IDiv(7, 2), 3);
    EXPECT_EQ(IDiv(-7, 2), -3);
    EXPECT_EQ(Mod(-7, 3), -1);
    EXPECT_EQ(Mod(1303, 100), 3);
    EXPECT_EQ(IDiv(2.5, 1), 2);  // operands rounded half to even first
    EXPECT_EQ(errorOf([] { IDiv(1, 0); }), 11);
}

TEST(Numbers, ValReadsTheClassicForms) {
    struct Case {
        const char* text;
        double v;
    };
    for (Case c : {Case{".5", 0.5},
                   {"-.25", -0.25},
                   {"1.2E+07", 1.2e7},
                   {" 1 2 3", 123},
                   {"12abc", 12},
                   {"abc", 0},
                   {"", 0},
                   {"&H7FFF", 32767},
                   {"&HFFFF", -1},
                   {"&O17", 15},
                   {"3D2", 300},
                   {"1e", 1},
                   {"--1", 0},
                   {"+4", 4},
                   {"1.5.5", 1.5}}) {
        EXPECT_DOUBLE_EQ(Val(c.text), c.v) << c.text;
    }
}

// Short numbers are read exactly without a second parse (plain digits and a point at once),
// longer ones through from_chars: every road gives the correctly rounded double of the text.
TEST(Numbers, ValIsCorrectlyRoundedOnBothRoads) {
    const char* const texts[] = {"0.1",
                                 "0.3",
                                 "2.675",
                                 "1e22",
                                 "1e23",
                                 "123456789012345",
                                 "1234567890123456",
                                 "9007199254740993",
                                 "1.5e-22",
                                 "4.9e-324",
                                 "0.000000000000000000001",
                                 "1797693134862315.7e292",
                                 "-3.4028235e38",
                                 "000000000000000000012.5",
                                 "12.5",
                                 "-7",
                                 "+4.",
                                 "-.5",
                                 "999999999999999",
                                 "99999999999999.9",
                                 ".000000000000001",
                                 "123456789012.345",
                                 "0.1234567890123456"};
    for (const char* t : texts) {
        EXPECT_EQ(Val(t), std::strtod(t, nullptr)) << t;
    }
    EXPECT_TRUE(std::signbit(Val("-0")));
    EXPECT_TRUE(std::signbit(Val("-0.0e5")));
}

TEST(Numbers, StrAndNumberText) {
    EXPECT_EQ(Str(53), " 53");
    EXPECT_EQ(Str(-5), "-5");
    EXPECT_EQ(Str(0.5), " .5");
    EXPECT_EQ(Str(-0.25), "-.25");
    EXPECT_EQ(numberText(1.2e7), "12000000");
    EXPECT_EQ(numberText(1.5e20), "1.5E+20");
    EXPECT_EQ(numberText(0.00001), "1E-05");
    EXPECT_EQ(numberText(0.0001), ".0001");
    EXPECT_EQ(numberText(0.1f, true), ".1");
    EXPECT_EQ(numberText(1.2e7f, true), "1.2E+07");
    EXPECT_EQ(numberText(1820), "1820");
    EXPECT_EQ(numberText(0), "0");
    // Whole numbers: their digits up to the precision, then the exponent form.
    EXPECT_EQ(numberText(-42), "-42");
    EXPECT_EQ(numberText(9999999.0f, true), "9999999");
    EXPECT_EQ(numberText(1e7f, true), "1E+07");
    EXPECT_EQ(numberText(123456789012345.0), "123456789012345");
    EXPECT_EQ(numberText(1e15), "1E+15");
    EXPECT_EQ(numberText(-1.5e300), "-1.5E+300");
    EXPECT_EQ(Str(-std::numeric_limits<double>::infinity()), " 0");
}

// The digits of a fraction are those of the value rounded to 15 (or 7) significant digits,
// half to even on the exact value, as printf's exponent form gives them: values near a half of
// the last place, results that carry into a new digit, and sweeps of the stored-unit
// fractions, tenths and random values the output files write; the value the text reads back
// as comes with it.
TEST(Numbers, NumberTextRoundsTheExactValue) {
    auto expected = [](double v, bool single) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", single ? 6 : 14, v);
        return std::strtod(buf, nullptr);
    };
    // The value appendNumberText gives back is the one Val reads from its text.
    auto check = [&](double v) {
        for (bool single : {false, true}) {
            std::string text;
            const double back = appendNumberText(text, v, single);
            ASSERT_EQ(std::strtod(text.c_str(), nullptr), expected(v, single))
                << std::hexfloat << v << (single ? " single" : "");
            ASSERT_EQ(back, Val(text)) << std::hexfloat << v << (single ? " single" : "");
        }
    };
    for (double v : {0.1 + 0.2, 1.0 / 3, 2.675, 1.0000000000000005, 9.9999999999999995,
                     0.99999999999999994, 99999.999999999995, 123456.78901234550, 1e-5 / 3,
                     0.012345678901234550, 0.15, 0.45, 1234567.5, 0.99999995, 9999999.5,
                     std::nextafter(0.5, 1.0), std::nextafter(2.5, 0.0), 1e-8, 9.99e-9})
        check(v);
    uint64_t x = 88172645463325252ull;
    auto next = [&x] {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        return x;
    };
    for (int i = 0; i < 100000; ++i) {
        check(double(int(next() % 2000001) - 1000000) / 480.0);
        check(double(int(next() % 200001)) * 0.1);
        check(double(next() >> 11) / double(1ull << 53) * std::pow(10.0, int(next() % 24) - 9));
    }
}

// The text and the value read back from it are those of the earlier implementation (fused
// multiply-add rounding clear of the halves, to_chars' exponent form elsewhere) for every kind
// of double: random bit patterns, random digits at every power of ten, values within a few
// units of the last place of a half of the last digit and of a power of ten, whole numbers and
// Singles, each also negative and at both precisions.
TEST(Numbers, NumberTextIsTheEarlierTextForEveryDouble) {
    uint64_t x = 0x9E3779B97F4A7C15ull;
    auto next = [&x] {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        return x;
    };
    int failures = 0;
    auto check = [&failures](double v) {
        for (double s : {v, -v}) {
            for (bool single : {false, true}) {
                std::string text, expected;
                const double back = appendNumberText(text, s, single);
                const double expectedBack =
                    number_text_reference::referenceNumberText(expected, s, single);
                const bool sameBack =
                    std::bit_cast<uint64_t>(back) == std::bit_cast<uint64_t>(expectedBack) ||
                    (std::isnan(back) && std::isnan(expectedBack));
                if ((text != expected || !sameBack) && ++failures <= 10)
                    ADD_FAILURE() << std::hexfloat << s << (single ? " single: " : ": ") << text
                                  << " " << back << ", expected " << expected << " "
                                  << expectedBack;
            }
        }
    };
    // A double within `ulps` units of its last place of v.
    auto around = [&check](double v, int ulps) {
        double up = v, down = v;
        check(v);
        for (int i = 0; i < ulps; ++i) {
            check(up = std::nextafter(up, HUGE_VAL));
            check(down = std::nextafter(down, -HUGE_VAL));
        }
    };
    for (int i = 0; i < 100000; ++i) {
        check(std::bit_cast<double>(next()));
        check(double(std::bit_cast<float>(uint32_t(next()))));
        // Random digits at a power of ten from 10^-30 to 10^30.
        const double digits = 1 + double(next() >> 11) / double(1ull << 53) * 9;
        check(digits * std::pow(10.0, int(next() % 61) - 30));
        check(double(float(digits * std::pow(10.0, int(next() % 21) - 10))));
        // Whole numbers of 1 to 18 digits.
        check(double(next() % uint64_t(std::pow(10.0, int(next() % 18) + 1))));
    }
    // Halves of the last place of 15 and of 7 digits, the carries of 99…95 among them, and
    // the powers of ten.
    char text[64];
    for (int i = 0; i < 16000; ++i) {
        for (int prec : {15, 7}) {
            const uint64_t top = uint64_t(std::pow(10.0, prec));
            uint64_t n = top / 10 + next() % (top - top / 10);
            if (i % 16 == 0) n = top - 1;
            std::snprintf(text, sizeof text, "%llu5e%d", static_cast<unsigned long long>(n),
                          int(next() % 47) - 32);
            around(std::strtod(text, nullptr), 3);
        }
    }
    for (int p = -40; p <= 40; ++p) {
        std::snprintf(text, sizeof text, "1e%d", p);
        around(std::strtod(text, nullptr), 3);
    }
    EXPECT_EQ(failures, 0);
}

TEST(Numbers, FormatPatternsRoundHalfAwayFromZero) {
    struct Case {
        double v;
        const char* pattern;
        const char* text;
    };
    for (Case c : {Case{12.345, "###0.00", "12.35"},
                   {0, "###0.00", "0.00"},
                   {2.675, "###0.00", "2.68"},
                   {1234.5, "###0.00", "1234.50"},
                   {0.25, "#0.0", "0.3"},
                   {-0.25, "#0.0", "-0.3"},
                   {910, "####0", "910"},
                   {0, "#####", ""},
                   {7, "00", "07"},
                   {2.5, "##0", "3"},
                   {-0.01, "#0.0", "0.0"},
                   {1234567, "#,##0", "1,234,567"},
                   {4, "#0.0", "4.0"}}) {
        EXPECT_EQ(Format(c.v, c.pattern), c.text) << c.v << " " << c.pattern;
    }
}

TEST(Numbers, FormatWritesLargeValuesInFullAndNonFiniteAsZero) {
    std::string big = Format(1e70, "0");
    EXPECT_EQ(big.size(), 71u);
    EXPECT_EQ(big.substr(0, 16), "1000000000000000");
    std::string neg = Format(-1e200, "0");
    EXPECT_EQ(neg[0], '-');
    EXPECT_GE(neg.size(), 201u);
    EXPECT_EQ(neg.find_first_not_of("0123456789", 1), std::string::npos);
    EXPECT_EQ(Format(std::nan(""), "###0.00"), "0.00");
    EXPECT_EQ(Format(INFINITY, "#####0"), "0");
}

TEST(Steps, RetryContinueAndLeave) {
    std::vector<int> answers;
    std::vector<int16_t> reported;
    auto reporter = [&](int16_t n) {
        reported.push_back(n);
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    int tries = 0, after = 0;
    answers = {1, 1, 2};
    Steps steps(reporter);
    EXPECT_FALSE(steps([&] {
        ++tries;
        throwError(61);
    }));
    EXPECT_TRUE(steps([&] { ++after; }));
    EXPECT_EQ(tries, 3);  // retried twice, then continued
    EXPECT_EQ(after, 1);
    EXPECT_EQ(reported, (std::vector<int16_t>{61, 61, 61}));

    answers = {0};
    Steps leave(reporter);
    leave([] { throwError(53); });
    EXPECT_TRUE(leave.left());
    EXPECT_FALSE(leave([&] { ++after; }));
    EXPECT_EQ(after, 1);

    // A failed branch condition continued after counts as taken.
    answers = {2};
    Steps cond(reporter);
    EXPECT_TRUE(cond.when([]() -> bool { throwError(6); }));
}

TEST(Steps, GuardKeepsEveryExceptionOut) {
    std::vector<int16_t> reported;
    auto reporter = [&](int16_t n) {
        reported.push_back(n);
        return 0;
    };
    guardEvent(reporter, [] { throwError(76); });
    guardEvent(reporter, [] { throw std::bad_alloc(); });
    guardEvent(reporter, [] { throw std::logic_error("ours"); });
    guardEvent(reporter, [] { throw 5; });
    EXPECT_EQ(reported, (std::vector<int16_t>{76, 7, 0, 0}));
}

// Work beside the caller: its result is there at join(), what it threw is thrown there, on a
// thread of its own or in turn; left without join() it is waited for and its error dropped.
TEST(Beside, JoinGivesTheResultOrTheErrorOfTheWork) {
    for (bool threaded : {true, false}) {
        int result = 0;
        Beside ok([&] { result = 42; }, threaded);
        ok.join();
        EXPECT_EQ(result, 42) << threaded;

        Beside failing([] { throwError(kErrPathNotFound); }, threaded);
        EXPECT_EQ(errorOf([&] { failing.join(); }), 76) << threaded;

        std::atomic<bool> ran = false;
        EXPECT_EQ(errorOf([&] {
                      Beside left(
                          [&] {
                              ran = true;
                              throwError(kErrDeviceIO);
                          },
                          threaded);
                      throwError(kErrFileNotFound);  // the caller fails first
                  }),
                  53)
            << threaded;
        EXPECT_EQ(ran, threaded) << threaded;  // in turn, it never ran
    }
}

// Pieces made on two threads are used in order, each once and only once it is made, with and
// without the thread beside; a piece whose making failed beside (the first it took, a later
// one) is made again on the caller's thread and the rest still follow; a piece failing there
// ends the work with its error.
TEST(Beside, PiecesMadeOnTwoThreadsAreUsedInOrderEachOnce) {
    constexpr size_t kCount = 300;
    const std::thread::id caller = std::this_thread::get_id();
    for (bool threaded : {true, false})
        for (const int failingBeside : {-1, 0, 5}) {
            SCOPED_TRACE(std::to_string(threaded) + " " + std::to_string(failingBeside));
            std::vector<std::atomic<int>> madeTimes(kCount);
            std::vector<int> value(kCount, -1);
            std::vector<size_t> used;
            std::atomic<int> takenBeside = 0, madeBeside = 0;
            makeInOrder(
                kCount,
                [&](size_t k) {
                    const bool beside = std::this_thread::get_id() != caller;
                    if (beside && takenBeside++ == failingBeside) throwError(kErrOutOfMemory);
                    madeBeside += beside;
                    // Some pieces take longer, so that the caller waits for one beside.
                    std::this_thread::sleep_for(std::chrono::microseconds(k % 5 * 20));
                    value[k] = int(k) * 3;
                    ++madeTimes[k];
                },
                [&](size_t k) {
                    EXPECT_EQ(value[k], int(k) * 3) << k;  // made before it is used
                    used.push_back(k);
                },
                threaded);
            if (threaded) {
                EXPECT_GT(takenBeside, failingBeside);
                EXPECT_EQ(madeBeside, failingBeside < 0 ? takenBeside.load() : failingBeside);
            } else {
                EXPECT_EQ(takenBeside, 0);
            }
            std::vector<size_t> inOrder(kCount);
            for (size_t k = 0; k < kCount; ++k) inOrder[k] = k;
            EXPECT_EQ(used, inOrder);
            for (size_t k = 0; k < kCount; ++k) EXPECT_EQ(madeTimes[k], 1) << k;
        }
    // A piece failing on the caller's thread: its error comes out, the thread beside is joined.
    // The thread beside holds each piece it takes until the caller's has failed, so that the
    // caller's thread comes to make a piece past the third however the two are scheduled; it
    // holds a piece a second at most, so that work whose caller never fails ends, and fails
    // here, instead of hanging.
    std::atomic<int> made = 0;
    std::mutex failing;
    std::condition_variable failed;
    bool callerFailed = false;
    EXPECT_EQ(errorOf([&] {
                  makeInOrder(
                      kCount,
                      [&](size_t k) {
                          if (std::this_thread::get_id() != caller) {
                              std::unique_lock<std::mutex> hold(failing);
                              failed.wait_for(hold, std::chrono::seconds(1),
                                              [&] { return callerFailed; });
                          } else if (k > 3) {
                              {
                                  const std::lock_guard<std::mutex> tell(failing);
                                  callerFailed = true;
                              }
                              failed.notify_all();
                              throwError(kErrDeviceIO);
                          }
                          ++made;
                      },
                      [](size_t) {});
              }),
              57);
    EXPECT_LT(made, int(kCount));
}
