// CP932, fixed-size records and the sequential text files at byte level.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <clocale>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/record_file.h"
#include "common/vb_error.h"
#include "common/vb_text.h"
#include "support/error_of.h"

using namespace vb;
using testing_support::errorOf;

TEST(Cp932, RoundTripsTheCharactersOfTheDrawings) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    for (const Case& c : {Case{"～", "\x81\x60"},
                          {"㎡", "\x87\x75"},
                          {"ｱｲｳ", "\xB1\xB2\xB3"},
                          {"和室", "\x98\x61\x8E\xBA"},
                          {"①", "\x87\x40"},
                          {"ＷＣ", "\x82\x76\x82\x62"},
                          {"A1", "A1"},
                          {"－", "\x81\x7C"}}) {
        Cp932Encoded e = encodeCp932(c.utf8);
        EXPECT_TRUE(e.ok()) << c.utf8;
        EXPECT_EQ(e.bytes, c.bytes) << c.utf8;
        EXPECT_EQ(fromCp932(c.bytes), c.utf8);
    }
}

TEST(Cp932, UnencodableTextIsReportedNeverReplaced) {
    Cp932Encoded e = encodeCp932("a😀b€");
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.bytes, "ab");
    EXPECT_EQ(e.unencodable, "😀€");
    EXPECT_THROW(toCp932("😀"), VbError);
    EXPECT_EQ(cp932Length("ｱ和a"), 4);
    // Damaged bytes decode to the replacement character, never abort.
    EXPECT_EQ(fromCp932("A\x81"), "A\xEF\xBF\xBD");
}

// A writer of many small pieces gives the bytes the encoder gives the whole text, in order,
// across its buffer's flushes: ASCII and Japanese pieces, short and long, written directly into
// its room; a character CP932 cannot hold is reported by name and never written.
TEST(Cp932, PieceWriterGivesTheBytesOfTheWholeText) {
    Cp932Writer w(0);
    std::string whole;
    const std::string longAscii(Cp932Writer::kRoom + 7, 'x');
    const std::string longJapanese = std::string(70, 'a') + "和室";
    for (int i = 0; i < 400; ++i) {
        w.ascii(" 10\r\n");
        w.text("和室");
        w.text("ab");
        char* p = w.room(3);
        p[0] = '1', p[1] = '2', p[2] = ',';
        w.commit(p + 3);
        whole += " 10\r\n和室ab12,";
        if (i % 50 == 0) {
            w.ascii(longAscii);
            w.text(longJapanese);
            whole += longAscii + longJapanese;
        }
    }
    EXPECT_EQ(std::move(w).bytes(), toCp932(whole));

    Cp932Writer bad(0);
    bad.text("a");
    bad.text("😀");
    bad.ascii("b");
    EXPECT_EQ(errorOf([&] { (void)std::move(bad).bytes(); }), 52);
}

// A writer with a sink hands on the bytes the writer without one gives, in order, in pieces of
// at least kPiece bytes but the last, as they are made; a character CP932 cannot hold throws
// at the end, and the last piece is then kept back.
TEST(Cp932, AWriterWithASinkHandsOnTheSameBytesPieceByPiece) {
    auto writeAll = [](Cp932Writer& w, std::string_view last) {
        const std::string longAscii(Cp932Writer::kRoom + 7, 'x');
        for (int i = 0; i < 300000; ++i) {
            w.ascii(" 10\r\n");
            w.text("和室");
            if (i % 1000 == 0) w.ascii(longAscii);
        }
        w.text(last);
    };
    Cp932Writer whole(0);
    writeAll(whole, "end");
    const std::string bytes = std::move(whole).bytes();
    ASSERT_GT(bytes.size(), 2 * Cp932Writer::kPiece);
    std::vector<std::string> pieces;
    Cp932Writer sunk([&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    writeAll(sunk, "end");
    const size_t before = pieces.size();
    EXPECT_GE(before, 2u);  // handed on while it was written
    sunk.finish();
    ASSERT_EQ(pieces.size(), before + 1);
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i + 1 < pieces.size()) {
            EXPECT_GE(pieces[i].size(), Cp932Writer::kPiece) << i;
        }
        joined += pieces[i];
    }
    EXPECT_EQ(joined, bytes);

    pieces.clear();
    Cp932Writer bad([&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    writeAll(bad, "😀");
    const size_t handedOn = pieces.size();
    EXPECT_EQ(errorOf([&] { bad.finish(); }), 52);
    EXPECT_EQ(pieces.size(), handedOn);
}

// Text read from bytes that were not CP932 can be written back: the mark of each damaged
// character becomes the code page's default character "・" (0x81 0x45).
TEST(Cp932, DamagedTextIsWrittenBackWithTheDefaultCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"\x85\xA0", "\x81\x45"},  // a double-byte code that is no character
        {"AB\x83", "AB\x81\x45"},  // a lead byte cut at the field's end
        {"\x98\x61\x81\x20\x98\x61", "\x98\x61\x81\x45\x98\x61"},  // a bad trail byte
    };
    for (auto [damaged, written] : cases) {
        EXPECT_EQ(toCp932(fromCp932(damaged)), written) << damaged;
        EXPECT_TRUE(encodeCp932(fromCp932(damaged)).ok()) << damaged;
    }
    EXPECT_EQ(fromCp932("\x81\x45"), "・");
    EXPECT_EQ(cp932Length(fromCp932("AB\x83")), 4);
    // A character that CP932 has no code for is still refused.
    EXPECT_THROW(toCp932("\xE2\x82\xAC"), VbError);
}

