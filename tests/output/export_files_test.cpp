// The DXF/SXF export's files: the DXF.DUM records as written and read back, the DXF writer's
// header, tables and entities, the SXF writer's features (checked by the structural checker),
// the number forms, and the logic of the format and save dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>

#include "common/cp932.h"
#include "common/files.h"
#include "common/vb_error.h"
#include "common/vb_format.h"
#include "output/runs/dxf_export_run.h"
#include "output/runs/export_dialogs.h"
#include "output/sinks/dxf_dum.h"
#include "output/sinks/dxf_writer.h"
#include "output/sinks/number_forms.h"
#include "output/sinks/sxf_writer.h"
#include "sfc_checker.h"
#include "support/error_of.h"
#include "support/one_processor.h"

using namespace brak;
namespace fs = std::filesystem;
using testing_support::errorOf;

namespace {

void expectSameRecords(const std::vector<DxfDumRecord>& a, const std::vector<DxfDumRecord>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind) << i;
        for (size_t k = 0; k < 5; ++k)
            EXPECT_TRUE(a[i].v[k] == b[i].v[k] &&
                        std::signbit(a[i].v[k]) == std::signbit(b[i].v[k]))
                << i << " " << k << ": " << a[i].v[k] << " " << b[i].v[k];
        EXPECT_EQ(a[i].text, b[i].text) << i;
    }
}

// The records read back from the writer's bytes, which the records it hands on in memory are;
// and the DXF that copies their numbers' texts from the bytes is the DXF that formats the
// values read back, in both text slot forms.
std::vector<DxfDumRecord> readBack(const DxfDumWriter& w) {
    std::vector<DxfDumRecord> read = readStandardDxfDum(w.bytes());
    const std::vector<DxfDumRecord> inMemory = w.standardRecords();
    expectSameRecords(inMemory, read);
    DxfDumWriter taken = w;
    expectSameRecords(taken.takeStandardRecords(), read);
    for (const TextSlot slot : {TextSlot::Angle, TextSlot::DirectionCode}) {
        const DxfWriteOptions options{slot};
        EXPECT_EQ(dxfFileBytes(inMemory, 40100, 28450, options, w.bytes()),
                  dxfFileBytes(read, 40100, 28450, options));
    }
    return read;
}

// The value lines that follow group code `code` in a DXF text.
std::vector<std::string> groupValues(const std::string& dxf, const std::string& code) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = dxf.find(code + "\r\n", at)) != std::string::npos) {
        if (at == 0 || dxf[at - 1] == '\n') {
            const size_t v = at + code.size() + 2;
            out.push_back(dxf.substr(v, dxf.find("\r\n", v) - v));
        }
        at += code.size() + 2;
    }
    return out;
}

SxfParams sxfParams(int paper = 1, int format = 2) {
    SxfParams p;
    p.format = format;
    p.lineWidth = 3;
    p.hx = exportSheet(paper).hx;
    p.hy = exportSheet(paper).hy;
    p.paperCode = paper;
    p.fileName = "AB____M.SFC";
    p.written = std::tm{};
    p.written.tm_year = 126;
    p.written.tm_mon = 11;
    p.written.tm_mday = 17;
    p.written.tm_hour = 5;
    p.written.tm_min = 4;
    p.written.tm_sec = 3;
    return p;
}

}  // namespace

TEST(ExportNumbers, TheGeneralPrintFormAndTheSignedForm) {
    struct Case {
        double v;
        const char* print;
    };
    const Case cases[] = {{-40100, "-40100 "}, {12.5, " 12.5 "},
                          {0, " 0 "},          {0.25, " .25 "},
                          {-0.5, "-.5 "},      {1820.0 / 960, " 1.89583333333333 "},
                          {1e20, " 1E+20 "},   {360, " 360 "}};
    for (const Case& c : cases) {
        EXPECT_EQ(numfmt::printNumber(c.v), c.print) << c.v;
        std::string s = c.print;
        EXPECT_EQ(numfmt::signedNumber(c.v), s.substr(0, s.size() - 1)) << c.v;
    }
}

TEST(ExportNumbers, TheSignedFormIsStrOverEveryKindOfValue) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  1e15,
                                  -1e15,
                                  999999999999999.0,
                                  0.0001,
                                  0.00001,
                                  -0.000099999999999999,
                                  0.5,
                                  -2.5};
    std::mt19937_64 random(35);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> power(-12, 18);
    for (int i = 0; i < 20000; ++i) {
        const double v = unit(random) * std::pow(10.0, power(random));
        values.push_back(v);
        values.push_back(std::round(v * 100) / 100);  // the export's centimetre fractions
        values.push_back(std::round(v) + 0.5);        // halves
    }
    for (double v : values) ASSERT_EQ(numfmt::signedNumber(v), vb::Str(v)) << v;
}

