// The SXF file writer: header, definition features, record features and closing features.
#include "output/sinks/sxf_writer.h"
#include "common/large_buffer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "common/cp932.h"
#include "output/sinks/number_forms.h"

namespace brak {

namespace {

// The file's text, encoded to CP932 as it is written: numbers and the fixed ASCII of the
// feature frames go in as they are, every other text through the encoder.
class SxfOut {
  public:
    explicit SxfOut(size_t expected) : w_(expected) {}
    explicit SxfOut(vb::Cp932Writer::Sink sink) : w_(std::move(sink)) {}
    void line(std::string_view utf8) {
        w_.text(utf8);
        w_.ascii("\r\n");
    }
    // One feature block with the next instance number, written argument by argument:
    // begin(name), the arguments, end().
    void begin(std::string_view name) {
        instance();
        w_.ascii(name);
        w_.ascii("(");
        first_ = true;
    }
    // Codes that many features write alike, as one text made once: the name and first codes
    // of a feature (headOf), or codes after other arguments (codesOf).
    struct Made {
        std::string text;
        bool ascii = true;  // so it goes into the file as it is, else through the encoder
    };
    static Made headOf(std::string_view name, std::initializer_list<std::string_view> codes) {
        Made m = codesOf(codes);
        m.text = std::string(name) + "(" + m.text.substr(std::min<size_t>(1, m.text.size()));
        return m;
    }
    static Made codesOf(std::initializer_list<std::string_view> codes) {
        Made m;
        for (std::string_view c : codes) {
            m.ascii = m.ascii && std::all_of(c.begin(), c.end(),
                                             [](char ch) { return (unsigned char)ch < 0x80; });
            m.text += ",'";
            m.text += c;
            m.text += '\'';
        }
        return m;
    }
    // A feature that begins with `head`, made by headOf.
    void beginWith(const Made& head) {
        instance();
        put(head);
        first_ = false;
    }
    // Codes made by codesOf, after other arguments.
    void madeCodes(const Made& m) { put(m); }
    // Arguments: a number or code between plain apostrophes, a string between \' pairs.
    void code(std::string_view v) {
        separate();
        w_.ascii("'");
        w_.text(v);
        w_.ascii("'");
    }
    void codes(std::initializer_list<std::string_view> vs) {
        for (std::string_view v : vs) code(v);
    }
    void number(double v) { numbers({v}); }
    // Numbers one after another, made in one piece.
    void numbers(std::initializer_list<double> vs) {
        char* p = w_.room(vs.size() * (numfmt::RecentNumbers::kRoom + 3));
        for (double v : vs) {
            if (!first_) *p++ = ',';
            first_ = false;
            *p++ = '\'';
            double back = 0;
            p = recent_.putSigned(p, v, back);
            *p++ = '\'';
        }
        w_.commit(p);
    }
    void string(std::string_view v) {
        separate();
        w_.ascii("\\'");
        w_.text(v);
        w_.ascii("\\'");
    }
    void end() {
        w_.ascii(")\r\nSXF*/\r\n");
        next_ += 10;
    }
    std::string bytes() && { return std::move(w_).bytes(); }
    void finish() { w_.finish(); }
    // The instance number of the next feature, and the features of `later`, made on its own
    // from that number on, as if they had been written here.
    int next() const { return next_; }
    void startAt(int next) { next_ = next; }
    void append(SxfOut&& later) {
        w_.append(std::move(later.w_));
        next_ = later.next_;
    }

  private:
    // "/*SXF" and the instance line "#10 = " of the next feature.
    void instance() {
        char* p = w_.room(20);
        p = std::copy_n("/*SXF\r\n#", 8, p);
        p = std::to_chars(p, p + 11, next_).ptr;
        w_.commit(std::copy_n(" = ", 3, p));
    }
    void put(const Made& m) {
        if (m.ascii)
            w_.ascii(m.text);
        else
            w_.text(m.text);
    }
    void separate() {
        if (!first_) w_.ascii(",");
        first_ = false;
    }