// Plain ASCII is the same bytes in both encodings and is passed through as it is; after the
// first other byte everything goes through the converter, as a trail byte may look like ASCII
// ("表" is 0x95 0x5C, its second byte a backslash).
TEST(Cp932, AsciiPassesThroughAndTrailBytesStayWithTheirLead) {
    std::string ascii;
    for (int c = 0; c < 128; ++c) ascii += static_cast<char>(c);
    EXPECT_EQ(toCp932(ascii), ascii);
    EXPECT_EQ(fromCp932(ascii), ascii);
    EXPECT_EQ(cp932Length(ascii), 128);
    EXPECT_EQ(toCp932("C:\\表\\ソ"), "C:\\\x95\x5C\\\x83\x5C");
    EXPECT_EQ(fromCp932("C:\\\x95\x5C\\\x83\x5C"), "C:\\表\\ソ");
    EXPECT_EQ(fromCp932("ab\x95"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(cp932Length("ab和"), 4);
}

// Each character is converted by itself (and remembered): damaged bytes are marked or listed
// one character at a time, exactly where a conversion of the whole text stops.
TEST(Cp932, DamagedCharactersAreTakenOneAtATime) {
    EXPECT_EQ(fromCp932("\x98\x61\x81\x20\x98\x61"), "和\xEF\xBF\xBD和");  // bad trail: both go
    EXPECT_EQ(fromCp932("\x80\xA0\xB1"), fromCp932("\x80") + fromCp932("\xA0") + "ｱ");
    EXPECT_EQ(fromCp932("\x98\x61\x98"), "和\xEF\xBF\xBD");  // a lead byte at the end
    // A sequence cut short takes the bytes its first byte announces, as the run time does.
    Cp932Encoded e = encodeCp932(
        "和\xE5\x92"
        "a\x80"
        "b\xF0\x9F\x98\x80和");
    EXPECT_EQ(e.bytes,
              "\x98\x61"
              "b\x98\x61");
    EXPECT_EQ(e.unencodable,
              "\xE5\x92"
              "a\x80\xF0\x9F\x98\x80");
    EXPECT_EQ(toCp932("和室和室"), "\x98\x61\x8E\xBA\x98\x61\x8E\xBA");
}

TEST(RecordFile, LittleEndianValuesInNumberedRecords) {
    RecordFile f(8);
    f.setValue(2, 1, 0x1234);
    f.setValue(2, 4, -2);
    ASSERT_EQ(f.bytes().size(), 16u);
    EXPECT_EQ(f.bytes()[8], 0x34);
    EXPECT_EQ(f.bytes()[9], 0x12);
    EXPECT_EQ(f.bytes()[14], 0xFE);
    EXPECT_EQ(f.bytes()[15], 0xFF);
    EXPECT_EQ(f.value(1, 1), 0);  // grown with zero records
    EXPECT_EQ(f.value(2, 4), -2);
    f.setBytes(1, 2, "AB");
    EXPECT_EQ(f.bytesAt(1, 2, 2), "AB");
    EXPECT_THROW(f.setValue(1, 5, 0), VbError);  // past the record
}

TEST(RecordFile, PartialTrailingRecordIsIgnored) {
    std::vector<uint8_t> bytes(8 + 5, 0x11);
    RecordFile f(bytes, 8);
    EXPECT_EQ(f.recordCount(), 1);
    EXPECT_FALSE(f.hasRecord(2));
    EXPECT_EQ(f.value(2, 1), 0);
    EXPECT_EQ(f.value(1, 1), 0x1111);
    // A whole record at once reads as its values one by one.
    std::array<int16_t, 4> v{};
    f.values(1, v);
    EXPECT_EQ(v, (std::array<int16_t, 4>{0x1111, 0x1111, 0x1111, 0x1111}));
    f.values(2, v);
    EXPECT_EQ(v, (std::array<int16_t, 4>{}));
    std::array<int16_t, 5> tooMany{};
    EXPECT_THROW(f.values(1, tooMany), VbError);
}

TEST(TextFiles, WriteQuotesStringsAndWritesNumbersBare) {
    TextWriter w;
    w.write({"C:\\DATA\\"});
    w.write({std::string("㎡"), 1820, 0.5, -0.25, 1.5f});
    w.write({});
    EXPECT_EQ(w.bytes(), "\"C:\\DATA\\\"\r\n\"\x87\x75\",1820,.5,-.25,1.5\r\n\r\n");
}

// A text written or read line after line is encoded or decoded once and reused; a text that
// cannot be written leaves the one before it as it was.
TEST(TextFiles, RepeatedTextsLineAfterLine) {
    TextWriter w;
    w.write({"和室", 1});
    w.write({"和室", 2});
    EXPECT_THROW(w.write({"\xF0\x9F\x98\x80"}), VbError);
    w.print({"和室"});
    w.write({"", "和室"});
    const std::string bytes = w.bytes();
    EXPECT_EQ(bytes,
              "\"\x98\x61\x8E\xBA\",1\r\n\"\x98\x61\x8E\xBA\",2\r\n\x98\x61\x8E\xBA\r\n"
              "\"\",\"\x98\x61\x8E\xBA\"\r\n");
    TextReader r = TextReader::over(bytes);
    std::string text = "left over";
    const char* expected[] = {"和室", "1", "和室", "2", "和室", "", "和室"};
    for (const char* e : expected) {
        r.inputString(text);
        EXPECT_EQ(text, e);
    }
    EXPECT_TRUE(r.eof());
}

TEST(TextFiles, PrintSpacesNumbers) {
    TextWriter w;
    w.print({1820, -5, "x"});
    w.print({"ab"});
    EXPECT_EQ(w.bytes(), " 1820 -5 x\r\nab\r\n");
}

TEST(TextFiles, InputSplitsOnCommasOutsideQuotes) {
    TextReader r("\"a,b\",  12 , .5\r\n\"\x98\x61\x8E\xBA\"\r\n\r\nplain text \r\n-1.2E+07");
    EXPECT_EQ(r.inputString(), "a,b");
    EXPECT_EQ(r.inputNumber(), 12);
    EXPECT_EQ(r.inputNumber(), 0.5);
    EXPECT_EQ(r.inputString(), "和室");
    EXPECT_EQ(r.inputString(), "");  // the empty line
    EXPECT_EQ(r.inputString(), "plain text");
    EXPECT_FALSE(r.eof());
    EXPECT_EQ(r.inputNumber(), -1.2e7);
    EXPECT_TRUE(r.eof());
    try {
        r.inputString();
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), 62);
    }
}