TEST(DxfDumRecords, WrittenAndReadBackByTheirRules) {
    DxfDumWriter w;
    w.line(0, 1, 2, 3, 4);  // kind 0 of the line writer is a solid line
    w.line(1, 1, 2, 3, 4);  // the same again: dropped
    w.line(2, -1.5, 2, 3, 4);
    w.line(1, 1, 2, 3, 4);  // the same as two records before: kept
    w.circle(true, 0, 0, 50);
    w.arc(10, 20, 30, 300, 420);
    w.textWithAngle(1000, 2000, 90, 275, " 1825");
    w.levelText(5, 6, 183.333333333333, "洋,室");
    EXPECT_EQ(w.bytes().substr(0, 20), " 1 , 1 , 2 , 3 , 4 \r");
    EXPECT_NE(w.bytes().find("\r\n9, 0 , 0 , 50 \r\n"), std::string::npos);
    EXPECT_NE(w.bytes().find(vb::toCp932("7, 5 , 6 , 183.333333333333 ,洋,室\r\n")),
              std::string::npos);
    const auto r = readBack(w);
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].kind, 1);
    EXPECT_EQ(r[1].kind, 2);
    EXPECT_EQ(r[1].v[0], -1.5);
    EXPECT_EQ(r[2].kind, 1);
    EXPECT_EQ(r[3].kind, 9);
    EXPECT_EQ(r[4].kind, 5);
    EXPECT_EQ(r[4].v[3], 300);
    EXPECT_EQ(r[4].v[4], 420);
    EXPECT_EQ(r[5].text, "1825");  // the leading blank goes
    EXPECT_EQ(r[5].v[2], 90);
    EXPECT_EQ(r[6].text, "洋,室");  // a comma inside the text survives
    EXPECT_EQ(r[6].v[2], 183.333333333333);
}

TEST(DxfDumRecords, RepeatsDroppedByNumbersOnlyAndShortRecordsEndTheReading) {
    DxfDumWriter w;
    w.textWithAngle(1, 2, 0, 275, "12");
    w.textWithAngle(1, 2, 0, 275, "34");  // other text, same numbers: dropped
    w.circle(false, 7, 8, 9);
    // A circle keeps the arc slots of the record before; the next arc repeats them all.
    const std::string bytes =
        std::string(w.bytes()) + "5,7,8,9,0,275\r\n" + "1, 1, 2, 3\r\n" + "4,1,1,1\r\n";
    const auto r = readStandardDxfDum(bytes);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].text, "12");
    EXPECT_EQ(r[1].kind, 4);
    EXPECT_EQ(r[2].kind, 5);
    EXPECT_TRUE(readStandardDxfDum("").empty());
}