    vb::Cp932Writer w_;
    numfmt::RecentNumbers recent_;
    int next_ = 10;
    bool first_ = true;
};

void definitions(SxfOut& o) {
    auto named = [&o](const char* feature, const char* name) {
        o.begin(feature);
        o.string(name);
        o.end();
    };
    for (const char* c : {"black", "red", "green", "yellow", "magenta", "cyan", "white"})
        named("pre_defined_colour_feature", c);
    for (const char* f : {"continuous", "dashed", "dashed spaced", "long dashed dotted",
                          "long dashed double-dotted", "long dashed triplicate-dotted", "dotted",
                          "chain", "chain double dash", "dashed dotted", "double-dashed dotted",
                          "dashed double-dotted", "double-dashed double-dotted",
                          "dashed triplicate-dotted", "double-dashed triplicate-dotted"})
        named("pre_defined_font_feature", f);
    struct UserFont {
        const char *name, *segments, *pitch;
    };
    for (const UserFont& f : {UserFont{"dashed_17", "2", "(1.000000,0.250000)"},
                              UserFont{"dotted_18", "2", "(0.500000,0.500000)"},
                              UserFont{"chain_19", "4", "(1.500000,0.250000,0.250000,0.250000)"}}) {
        o.begin("user_defined_font_feature");
        o.string(f.name);
        o.codes({f.segments, f.pitch});
        o.end();
    }
    for (const char* w : {"0.130000", "0.180000", "0.250000", "0.350000", "0.500000", "0.700000",
                          "1.000000", "1.400000", "2.000000"}) {
        o.begin("width_feature");
        o.code(w);
        o.end();
    }
    named("text_font_feature", "ＭＳ ゴシック");
}

}  // namespace

SxfRules detailSxfRules() {
    SxfRules r;
    r.textSlot = TextSlot::DirectionCode;
    r.patternLayer = "1";
    r.shiftHorizontalNumbers = true;
    r.skipRepeats = true;
    r.sheetCodeLastDigit = true;
    r.fourPlacements = true;
    return r;
}

namespace {

void writeSxf(SxfOut& o, const std::vector<DxfDumRecord>& records, const SxfParams& p) {
    char stamp[80];
    const std::tm& t = p.written;
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    for (const std::string& l :
         {std::string("ISO-10303-21;"), std::string("HEADER;"),
          std::string("FILE_DESCRIPTION(('SCADEC level2 feature_mode'),"),
          std::string("    '2;1');"), "FILE_NAME('" + p.fileName + "',",
          "    '" + std::string(stamp) + "',", std::string("    (''),"), std::string("    (''),"),
          std::string("    'SCADEC_API_Ver2.01',"), std::string("    'SXF_SFC_V2_02',"),
          std::string("    '');"), "FILE_SCHEMA(('" + std::string(kSxfSchema) + "'));",
          std::string("ENDSEC;"), std::string("DATA;")})
        o.line(l);
    definitions(o);

    const std::string C = p.format == 2 ? "8" : "1";
    const std::string W = std::to_string(p.lineWidth);
    // Millimetres from the sheet's lower left corner.
    auto X = [&](double x) { return (x + p.hx) / 100; };
    auto Y = [&](double y) { return (y + p.hy) / 100; };
    const SxfRules& rules = p.rules;
    // The features of each kind begin alike, and texts end alike: those codes are made once.
    const SxfOut::Made lineHeads[] = {
        SxfOut::headOf("line_feature", {"1", C, "1", W}),
        SxfOut::headOf("line_feature", {rules.patternLayer, "6", "18", W}),
        SxfOut::headOf("line_feature", {rules.patternLayer, "7", "19", W}),
        SxfOut::headOf("line_feature", {"2", "7", "1", W})};
    const SxfOut::Made circleHead =
        SxfOut::headOf("circle_feature", {rules.patternLayer, "7", "1", W});
    const SxfOut::Made arcHead = SxfOut::headOf("arc_feature", {"1", C, "1", W});
    const SxfOut::Made textHeads[] = {SxfOut::headOf("text_string_feature", {"3", C, "1"}),
                                      SxfOut::headOf("text_string_feature", {"4", "6", "1"})};
    const SxfOut::Made angleTextEnds[] = {
        SxfOut::codesOf({"0.000000", "0.000000", "0.000000", "1", "1"}),
        SxfOut::codesOf({"0.000000", "90.000000", "0.000000", "1", "1"})};
    const SxfOut::Made levelTextEnd =
        SxfOut::codesOf({"3.000000", "3.000000", "0.000000", "0.000000", "0.000000", "1", "1"});
    // Whether record i is left out: marked so by the sheet (the standard drawings' export), or
    // a repeat of the one before (the detailed plans').
    auto repeat = [&](size_t i) {
        return records[i].kind == kDumLeftOut ||
               (rules.skipRepeats && i > 0 && dumRepeats(records[i - 1], records[i]));
    };
    auto feature = [&](SxfOut& o, const DxfDumRecord& r) {
        const auto& v = r.v;
        auto line = [&](const SxfOut::Made& head) {
            o.beginWith(head);
            o.numbers({X(v[0]), Y(v[1]), X(v[2]), Y(v[3])});
            o.end();
        };
        switch (r.kind) {
            case kDumLine:
                line(lineHeads[0]);
                break;
            case kDumDotted:
                line(lineHeads[1]);
                break;
            case kDumDashDot:
                line(lineHeads[2]);
                break;
            case kDumLine2:
                line(lineHeads[3]);
                break;
            case kDumCircle:
                o.beginWith(circleHead);
                o.numbers({X(v[0]), Y(v[1]), v[2] / 100});
                o.end();
                break;
            case kDumArc: {
                const double e = v[4] >= 360 ? v[4] - 360 : v[4];
                o.beginWith(arcHead);
                o.numbers({X(v[0]), Y(v[1]), v[2] / 100});
                o.code("0");
                o.numbers({v[3], e});
                o.end();
                break;
            }
            case kDumTextAngle: {
                const int length = textLength(r.text);
                const bool horizontal = rules.textSlot == TextSlot::DirectionCode
                                            ? v[2] == kTextCodeHorizontal
                                            : v[2] == 0;
                const double x =
                    horizontal && rules.shiftHorizontalNumbers ? v[0] - 125.0 * length : v[0];
                o.beginWith(textHeads[0]);
                o.string(r.text);
                o.numbers({X(x), Y(v[1])});
                o.code("2.5000000");
                o.number(length * 1.25);
                o.madeCodes(angleTextEnds[horizontal ? 0 : 1]);
                o.end();
                break;
            }
            case kDumTextLevel:
                o.beginWith(textHeads[1]);
                o.string(r.text);
                o.numbers({X(v[0]), Y(v[1])});
                o.madeCodes(levelTextEnd);
                o.end();
                break;
            default:
                break;
        }
    };
    // A large sheet's features are made in pieces here and on a thread beside, each numbered on
    // from the features before it, and written here in order.
    const Pieces pieces(records.size());
    std::vector<int> firstNumber(pieces.count, o.next());
    for (size_t k = 0; k + 1 < pieces.count; ++k) {
        firstNumber[k + 1] = firstNumber[k];
        // Every kind up to the second layer's line makes a feature.
        for (size_t i = pieces.from(k); i < pieces.from(k + 1); ++i)
            if (!repeat(i) && records[i].kind >= kDumLine && records[i].kind <= kDumLine2)
                firstNumber[k + 1] += 10;
    }
    writeInPieces(o, pieces, 160, [&](SxfOut& into, size_t k, size_t from, size_t to) {
        into.startAt(firstNumber[k]);
        for (size_t i = from; i < to; ++i)
            if (!repeat(i)) feature(into, records[i]);
    });
    const std::string sheetCode = rules.sheetCodeLastDigit
                                      ? std::to_string(std::abs(p.paperCode) % 10)
                                      : std::to_string(p.paperCode);
    o.begin("drawing_sheet_feature");
    o.string("sheet");
    if (p.freeWidthMm > 0) {
        // A free size (9) that holds everything drawn.
        const std::string w = std::to_string(p.freeWidthMm), h = std::to_string(p.freeHeightMm);
        o.codes({"9", "1", w, h});
    } else {
        o.codes({sheetCode, "1", "0", "0"});
    }
    o.end();
    for (const char* l : {"layer1", "layer2", "layer3", "layer4"}) {
        o.begin("layer_feature");
        o.string(l);
        o.code("1");
        o.end();
    }
    struct Placement {
        const char* name;
        std::array<const char*, 5> codes;  // x, y, angle, x scale, y scale
    };
    static const Placement one100 = {
        "縮尺１／１００", {"0.000000", "0.000000", "0.00000000000000", "0.010000", "0.010000"}};
    static const Placement four[] = {
        {"縮尺１／２０", {"0.000000", "0.000000", "0.00000000000000", "0.050000", "0.050000"}},
        {"縮尺１／１", {"0.000000", "0.000000", "0.00000000000000", "1.000000", "1.000000"}},
        one100,
        {"縮尺１／２００，３０度",
         {"210.000000", "145.000000", "30.0000000000000", "0.005000", "0.005000"}},
    };
    for (const Placement& pl : rules.fourPlacements ? std::span<const Placement>(four)
                                                    : std::span<const Placement>(&one100, 1)) {
        o.begin("sfig_locate_feature");
        o.code("0");
        o.string(pl.name);
        for (const char* c : pl.codes) o.code(c);
        o.end();
    }
    o.line("ENDSEC;");
    o.line("END-ISO-10303-21;");
}

}  // namespace

std::string sxfFileBytes(const std::vector<DxfDumRecord>& records, const SxfParams& p) {
    // Room for the usual feature of a record (about 120 bytes) and the fixed features.
    SxfOut o(records.size() * 160 + 16384);
    writeSxf(o, records, p);
    return std::move(o).bytes();
}

void writeSxfFile(const std::vector<DxfDumRecord>& records, const SxfParams& p,
                  const vb::Cp932Writer::Sink& write) {
    SxfOut o(write);
    writeSxf(o, records, p);
    o.finish();
}

}  // namespace brak