TEST(TextFiles, UnclosedQuoteAndLineInput) {
    TextReader r("first line\r\n\"open");
    EXPECT_EQ(r.lineInput(), "first line");
    EXPECT_EQ(r.inputString(), "open");
    EXPECT_TRUE(r.eof());
    TextReader two("\"C:\\a.bmp\r\n1,2,\"b\"\r\n");
    EXPECT_EQ(two.inputString(), "C:\\a.bmp") << "an open quote ends at the line end";
    EXPECT_EQ(two.inputNumber(), 1);
    EXPECT_EQ(two.inputNumber(), 2);
    EXPECT_EQ(two.inputString(), "b");
    EXPECT_TRUE(TextReader("").eof());
    EXPECT_TRUE(TextReader("\r\n").eof());
}

TEST(TextFiles, SinglesOutOfRangeAreOverflow) {
    TextReader r("3.4E+38,1E-400,-.5,1E+39,1E400,-1D309,0E999");
    EXPECT_FLOAT_EQ(r.inputSingle(), 3.4e38f);
    EXPECT_EQ(r.inputSingle(), 0);
    EXPECT_EQ(r.inputSingle(), -0.5f);
    for (int i = 0; i < 3; ++i) {
        try {
            r.inputSingle();
            ADD_FAILURE() << i;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
    EXPECT_EQ(r.inputSingle(), 0);
}

TEST(TextFiles, NumbersDoNotFollowTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
    TextWriter w;
    w.write({0.5, 1.25f});
    TextReader r("1.5,2.25");
    double a = r.inputNumber(), b = r.inputNumber();
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(w.bytes(), ".5,1.25\r\n");
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2.25);
}

// Number fields read as the classic run time reads them, whatever closes them (a comma, a line
// end of either kind, the end of the bytes), with the field after them read where it starts.
// The texts run from the plain ones of a list through blanks, signs, exponents, the edges of
// fifteen digits and of the Single range to junk and CP932 bytes. No single: error 6.
TEST(TextFiles, NumberFieldsReadTheirClassicValues) {
    struct Case {
        const char* field;
        double number;
        std::optional<float> single;
    } cases[] = {
        {"12", 12, 12.0f},
        {"-0", -0.0, -0.0f},
        {"+5", 5, 5.0f},
        {"1.5", 1.5, 1.5f},
        {".5", .5, .5f},
        {"-.25", -.25, -.25f},
        {"5.", 5, 5.0f},
        {"0.1", 0.1, 0.1f},
        {"-2984.75", -2984.75, -2984.75f},
        {"123456789012345", 123456789012345.0, float(123456789012345.0)},
        {"1234567890123456", 1234567890123456.0, float(1234567890123456.0)},
        {"99999999999999.9", 99999999999999.9, float(99999999999999.9)},
        {"999999999999999.9", 999999999999999.9, float(999999999999999.9)},  // past 2^53
        {"0.000000000000001", 1e-15, float(1e-15)},
        {"0.1234567890123456789", 0.1234567890123456789, float(0.1234567890123456789)},
        {"  7  ", 7, 7.0f},
        {"\t8", 8, 8.0f},
        {"1 2", 12, 12.0f},
        {"- 3", -3, -3.0f},
        {"1E3", 1000, 1000.0f},
        {"2.5e-3", 2.5e-3, float(2.5e-3)},
        {"1D2", 100, 100.0f},
        {"1E", 1, 1.0f},
        {"1E+", 1, 1.0f},
        {"3.4E38", 3.4e38, 3.4e38f},
        {"1E39", 1e39, std::nullopt},
        {"-1E39", -1e39, std::nullopt},
        {"1E-400", 0, 0.0f},
        {"&H10", 16, 16.0f},
        {"&HFFFF", -1, -1.0f},
        {"&O17", 15, 15.0f},
        {"12abc", 12, 12.0f},
        {"1.2.3", 1.2, 1.2f},
        {"5-", 5, 5.0f},
        {"abc", 0, 0.0f},
        {"", 0, 0.0f},
        {"-", 0, 0.0f},
        {".", 0, 0.0f},
        {"--5", 0, 0.0f},
        {"\x82\x50", 0, 0.0f},  // a full-width digit is no digit
        {"12\x82\x50", 12, 12.0f},
        {"\"12\"", 12, 12.0f},
        {"\"1\"2", 1, 1.0f},
        {"12\"3\"", 12, 12.0f},
    };
    auto bits = [](auto v) {
        using Bits = std::conditional_t<sizeof(decltype(v)) == 8, uint64_t, uint32_t>;
        return std::bit_cast<Bits>(v);
    };
    for (const Case& c : cases)
        for (const char* close : {",", "\r\n", "\n", ""}) {
            // An empty field is one only before a comma: the reading moves over a line end
            // at its start, and the end of the bytes is past the last field.
            if (!*c.field && *close != ',') continue;
            const std::string text = std::string(c.field) + close + (*close ? "7" : "");
            const std::string what = "\"" + text + "\"";
            TextReader number(text);
            EXPECT_EQ(bits(number.inputNumber()), bits(c.number)) << what;
            TextReader single(text);
            if (c.single) {
                EXPECT_EQ(bits(single.inputSingle()), bits(*c.single)) << what;
            } else {
                EXPECT_EQ(errorOf([&] { single.inputSingle(); }), kErrOverflow) << what;
                continue;
            }
            for (TextReader* r : {&number, &single}) {
                if (*close) {
                    EXPECT_EQ(r->inputNumber(), 7) << what << ": the next field";
                }
                EXPECT_TRUE(r->eof()) << what;
            }
        }
}