// The records handed on in memory are those read back from the bytes, whatever was written:
// numbers of every size, repeats, a text with blanks before it or a line end in it, a kind
// whose line the reading cannot take, a number too large to read back.
TEST(DxfDumRecords, TheRecordsInMemoryAreTheBytesReadBack) {
    std::mt19937_64 rng(5);
    DxfDumWriter numbers;
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, int(rng() % 40) - 20);
        const double v = (double(rng() % 2000001) - 1e6) / 7.0 * scale;
        const float single = float(v);
        numbers.line(1 + i % 3, v, single, std::nextafter(v, 1e300), -v * 1e10);
        if (i % 100 == 0) numbers.line(1, v, v, v, v);
        if (i % 100 == 0) numbers.line(1, v, v, v, v);  // a repeat
    }
    EXPECT_EQ(readBack(numbers).size(), 20200u);

    struct Case {
        const char* what;
        std::function<void(DxfDumWriter&)> write;
    };
    const Case cases[] = {{"texts",
                           [](DxfDumWriter& w) {
                               w.textWithAngle(1, 2, 90, 275, "  間取り, 2");
                               w.levelText(3, 4, 200, "");
                               w.levelText(3, 4, 200, "FL+600");
                               w.arc(0, 0, 10, 0, 400);
                               w.circle(true, 1, 2, 3);
                               w.literalLine(0.5, -0.25, 1e-9, 123456789012345.0);
                               w.line(0, 1, 2, 3, 4);
                           }},
                          {"a line end in a text",
                           [](DxfDumWriter& w) {
                               w.line(2, 1, 2, 3, 4);
                               w.levelText(3, 4, 200, "a\n7,1,2,3,x");
                               w.line(3, 1, 2, 3, 4);
                           }},
                          {"a line of a text's kind",
                           [](DxfDumWriter& w) {
                               w.line(1, 1, 2, 3, 4);
                               w.line(7, 5, 6, 7, 8);
                               w.line(6, 5, 6, 7, 8);
                               w.line(1, 1, 2, 3, 4);
                           }},
                          {"numbers that print as 0",
                           [](DxfDumWriter& w) {
                               const double inf = std::numeric_limits<double>::infinity();
                               w.line(1, -0.0, inf, -inf, std::nan(""));
                               w.textWithAngle(-0.0, inf, 0, -0.0, "x");
                               w.levelText(-inf, 0.0, -0.0, "y");
                           }},
                          {"a record cut short before a number too large",
                           [](DxfDumWriter& w) {
                               w.line(1, 1, 2, 3, 4);
                               w.line(5, 1, 2, 3, 4);
                               w.line(1, std::numeric_limits<double>::max(), 0, 0, 0);
                           }},
                          {"a kind of no record",
                           [](DxfDumWriter& w) {
                               w.line(12, 1, 2, 3, 4);
                               w.line(1, 1, 2, 3, 4);
                           }},
                          {"lines of a circle's kind", [](DxfDumWriter& w) {
                               w.line(8, 1, 2, 3, 4);
                               w.line(4, 1, 2, 3, 5);
                               w.line(9, 1, 2, 3, 6);
                               w.circle(false, 1, 2, 3);
                               w.line(2, 1, 2, 3, 4);
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DxfDumWriter w;
        c.write(w);
        readBack(w);
    }

    DxfDumWriter huge;
    huge.line(1, 0, 0, 0, 0);
    huge.line(1, std::numeric_limits<double>::max(), 0, 0, 0);
    EXPECT_EQ(errorOf([&] { readStandardDxfDum(huge.bytes()); }), vb::kErrOverflow);
    EXPECT_EQ(errorOf([&] { huge.standardRecords(); }), vb::kErrOverflow);
    // Read in their order: a line of a text's kind after the number too large is never read.
    huge.line(7, 1, 2, 3, 4);
    EXPECT_EQ(errorOf([&] { huge.takeStandardRecords(); }), vb::kErrOverflow);
}

// A slot that a record does not read holds the value of the record kept before it, with that
// record's text of it: a repeat left out between them hands on nothing of its own.
TEST(DxfDumRecords, ASlotNotReadHoldsTheKeptRecordsTextOfIt) {
    DxfDumWriter w;
    w.line(2, 1, 2, 3, 4.5);
    w.line(2, 1, 2, 3, 4.5);
    w.circle(false, 5, 6, 7);
    const std::vector<DxfDumRecord> records = w.standardRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].v[3], 4.5);
    EXPECT_EQ(records[1].printed[3].at, records[0].printed[3].at);
    EXPECT_EQ(printedSlot(records[1], 3, w.bytes()), " 4.5 ");
    EXPECT_EQ(printedSlot(records[1], 2, w.bytes()), " 7 ");
}

// Lines written on two writers and the second appended to the first are the lines written on
// one in turn, whatever line the second starts at: the same bytes, and the same records with
// the same places of their numbers, or the same error. A record at the start of the second
// writer may repeat the last one of the first, and takes the slots its kind does not read
// from it.
TEST(DxfDumRecords, LinesWrittenApartAndAppendedAreLinesWrittenInTurn) {
    using Write = std::function<void(DxfDumWriter&)>;
    const double huge = std::numeric_limits<double>::max();
    const std::vector<std::pair<const char*, std::vector<Write>>> scripts = {
        {"repeats and kept slots",
         {[](DxfDumWriter& w) { w.arc(1, 2, 3, 40, 50); },
          [](DxfDumWriter& w) { w.circle(false, 1, 2, 3); },
          [](DxfDumWriter& w) { w.circle(false, 1, 2, 3); },
          [](DxfDumWriter& w) { w.line(1, 1, 2, 3, 4); },
          [](DxfDumWriter& w) { w.literalLine(1, 2, 3, 4); },
          [](DxfDumWriter& w) { w.levelText(1, 2, 3, "間"); },
          [](DxfDumWriter& w) { w.circle(true, 1, 2, 3); },
          [](DxfDumWriter& w) { w.textWithAngle(-0.0, 2.5, 90, 275, "12"); },
          [](DxfDumWriter& w) { w.line(2, 0.1, 1e-7, 123456.789, -4); },
          [](DxfDumWriter& w) { w.line(2, 0.1, 1e-7, 123456.789, -4); }}},
        {"a line of a text's kind",
         {[](DxfDumWriter& w) { w.line(1, 1, 2, 3, 4); },
          [](DxfDumWriter& w) { w.line(6, 5, 6, 7, 8); },
          [](DxfDumWriter& w) { w.line(1, 1, 2, 3, 4); }}},
        {"a line end in a text",
         {[](DxfDumWriter& w) { w.line(3, 1, 2, 3, 4); },
          [](DxfDumWriter& w) { w.levelText(3, 4, 200, "a\n7,1,2,3,x"); },
          [](DxfDumWriter& w) { w.line(3, 1, 2, 3, 4); }}},
        {"a line of a circle's kind",
         {[](DxfDumWriter& w) { w.line(8, 1, 2, 3, 4); },
          [](DxfDumWriter& w) { w.line(4, 1, 2, 3, 5); },
          [](DxfDumWriter& w) { w.circle(false, 1, 2, 3); }}},
        {"a record cut short",
         {[](DxfDumWriter& w) { w.line(1, 1, 2, 3, 4); },
          [](DxfDumWriter& w) { w.line(5, 1, 2, 3, 4); },
          [](DxfDumWriter& w) { w.line(1, 5, 6, 7, 8); }}},
        {"a number too large",
         {[](DxfDumWriter& w) { w.line(1, 1, 2, 3, 4); },
          [huge](DxfDumWriter& w) { w.line(1, huge, 0, 0, 0); },
          [](DxfDumWriter& w) { w.line(7, 1, 2, 3, 4); }}},
    };
    // The records, or the error they give.
    auto recordsOf = [](DxfDumWriter& w) {
        std::vector<DxfDumRecord> records;
        const int error = errorOf([&] { records = w.standardRecords(); });
        return std::pair{error, records};
    };
    for (const auto& [what, writes] : scripts) {
        DxfDumWriter inTurn;
        for (const Write& write : writes) write(inTurn);
        const auto [error, records] = recordsOf(inTurn);
        for (size_t start = 0; start <= writes.size(); ++start) {
            SCOPED_TRACE(std::string(what) + ", the second from line " + std::to_string(start));
            DxfDumWriter first, second;
            for (size_t i = 0; i < writes.size(); ++i) writes[i](i < start ? first : second);
            first.append(std::move(second));
            EXPECT_EQ(first.bytes(), inTurn.bytes());
            EXPECT_EQ(first.records(), inTurn.records());
            const auto [appendedError, appended] = recordsOf(first);
            EXPECT_EQ(appendedError, error);
            expectSameRecords(appended, records);
            for (size_t i = 0; i < std::min(appended.size(), records.size()); ++i)
                for (size_t k = 0; k < 5; ++k)
                    EXPECT_TRUE(appended[i].printed[k].at == records[i].printed[k].at &&
                                appended[i].printed[k].length == records[i].printed[k].length)
                        << i << " " << k;
        }
    }
}

TEST(DxfWriter, AnEmptyListGivesAWholeFileWithTheSheetLimits) {
    const std::string dxf = dxfFileBytes({}, 19500, 13600);
    const std::string head = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n999\r\nDXFOUT for MORVANE\r\n";
    const std::string tail = "ENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    EXPECT_EQ(dxf.substr(0, head.size()), head);
    EXPECT_EQ(dxf.substr(dxf.size() - tail.size()), tail);
    const auto tens = groupValues(dxf, " 10");
    ASSERT_GE(tens.size(), 6u);
    EXPECT_EQ(tens[1], "-19500 ");  // $EXTMIN
    EXPECT_EQ(tens[2], " 19500 ");
    const auto twenties = groupValues(dxf, " 20");
    EXPECT_EQ(twenties[3], "-13600 ");  // $LIMMIN
    EXPECT_EQ(groupValues(dxf, "  2").size(), 4u + 3 + 4 + 16 + 2);
    EXPECT_NE(dxf.find(vb::toCp932("一点鎖線 (__ . __ . __ . __ . __ . __ .)")), std::string::npos);
    EXPECT_NE(dxf.find("  0\r\nSTYLE\r\n  2\r\nBIGFONT\r\n"), std::string::npos);
}

// The header names the version the file is written in (R12) before the code page of its texts:
// a reader takes the code page only for the versions that have one, so it must know the version
// first.
TEST(DxfWriter, TheHeaderNamesTheVersionAndThenTheCodePageForBothExports) {
    for (const DxfWriteOptions& options :
         {DxfWriteOptions{}, DxfWriteOptions{TextSlot::DirectionCode}}) {
        const std::string dxf = dxfFileBytes({}, 19500, 13600, options);
        const std::string header = dxf.substr(0, dxf.find("  0\r\nENDSEC\r\n"));
        const size_t version = header.find("  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n");
        const size_t codePage = header.find("  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n");
        EXPECT_NE(version, std::string::npos);
        EXPECT_NE(codePage, std::string::npos);
        EXPECT_LT(version, codePage);
    }
}

TEST(DxfWriter, EntitiesByRecordKind) {
    DxfDumWriter w;
    w.textWithAngle(1000, 2000, 0, 275, " 1825");
    w.textWithAngle(1000, 2000, 90, 275, " 1826");
    w.levelText(5, 6, 275, "洋");
    w.line(2, 1, 2, 3, 4);
    w.line(8, 1, 2, 3, 5);
    w.arc(0, 0, 10, 300, 420);
    const std::string bytes = std::string(w.bytes()) + "10, 1, 2, 3\r\n0, 1, 2, 4\r\n";
    const std::string dxf = dxfFileBytes(readStandardDxfDum(bytes), 40100, 28450);
    const std::string entities = dxf.substr(dxf.find("ENTITIES"));
    EXPECT_EQ(
        groupValues(entities, "  0"),
        (std::vector<std::string>{"TEXT", "TEXT", "TEXT", "LINE", "LINE", "ARC", "ENDSEC", "EOF"}));
    EXPECT_EQ(groupValues(entities, " 11"),
              (std::vector<std::string>{" 1400 ", " 1000 ", " 3 ", " 3 "}));
    EXPECT_EQ(groupValues(entities, " 21"),
              (std::vector<std::string>{" 2000 ", " 2400 ", " 4 ", " 5 "}));
    EXPECT_EQ(groupValues(entities, " 50"), (std::vector<std::string>{" 90 ", " 300 "}));
    EXPECT_EQ(groupValues(entities, " 51"), (std::vector<std::string>{" 420 "}));
    EXPECT_EQ(groupValues(entities, "  7"),
              (std::vector<std::string>{"MONOTXT", "MONOTXT", "BIGFONT"}));
    EXPECT_EQ(groupValues(entities, " 72").size(), 2u);
    EXPECT_EQ(groupValues(entities, "  8"),
              (std::vector<std::string>{"90", "90", "90", "1", "120", "1"}));
    EXPECT_EQ(groupValues(entities, "  6"), (std::vector<std::string>{"DOT"}));
    EXPECT_EQ(groupValues(entities, "  1"),
              (std::vector<std::string>{"1825", "1826", vb::toCp932("洋")}));
}

TEST(DxfDum, ALeadByteCutAtATextsEndIsWrittenAsTheDefaultCharacter) {
    const std::string bytes = "7,100,200,275," + vb::toCp932("和室") + "\x83\r\n";
    const auto records = readStandardDxfDum(bytes);
    ASSERT_EQ(records.size(), 1u);
    const std::string dxf = dxfFileBytes(records, 40100, 28450);
    EXPECT_NE(dxf.find(vb::toCp932("和室・")), std::string::npos);
    const std::string sfc = sxfFileBytes(records, sxfParams());
    EXPECT_NE(sfc.find(vb::toCp932("和室・")), std::string::npos);
    EXPECT_TRUE(sfc_test::check(sfc, 40100, 28450).errors.empty());
}

TEST(DxfDum, ATextCp932CannotHoldLeavesBothFilesUnwrittenAndIsNamed) {
    DxfDumRecord r;
    r.kind = kDumTextLevel;
    r.text = "a😀b";
    for (int format : {1, 2}) {
        try {
            const std::string file =
                format == 1 ? dxfFileBytes({r}, 40100, 28450) : sxfFileBytes({r}, sxfParams());
            ADD_FAILURE() << "written: " << file.size() << " bytes";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 52);
            EXPECT_NE(std::string(e.what()).find("😀"), std::string::npos) << e.what();
        }
    }
}

// The export's file goes to its place as it is made; one whose last text CP932 cannot hold is
// never there, after megabytes of it were written: the file it was to replace stays as it was
// and nothing is left beside it.
TEST(DxfDum, AFileThatCannotBeMadeWholeLeavesTheOldOne) {
    char tmpl[] = "/tmp/export-files-test-XXXXXX";
    const fs::path folder = mkdtemp(tmpl);
    const fs::path target = folder / "HOUSE1M.DXF";
    for (int format : {1, 3}) {
        SCOPED_TRACE(format);
        std::ofstream(target, std::ios::binary) << "old";
        DxfDumWriter w;
        for (int i = 0; i < 40000; ++i) w.line(1, i, -i, 2 * i, 0.5);
        std::vector<DxfDumRecord> records = w.takeStandardRecords();
        DxfDumRecord& text = records.emplace_back();
        text.kind = kDumTextLevel;
        text.text = "a😀b";
        size_t handedOn = 0;
        EXPECT_EQ(errorOf([&] {
                      vb::safeSave(target, [&](const vb::ContentWriter& write) {
                          writeStandardExportFile(sheetRecords(records, 1), format, 3,
                                                  "HOUSE1M.DXF", {}, w.bytes(),
                                                  [&](std::string_view piece) {
                                                      handedOn += piece.size();
                                                      write(piece);
                                                  });
                      });
                  }),
                  52);
        EXPECT_GT(handedOn, 2 * vb::Cp932Writer::kPiece);
        EXPECT_EQ(vb::readWholeFile(target), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
    fs::remove_all(folder);
}

TEST(SxfWriter, AKatakanaSetNameIsWholeInTheHeader) {
    SxfParams p = sxfParams();
    p.fileName = exportFileName("Aｱｲ", 2);
    const std::string sfc = sxfFileBytes({}, p);
    EXPECT_NE(sfc.find(vb::toCp932("FILE_NAME('Aｱｲ___M.SFC',")), std::string::npos);
    EXPECT_TRUE(sfc_test::check(sfc, 40100, 28450).errors.empty());
}

TEST(SxfWriter, AnEmptyListGivesTheDefinitionsTheSheetAndTheLayers) {
    const std::string sfc = sxfFileBytes({}, sxfParams());
    const sfc_test::Check c = sfc_test::check(sfc, 40100, 28450);
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    ASSERT_EQ(c.features.size(), 35u + 6);
    EXPECT_EQ(c.features[34].name, "text_font_feature");
    EXPECT_EQ(c.features[35].number, 360);
    EXPECT_EQ(c.features[35].name, "drawing_sheet_feature");
    EXPECT_EQ(c.features[39].number, 400);
    EXPECT_EQ(c.features[40].name, "sfig_locate_feature");
    EXPECT_EQ(c.features[40].args[1], "縮尺１／１００");
    const std::string text = vb::fromCp932(sfc);
    EXPECT_NE(text.find("FILE_NAME('AB____M.SFC',\r\n    '2026-12-17T05:04:03',\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n"),
              std::string::npos);
    const std::string tail = "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(SxfWriter, RecordFeaturesInMillimetresFromTheLowerLeftCorner) {
    DxfDumWriter w;
    w.line(1, -40100, -28450, 40100, 28450);
    w.circle(true, 0, 0, 10);  // second-layer circle: no feature
    w.arc(0, 0, 1000, 300, 420);
    w.textWithAngle(0, 0, 0, 275, " 1825");
    w.textWithAngle(0, 0, 90, 275, "123");
    w.levelText(0, 0, 275, "洋");
    w.line(2, 0, 0, 100, 0);
    const auto records = readBack(w);
    for (int format : {2, 3}) {
        const std::string sfc = sxfFileBytes(records, sxfParams(1, format));
        const sfc_test::Check c = sfc_test::check(sfc, 40100, 28450);
        EXPECT_TRUE(c.errors.empty()) << c.errors.front();
        EXPECT_TRUE(sfc_test::matchesRecords(c, records, 40100, 28450).empty());
        ASSERT_EQ(c.features.size(), 35u + 6 + 6);
        const std::string C = format == 2 ? "8" : "1";
        const auto& line = c.features[35];
        EXPECT_EQ(line.number, 360);
        EXPECT_EQ(line.args,
                  (std::vector<std::string>{"1", C, "1", "3", " 0", " 0", " 802", " 569"}));
        const auto& arc = c.features[36];
        EXPECT_EQ(arc.number, 370);  // the circle of the second layer took no number
        EXPECT_EQ(arc.args[1], C);
        EXPECT_EQ(arc.args[8], " 300");
        EXPECT_EQ(arc.args[9], " 60");
        EXPECT_EQ(c.features[37].args[7], " 5");
        EXPECT_EQ(c.features[37].args[9], "0.000000");
        EXPECT_EQ(c.features[38].args[7], " 3.75");
        EXPECT_EQ(c.features[38].args[9], "90.000000");
        EXPECT_EQ(c.features[39].args[0], "4");
        EXPECT_EQ(c.features[39].args[3], "洋");
        EXPECT_EQ(c.features[40].args, (std::vector<std::string>{"2", "6", "18", "3", " 401",
                                                                 " 284.5", " 402", " 284.5"}));
    }
}

// A layer code that is not ASCII goes into the heads of the features that carry it as it goes
// into a code of its own: encoded, or named when CP932 cannot hold it.
TEST(SxfWriter, ALayerCodeThatIsNotAsciiIsEncodedInTheHeadsThatCarryIt) {
    DxfDumWriter w;
    w.line(2, 0, 0, 100, 0);
    w.circle(false, 0, 0, 10);
    w.line(1, 0, 0, 100, 0);
    const auto records = readBack(w);
    SxfParams p = sxfParams();
    p.rules.patternLayer = "層";
    const std::string sfc = vb::fromCp932(sxfFileBytes(records, p));
    EXPECT_NE(sfc.find("line_feature('層','6','18','3',' 401',"), std::string::npos);
    EXPECT_NE(sfc.find("circle_feature('層','7','1','3',' 401',' 284.5',' .1')"),
              std::string::npos);
    EXPECT_NE(sfc.find("line_feature('1','8','1','3',' 401',"), std::string::npos);
    p.rules.patternLayer = "😀";
    EXPECT_EQ(errorOf([&] { sxfFileBytes(records, p); }), 52);
}

// A sheet large enough that the writers make it in pieces on two threads: every kind, repeats
// and a second layer's circle (no feature) in every piece and a repeat just after the middle, a
// piece's start, and a character CP932 cannot hold in an early and a late piece. The entities
// follow the records in order, the features are numbered on across the pieces, the file handed
// on in pieces is the file made whole, and the error names both characters in their order. On
// one processor the sheet is one piece, made in turn, and the files are the same.
TEST(ExportWriters, ALargeSheetMadeInPiecesIsTheSheetInTurn) {
    std::vector<DxfDumRecord> records;
    auto add = [&](int kind, double a, double b, double c, std::string text = {}) {
        DxfDumRecord& r = records.emplace_back();
        r.kind = kind;
        r.v = {a, b, c, c + 1, 400};
        r.text = std::move(text);
    };
    const size_t n = kRecordsSplit + 7;
    for (size_t i = 0; records.size() < n; ++i) {
        const double x = double(i) - 2000;
        switch (i % 7) {
            case 0:
                add(kDumLine, x, -x, 2 * x);
                break;
            case 1:
                add(kDumCircle2, x, 1, 10);
                break;
            case 2:
                add(kDumArc, x, 2, 30);
                break;
            case 3:
                add(kDumTextAngle, x, 3, 90, "和" + std::to_string(i));
                break;
            case 4:
                add(kDumLine2, x, 4, 5);
                break;
            case 5:
                records.push_back(records.back());
                break;  // a repeat
            default:
                add(kDumTextLevel, x, 5, 275, "洋");
                break;
        }
    }
    // The first record of the ninth piece repeats the last of the eighth.
    records[n / 2] = records[n / 2 - 1];
    ASSERT_GE(records.size(), kRecordsSplit);

    std::string sfcs[2];
    for (const bool detail : {false, true}) {
        SCOPED_TRACE(detail);
        SxfParams p = sxfParams();
        if (detail) p.rules = detailSxfRules();
        const std::string sfc = sfcs[detail] = sxfFileBytes(records, p);
        const sfc_test::Check c = sfc_test::check(sfc, 40100, 28450);
        EXPECT_TRUE(c.errors.empty()) << c.errors.front();
        EXPECT_EQ(sfc_test::matchesRecords(
                      c, records, 40100, 28450,
                      detail ? sfc_test::detailRecordRules() : sfc_test::RecordRules{}),
                  std::vector<std::string>{});
        std::string pieces;
        writeSxfFile(records, p, [&](std::string_view piece) { pieces += piece; });
        EXPECT_TRUE(pieces == sfc);
    }

    const std::string dxf = dxfFileBytes(records, 40100, 28450);
    std::vector<std::string> xs;
    for (const DxfDumRecord& r : records) xs.push_back(numfmt::printNumber(r.v[0]));
    const std::string entities = dxf.substr(dxf.find("ENTITIES"));
    EXPECT_EQ(groupValues(entities, " 10"), xs);
    std::string pieces;
    writeDxfFile(records, dumExtent(records, 40100, 28450, TextSlot::Angle), 40100, 28450, {}, {},
                 [&](std::string_view piece) { pieces += piece; });
    EXPECT_TRUE(pieces == dxf);

    {
        const OneProcessor one;
        ASSERT_TRUE(one.held());
        EXPECT_EQ(Pieces(records.size()).count, 1u);
        EXPECT_TRUE(dxfFileBytes(records, 40100, 28450) == dxf);
        pieces.clear();
        writeDxfFile(records, dumExtent(records, 40100, 28450, TextSlot::Angle), 40100, 28450, {},
                     {}, [&](std::string_view piece) { pieces += piece; });
        EXPECT_TRUE(pieces == dxf);
        for (const bool detail : {false, true}) {
            SxfParams p = sxfParams();
            if (detail) p.rules = detailSxfRules();
            EXPECT_TRUE(sxfFileBytes(records, p) == sfcs[detail]) << detail;
        }
    }
    EXPECT_EQ(Pieces(records.size()).count, vb::secondProcessor() ? Pieces::kPieces : 1u);

    records[10].text = "a😀b";
    records[n - 5].text = "c🍣d";
    for (const bool oneProcessor : {false, true}) {
        std::optional<OneProcessor> one;
        if (oneProcessor) one.emplace();
        for (int format : {1, 2}) {
            SCOPED_TRACE(std::to_string(format) + (oneProcessor ? " on one processor" : ""));
            try {
                const std::string file = format == 1 ? dxfFileBytes(records, 40100, 28450)
                                                     : sxfFileBytes(records, sxfParams());
                ADD_FAILURE() << "written: " << file.size() << " bytes";
            } catch (const vb::VbError& e) {
                EXPECT_EQ(e.number(), 52);
                EXPECT_NE(std::string(e.what()).find("😀🍣"), std::string::npos) << e.what();
            }
        }
    }
}

TEST(SfcChecker, FindsTheFaultsItLooksFor) {
    DxfDumWriter w;
    w.line(1, 0, 0, 100, 100);
    const auto records = readBack(w);
    const std::string good = vb::fromCp932(sxfFileBytes(records, sxfParams()));
    auto errorsOf = [](const std::string& text) {
        return sfc_test::check(vb::toCp932(text), 40100, 28450).errors;
    };
    EXPECT_TRUE(errorsOf(good).empty());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    EXPECT_FALSE(errorsOf(replaced("#370 =", "#375 =")).empty());
    EXPECT_FALSE(errorsOf(replaced("'1','8','1','3',", "'1','8','1','3',' 1',")).empty());
    EXPECT_FALSE(errorsOf(replaced("'1','8','1','3',", "'5','8','1','3',")).empty());
    EXPECT_FALSE(errorsOf(replaced("' 401'", "' 900'")).empty());
    EXPECT_FALSE(errorsOf(replaced("END-ISO-10303-21;", "")).empty());
    EXPECT_FALSE(errorsOf(replaced("ASSOCIATIVE_DRAUGHTING", "ASSOCIATIVE_DRAUGHTHING")).empty());
    const auto c = sfc_test::check(vb::toCp932(good), 40100, 28450);
    DxfDumWriter other;
    other.line(1, 0, 0, 100, 101);
    EXPECT_FALSE(sfc_test::matchesRecords(c, readBack(other), 40100, 28450).empty());
}

TEST(ExportDialogs, FormatChoiceAndThePathOfTheSaveDialog) {
    const ExportFormatAnswer white = exportFormatStart(2, "1.4", 5);
    EXPECT_EQ(white.format, 3);
    EXPECT_EQ(white.lineWidth, 8);
    EXPECT_EQ(exportFormatStart(1, "0.13", 5).lineWidth, 1);
    const ExportFormatAnswer dxf = exportFormatStart(0, "2.0", 5);
    EXPECT_EQ(dxf.format, 1);
    EXPECT_EQ(dxf.lineWidth, 5);  // left as it was
    EXPECT_EQ(exportFormatName(2), "ＳＸＦ形式（黒背景用）");
    EXPECT_EQ(withExportExtension("/tmp/a", 1), "/tmp/a.dxf");
    EXPECT_EQ(withExportExtension("/tmp/a.DXF", 1), "/tmp/a.DXF");
    EXPECT_EQ(withExportExtension("/tmp/a.dxf", 2), "/tmp/a.dxf.sfc");
    EXPECT_EQ(withExportExtension("/tmp/b.Sfc", 3), "/tmp/b.Sfc");
    EXPECT_EQ(withExportExtension("", 1), "");
}

TEST(ExportDialogs, TheSuggestedNameAfterTheSetAndItsFolder) {
    EXPECT_EQ(exportFileName("AB", 1), "AB____M.DXF");
    EXPECT_EQ(exportFileName("", 1), "______M.DXF");
    EXPECT_EQ(exportFileName("ABC", 2), "ABC___M.SFC");
    EXPECT_EQ(exportFileName("A B", 3), "A_B___M.SFC");
    EXPECT_EQ(exportFileName("HOUSE12", 1), "HOUSE1M.DXF");
    // Six places are six characters: a half-width katakana is one place, never cut in two.
    const std::pair<const char*, const char*> katakana[] = {
        {"ｱｲｳ", "ｱｲｳ___M.DXF"}, {"Aｱｲ", "Aｱｲ___M.DXF"},   {"ｱｲｳｴｵｶｷ", "ｱｲｳｴｵｶM.DXF"},
        {"ｱ ｲ", "ｱ_ｲ___M.DXF"}, {"ﾊﾟｰﾄ1", "ﾊﾟｰﾄ1_M.DXF"},  // a voiced mark is a place of its own,
                                                           // as in the file
    };
    for (auto [set, expected] : katakana) EXPECT_EQ(exportFileName(set, 1), expected) << set;
    EXPECT_EQ(exportProposedPath("C:", "X.DXF"), "C:X.DXF");
    EXPECT_EQ(exportProposedPath("C:\\DXF", "X.DXF"), "C:/DXF/X.DXF");
    EXPECT_EQ(exportProposedPath("/home/u/DXF/", "X.DXF"), "/home/u/DXF/X.DXF");
    EXPECT_EQ(exportProposedPath("", "X.DXF"), "X.DXF");
}
